#include "game/userdata/UserDataManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/storage/SaveStore.hpp"
#include "game/system/GameClock.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/IWorldSaveSlots.hpp"
#include "game/userdata/SaveTime.hpp"
#include "game/userdata/UserDataDocument.hpp"
#include "platform/backend/BackendServices.hpp"

namespace game {

ENGINE_REGISTER_COMPONENT(UserDataManager);

namespace {
// A part of the current container, or nothing before a load has applied one.
template <class Part> Part* PartOf(Part UserDataContainer::*part) {
    UserDataContainer* data = UserDataManager::Instance()->Container();
    return data ? &(data->*part) : nullptr;
}
} // namespace

ParameterContainer* UserDataManager::Parameter() {
    return PartOf(&UserDataContainer::ParamContainer);
}
UserCurrency* UserDataManager::Currency() {
    return PartOf(&UserDataContainer::Currency);
}
UserBuilding* UserDataManager::Building() {
    return PartOf(&UserDataContainer::Building);
}
UserUpgrade* UserDataManager::Upgrade() {
    return PartOf(&UserDataContainer::Upgrade);
}
UserGuide* UserDataManager::Guide() {
    return PartOf(&UserDataContainer::Guide);
}
UserShop* UserDataManager::Shop() {
    return PartOf(&UserDataContainer::Shop);
}
UserBuff* UserDataManager::Buff() {
    return PartOf(&UserDataContainer::Buff);
}
UserStage* UserDataManager::Stage() {
    return PartOf(&UserDataContainer::Stage);
}
UserLevel* UserDataManager::Level() {
    return PartOf(&UserDataContainer::Level);
}
UserTree* UserDataManager::Tree() {
    return PartOf(&UserDataContainer::Tree);
}

engine::SaveStore& UserDataManager::Store() const {
    return GetWorld().Service<engine::SaveStore>();
}

void UserDataManager::LoadUserData() {
    platform::IBackend& backend = platform::BackendServices::Of(GetWorld()).Backend();
    engine::SaveStore& store = Store();
    const std::string uid = backend.PlayerId();
    if (store.LoadText(LAST_UID_KEY) != uid) ClearUserData();
    const int generation = ++_loadGeneration;

    bool hasLocal = store.HasKey(USER_DATA_KEY);
    if (hasLocal) {
        const std::string local = store.LoadText(USER_DATA_KEY);
        std::string error;
        if (!local.empty() && !TryRead(local, error)) {
            KeepLocalCopyAside(local, error);
            hasLocal = false;
        }
    }
    if (backend.IsLoggedIn() && !hasLocal) {
        // A failed request, or one that carried no data, counts as no backend copy.
        engine::Ref<UserDataManager> self(this);
        backend.GetUserData(backend.PlayerId(),
                            [self, generation](const platform::BackendDataAnswer& answer) {
                                if (self && self->_loadGeneration == generation)
                                    self->OnServerDataLoaded(answer.ok ? answer.data : std::nullopt);
                            });
    } else {
        LoadLocalData();
    }
    store.SetText(LAST_UID_KEY, uid);
}

void UserDataManager::ClearUserData() {
    ++_loadGeneration;
    IsLoaded = false;
    engine::SaveStore& store = Store();
    auto batch = store.BeginBatch();
    store.DeleteFile(engine::SaveStore::kDefaultFile);
    batch.Commit();
}

void UserDataManager::LoadLocalData() {
    const std::string local = Store().LoadText(USER_DATA_KEY);
    if (local.empty()) {
        SetUserDataContainer(local);
        return;
    }
    std::string error;
    auto data = TryRead(local, error);
    if (!data) KeepLocalCopyAside(local, error);
    Apply(data ? std::move(data) : std::make_unique<UserDataContainer>());
}

void UserDataManager::OnServerDataLoaded(const std::optional<platform::BackendData>& data) {
    if (data && !data->empty() && data->count(USER_DATA_KEY) && data->count(LAST_SAVE_TIME_KEY)) {
        const int64_t localTime = SaveTime::ParseOrEarliest(Store().LoadText(LAST_SAVE_TIME_KEY));
        const int64_t remoteTime = SaveTime::ParseOrEarliest(data->at(LAST_SAVE_TIME_KEY).Value);
        if (remoteTime >= localTime) {
            std::string error;
            if (auto remote = TryRead(data->at(USER_DATA_KEY).Value, error)) {
                Apply(std::move(remote));
                return;
            }
            engine::Log::Error("[UserDataManager] the backend copy of the saved game cannot be read (" +
                               error + "); it is not used");
        }
    }
    LoadLocalData();
}

void UserDataManager::SetUserDataContainer(const std::string& json) {
    if (json.empty()) {
        Apply(std::make_unique<UserDataContainer>());
        return;
    }
    std::string error;
    auto data = TryRead(json, error);
    if (!data)
        engine::Log::Error("[UserDataManager] the saved game cannot be read (" + error +
                           "); a new game starts");
    Apply(data ? std::move(data) : std::make_unique<UserDataContainer>());
}

std::unique_ptr<UserDataContainer> UserDataManager::TryRead(const std::string& json,
                                                            std::string& error) const {
    try {
        return UserDataDocument::Read(json);
    } catch (const UserDataFormatError& e) {
        error = e.what();
        return nullptr;
    }
}

void UserDataManager::Apply(std::unique_ptr<UserDataContainer> data) {
    // Saves asked for while the parts initialise (the first stage's
    // selection) write nothing: the container is not complete yet.
    IsLoaded = false;
    _container = std::move(data);
    _container->Initialize();
    IsLoaded = true;
}

void UserDataManager::KeepLocalCopyAside(const std::string& json, const std::string& reason) {
    engine::SaveStore& store = Store();
    int n = 1;
    while (store.HasKey(std::string(USER_DATA_KEY) + "_" + std::to_string(n), RECOVERED_FILE))
        ++n;
    const std::string suffix = "_" + std::to_string(n);
    auto batch = store.BeginBatch();
    store.SetText(std::string(USER_DATA_KEY) + suffix, json, RECOVERED_FILE);
    if (auto when = store.GetText(LAST_SAVE_TIME_KEY))
        store.SetText(std::string(LAST_SAVE_TIME_KEY) + suffix, *when, RECOVERED_FILE);
    store.DeleteKey(USER_DATA_KEY);
    store.DeleteKey(LAST_SAVE_TIME_KEY);
    const bool kept = batch.Commit();
    engine::Log::Error("[UserDataManager] the saved game under '" + std::string(USER_DATA_KEY) + "' in '" +
                       store.Path() + "' cannot be read (" + reason + "); " +
                       (kept ? "it is kept as '" + std::string(USER_DATA_KEY) + suffix + "' in save file '" +
                                   RECOVERED_FILE + "'"
                             : std::string("it could not be copied aside")) +
                       ", and the game goes on with the backend copy or a new game");
}

bool UserDataManager::Save() {
    if (!IsLoaded || !_container) return false;
    engine::SaveStore& store = Store();
    auto batch = store.BeginBatch();
    store.SetText(USER_DATA_KEY, UserDataDocument::Write(*_container));
    store.SetText(LAST_SAVE_TIME_KEY, SaveTime::Format(GameClock::DeviceLocalNow()));
    store.SetText(LAST_UID_KEY, platform::BackendServices::Of(GetWorld()).Backend().PlayerId());
    try {
        Upward<IWorldSaveSlots>(GetWorld()).SaveAll();
    } catch (const std::exception& e) {
        // The batch rolls back: the last whole save stays.
        engine::Log::Error(std::string("[UserDataManager] writing the world save slots failed (") + e.what() +
                           "); nothing of this save was written");
        return false;
    }
    return batch.Commit();
}

void UserDataManager::SaveCloud() {
    if (!IsLoaded || !_container) return;
    platform::IBackend& backend = platform::BackendServices::Of(GetWorld()).Backend();
    const std::string document = UserDataDocument::Write(*_container);
    if (backend.IsLoggedIn()) {
        // The cloud copy goes under the same keys as the local save, the
        // document and its save time in one update; a failed write saves locally again.
        engine::Ref<UserDataManager> self(this);
        const std::string when = SaveTime::Format(GameClock::DeviceLocalNow());
        backend.UpdateUserData({{USER_DATA_KEY, document}, {LAST_SAVE_TIME_KEY, when}},
                               [self](const platform::BackendResult& result) {
                                   if (!result.ok && self) self->Save();
                               });
    }
    Save();
}

} // namespace game
