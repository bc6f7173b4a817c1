// The window's frame on the full first stage: drawing the world, the UI and
// presenting, at 1280 x 720. Under Xvfb the picture comes from Mesa's
// software renderer (llvmpipe), the slowest place the game is drawn; the
// goal there is a ratio to the 16.7 ms frame budget of at most 1.0.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench/farmstand_window_bench
//
// FARMSTAND_BENCH_SHOT=FILE also writes the measured picture as a PNG.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "app/GameHost.hpp"
#include "app/window/GameWindow.hpp"
#include "engine/core/Log.hpp"
#include "game/world/sites/building/BuildingBehaviour.hpp"

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

void BM_WindowFrameFullStage(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    std::random_device rd;
    const auto dir =
        std::filesystem::temp_directory_path() / ("farmstand-window-bench-" + std::to_string(rd()));
    app::HostOptions o;
    o.dataDir = FARMSTAND_DATA_DIR;
    o.saveDir = dir.string();
    o.writeLogFile = false;
    {
        app::GameHost host(o);
        app::window::WindowOptions wo;
        wo.vsync = false;
        wo.muted = true;
        wo.width = static_cast<int>(state.range(0));
        wo.height = static_cast<int>(state.range(1));
        std::string error;
        auto window = app::window::GameWindow::Open(wo, &error);
        if (!window) {
            state.SkipWithError(("no window: " + error).c_str());
            return;
        }
        host.Boot();
        window->Attach(host.World());
        for (int i = 0; i < 60 * 30 && host.World().ActiveSceneName().rfind("Farm_", 0) != 0; ++i)
            host.Step(1.0f / 60);
        // Every building of the stage opened, as a player who bought them all sees it.
        for (int round = 0; round < 4; ++round) {
            for (auto* b : host.World().FindObjectsOfType<game::BuildingBehaviour>(true)) {
                b->GetObject()->SetActive(true);
                b->Build();
            }
            for (int i = 0; i < 240; ++i)
                host.Step(1.0f / 60);
        }
        double totalMs = 0;
        for (auto _ : state) {
            window->PumpEvents();
            const uint64_t start = SDL_GetPerformanceCounter();
            window->Render(host.World());
            window->Present();
            totalMs += static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                       static_cast<double>(SDL_GetPerformanceFrequency());
            host.Step(1.0f / 60);
        }
        const double ms = totalMs / static_cast<double>(state.iterations());
        state.counters["frame_ms"] = ms;
        state.counters["budget_ratio"] = ms / kBudgetMs;
        state.counters["looks"] = static_cast<double>(window->WorldDraw().LastBatches().Instances());
        std::printf("window frame at %d x %d: %.2f ms, %.2f of the 16.7 ms budget, %zu looks in %d draws\n",
                    window->Width(), window->Height(), ms, ms / kBudgetMs,
                    window->WorldDraw().LastBatches().Instances(), window->WorldDraw().LastDrawCalls());
        if (const char* shot = std::getenv("FARMSTAND_BENCH_SHOT"); shot && *shot) {
            window->Render(host.World());
            if (!window->SaveScreenshot(shot, &error)) std::fprintf(stderr, "%s\n", error.c_str());
        }
        window.reset();
        host.Shutdown();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
// Run under a screen at least as large as the largest size (Xvfb 1920x1080).
BENCHMARK(BM_WindowFrameFullStage)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
