#pragma once
// The hub on the persistent system object: static getters for the
// process-wide services, the boot sequence that runs when the system object
// starts, the event-bus clear before scene loads, and the developer restart.
//
//   SystemManager::Event()->Notify(EVENT_TYPE::CURRENCY);
//   SystemManager::Scene()->LoadSceneAsync("Farm_10000");
//
// The services are references set in the first scene. A service the scene
// leaves unset is looked up on the system object itself, so a test can make a
// working system object by adding the components to one object. The getters
// of services that live in later subsystems (UI, AD, Shop, Time) are templates
// whose default is the service class, looked up on the system object; the
// caller includes the service's header. Get<T> is the one lookup of a service
// component on the system object, and finds nothing (never makes a bare
// system object) when there is none:
//
//   #include "game/world/stage/clock/TimeManager.hpp"
//   if (TimeManager* clock = SystemManager::Time()) clock->SetActivate();
//
// The boot: load the tables; start the backend login and wait for it; start
// loading the saved game; set up the asset handler and the shop; start the
// ads; wait until the saved game is loaded; switch to "GameInit" directly
// (no loading bar, the event bus is not cleared). Each step into a later
// subsystem goes through IBootSteps (Upward.hpp), which the game's setup
// fills.
//
// Like every singleton, Instance() makes a bare SystemManager when no system
// object exists, and that one boots too when it starts. Code that may run
// without a system object (unit tests of other subsystems) asks
// SystemManager::InstanceIfAny() first.
#include <cstdint>
#include <string>

#include "engine/core/Routine.hpp"
#include "game/system/IEventListener.hpp"
#include "game/system/SingletonBehaviour.hpp"

namespace game {

class AdManager;
class AssetHandler;
class EventManager;
class SceneHandler;
class ShopManager;
class SoundManager;
class TimeManager;
class UIHandler;

class SystemManager : public SingletonBehaviour<SystemManager> {
public:
    static AssetHandler* Asset();
    static EventManager* Event();
    static SceneHandler* Scene();
    static SoundManager* Sound();
    template <class T = UIHandler> static T* UI() { return Get<T>(); }
    template <class T = AdManager> static T* AD() { return Get<T>(); }
    template <class T = ShopManager> static T* Shop() { return Get<T>(); }
    template <class T = TimeManager> static T* Time() { return Get<T>(); }

    // A service component on the system object (or its children), or nothing;
    // nothing too when there is no system object.
    template <class T> static T* Get() {
        SystemManager* system = InstanceIfAny();
        return system ? system->GetObject()->GetComponentInChildren<T>(true) : nullptr;
    }
    // Raises an event on the event bus when a system object exists (for code
    // that also runs without one, such as unit tests of other subsystems).
    static void Notify(EVENT_TYPE eventType, const EventMessage& msg = {});

    // Empties the event bus.
    void Clear();
    // Clears the game and the saved game (unless told to keep it) and runs the boot again.
    void Restart(bool clearSavedGame = true);

    // The boot routine runs (it started and has not finished or failed).
    bool IsBooting() const;
    static constexpr const char* FIRST_GAME_SCENE = "GameInit";

    // How far the start-up has come, from the boot routine to the first stage.
    // It has failed when a boot step threw, a start-up step reported a fault
    // (FailBoot), or any hook, routine or delayed call threw before the stage
    // was reached; the message says what broke, naming file, sheet or field.
    // The stage counts as reached one whole frame after its player bound
    // itself with no fault in between.
    enum class BootState { NotStarted, Running, StageReached, Failed };
    BootState GetBootState();
    const std::string& BootError();
    // A start-up step that cannot go on (a scene that is not there, say).
    // Ignored once the stage has been reached or the boot has failed already.
    void FailBoot(const std::string& message);
    // The stage's player has bound itself: the stage is coming up.
    void ReportStageEntered();

    template <class F> static void Describe(F& f) {
        f.Field("assetHandler", &SystemManager::assetHandler)
            .Field("_eventManager", &SystemManager::_eventManager)
            .Field("_sceneHandler", &SystemManager::_sceneHandler)
            .Field("_soundManager", &SystemManager::_soundManager);
    }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void AppSetting();
    void Initialize();
    engine::Routine BootRoutine();

    engine::Ref<AssetHandler> assetHandler;
    engine::Ref<EventManager> _eventManager;
    engine::Ref<SceneHandler> _sceneHandler;
    engine::Ref<SoundManager> _soundManager;
    void UpdateBootState();

    engine::RoutineHandle _boot;
    BootState _bootState = BootState::NotStarted;
    std::string _bootError;
    uint64_t _faultsAtBoot = 0;
    int _bootRuns = 0;
    int64_t _stageEnteredFrame = -1;
};

} // namespace game
