// The game's speed on the real data, each figure next to its floor, measured
// in the same run:
//
//   BM_StageFrame/k   one 60 fps logic frame of the first stage with every
//                     building open and working, k times the customers and
//                     the stacked money; floor: the 16.7 ms frame budget,
//                     goal: below 0.1 % of it (ratio 0.001).
//   BM_Boot           a cold start (nothing parsed or loaded yet) to the first stage;
//                     floor: reading and parsing the same files with the same
//                     JSON library; goal: ratio at most 1.5.
//   BM_Save           a full save (player data and every world slot) of
//                     changed data, until it is on the disk; floor: one SQLite
//                     transaction writing the same bytes with the same
//                     settings; goal: at most 1.5.
//   BM_SaveFrame      the game thread's time in frames that save (a frame
//                     played, then a save handed to the writer), every
//                     tenth frame, while another thread keeps the same disk
//                     busy with writes and syncs; floor: the 16.7 ms frame
//                     budget; goal: the worst such frame at most 1 ms. Also
//                     its CPU time, and the frames in which the game thread
//                     waited (gave up its core) at all.
//   BM_SimSpeed       game seconds per wall second of the scripted player on
//                     the full stage, one core; goal: at least 1000.
//   BM_PooledStack/n  n money elements laid on a stack from the money pool, as
//                     a load of a large saved stack does; floor: the cost per
//                     element of the first 1,000 in the same run; the ratio
//                     stays near 1 while the cost grows linearly.
//
//   cmake --preset bench && cmake --build --preset bench && build/bench/bench/farmstand_bench
//
// Each benchmark prints `floor_ratio` (its time over its floor); BM_SimSpeed
// prints `game_s_per_s`. bench/README.md holds the last figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include "engine/core/Document.hpp"
#include "engine/core/Log.hpp"
#include "engine/storage/SaveStore.hpp"
#include "game/specdata/SheetLoader.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserStage.hpp"
#include "game/world/sites/counter/CustomerSpawner.hpp"
#include "game/world/sites/stack/MoneyStack.hpp"
#include "support/HeadlessGame.hpp"
#include "support/ScriptedPlayer.hpp"
#include "support/TempDir.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameBudget = 1.0 / 60.0;

// --smoke: a quick run that only shows the benchmarks still work (CI).
bool g_smoke = false;
int SettleFrames() {
    return g_smoke ? 60 * 5 : 60 * 120;
}

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

void Quiet() {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
}

// --frames=N: BM_StageFrame runs exactly N frames, so that instruction
// counts (callgrind, collecting inside PlayFrame only) compare between builds.
int g_frames = 0;

bool InStage(testsupport::HeadlessGame& game) {
    return game.World().ActiveSceneName().rfind("Farm_", 0) == 0;
}

// A save in which every building of the first stage is open: a new game is
// played into the stage, then each building record of that stage is opened
// through the player data. Buildings added to the stage later are opened too.
void MakeOpenStageSave(const std::string& dir) {
    testsupport::HeadlessGame game(12345, dir);
    game.Boot();
    if (!game.RunUntil(60 * 60, [&] { return InStage(game); })) throw std::runtime_error("no stage reached");
    const int stage = game::UserDataManager::Stage()->CurrentStageID;
    for (auto& b : game::UserDataManager::Building()->Buildings)
        if (b.Spec && b.Spec->stage == stage) b.IsOpen = true;
    game::UserDataManager::Currency()->Add(game::CURRENCY_TYPE::MONEY, 100000);
    if (!game::UserDataManager::Instance()->Save()) throw std::runtime_error("the open stage was not saved");
}

// One timed frame: the farmer's steering, then the world's step. Kept out of
// line so that a profiler can collect inside it alone.
[[gnu::noinline]] void PlayFrame(testsupport::ScriptedPlayer& player, testsupport::HeadlessGame& game) {
    player.Autoplay();
    game.Step();
}

