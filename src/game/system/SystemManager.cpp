/*
 * Finds the shared services for callers and runs the boot as one routine, judging its outcome by
 * the world's fault counter. Starting the component applies the app settings and launches the
 * routine; a restart clears the game and launches it again without them. FailBoot and
 * ReportStageEntered feed a small state machine, which UpdateBootState advances each frame and
 * before the state or error is read. A failed or reached state stays until Initialize resets it.
 */
#include "game/system/SystemManager.hpp"

#include "engine/assets/DataCheck.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Registry.hpp"
#include "game/system/AssetHandler.hpp"
#include "game/system/DDebug.hpp"
#include "game/system/EventManager.hpp"
#include "game/system/IBootSteps.hpp"
#include "game/system/SceneHandler.hpp"
#include "game/system/SoundManager.hpp"
#include "game/system/Upward.hpp"
#include "platform/DeviceServices.hpp"

namespace game {
namespace {
// A field that was set is answered by its own reference alone: if that yields nothing, no
// component of the system object stands in for it.
template <class T> T* ServiceOf(SystemManager* system, const engine::Ref<T>& field) {
    if (field.WasSet()) return field.Get();
    return system->GetComponent<T>();
}
} // namespace

AssetHandler* SystemManager::Asset() {
    SystemManager* s = Instance();
    return ServiceOf(s, s->assetHandler);
}

SoundManager* SystemManager::Sound() {
    SystemManager* s = Instance();
    return ServiceOf(s, s->_soundManager);
}

EventManager* SystemManager::Event() {
    SystemManager* s = Instance();
    return ServiceOf(s, s->_eventManager);
}

SceneHandler* SystemManager::Scene() {
    SystemManager* s = Instance();
    return ServiceOf(s, s->_sceneHandler);
}

void SystemManager::Notify(EVENT_TYPE eventType, const EventMessage& msg) {
    // Event() goes through Instance(), which would make a bare system object, so this test has to
    // come first.
    if (!InstanceIfAny()) return;
    if (EventManager* bus = Event()) bus->Notify(eventType, msg);
}

void SystemManager::OnStart() {
    AppSetting();
    Initialize();
}

void SystemManager::AppSetting() {
    engine::Time::SetTargetFrameRate(60);
    platform::ISocialNetwork& social = platform::DeviceServices::Of(GetWorld()).Social();
    social.Init([&social] {
        if (social.IsInitialized())
            social.ActivateApp();
        else
            DDebug::Log("Failed to initialise the social network service");
    });
}

void SystemManager::Initialize() {
    StopRoutine(_boot); // a restart during the boot begins it again, never twice at once
    _bootState = BootState::Running;
    _bootError.clear();
    // The first boot counts every fault since the world began (the first
    // scene's own set-up included); a restart only those after it.
    _faultsAtBoot = _bootRuns++ == 0 ? 0 : GetWorld().FaultCount();
    _stageEnteredFrame = -1;
    // Started last, so the routine finds the state, message and fault baseline already reset.
    _boot = StartRoutine(BootRoutine());
}

void SystemManager::OnFrame() {
    UpdateBootState();
}

void SystemManager::UpdateBootState() {
    if (_bootState != BootState::Running) return;
    const engine::World& world = GetWorld();
    // Tested before the stage, so a fault seen in the same update wins.
    if (world.FaultCount() > _faultsAtBoot) {
        _bootState = BootState::Failed;
        _bootError = world.LastFault();
        return;
    }
    // A stage entered at frame 50 counts as reached from frame 52 on, since 51 is not above 50 +
    // 1; -1 means no stage has reported.
    if (_stageEnteredFrame >= 0 && world.FrameCount() > _stageEnteredFrame + 1)
        _bootState = BootState::StageReached;
}

SystemManager::BootState SystemManager::GetBootState() {
    UpdateBootState();
    return _bootState;
}

const std::string& SystemManager::BootError() {
    UpdateBootState();
    return _bootError;
}

void SystemManager::FailBoot(const std::string& message) {
    // Brings the state up to date first: a fault already counted keeps its own message, and this
    // one is neither logged nor stored.
    UpdateBootState();
    if (_bootState != BootState::Running) return;
    engine::Log::Error("The game cannot start: " + message);
    _bootState = BootState::Failed;
    _bootError = message;
}

void SystemManager::ReportStageEntered() {
    if (_bootState == BootState::Running && _stageEnteredFrame < 0)
        _stageEnteredFrame = GetWorld().FrameCount();
}

bool SystemManager::IsBooting() const {
    return GetWorld().IsRoutineRunning(_boot);
}

engine::Routine SystemManager::BootRoutine() {
    engine::World& world = GetWorld();
    try {
        Upward<IBootSteps>(world).LoadTables();
        // Every atlas, template, sound and scene document is read now, so that
        // a broken file stops the start-up with its name instead of leaving a
        // half-built stage later.
        engine::CheckDataFiles(world);
        Upward<IBootSteps>(world).CheckData();
        Upward<IBootSteps>(world).StartLogin();
        co_await engine::Until([&world] { return Upward<IBootSteps>(world).IsLoginDone(); });
        Upward<IBootSteps>(world).LoadUserData();
        if (AssetHandler* asset = ServiceOf(this, assetHandler)) asset->Initialize();
        Upward<IBootSteps>(world).InitializeShop();
        Upward<IBootSteps>(world).InitializeAds();
        // Loading began before the asset handler, shop and ads were set up, so those steps cannot
        // count on complete user data.
        co_await engine::Until([&world] { return Upward<IBootSteps>(world).IsUserDataLoaded(); });
        if (!world.LoadScene(FIRST_GAME_SCENE))
            FailBoot("the scene '" + std::string(FIRST_GAME_SCENE) + "' is not in " + world.DataDir() +
                     "/scenes");
    } catch (const std::exception& e) {
        // The step's own message is the boot's; the routine still ends as an
        // unhandled error in the engine log.
        FailBoot(e.what());
        // FailBoot has already settled the state, so the fault this raises cannot replace the
        // stored message.
        throw;
    }
}

void SystemManager::Clear() {
    if (EventManager* bus = ServiceOf(this, _eventManager)) bus->Clear();
}

void SystemManager::Restart(bool clearSavedGame) {
    IBootSteps& steps = Upward<IBootSteps>(GetWorld());
    steps.ClearGame();
    if (clearSavedGame) steps.ClearUserData();
    Clear();
    // Comes after the bus is emptied, so nothing the new boot registers there is wiped.
    Initialize();
}

ENGINE_REGISTER_COMPONENT(SystemManager);

} // namespace game
