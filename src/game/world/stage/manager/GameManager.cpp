/*
 * Brings the game up and hands out its managers. Creation runs the save manager, the clock, the
 * music, Initialize and the scene load in that order; the stage's player then binds itself, which
 * leads to OnPlayerBound, and Clear empties what the previous stage left. The static getters go
 * through Registered, so they cope with there being no game manager, and managers found in the
 * object tree are remembered in _managers.
 */
#include "game/world/stage/manager/GameManager.hpp"

#include "engine/core/ComponentCast.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/SaveStore.hpp"
#include "engine/text/Format.hpp"
#include "game/system/SceneHandler.hpp"
#include "game/system/SystemManager.hpp"
#include "game/system/Upward.hpp"
#include "game/userdata/IAds.hpp"
#include "game/userdata/IGuidePointer.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserStage.hpp"
#include "game/world/stage/clock/TimeManager.hpp"
#include "game/world/stage/currency/CurrencyDataBase.hpp"
#include "game/world/stage/feedback/WorldFeedback.hpp"
#include "game/world/stage/item/IItemBubbles.hpp"
#include "game/world/stage/item/ItemInfoManager.hpp"
#include "game/world/stage/manager/IAdPickups.hpp"
#include "game/world/stage/manager/IBuildSequences.hpp"
#include "game/world/stage/manager/IStageRegistry.hpp"
#include "game/world/stage/save/SaveManager.hpp"

