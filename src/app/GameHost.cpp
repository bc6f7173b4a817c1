#include "app/GameHost.hpp"

#include <filesystem>
#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/ui/UiInput.hpp"
#include "game/GameSetup.hpp"

namespace app {
namespace fs = std::filesystem;

GameHost::GameHost(HostOptions options) : _options(std::move(options)) {}

GameHost::~GameHost() {
    if (_world) _world->Quit();
    _world.reset();
    if (_options.writeLogFile) engine::Log::SetFile("");
}

void GameHost::Boot() {
    std::error_code ec;
    if (!fs::is_directory(_options.dataDir, ec))
        throw std::runtime_error("data directory '" + _options.dataDir + "' does not exist");
    if (!fs::is_regular_file(fs::path(_options.dataDir) / "scenes" / (_options.firstScene + ".json"), ec))
        throw std::runtime_error("data directory '" + _options.dataDir + "' has no scenes/" +
                                 _options.firstScene + ".json");
    fs::create_directories(_options.saveDir, ec);
    if (ec)
        throw std::runtime_error("cannot make the save directory '" + _options.saveDir +
                                 "': " + ec.message());
    if (_options.writeLogFile) engine::Log::SetFile((fs::path(_options.saveDir) / "farmstand.log").string());

    engine::WorldOptions wo;
    wo.dataDir = _options.dataDir;
    wo.saveDir = _options.saveDir;
    wo.seed = _options.seed;
    if (_options.realClock) wo.clock = std::make_unique<engine::SystemClock>();
    _world = std::make_unique<engine::World>(std::move(wo));
    _world->AddSceneEnteredListener([this](const std::string& name) {
        _scenes.push_back(name);
        for (auto& l : _listeners)
            l(name);
    });
    engine::ConnectInputToUi(*_world);
    game::InstallGame(*_world);
    if (!_world->LoadScene(_options.firstScene))
        throw std::runtime_error("cannot load the first scene '" + _options.firstScene + "'");
}

void GameHost::Step(float dt) {
    _world->Step(dt);
}

void GameHost::Shutdown() {
    if (!_world) return;
    _world->SetApplicationFocus(false);
    _world->SetApplicationPause(true);
    _world->Quit();
}

void GameHost::OnSceneEntered(std::function<void(const std::string&)> listener) {
    _listeners.push_back(std::move(listener));
}

} // namespace app
