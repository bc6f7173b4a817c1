/*
 * Runs the game in a window from boot to shutdown and turns how it ended into an exit code. The
 * loop pumps events, runs queued commands and logic steps, then renders and presents. Steps are
 * either one per drawn frame, for a counted run, or as many as the elapsed time has earned. On the
 * paths that shut the host down, the window goes first, because it was attached to the host's
 * world.
 */
#include "app/window/WindowMain.hpp"

#include <iostream>

#include "app/CommandQueue.hpp"
#include "app/FailureExit.hpp"
#include "app/window/GameWindow.hpp"
#include "platform/DebugConsole.hpp"

namespace app::window {

int RunWindowed(const Options& options, const HostOptions& hostOptions) {
    WindowOptions wo;
    wo.muted = options.mute;
    wo.width = options.width;
    wo.height = options.height;
    std::string error;
    try {
        GameHost host(hostOptions);
        // Declared after the host, so when an exception unwinds the block the window is also
        // destroyed before the host.
        std::unique_ptr<GameWindow> window = GameWindow::Open(wo, &error);
        if (!window) {
            std::cerr << "farmstand: " << error << "\n";
            return 1;
        }
        host.OnSceneEntered([](const std::string& name) { std::cout << "scene: " << name << std::endl; });
        host.Boot();
        CommandQueue commands(platform::DebugConsole::Of(host.World()), options.commands);
        // Command texts are checked before the first step, so a mistyped one ends the run with
        // code 2 rather than part way through.
        if (auto unknown = commands.UnknownText()) {
            std::cerr << "farmstand: " << *unknown << "\n";
            window.reset();
            host.Shutdown();
            return 2;
        }
        window->Attach(host.World());
        constexpr float kStep = 1.0f / 60.0f;
        const uint64_t frequency = SDL_GetPerformanceFrequency();
        uint64_t last = SDL_GetPerformanceCounter();
        // Real time not yet turned into steps, in seconds. What is left below one step carries
        // over, so the game keeps its pace at any display rate: at 30 frames a second about two
        // steps run per frame, at 144 many frames run none.
        double owed = 0;
        long frames = 0;
        while (window->PumpEvents()) {
            if (options.frames >= 0) {
                // A counted run: one logic step per drawn frame, the same
                // frames as a headless run of that length.
                if (frames >= options.frames) break;
                commands.RunNext(host.Status());
                host.Step(kStep);
            } else {
                const uint64_t now = SDL_GetPerformanceCounter();
                owed += static_cast<double>(now - last) / static_cast<double>(frequency);
                last = now;
                // The clock was already moved on above, so the time spent paused is dropped and
                // not caught up afterwards.
                if (window->Paused()) {
                    // Minimised or in the background: nothing moves, so draw rarely.
                    owed = 0;
                    SDL_Delay(50);
                }
                // After a long stall the game skips ahead rather than racing.
                if (owed > 0.25) owed = 0.25;
                // The cap of a quarter second keeps this to at most 15 steps per frame. One
                // command is taken before each step, as in a counted run.
                while (owed >= kStep) {
                    commands.RunNext(host.Status());
                    host.Step(kStep);
                    owed -= kStep;
                }
            }
            // Looked at after the steps, since a boot can also fail once the loop is running.
            if (host.Status().progress == BootStatus::Progress::Failed) {
                std::cerr << "farmstand: the game did not start: " << host.Status().message << "\n";
                window.reset();
                host.Shutdown();
                return 1;
            }
            ++frames;
            window->Render(host.World());
            // Taken on the last counted frame between Render and Present, because a back buffer's
            // contents are undefined once it has been swapped.
            if (options.frames >= 0 && frames >= options.frames && !options.screenshot.empty()) {
                if (!window->SaveScreenshot(options.screenshot, &error)) {
                    std::cerr << "farmstand: " << error << "\n";
                    return 1;
                }
                std::cout << "screenshot: " << options.screenshot << std::endl;
            }
            window->Present();
        }
        // An open-ended run has no known last frame, so the world is drawn once more after the
        // window was asked to close.
        if (options.frames < 0 && !options.screenshot.empty()) {
            window->Render(host.World());
            if (!window->SaveScreenshot(options.screenshot, &error)) {
                std::cerr << "farmstand: " << error << "\n";
                return 1;
            }
        }
        window.reset();
        host.Shutdown();
        std::cout << "done: frames=" << frames << " scene=" << host.World().ActiveSceneName() << std::endl;
    } catch (...) {
        return app::FailureExit(std::current_exception(), "");
    }
    return 0;
}

} // namespace app::window