namespace game {

namespace {
constexpr int kFirstStageId = 10000;
constexpr int kAdGateBuildingId = 10001;
} // namespace

// Defined here because the header only forward-declares SaveManager, and unique_ptr needs the
// complete type to delete it.
GameManager::GameManager() = default;
GameManager::~GameManager() = default;

GameManager* GameManager::Registered() {
    return InstanceIfAny();
}

bool GameManager::IsInited() {
    GameManager* gm = Registered();
    return gm && gm->_isInited;
}

// Numbers are given out in order of first use and shared by the whole process, while _managers
// belongs to one instance. A new instance can therefore be asked for a slot far beyond its empty
// list.
size_t GameManager::NextManagerSlot() {
    static size_t next = 0;
    return next++;
}

// A kept manager is used only while its Ref is alive; after that the tree is searched again. A
// miss is not remembered, so asking for an absent manager walks the whole tree each time.
void* GameManager::FindManager(size_t slot, void* (*cast)(engine::Component*)) {
    if (slot < _managers.size() && _managers[slot].component) return _managers[slot].typed;
    for (engine::Component* c : GetObject()->GetComponentsInChildren<engine::Component>(true))
        if (void* typed = cast(c)) {
            // Asking for slot 3 on an empty list grows it to four entries; the other three have an
            // empty component and so still count as not found.
            if (_managers.size() <= slot) _managers.resize(slot + 1);
            // Keeps the pointer that cast returned, not just c: Manager<T> casts it back from
            // void*, which is valid only for the exact T* that went in.
            _managers[slot] = {c, typed};
            return typed;
        }
    return nullptr;
}

CurrencyDataBase* GameManager::Currency() {
    return Manager<CurrencyDataBase>();
}

SaveManager* GameManager::Save() {
    GameManager* gm = Registered();
    return gm ? gm->_saveManager.get() : nullptr;
}

const GameConfig& GameManager::Config() {
    GameManager* gm = Registered();
    if (gm && gm->_config) return *gm->_config;
    // Before the game manager has read the table (or without one, as in unit
    // tests of single objects) the initial values serve.
    static const GameConfig defaults = GameConfig::Defaults();
    return defaults;
}

// Asks for the player as a plain Component, so PlayerBehaviour's definition is not needed here.
engine::Object* GameManager::PlayerObject() {
    engine::Component* player = Player<engine::Component>();
    return player ? player->GetObject() : nullptr;
}

void GameManager::OnCreated() {
    SingletonBehaviour::OnCreated();
    // Without this return a duplicate would start the music again and load the stage a second
    // time.
    if (Registered() != this) return; // a duplicate: its object goes at the end of the frame

    // Made before the scene load, because RegisterSave silently does nothing while Save() is null
    // and the stage's objects would miss their stored text.
    _saveManager = std::make_unique<SaveManager>(GetWorld().Service<engine::SaveStore>());
    if (TimeManager* clock = SystemManager::Time()) clock->SetActivate();
    engine::Time::SetTargetFrameRate(60);
    WorldFeedback::PlayBackground("BGM", true);
    Initialize();
    LoadGameScene();
}

void GameManager::Initialize() {
    // A missing or unreadable tuning value throws here: nothing after it runs,
    // the game stays uninitialised and no stage is loaded.
    _config = std::make_unique<GameConfig>();
    if (ItemInfoManager* items = Item()) items->Initialize();
    if (CurrencyDataBase* currency = Currency()) currency->Initialize();
    Upward<IAdPickups>(GetWorld()).Initialize();
    // Set last, so IsInited stays false until the catalogues are ready; AutoSave looks at the
    // world slots only from then on.
    _isInited = true;
}

// Stage 10000 loads the scene "Farm_10000". Without a scene handler nothing is loaded.
void GameManager::LoadGameScene() {
    if (SceneHandler* scenes = SystemManager::Get<SceneHandler>())
        scenes->LoadSceneAsync(engine::Format("Farm_{0}", CurrentStageID()));
}

void GameManager::OnPlayerBound() {
    _stageLoadError.clear(); // a new stage comes up
    if (IBuildSequences* tutorials = Tutorial<IBuildSequences>()) tutorials->Initialize();
    if (UserDataManager* data = UserDataManager::InstanceIfAny())
        if (UserDataContainer* container = data->Container()) container->CalculateParam();
    Upward<IAds>(GetWorld()).RequestBanner();
    // The start-up has reached a stage; the system object confirms it once a
    // whole frame has passed without a fault.
    if (SystemManager* system = SystemManager::InstanceIfAny()) system->ReportStageEntered();
}

// Config, the bound player, the remembered managers and the initialised flag are left alone, so
// the getters go on working for the new stage.
void GameManager::Clear() {
    GameManager* gm = Registered();
    if (!gm) return;
    Upward<IItemBubbles>(gm->GetWorld()).ClearPooled();
    if (ItemInfoManager* items = Item()) items->ClearPool();
    if (CurrencyDataBase* currency = Currency()) currency->ClearPool();
    Upward<IGuidePointer>(gm->GetWorld()).HideIndicator();
    // The building registry and the counter's demand.
    for (engine::Component* c : gm->GetObject()->GetComponentsInChildren<engine::Component>(true))
        if (IStageRegistry* registry = engine::ComponentCast<IStageRegistry>(c)) registry->ClearStage();
    Upward<IAdPickups>(gm->GetWorld()).Clear();
    if (gm->_saveManager) gm->_saveManager->Clear();
}

void GameManager::OnApplicationPause(bool paused) {
    // Saves only on going into a pause, and only while a stage's player is alive; between stages
    // the Ref is empty and nothing is written.
    if (!paused || !_player) return;
    if (_saveManager) _saveManager->SaveAll();
}

int GameManager::CurrentStageID() {
    UserStage* stage = UserDataManager::Stage();
    return stage ? stage->CurrentStageID : kFirstStageId;
}

void GameManager::RegisterSave(const std::string& key, ISave* save) {
    SaveManager* saves = Save();
    if (!saves) return;
    try {
        saves->RegisterSave(key, save);
    } catch (const SaveKeyConflict& e) {
        // Two objects of the stage claim one slot: the stage cannot come up whole.
        FailStageLoad(e.what());
        // Passes on the same exception. The fault has been recorded by now, so StageLoadError is
        // filled even if a caller catches this.
        throw;
    }
}

// Stage 10001 is above 10000 and passes at once. On stage 10000 the gate building decides, and
// missing building data counts as closed.
bool GameManager::IsADActive() {
    if (CurrentStageID() > kFirstStageId) return true;
    UserBuilding* buildings = UserDataManager::Building();
    const BuildingData* gate = buildings ? buildings->GetBuildingData(kAdGateBuildingId) : nullptr;
    return gate && gate->IsOpen;
}

const std::string& GameManager::StageLoadError() {
    // Gives the returned reference something lasting to refer to when there is no game manager.
    static const std::string none;
    GameManager* gm = Registered();
    return gm ? gm->_stageLoadError : none;
}

void GameManager::FailStageLoad(const std::string& cause) {
    engine::World& world = engine::World::Current();
    const std::string message =
        "[GameManager] the stage '" + world.ActiveSceneName() + "' failed to load: " + cause;
    engine::Log::Error(message);
    if (GameManager* gm = Registered())
        if (gm->_stageLoadError.empty()) gm->_stageLoadError = message;
    // During the start-up the first stage cannot play like this.
    if (SystemManager* system = SystemManager::InstanceIfAny()) system->FailBoot(message);
}

ENGINE_REGISTER_COMPONENT(GameManager);

} // namespace game
