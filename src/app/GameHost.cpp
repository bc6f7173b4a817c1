/*
 * Builds one world from a set of options and drives it to its end. Boot turns down unusable
 * directories first, takes the lock, then creates the world, wires input, ads, backend and game
 * into it and asks for the first scene. Step moves that world on, and Status works out the
 * progress afresh on each call instead of storing it. Boot has to come before Step or World, while
 * Status and Shutdown accept a host that has no world yet.
 */
#include "app/GameHost.hpp"

#include <filesystem>
#include <stdexcept>

#include "app/CommandLine.hpp"
#include "app/SaveDirectoryLock.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/UiInput.hpp"
#include "game/GameSetup.hpp"
#include "game/specdata/SheetLoader.hpp"
#include "game/system/SystemManager.hpp"
#include "platform/ads/AdsServices.hpp"
#include "platform/ads/SimulatedAds.hpp"
#include "platform/backend/BackendServices.hpp"
#include "platform/backend/LocalBackend.hpp"

namespace app {
namespace fs = std::filesystem;

GameHost::GameHost(HostOptions options) : _options(std::move(options)) {}

GameHost::~GameHost() {
    // The world is torn down here, ahead of the members, so the directory lock is released only
    // after the world is gone and no second game can start on the save meanwhile.
    if (_world) _world->Quit();
    _world.reset();
    if (_options.writeLogFile) engine::Log::SetFile("");
}

void GameHost::Boot() {
    // With an error code passed in, a path that cannot be examined counts as absent and ends in
    // StartupError rather than a filesystem exception.
    std::error_code ec;
    if (!fs::is_directory(_options.dataDir, ec))
        throw StartupError("data directory '" + _options.dataDir + "' does not exist");
    if (!fs::is_regular_file(fs::path(_options.dataDir) / "scenes" / (_options.firstScene + ".json"), ec))
        throw StartupError("data directory '" + _options.dataDir + "' has no scenes/" + _options.firstScene +
                           ".json");
    if (auto problem = CheckSaveDirectory(_options.saveDir, _options.writeLogFile))
        throw StartupError("the save directory cannot be used: " + *problem);
    // Before anything in the directory is opened: two games (two first
    // starts too) never share one save.
    _lock = std::make_unique<SaveDirectoryLock>(_options.saveDir);
    if (_options.writeLogFile) engine::Log::SetFile((fs::path(_options.saveDir) / "farmstand.log").string());
    // The data sheets parse on a helper while the world and its databases are made.
    game::SheetLoader::PreloadResources(_options.dataDir);

    engine::WorldOptions wo;
    wo.dataDir = _options.dataDir;
    wo.saveDir = _options.saveDir;
    wo.seed = _options.seed;
    if (_options.realClock) wo.clock = std::make_unique<engine::SystemClock>();
    _world = std::make_unique<engine::World>(std::move(wo));
    // Added before LoadScene so that the first scene is recorded too. The callback captures this
    // host, which owns the world and so outlives it.
    _world->AddSceneEnteredListener([this](const std::string& name) {
        _scenes.push_back(name);
        for (auto& l : _listeners)
            l(name);
    });
    engine::ConnectInputToUi(*_world);
    // A script name that matches none of the three falls through to Watch; the backend switch
    // below falls back to Ok in the same way.
    if (auto* ads = platform::AdsServices::Of(*_world).Simulated())
        ads->SetScript(_options.ads == "skip"   ? platform::AdScript::Skip
                       : _options.ads == "fail" ? platform::AdScript::Fail
                       : _options.ads == "none" ? platform::AdScript::None
                                                : platform::AdScript::Watch);
    if (auto* backend = platform::BackendServices::Of(*_world).Local())
        backend->SetFault(_options.backend == "offline" ? platform::BackendFault::Offline
                          : _options.backend == "flaky" ? platform::BackendFault::Flaky
                                                        : platform::BackendFault::Ok,
                          _options.seed);
    game::InstallGame(*_world);
    // Not a StartupError: FailureExit turns this one into exit code 1, not 2.
    if (!_world->LoadScene(_options.firstScene))
        throw std::runtime_error("cannot load the first scene '" + _options.firstScene + "'");
}

BootStatus GameHost::Status() const {
    BootStatus status;
    if (!_world) return status;
    _world->MakeCurrent(); // the singletons are the current world's
    if (game::SystemManager* system = game::SystemManager::InstanceIfAny()) {
        switch (system->GetBootState()) {
        case game::SystemManager::BootState::StageReached:
            status.progress = BootStatus::Progress::Playing;
            break;
        case game::SystemManager::BootState::Failed:
            status.progress = BootStatus::Progress::Failed;
            status.message = system->BootError();
            break;
        // Any other boot state leaves the progress at Starting.
        default:
            break;
        }
    } else if (_world->FaultCount() > 0) {
        // No system object to boot with: whatever broke stopped it.
        status.progress = BootStatus::Progress::Failed;
        status.message = _world->LastFault();
    }
    return status;
}

void GameHost::Step(float dt) {
    _world->Step(dt);
}

void GameHost::Shutdown() {
    // The world object itself is kept until the destructor, so World() can still be called
    // afterwards.
    if (!_world) return;
    _world->SetApplicationFocus(false);
    _world->SetApplicationPause(true);
    _world->Quit();
}

void GameHost::OnSceneEntered(std::function<void(const std::string&)> listener) {
    // Scenes entered earlier are not replayed to a new listener.
    _listeners.push_back(std::move(listener));
}

} // namespace app
