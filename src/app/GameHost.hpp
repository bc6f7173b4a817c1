#pragma once
// Hosts one game: the world with its data and save directories, the engine log
// file, the game's subsystems wired in, and the first scene. Both the app and
// the tests' headless fixture run the game through it.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/World.hpp"

namespace app {

class SaveDirectoryLock;

// A run that cannot start for a reason outside the game's data: a data
// directory that is not there, a save directory or log that cannot be used.
class StartupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How far the game has come: still starting, playing a stage, or stopped on
// an error (the message names the file, sheet or field).
struct BootStatus {
    enum class Progress { Starting, Playing, Failed };
    Progress progress = Progress::Starting;
    std::string message;
};

struct HostOptions {
    std::string dataDir;
    std::string saveDir;
    uint32_t seed = 12345;
    bool realClock = false;   // device clock: the machine's, or a manual one moved by the frames
    bool writeLogFile = true; // engine log to <saveDir>/farmstand.log
    std::string firstScene = "Boot";
    std::string ads = "watch";  // the ads stand-in's script: watch, skip, fail, none
    std::string backend = "ok"; // the backend stand-in's fault switch: ok, offline, flaky
};

class GameHost {
public:
    explicit GameHost(HostOptions options);
    ~GameHost();

    // Checks the directories, wires the game in and asks for the first scene.
    // Throws StartupError with the path and the reason when the data directory
    // is missing, the save directory or log cannot be used, or another game
    // runs on the save directory (it stays locked for this host's life).
    void Boot();
    // Asks the game's system object how far the start-up has come.
    BootStatus Status() const;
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
    std::unique_ptr<SaveDirectoryLock> _lock;
    std::unique_ptr<engine::World> _world;
    std::vector<std::string> _scenes;
    std::vector<std::function<void(const std::string&)>> _listeners;
};

} // namespace app
