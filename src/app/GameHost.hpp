#pragma once
// Hosts one game: the world with its data and save directories, the engine log
// file, the game's subsystems wired in, and the first scene. Both the app and
// the tests' headless fixture run the game through it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.hpp"

namespace app {

struct HostOptions {
    std::string dataDir;
    std::string saveDir;
    uint32_t seed = 12345;
    bool realClock = false;   // device clock: the machine's, or a manual one moved by the frames
    bool writeLogFile = true; // engine log to <saveDir>/farmstand.log
    std::string firstScene = "Boot";
};

class GameHost {
public:
    explicit GameHost(HostOptions options);
    ~GameHost();

    // Checks the directories, wires the game in and asks for the first scene.
    // Throws std::runtime_error with a clear message when something is missing.
    void Boot();
    void Step(float dt);
    // Leaving the game as a phone would: focus lost and paused (which saves),
    // then quit.
    void Shutdown();
    engine::World& World() { return *_world; }
    // Every scene entered so far, in order.
    const std::vector<std::string>& ScenesEntered() const { return _scenes; }
    void OnSceneEntered(std::function<void(const std::string&)> listener);

private:
    HostOptions _options;
    std::unique_ptr<engine::World> _world;
    std::vector<std::string> _scenes;
    std::vector<std::function<void(const std::string&)>> _listeners;
};

} // namespace app
