#include "game/GameSetup.hpp"

#include <memory>

#include "engine/core/World.hpp"
#include "game/specdata/SpecDataManager.hpp"
#include "game/specdata/SpecParameter.hpp"
#include "game/system/BootHooks.hpp"
#include "game/userdata/SaveTime.hpp"
#include "game/userdata/UserDataHooks.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserStage.hpp"
#include "game/world/clock/TimeManager.hpp"
#include "game/world/currency/CurrencyData.hpp"
#include "game/world/currency/CurrencyDataBase.hpp"
#include "game/world/feedback/WorldFeedback.hpp"
#include "game/world/guide/GuideManager.hpp"
#include "game/world/hooks/WorldHooks.hpp"
#include "game/world/manager/GameManager.hpp"
#include "game/world/save/OptionManager.hpp"
#include "game/world/save/SaveManager.hpp"
#include "game/world/truck/TradeReceipt.hpp"
#include "game/world/buildsequence/TutorialManager.hpp"
#include "game/world/worker/WorkerBehaviour.hpp"
#include "game/world/worker/WorkerManager.hpp"
#include "platform/backend/BackendServices.hpp"

namespace game {
namespace {

// The guest login with the device's identifier. A failed login is tried again
// at once; the boot waits until one succeeds.
void StartGuestLogin(engine::World& world) {
    auto& services = platform::BackendServices::Of(world);
    platform::BackendLoginRequest request;
    request.customId = services.Device().UniqueIdentifier();
    request.createAccount = true;
    services.Backend().LoginWithCustomId(request, [&world](const platform::BackendLoginResult& result) {
        if (!result.ok) StartGuestLogin(world);
    });
}

void InstallBoot(engine::World& world) {
    BootHooks& boot = BootHooks::Of(world);
    boot.loadTables = [] { SpecDataManager::Instance()->LoadSpecData(); };
    boot.startLogin = [&world] { StartGuestLogin(world); };
    boot.isLoginDone = [&world] { return platform::BackendServices::Of(world).Backend().IsLoggedIn(); };
    boot.loadUserData = [] { UserDataManager::Instance()->LoadUserData(); };
    boot.isUserDataLoaded = [] { return UserDataManager::Instance()->IsLoaded; };
    boot.clearUserData = [] { UserDataManager::Instance()->ClearUserData(); };
    boot.isBgmOn = [] { return OptionManager::Instance()->GetOption().BGM; };
    boot.isSfxOn = [] { return OptionManager::Instance()->GetOption().SFX; };
    boot.isHapticOn = [] { return OptionManager::Instance()->GetOption().Haptic; };
    boot.clearGame = [] { GameManager::Clear(); };
    boot.currencyIcon = [](int type) {
        CurrencyDataBase* currencies = GameManager::Currency();
        CurrencyData* data = currencies ? currencies->GetCurrency(static_cast<CURRENCY_TYPE>(type)) : nullptr;
        return data ? data->Icon : engine::SpritePtr();
    };
    boot.parameterIconKey = [](int type) {
        const SpecParameter* row =
            SpecDataManager::Instance()->GetParameter(static_cast<PARAMETER_TYPE>(type));
        return row ? row->iconKey : std::string();
    };
}

void InstallUserData(engine::World& world) {
    UserDataHooks& hooks = UserDataHooks::Of(world);
    // The game clock on the system object, once it exists; before that the
    // defaults (the device clock, the hooks' own tick) serve.
    auto defaultNow = hooks.unixTimeNow;
    hooks.unixTimeNow = [defaultNow] {
        TimeManager* clock = WorldFeedback::SystemService<TimeManager>();
        return clock && clock->IsActivate() ? clock->UnixTimeNow() : defaultNow();
    };
    auto defaultTick = hooks.registerSecondTick;
    hooks.registerSecondTick = [defaultTick](const void* key, std::function<void()> callback) {
        if (TimeManager* clock = WorldFeedback::SystemService<TimeManager>())
            clock->AddOnTickCallback(key, std::move(callback));
        else
            defaultTick(key, std::move(callback));
    };
    // The cloud copy goes to the backend under the same keys as the local
    // save, the document and its save time in one update.
    hooks.saveCloudData = [&world](const std::string& document, std::function<void()> onFailure) {
        auto& backend = platform::BackendServices::Of(world).Backend();
        const std::string when = SaveTime::Format(UserDataHooks::Of(world).localNow());
        backend.UpdateUserData(
            {{UserDataManager::USER_DATA_KEY, document}, {UserDataManager::LAST_SAVE_TIME_KEY, when}},
            [onFailure](const platform::BackendResult& result) {
                if (!result.ok && onFailure) onFailure();
            });
    };
    hooks.saveWorldSlots = [] {
        if (GameManager::IsInited())
            if (SaveManager* slots = GameManager::Save()) slots->SaveAll();
    };
    // Quest progress and the guide's markers go through the guide manager
    // once it exists.
    auto defaultProgress = hooks.reportGuideProgress;
    hooks.reportGuideProgress = [defaultProgress](UserDataContainer& data, QUEST_TYPE type, int flag,
                                                  int amount) {
        if (GuideManager* guide = GameManager::Guide())
            guide->Progress(type, flag, amount);
        else
            defaultProgress(data, type, flag, amount);
    };
    hooks.pointGuideArrow = [] {
        if (GuideManager* guide = GameManager::Guide()) guide->ShowIndicator();
    };
    hooks.hideGuideArrow = [] {
        if (GuideManager* guide = GameManager::Guide()) guide->HideIndicator();
    };
    // An employee upgrade shows its worker's upgrade sequence when the worker is at work.
    hooks.onWorkerUpgrade = [](int upgradeId) {
        WorkerManager* workers = GameManager::Worker();
        WorkerBehaviour* worker = workers ? workers->GetWorkerByUpgradeID(upgradeId) : nullptr;
        if (TutorialManager* tutorials = worker ? GameManager::Tutorial() : nullptr)
            tutorials->ActiveTutorial(TUTORIAL_TYPE::WORKER_UPGRADE, &worker->GetTransform(), nullptr);
    };
    hooks.isLoggedIn = [&world] { return platform::BackendServices::Of(world).Backend().IsLoggedIn(); };
    hooks.backendId = [&world] { return platform::BackendServices::Of(world).Backend().PlayerId(); };
    hooks.loadCloudData = [&world](std::function<void(const std::optional<platform::BackendData>&)> done) {
        auto& backend = platform::BackendServices::Of(world).Backend();
        backend.GetUserData(backend.PlayerId(), [done](const platform::BackendDataAnswer& answer) {
            done(answer.ok ? answer.data : std::nullopt);
        });
    };
}

// The world's popups that are not built yet, in their plain forms: the trade
// receipt pays the plain claim at once, and the stage travel selects the next
// stage and loads its scene straight away.
void InstallWorld(engine::World& world) {
    TradeReceipt::Of(world).Set(std::make_unique<PlainReceipt>());
    WorldHooks::Of(world).hideGuideIndicator = [] {
        if (GuideManager* guide = GameManager::Guide()) {
            guide->HideIndicator();
            guide->ShowOnStageStart();
        }
    };
    WorldHooks::Of(world).openStagePopup = [](int stageId) {
        UserStage* stages = UserDataManager::Stage();
        if (!stages || !stages->GetStage(stageId)) return;
        stages->SelectStage(stageId);
        GameManager::Clear();
        if (GameManager* gm = GameManager::InstanceIfAny()) gm->LoadGameScene();
    };
}

} // namespace

void InstallGame(engine::World& world) {
    InstallBoot(world);
    InstallUserData(world);
    InstallWorld(world);
}

} // namespace game
