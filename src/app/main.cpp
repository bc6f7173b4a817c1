// farmstand: the game, in a window, or headless with --headless.
//
// Exit codes: 0 the run played (or was still starting when its frames ran
// out, which the summary says); 1 the game could not start or broke: bad game
// data, a missing or broken file, a boot step that failed; 2 a bad command
// line, or a data directory, save directory or log that cannot be used.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"
#include "app/CommandQueue.hpp"
#include "app/FailureExit.hpp"
#include "app/GameHost.hpp"
#include "app/RunReport.hpp"
#include "app/WindowFrontEnd.hpp"
#include "engine/core/Log.hpp"
#include "game/ui/popup/UIHandler.hpp"
#include "platform/DebugConsole.hpp"

int main(int argc, char** argv) {
    app::ExitWhenOutOfMemory("farmstand");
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
    h.ads = o.ads;
    h.backend = o.backend;
    if (!o.headless) return app::RunWindowFrontEnd(o, h);
    if (!o.screenshot.empty()) {
        std::cerr << "farmstand: --screenshot needs the window (drop --headless)\n";
        return 2;
    }
    const long frames = o.frames >= 0 ? o.frames : 3600;
    try {
        app::GameHost host(h);
        host.OnSceneEntered([](const std::string& name) { std::cout << "scene: " << name << std::endl; });
        host.Boot();
        app::CommandQueue commands(platform::DebugConsole::Of(host.World()), o.commands);
        if (auto unknown = commands.UnknownText()) {
            std::cerr << "farmstand: " << *unknown << "\n";
            host.Shutdown();
            return 2;
        }
        app::BootStatus status;
        for (long i = 0; i < frames; ++i) {
            // One command a frame, once the first stage is up.
            commands.RunNext(host.Status());
            host.Step(1.0f / 60.0f);
            // A start-up that stopped on an error never comes back: say so at once.
            status = host.Status();
            if (status.progress == app::BootStatus::Progress::Failed) break;
        }
        status = host.Status();
        if (status.progress == app::BootStatus::Progress::Failed) {
            std::cerr << "farmstand: the game did not start: " << status.message << "\n";
            host.Shutdown();
            return 1;
        }
        const auto& world = host.World();
        const std::string scene = world.ActiveSceneName();
        const double gameSeconds = world.GetTime().time;
        const size_t objects = world.ObjectCount();
        const std::string popups = game::UIHandler::OpenPopupsText();
        const std::string open = app::OpenBuildingsText();
        const char* state = status.progress == app::BootStatus::Progress::Playing ? "playing" : "starting";
        if (o.report) std::cout << app::StageReport();
        host.Shutdown();
        std::cout << "done: frames=" << frames << " game_seconds=" << gameSeconds << " scene=" << scene
                  << " state=" << state << " scenes_entered=" << host.ScenesEntered().size()
                  << " objects=" << objects << " popups=" << popups << " open=" << open << std::endl;
    } catch (...) {
        return app::FailureExit(std::current_exception(), "the game stopped: ");
    }
    return 0;
}
