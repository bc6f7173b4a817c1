#include "game/system/SystemManager.hpp"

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
    _boot = StartRoutine(BootRoutine());
}

bool SystemManager::IsBooting() const {
    return GetWorld().IsRoutineRunning(_boot);
}

engine::Routine SystemManager::BootRoutine() {
    engine::World& world = GetWorld();
    Upward<IBootSteps>(world).LoadTables();
    Upward<IBootSteps>(world).StartLogin();
    co_await engine::Until([&world] { return Upward<IBootSteps>(world).IsLoginDone(); });
    Upward<IBootSteps>(world).LoadUserData();
    if (AssetHandler* asset = ServiceOf(this, assetHandler)) asset->Initialize();
    Upward<IBootSteps>(world).InitializeShop();
    Upward<IBootSteps>(world).InitializeAds();
    co_await engine::Until([&world] { return Upward<IBootSteps>(world).IsUserDataLoaded(); });
    GetWorld().LoadScene(FIRST_GAME_SCENE);
}

void SystemManager::Clear() {
    if (EventManager* bus = ServiceOf(this, _eventManager)) bus->Clear();
}

void SystemManager::Restart() {
    IBootSteps& steps = Upward<IBootSteps>(GetWorld());
    steps.ClearGame();
    steps.ClearUserData();
    Clear();
    Initialize();
}

ENGINE_REGISTER_COMPONENT(SystemManager);

} // namespace game
