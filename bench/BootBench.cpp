// The boot from process start: whole processes of the headless game timed
// from exec to its first stage, against a floor program measured in the same
// run (BootFloor.cpp: reading and parsing the same data files with the same
// JSON library and opening the two databases with the same SQLite settings).
//
//   cold  a new save folder each run (the first start: databases made, a new game)
//   warm  a copy of the save folder an earlier run left (the saved game loads)
//
// Wall time: median and range of interleaved runs, the game's to the moment it
// prints that it entered the stage (it plays on for no more than the frames
// the stage needs to report itself up, and those are not timed); the floor's
// to its exit. Instructions (where valgrind is installed): callgrind's count
// of the whole process, all threads, the game's up to the end of the frame
// the stage is up in. Each figure is printed with its ratio to the floor; the
// goal is at most 1.3.
//
//   farmstand_boot_bench [--runs N] [--instruction-runs N] [--smoke]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A folder under the system's temporary folder, removed at the end.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "farmstand-boot-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("farmstand_boot_bench: mkdtemp");
            std::exit(1);
        }
        _path = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

struct Run {
    int code = -1;
    std::string output;                                 // stdout
    std::vector<std::pair<std::string, double>> scenes; // "scene: X" lines and when they came, in s
    double end = 0;                                     // when the process ended, in s
};

