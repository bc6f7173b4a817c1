// Frame cost, boot and save of the real game on the real data.
//
// Budgets (on one core of the CI machine, release build):
//   a frame of the first stage        under 2 ms   (a 60 fps frame is 16.7 ms)
//   boot from nothing to the stage    under 1 s    of wall time
//   one save of the player data       under 20 ms
//
//   cmake --preset bench && cmake --build --preset bench && build/bench/bench/farmstand_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "app/GameHost.hpp"
#include "engine/core/Log.hpp"
#include "game/userdata/UserDataManager.hpp"

namespace {

class ScratchDir {
public:
    ScratchDir() {
        std::random_device rd;
        _path = std::filesystem::temp_directory_path() / ("farmstand-bench-" + std::to_string(rd()));
        std::filesystem::create_directories(_path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    std::string Str() const { return _path.string(); }

private:
    std::filesystem::path _path;
};

std::unique_ptr<app::GameHost> BootToStage(const std::string& saveDir) {
    app::HostOptions o;
    o.dataDir = FARMSTAND_DATA_DIR;
    o.saveDir = saveDir;
    o.writeLogFile = false;
    auto host = std::make_unique<app::GameHost>(o);
    host->Boot();
    for (int i = 0; i < 60 * 30 && host->World().ActiveSceneName().rfind("Farm_", 0) != 0; ++i)
        host->Step(1.0f / 60);
    return host;
}

void BM_BootToFirstStage(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    for (auto _ : state) {
        ScratchDir dir;
        auto host = BootToStage(dir.Str());
        benchmark::DoNotOptimize(host->World().ObjectCount());
    }
}
BENCHMARK(BM_BootToFirstStage)->Unit(benchmark::kMillisecond);

void BM_StageFrame(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    ScratchDir dir;
    auto host = BootToStage(dir.Str());
    for (int i = 0; i < 600; ++i)
        host->Step(1.0f / 60); // let the stage settle
    for (auto _ : state)
        host->Step(1.0f / 60);
    state.counters["objects"] = static_cast<double>(host->World().ObjectCount());
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond);

void BM_SavePlayerData(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    ScratchDir dir;
    auto host = BootToStage(dir.Str());
    for (auto _ : state)
        benchmark::DoNotOptimize(game::UserDataManager::Instance()->Save());
}
BENCHMARK(BM_SavePlayerData)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