// The working stage: the open-stage save loaded and played for two game
// minutes by the scripted player, so customers queue and goods lie stacked.
struct WorkingStage {
    testsupport::TempDir dir;
    std::unique_ptr<testsupport::HeadlessGame> game;
    std::unique_ptr<testsupport::ScriptedPlayer> player;

    WorkingStage() {
        MakeOpenStageSave(dir.Path().string());
        game = std::make_unique<testsupport::HeadlessGame>(12345, dir.Path().string());
        game->Boot();
        if (!game->RunUntil(60 * 60, [&] { return InStage(*game); }))
            throw std::runtime_error("the open stage did not load");
        const std::string scene = game->World().ActiveSceneName();
        player = std::make_unique<testsupport::ScriptedPlayer>(*game);
        player->SetTakesExit(false); // the figures are of this stage
        for (int i = 0; i < SettleFrames(); ++i) {
            player->Autoplay();
            game->Step();
        }
        if (game->World().ActiveSceneName() != scene ||
            game->World().FindObjectsOfType<game::MoneyStack>().empty())
            throw std::runtime_error("the working stage left " + scene);
    }

    int OpenBuildings() const {
        int n = 0;
        for (const auto& b : game::UserDataManager::Building()->Buildings)
            n += b.IsOpen ? 1 : 0;
        return n;
    }

    // k times the customer slots and the money on the stack.
    void Scale(int k) {
        for (auto* spawner : game->World().FindObjectsOfType<game::CustomerSpawner>()) {
            spawner->OrderSize *= k;
            for (int i = 0; i < 3 * k; ++i)
                spawner->SpawnCustomer();
            spawner->RefreshCustomerLine();
        }
        for (auto* stack : game->World().FindObjectsOfType<game::MoneyStack>()) {
            stack->MoneyMaxAmount *= k;
            while (stack->Count() < stack->MoneyMaxAmount)
                stack->CreateMoneyBehaviour(1);
        }
        for (int i = 0; i < 60 * 10; ++i)
            game->Step(); // let the new customers reach the line
    }
};

void BM_StageFrame(benchmark::State& state) {
    Quiet();
    WorkingStage stage;
    const int k = static_cast<int>(state.range(0));
    if (k > 1) stage.Scale(k);
    int customers = 0;
    for (auto* spawner : stage.game->World().FindObjectsOfType<game::CustomerSpawner>())
        customers += static_cast<int>(spawner->WaitingCustomers().size() + spawner->OrderCustomers().size());
    int stacked = 0;
    for (auto* s : stage.game->World().FindObjectsOfType<game::MoneyStack>())
        stacked += s->Count();
    // The farmer keeps playing: frames alternate his steering and the world's step.
    const auto start = Clock::now();
    for (auto _ : state)
        PlayFrame(*stage.player, *stage.game);
    const double perFrame = Seconds(start) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["floor_ratio"] = perFrame / kFrameBudget;
    state.counters["open"] = stage.OpenBuildings();
    state.counters["customers"] = customers;
    state.counters["stacked"] = stacked;
    state.counters["objects"] = static_cast<double>(stage.game->World().ObjectCount());
}

// ---------------------------------------------------------------- boot

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The files a boot to the stage reads: the documents it parsed (the engine
// keeps a list) and the data sheets.
std::vector<std::string> BootFiles() {
    std::vector<std::string> files = engine::DocumentLibrary::ProcessCachedFiles();
    for (const char* sheet : {"SpecData.json", "SpecLocalize.json"})
        files.push_back(std::string(FARMSTAND_DATA_DIR) + "/" + sheet);
    return files;
}

double RawParseSeconds(const std::vector<std::string>& files) {
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        const auto start = Clock::now();
        size_t items = 0;
        for (const std::string& f : files)
            items += nlohmann::json::parse(ReadFile(f)).size();
        benchmark::DoNotOptimize(items);
        best = std::min(best, Seconds(start));
    }
    return best;
}

