// farmstand: the game, in a window, or headless with --headless.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"
#include "app/GameHost.hpp"
#include "app/window/WindowMain.hpp"
#include "engine/core/Document.hpp"
#include "engine/core/Log.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = app::ParseCommandLine(args);
    if (!parsed.options) {
        std::cerr << "farmstand: " << parsed.error << "\n" << app::UsageText();
        return 2;
    }
    app::Options o = *parsed.options;
    if (o.help) {
        std::cout << app::UsageText();
        return 0;
    }
    app::HostOptions h;
    h.dataDir = o.dataDir.empty() ? app::DefaultDataDir() : o.dataDir;
    h.saveDir = o.saveDir.empty() ? app::DefaultSaveDir() : o.saveDir;
    h.realClock = true;
    if (!o.headless) return app::window::RunWindowed(o, h);
    if (!o.screenshot.empty()) {
        std::cerr << "farmstand: --screenshot needs the window (drop --headless)\n";
        return 2;
    }
    const long frames = o.frames >= 0 ? o.frames : 3600;
    try {
        app::GameHost host(h);
        host.OnSceneEntered([](const std::string& name) { std::cout << "scene: " << name << std::endl; });
        host.Boot();
        for (long i = 0; i < frames; ++i)
            host.Step(1.0f / 60.0f);
        const auto& world = host.World();
        const std::string scene = world.ActiveSceneName();
        const double gameSeconds = world.GetTime().time;
        const size_t objects = world.ObjectCount();
        if (frames >= 600 && scene == h.firstScene) {
            // The boot never left the first scene: a boot step failed (a broken
            // data sheet, say). Its error is in the log; say so plainly.
            std::string cause = "see the log";
            for (auto it = engine::Log::Captured().rbegin(); it != engine::Log::Captured().rend(); ++it)
                if (it->level == engine::LogLevel::Error) {
                    cause = it->text;
                    break;
                }
            std::cerr << "farmstand: the game did not start: " << cause << "\n";
            host.Shutdown();
            return 1;
        }
        host.Shutdown();
        std::cout << "done: frames=" << frames << " game_seconds=" << gameSeconds << " scene=" << scene
                  << " scenes_entered=" << host.ScenesEntered().size() << " objects=" << objects << std::endl;
    } catch (const engine::DocumentError& e) {
        std::cerr << "farmstand: bad game data: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "farmstand: " << e.what() << "\n";
        return 2;
    }
    return 0;
}
