// farmstand-crash-save: kills a saving game at random moments and checks
// that a fresh start finds a whole save, no older than the last one the game
// reported as done.
//
//   farmstand-crash-save [--kills N] [--seed S] [--dir DIR]
//   crash-save: kills=50 failures=0 unreadable=0 new_games=0 lost=0 saves=812
//
// Each round starts a child (this program with --child DIR) that boots the
// game on the save directory, then adds one coin, runs a frame and saves, in
// a loop, telling the parent "saving M" before it hands each save to the
// writer and "saved M" once the game knows that save is on the disk (saves
// handed while one is written merge into the next commit, so several may be
// in flight). The parent kills it with SIGKILL after a random number of
// saves and a random delay (one round in ten at a random moment of its
// first one and a half seconds, mostly while it boots), then
// boots the game itself on the same directory and checks the money it finds:
// the last reported save, or the one that was being written when the kill
// came (or any of the saves in flight then). Exit status 1 when any check
// failed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/text/Parse.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "support/HeadlessGame.hpp"
#include "support/TempDir.hpp"

extern char** environ;

namespace {

int64_t Money() {
    return game::UserDataManager::Currency()->GetAmount(game::CURRENCY_TYPE::MONEY);
}

void Say(const std::string& line) {
    const std::string text = line + "\n";
    (void)!write(STDOUT_FILENO, text.data(), text.size());
}

// The child: plays and saves until it is killed.
int Child(const std::string& dir) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    testsupport::HeadlessGame game(12345, dir);
    if (!game.BootUntilLoaded()) return 3;
    Say("ready " + std::to_string(Money()));
    game::UserDataManager* data = game::UserDataManager::Instance();
    std::map<uint64_t, int64_t> handed; // save number -> the money it holds
    for (;;) {
        game::UserDataManager::Currency()->Add(game::CURRENCY_TYPE::MONEY, 1);
        game.Step(); // takes the writer's outcomes
        if (const auto done = handed.find(data->LastSaveDone()); done != handed.end()) {
            Say("saved " + std::to_string(done->second));
            handed.erase(handed.begin(), std::next(done));
        }
        const int64_t m = Money();
        Say("saving " + std::to_string(m));
        if (data->Save()) handed[data->LastSaveHanded()] = m;
    }
}

struct Round {
    std::optional<int64_t> saved;    // the last reported save of the round
    std::optional<int64_t> inFlight; // the newest save begun after it (each holds one coin more)
    int saves = 0;
    bool stuck = false; // the child neither saved nor ended in time
};

// Runs one child and kills it; what it reported comes back.
Round KillOne(const std::string& self, const std::string& dir, std::mt19937& rng) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string childFlag = "--child";
    std::vector<char*> argv{const_cast<char*>(self.c_str()), childFlag.data(), const_cast<char*>(dir.c_str()),
                            nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start the child");
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);

    const bool duringBoot = std::uniform_int_distribution<int>(0, 9)(rng) == 0;
    const int savesBeforeKill = std::uniform_int_distribution<int>(0, 30)(rng);
    const int delayMicros = std::uniform_int_distribution<int>(0, 4000)(rng);
    const auto bootKillAt = std::chrono::steady_clock::now() +
                            std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 1500)(rng));

    Round round;
    std::string pending;
    char buf[4096];
    // Reads what the child has said so far; false once it has closed its end.
    auto readLines = [&](int timeoutMs) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return true;
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) return false;
        pending.append(buf, static_cast<size_t>(n));
        size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            if (line.rfind("saving ", 0) == 0) round.inFlight = std::stoll(line.substr(7));
            if (line.rfind("saved ", 0) == 0) {
                round.saved = std::stoll(line.substr(6));
                // Saves handed after it may still be in flight.
                if (round.inFlight && *round.inFlight <= *round.saved) round.inFlight.reset();
                ++round.saves;
            }
        }
        return true;
    };
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= giveUp) {
            round.stuck = true;
            break;
        }
        if (duringBoot ? now >= bootKillAt : round.saves > savesBeforeKill) break;
        if (!readLines(duringBoot ? 1 : 50)) break; // the child ended by itself
    }
    if (!duringBoot && !round.stuck) usleep(static_cast<useconds_t>(delayMicros));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // What it said before it died still counts.
    while (readLines(0)) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) break;
    }
    close(out[0]);
    return round;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--child") return Child(argv[2]);
    int kills = 50;
    uint32_t seed = 1;
    std::string dirArg;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--kills" && hasValue) {
            auto v = engine::ParseInt(argv[++i]);
            if (!v || *v < 1) return std::cerr << "crash-save: --kills needs a positive number\n", 2;
            kills = static_cast<int>(*v);
        } else if (a == "--seed" && hasValue) {
            auto v = engine::ParseInt(argv[++i]);
            if (!v) return std::cerr << "crash-save: --seed needs a number\n", 2;
            seed = static_cast<uint32_t>(*v);
        } else if (a == "--dir" && hasValue) {
            dirArg = argv[++i];
        } else {
            std::cerr << "usage: farmstand-crash-save [--kills N] [--seed S] [--dir DIR]\n";
            return 2;
        }
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    testsupport::TempDir temp;
    const std::string dir = dirArg.empty() ? temp.Path().string() : dirArg;
    std::mt19937 rng(seed);

    // The money of a new game, to tell a start from nothing apart from a lost save.
    int64_t newGameMoney = 0;
    {
        testsupport::TempDir empty;
        testsupport::HeadlessGame fresh(12345, empty.Path().string());
        if (!fresh.BootUntilLoaded()) return std::cerr << "crash-save: a new game did not load\n", 1;
        newGameMoney = Money();
    }
    std::optional<int64_t> lastGood; // what a fresh start must find (or the save in flight)
    int unreadable = 0, newGames = 0, lost = 0, failures = 0, saves = 0;
    for (int k = 0; k < kills; ++k) {
        const Round round = KillOne(self, dir, rng);
        saves += round.saves;
        if (round.stuck) {
            ++failures;
            std::cerr << "crash-save: round " << k << ": the game neither saved nor ended in two minutes\n";
        }
        if (round.saved) lastGood = round.saved;
        // A fresh start, in this process.
        engine::Log::ClearCaptured();
        testsupport::HeadlessGame game(12345, dir);
        if (!game.BootUntilLoaded()) {
            ++failures;
            std::cerr << "crash-save: round " << k << ": the fresh start did not load\n";
            continue;
        }
        const int64_t found = Money();
        const bool keptAside = engine::Log::Contains("does not read", engine::LogLevel::Error) ||
                               engine::Log::Contains("unreadable", engine::LogLevel::Error);
        if (keptAside) ++unreadable;
        // The saves in flight hold every amount after the last one done, up to the newest.
        const bool wasInFlight = round.inFlight && lastGood && found > *lastGood && found <= *round.inFlight;
        if (lastGood && found != *lastGood && !wasInFlight) {
            if (found == newGameMoney)
                ++newGames;
            else
                ++lost;
            std::cerr << "crash-save: round " << k << ": found money " << found << ", last save " << *lastGood
                      << (round.inFlight ? ", in flight " + std::to_string(*round.inFlight) : std::string())
                      << "\n";
        }
        if (lastGood) lastGood = found; // the next round continues from what is there
    }
    failures += unreadable + newGames + lost;
    std::cout << "crash-save: kills=" << kills << " failures=" << failures << " unreadable=" << unreadable
              << " new_games=" << newGames << " lost=" << lost << " saves=" << saves << std::endl;
    return failures == 0 ? 0 : 1;
}