void BM_Boot(benchmark::State& state) {
    Quiet();
    double total = 0;
    for (auto _ : state) {
        // A cold boot parses everything: no document cached, no data table loaded.
        engine::DocumentLibrary::ClearProcessCache();
        game::SheetLoader::UnloadAllTables();
        testsupport::TempDir dir;
        const auto start = Clock::now();
        testsupport::HeadlessGame game(12345, dir.Path().string());
        game.Boot();
        game.RunUntil(60 * 60, [&] { return InStage(game); });
        total += Seconds(start);
        benchmark::DoNotOptimize(game.World().ObjectCount());
    }
    const double floor = RawParseSeconds(BootFiles());
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["floor_ratio"] = total / static_cast<double>(state.iterations()) / floor;
}

// ---------------------------------------------------------------- save

// The rows a save wrote, read back from its database.
std::vector<std::pair<std::string, std::string>> SavedRows(const std::string& dbPath) {
    std::vector<std::pair<std::string, std::string>> rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, CAST(value AS BLOB) FROM save_values", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const auto* v = static_cast<const char*>(sqlite3_column_blob(st, 1));
        rows.emplace_back(k ? k : "",
                          std::string(v ? v : "", static_cast<size_t>(sqlite3_column_bytes(st, 1))));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

// The floor: one transaction writing the same rows, each changed, with the
// store's settings, on a database of its own in the same directory.
class RawTransaction {
public:
    RawTransaction(const std::string& path, std::vector<std::pair<std::string, std::string>> rows)
        : _rows(std::move(rows)) {
        sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr);
        sqlite3_exec(_db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
        sqlite3_exec(_db,
                     "CREATE TABLE IF NOT EXISTS save_values(file TEXT NOT NULL, key TEXT NOT NULL, kind "
                     "INTEGER NOT NULL, value, PRIMARY KEY(file, key)) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(
            _db, "INSERT OR REPLACE INTO save_values(file, key, kind, value) VALUES('SaveFile', ?, 0, ?)", -1,
            &_insert, nullptr);
        for (int i = 0; i < 2; ++i)
            Write(); // the first rounds make the pages
    }
    ~RawTransaction() {
        sqlite3_finalize(_insert);
        sqlite3_close(_db);
    }
    RawTransaction(const RawTransaction&) = delete;
    RawTransaction& operator=(const RawTransaction&) = delete;

    // Seconds for one transaction of every row, each changed since the last.
    double Write() {
        ++_round;
        for (auto& row : _rows)
            if (!row.second.empty()) row.second[0] = static_cast<char>('0' + _round % 10);
        const auto start = Clock::now();
        sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const auto& [key, value] : _rows) {
            sqlite3_reset(_insert);
            sqlite3_bind_text(_insert, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(_insert, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
            sqlite3_step(_insert);
        }
        sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
        return Seconds(start);
    }

private:
    std::vector<std::pair<std::string, std::string>> _rows;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _insert = nullptr;
    int _round = 0;
};

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_Save(benchmark::State& state) {
    Quiet();
    WorkingStage stage;
    auto* manager = game::UserDataManager::Instance();
    auto* money = game::UserDataManager::Currency();
    if (!manager->Save()) throw std::runtime_error("the working stage was not saved");
    const std::string dbPath = stage.game->World().Service<engine::SaveStore>().Path();
    const auto rows = SavedRows(dbPath);
    size_t bytes = 0;
    for (const auto& r : rows)
        bytes += r.first.size() + r.second.size();
    // The floor's database lies beside the save's, on the same disk, and each
    // of its transactions runs right after a save: both meet the same load.
    RawTransaction raw((std::filesystem::path(dbPath).parent_path() / "raw.db").string(), rows);
    std::vector<double> saves;
    std::vector<double> floors;
    for (auto _ : state) {
        // The data changes between saves, as in play, so every save writes pages.
        money->Add(game::CURRENCY_TYPE::MONEY, 1);
        stage.game->Step();
        const auto start = Clock::now();
        // Until it is on the disk: the writer's commit against the raw one.
        benchmark::DoNotOptimize(manager->Save() && manager->WaitForSaves());
        saves.push_back(Seconds(start));
        state.SetIterationTime(saves.back());
        floors.push_back(raw.Write());
    }
    double save = 0;
    double floor = 0;
    for (size_t i = 0; i < saves.size(); ++i) {
        save += saves[i];
        floor += floors[i];
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["floor_ms"] = floor / static_cast<double>(floors.size()) * 1e3;
    state.counters["floor_ratio"] = save / floor;
    // The medians: a save or a floor round that met a stall of the shared disk weighs no more than any other.
    state.counters["median_ratio"] = Median(saves) / Median(floors);
    state.counters["best_ratio"] =
        *std::min_element(saves.begin(), saves.end()) / *std::min_element(floors.begin(), floors.end());
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The times this thread gave up its core to wait (a lock, the disk): a frame
// that made none waited for nothing, whatever its wall time.
long ThreadWaits() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// A thread that keeps a disk busy: it writes 64 KB to a file of its own and
// syncs it, over and over, until it is stopped.
class DiskLoad {
public:
    explicit DiskLoad(const std::filesystem::path& file) : _thread([this, file] { Run(file); }) {}
    ~DiskLoad() {
        _stop = true;
        _thread.join();
    }
    DiskLoad(const DiskLoad&) = delete;
    DiskLoad& operator=(const DiskLoad&) = delete;
    int Syncs() const { return _syncs; }

private:
    void Run(const std::filesystem::path& file) {
        std::FILE* f = std::fopen(file.c_str(), "w");
        if (!f) return;
        const std::vector<char> block(64 * 1024, 'x');
        while (!_stop) {
            std::fseek(f, 0, SEEK_SET);
            std::fwrite(block.data(), 1, block.size(), f);
            std::fflush(f);
            ::fdatasync(::fileno(f));
            ++_syncs;
        }
        std::fclose(f);
    }
    std::atomic<bool> _stop{false};
    std::atomic<int> _syncs{0};
    std::thread _thread;
};

void BM_SaveFrame(benchmark::State& state) {
    Quiet();
    WorkingStage stage;
    auto* manager = game::UserDataManager::Instance();
    const std::string dbPath = stage.game->World().Service<engine::SaveStore>().Path();
    DiskLoad load(std::filesystem::path(dbPath).parent_path() / "load.bin");
    constexpr int kFramesPerSave = 10;
    std::vector<double> saveFrames;
    std::vector<double> plainFrames;
    std::vector<double> saveCpu; // the game thread's own time in them
    std::vector<long> saveWaits; // the times the game thread waited in them
    for (auto _ : state) {
        for (int i = 1; i < kFramesPerSave; ++i) {
            const auto start = Clock::now();
            PlayFrame(*stage.player, *stage.game);
            plainFrames.push_back(Seconds(start));
        }
        const long waitsStart = ThreadWaits();
        const double cpuStart = ThreadCpuSeconds();
        const auto start = Clock::now();
        PlayFrame(*stage.player, *stage.game);
        benchmark::DoNotOptimize(manager->Save());
        saveFrames.push_back(Seconds(start));
        saveCpu.push_back(ThreadCpuSeconds() - cpuStart);
        saveWaits.push_back(ThreadWaits() - waitsStart);
        state.SetIterationTime(saveFrames.back());
    }
    if (!manager->WaitForSaves()) throw std::runtime_error("the saves did not reach the disk");
    const auto worstAt = std::max_element(saveFrames.begin(), saveFrames.end());
    const double worst = *worstAt;
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["median_ms"] = Median(saveFrames) * 1e3;
    // Wall time counts the moments the shared machine gave the thread no core;
    // its CPU time is what the game thread itself spent.
    state.counters["worst_cpu_ms"] = *std::max_element(saveCpu.begin(), saveCpu.end()) * 1e3;
    state.counters["plain_median_ms"] = Median(plainFrames) * 1e3;
    state.counters["floor_ms"] = kFrameBudget * 1e3;
    state.counters["floor_ratio"] = worst / kFrameBudget;
    state.counters["saves"] = static_cast<double>(saveFrames.size());
    state.counters["waiting_frames"] =
        static_cast<double>(std::count_if(saveWaits.begin(), saveWaits.end(), [](long w) { return w > 0; }));
    state.counters["worst_waits"] = static_cast<double>(saveWaits[worstAt - saveFrames.begin()]);
    state.counters["load_syncs"] = load.Syncs();
}

// ---------------------------------------------------------------- a large stack

void BM_PooledStack(benchmark::State& state) {
    Quiet();
    WorkingStage stage;
    const int n = static_cast<int>(state.range(0));
    auto stacks = stage.game->World().FindObjectsOfType<game::MoneyStack>();
    if (stacks.empty()) throw std::runtime_error("the stage has no money stack");
    game::MoneyStack* stack = stacks.front();
    stack->MoneyMaxAmount = std::numeric_limits<int>::max();
    double first = 0, total = 0;
    int laid = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < n; ++i) {
            stack->CreateMoneyBehaviour(1);
            if (i + 1 == 1000) first += Seconds(start);
        }
        total += Seconds(start);
        laid += n;
    }
    const double perFirst = first / (1000.0 * static_cast<double>(state.iterations()));
    state.counters["elements"] = laid;
    state.counters["us_per_element"] = total / laid * 1e6;
    state.counters["floor_ratio"] = (total / laid) / perFirst;
}

// ---------------------------------------------------------------- simulation speed

void BM_SimSpeed(benchmark::State& state) {
    Quiet();
    WorkingStage stage;
    double game = 0, wall = 0;
    for (auto _ : state) {
        const double before = stage.game->World().GetTime().time;
        const auto start = Clock::now();
        for (int i = 0; i < (g_smoke ? 60 : 60 * 60); ++i) // one game minute
            PlayFrame(*stage.player, *stage.game);
        wall += Seconds(start);
        game += stage.game->World().GetTime().time - before;
    }
    state.counters["game_s_per_s"] = game / wall;
    state.counters["floor_ratio"] = (game / wall) / 1000.0;
}
} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--smoke")
            g_smoke = true;
        else if (arg.rfind("--frames=", 0) == 0) {
            const std::string n = arg.substr(9);
            const auto [end, error] = std::from_chars(n.data(), n.data() + n.size(), g_frames);
            if (error != std::errc() || end != n.data() + n.size() || g_frames < 1) {
                std::fprintf(stderr, "farmstand_bench: --frames needs a whole number above 0, not '%s'\n",
                             n.c_str());
                return 2;
            }
        } else
            args.push_back(argv[i]);
    }
    auto* frame = benchmark::RegisterBenchmark("BM_StageFrame", BM_StageFrame)->Unit(benchmark::kMicrosecond);
    for (int k : {1, 4, 16})
        if (!g_smoke || k < 16) frame->Arg(k);
    auto* boot = benchmark::RegisterBenchmark("BM_Boot", BM_Boot)->Unit(benchmark::kMillisecond);
    auto* save =
        benchmark::RegisterBenchmark("BM_Save", BM_Save)->Unit(benchmark::kMillisecond)->UseManualTime();
    auto* saveFrame = benchmark::RegisterBenchmark("BM_SaveFrame", BM_SaveFrame)
                          ->Unit(benchmark::kMicrosecond)
                          ->UseManualTime();
    auto* sim = benchmark::RegisterBenchmark("BM_SimSpeed", BM_SimSpeed)->Unit(benchmark::kMillisecond);
    auto* pooled =
        benchmark::RegisterBenchmark("BM_PooledStack", BM_PooledStack)->Unit(benchmark::kMillisecond);
    pooled->Arg(g_smoke ? 2000 : 20000)->Iterations(1);
    if (g_smoke) {
        frame->Iterations(20);
        boot->Iterations(1);
        save->Iterations(3);
        saveFrame->Iterations(5);
        sim->Iterations(1);
    } else {
        if (g_frames > 0)
            frame->Iterations(g_frames);
        else
            frame->MinTime(2.0);
        boot->Iterations(5);
        save->Iterations(50);
        saveFrame->Iterations(300);
        sim->Iterations(3);
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