// Runs `args` with stdout read line by line (stderr to /dev/null), each line's
// arrival timed from just before the process was started.
Run Spawn(const std::vector<std::string>& args) {
    int out[2];
    if (pipe(out) != 0) {
        std::perror("farmstand_boot_bench: pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Run run;
    const auto start = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        std::fprintf(stderr, "farmstand_boot_bench: cannot start %s\n", argv[0]);
        std::exit(1);
    }
    std::string line;
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
        const double at = std::chrono::duration<double>(Clock::now() - start).count();
        for (ssize_t i = 0; i < n; ++i) {
            run.output += buffer[i];
            if (buffer[i] != '\n') {
                line += buffer[i];
                continue;
            }
            if (line.rfind("scene: ", 0) == 0) run.scenes.emplace_back(line.substr(7), at);
            line.clear();
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.end = std::chrono::duration<double>(Clock::now() - start).count();
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// The value of `key=` in the headless run's summary line.
std::string SummaryValue(const std::string& output, const std::string& key) {
    const size_t done = output.rfind("done: ");
    if (done == std::string::npos) return {};
    const size_t at = output.find(" " + key + "=", done);
    if (at == std::string::npos) return {};
    const size_t from = at + key.size() + 2;
    return output.substr(from, output.find_first_of(" \n", from) - from);
}

std::vector<std::string> GameArgs(long frames, const fs::path& save) {
    return {FARMSTAND_EXE, "--headless", "--frames", std::to_string(frames), "--save-dir", save.string()};
}
std::vector<std::string> FloorArgs(const fs::path& save) {
    return {FARMSTAND_BOOT_FLOOR, FARMSTAND_DATA_DIR, save.string()};
}

bool Plays(const Run& run) {
    return run.code == 0 && SummaryValue(run.output, "state") == "playing";
}

// Seconds from exec to the line saying the game entered the stage it ended
// on, of a run that reached it.
std::optional<double> StageTime(const Run& run) {
    if (!Plays(run)) return std::nullopt;
    const std::string stage = SummaryValue(run.output, "scene");
    for (const auto& [scene, at] : run.scenes)
        if (scene == stage) return at;
    return std::nullopt;
}

// The fewest frames after which a run in `save` (a copy of it, when given)
// reports the stage up.
long FramesToStage(const fs::path* save) {
    auto plays = [&](long frames) {
        Scratch dir;
        if (save) fs::copy(*save, dir.Path(), fs::copy_options::recursive);
        return Plays(Spawn(GameArgs(frames, dir.Path())));
    };
    long high = 600;
    while (!plays(high)) {
        if (high >= 60 * 600) {
            std::fprintf(stderr, "farmstand_boot_bench: the game does not reach its stage in %ld frames\n",
                         high);
            std::exit(1);
        }
        high *= 4;
    }
    long low = 0; // does not play
    while (high - low > 1) {
        const long mid = (low + high) / 2;
        (plays(mid) ? high : low) = mid;
    }
    return high;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Series {
    std::vector<double> game, floor;
};

// "median (lowest to highest)", each times `scale`.
std::string Spread(const std::vector<double>& v, double scale, int decimals) {
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    char text[96];
    std::snprintf(text, sizeof text, "%.*f (%.*f to %.*f)", decimals, Median(v) * scale, decimals,
                  *lo * scale, decimals, *hi * scale);
    return text;
}

void PrintRow(const char* what, const Series& s, double scale) {
    std::vector<double> pairs;
    for (size_t i = 0; i < s.game.size() && i < s.floor.size(); ++i)
        pairs.push_back(s.game[i] / s.floor[i]);
    std::printf("  %-14s farmstand %s  floor %s  ratio %.2f (run by run %s)\n", what,
                Spread(s.game, scale, 1).c_str(), Spread(s.floor, scale, 1).c_str(),
                Median(s.game) / Median(s.floor), Spread(pairs, 1, 2).c_str());
}

bool HaveValgrind() {
    return Spawn({"valgrind", "--version"}).code == 0;
}

// Callgrind's instruction count of the run, read from its output file: with
// `untilShutdown`, only the part before the game began to shut down.
double Instructions(std::vector<std::string> args, bool untilShutdown) {
    Scratch out;
    const fs::path file = out.Path() / "callgrind.out";
    std::vector<std::string> command = {"valgrind", "--tool=callgrind",
                                        "--callgrind-out-file=" + file.string()};
    if (untilShutdown) command.push_back("--dump-before=*GameHost::Shutdown*");
    command.insert(command.end(), args.begin(), args.end());
    const Run run = Spawn(command);
    const fs::path part = untilShutdown ? fs::path(file.string() + ".1") : file;
    std::ifstream in(part);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("totals: ", 0) == 0 && run.code == 0) return std::stod(line.substr(8));
    std::fprintf(stderr, "farmstand_boot_bench: no instruction count from %s (exit %d)\n", part.c_str(),
                 run.code);
    std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    int runs = 15, instructionRuns = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--smoke") {
            runs = 1;
            instructionRuns = 0;
        } else if ((arg == "--runs" || arg == "--instruction-runs") && i + 1 < argc) {
            const int n = std::atoi(argv[++i]);
            if (n < (arg == "--runs" ? 1 : 0) || n > 1000) {
                std::fprintf(stderr, "farmstand_boot_bench: %s takes a whole number up to 1000\n",
                             arg.c_str());
                return 2;
            }
            (arg == "--runs" ? runs : instructionRuns) = n;
        } else {
            std::fprintf(stderr, "usage: farmstand_boot_bench [--runs N] [--instruction-runs N] [--smoke]\n");
            return 2;
        }
    }

    // The saved folders the warm runs start from: one game and one floor run each.
    const long frames = FramesToStage(nullptr);
    Scratch gameSave, floorSave;
    if (!Plays(Spawn(GameArgs(frames, gameSave.Path()))) || Spawn(FloorArgs(floorSave.Path())).code != 0) {
        std::fprintf(stderr, "farmstand_boot_bench: the first runs failed\n");
        return 1;
    }
    const long warmFrames = std::max(frames, FramesToStage(&gameSave.Path()));

    Series wall[2], instructions[2]; // cold, warm
    auto timeGame = [&](bool warm) {
        Scratch dir;
        if (warm) fs::copy(gameSave.Path(), dir.Path(), fs::copy_options::recursive);
        const Run run = Spawn(GameArgs(warm ? warmFrames : frames, dir.Path()));
        const auto at = StageTime(run);
        if (!at) {
            std::fprintf(stderr, "farmstand_boot_bench: a run did not reach the stage:\n%s",
                         run.output.c_str());
            std::exit(1);
        }
        wall[warm].game.push_back(*at);
    };
    auto timeFloor = [&](bool warm) {
        Scratch dir;
        if (warm) fs::copy(floorSave.Path(), dir.Path(), fs::copy_options::recursive);
        const Run run = Spawn(FloorArgs(dir.Path()));
        if (run.code != 0) {
            std::fprintf(stderr, "farmstand_boot_bench: the floor failed:\n%s", run.output.c_str());
            std::exit(1);
        }
        wall[warm].floor.push_back(run.end);
    };
    for (int r = 0; r < runs; ++r)
        for (bool warm : {false, true}) {
            timeGame(warm);
            timeFloor(warm);
        }

    const bool counted = instructionRuns > 0 && HaveValgrind();
    for (int r = 0; counted && r < instructionRuns; ++r)
        for (bool warm : {false, true}) {
            Scratch game, floor;
            if (warm) {
                fs::copy(gameSave.Path(), game.Path(), fs::copy_options::recursive);
                fs::copy(floorSave.Path(), floor.Path(), fs::copy_options::recursive);
            }
            instructions[warm].game.push_back(
                Instructions(GameArgs(warm ? warmFrames : frames, game.Path()), true));
            instructions[warm].floor.push_back(Instructions(FloorArgs(floor.Path()), false));
        }

    std::printf("boot from process start to the first stage (frame %ld cold, %ld warm), farmstand against "
                "its floor\n",
                frames, warmFrames);
    for (bool warm : {false, true}) {
        std::printf("%s, %d runs each, interleaved:\n",
                    warm ? "warm (a copy of an earlier run's save folder)" : "cold (a new save folder)",
                    runs);
        PrintRow("wall ms", wall[warm], 1e3);
        if (counted)
            PrintRow("instructions M", instructions[warm], 1e-6);
        else if (instructionRuns > 0)
            std::printf("  instructions   not counted: valgrind is not installed\n");
    }
    std::printf("goal: each ratio at most 1.3\n");
    return 0;
}
