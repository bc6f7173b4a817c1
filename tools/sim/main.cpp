// farmstand-sim: plays the headless game with the scripted player for a given
// number of game minutes and reports once per game minute, and once per game
// hour where play stands with the money earned (claims, sales, rewards) and
// spent in that hour:
//
//   minute 3: stage=10000 money=412 level=2 guide=4 open=3 activity=sell goods
//   hour 1: stage=20000 level=11 open=16 money=37 earned=10240 spent=12020
//   done: minutes=30 stage=10000 money=... level=... guide=... open=7 (started with 0)
//
//   farmstand-sim [--minutes M] [--time-scale S] [--seed N] [--save-dir DIR] [--quiet] [--trace]
//                 [--report] [--expect-more-open] [--check-invariants] [--csv FILE]
//
// With --check-invariants (the soak) it also checks once per game minute that
// the money stays within 0 and its 32-bit limit, once per game hour that some
// money was earned in it (the play has not stalled), and that every coin is
// accounted for: the wallet changed by exactly what the claims, sales,
// rewards and payments booked since the last check (no change without a
// cause), and the money stacks (with what is flying from them) hold exactly
// the customers' payments laid on them less what was claimed. At the end it
// checks that neither the objects, the routines nor the memory in use kept
// growing after the first game hour (or the first sixth of a shorter run); it prints
//
//   soak: hours=24 checks=1440 failures=0 objects=812/790 routines=40/38 rss_mb=151/149
//         laid=... claimed=... sold=... rewarded=... paid=...
//
// (the last hour's peak / the first hour's peak; the money booked by cause)
// and exits 4 on a failure.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.hpp"
#include "app/FailureExit.hpp"
#include "app/GameHost.hpp"
#include "app/RunReport.hpp"
#include "engine/core/Log.hpp"
#include "engine/text/Parse.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserGuide.hpp"
#include "game/userdata/UserLevel.hpp"
#include "game/userdata/UserStage.hpp"
#include "game/world/sites/stack/MoneyStack.hpp"
#include "support/HeadlessGame.hpp"
#include "support/ScriptedPlayer.hpp"

namespace {

struct SimOptions {
    double minutes = 30;
    float timeScale = 1;
    uint32_t seed = 12345;
    std::string saveDir;
    bool quiet = false;
    bool trace = false;          // the player's position and goal every game second
    bool expectMoreOpen = false; // exit 3 unless buildings were opened
    bool report = false;         // the stage's buildings and the demand at the end
    bool checkInvariants = false;
    std::string csv; // the per-minute figures as CSV, for tools/plot_balance.py
};

// Resident memory of the process in MB, from /proc.
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

// The soak's checks: the money each game minute, and at the end the peaks of
// the first window (the first game hour, or a sixth of a shorter run) against
// the last window of the same length.
class Invariants {
public:
    explicit Invariants(double minutes)
        : _window(static_cast<size_t>(std::max(1.0, std::min(60.0, minutes / 6)))) {}

    void Check(int minute, engine::World& world) {
        auto* money = game::UserDataManager::Currency();
        const int64_t amount = money ? money->GetAmount(game::CURRENCY_TYPE::MONEY) : 0;
        if (amount < 0 || amount > INT32_MAX) Fail(minute, "money out of range: " + std::to_string(amount));
        if (money) CheckMoney(minute, world, *money, amount);
        // The scripted player keeps the economy turning: a whole game hour
        // without a claim, a sale or a reward means the play has stalled and
        // the rest of the run would repeat one idle scene.
        if (minute % 60 == 0) {
            const int64_t earned = _moved.Of(game::MoneyFlow::Claim) + _moved.Of(game::MoneyFlow::Sale) +
                                   _moved.Of(game::MoneyFlow::Reward);
            if (earned == _earnedByLastHour)
                Fail(minute,
                     "nothing was earned in game hour " + std::to_string(minute / 60) + ": the play stalled");
            _earnedByLastHour = earned;
        }
        _samples.push_back({world.ObjectCount(), world.RoutineCount(), ResidentMb()});
    }

    // Growth: a quarter more objects or routines than the first window's peak
    // (and a little slack for a few customers more or less), or a quarter
    // more memory.
    void Finish() {
        if (_samples.size() < 2 * _window) return; // too short to tell
        _first = Peak(0, _window);
        _last = Peak(_samples.size() - _window, _samples.size());
        const int minute = static_cast<int>(_samples.size());
        if (_last.objects > _first.objects + _first.objects / 4 + 50)
            Fail(minute, "objects grew from " + std::to_string(_first.objects) + " to " +
                             std::to_string(_last.objects));
        if (_last.routines > _first.routines + _first.routines / 4 + 20)
            Fail(minute, "routines grew from " + std::to_string(_first.routines) + " to " +
                             std::to_string(_last.routines));
        if (_last.rss > _first.rss * 1.25 + 16)
            Fail(minute, "memory grew from " + std::to_string(_first.rss) + " MB to " +
                             std::to_string(_last.rss) + " MB");
    }

    std::string Summary(double minutes) const {
        auto mb = [](double v) { return std::to_string(static_cast<int>(v + 0.5)); };
        char hours[32];
        std::snprintf(hours, sizeof hours, "%.2f", minutes / 60);
        return std::string("soak: hours=") + hours + " checks=" + std::to_string(_samples.size()) +
               " failures=" + std::to_string(_failures) + " objects=" + std::to_string(_last.objects) + "/" +
               std::to_string(_first.objects) + " routines=" + std::to_string(_last.routines) + "/" +
               std::to_string(_first.routines) + " rss_mb=" + mb(_last.rss) + "/" + mb(_first.rss) +
               " laid=" + std::to_string(_moved.laidOnStacks) +
               " claimed=" + std::to_string(_moved.Of(game::MoneyFlow::Claim)) +
               " sold=" + std::to_string(_moved.Of(game::MoneyFlow::Sale)) +
               " rewarded=" + std::to_string(_moved.Of(game::MoneyFlow::Reward)) +
               " paid=" + std::to_string(-_moved.Of(game::MoneyFlow::Payment));
    }
    int Failures() const { return _failures; }

private:
    struct Sample {
        size_t objects = 0;
        size_t routines = 0;
        double rss = 0;
    };
    Sample Peak(size_t from, size_t to) const {
        Sample p;
        for (size_t i = from; i < to; ++i) {
            p.objects = std::max(p.objects, _samples[i].objects);
            p.routines = std::max(p.routines, _samples[i].routines);
            p.rss = std::max(p.rss, _samples[i].rss);
        }
        return p;
    }
    // The money on the stage's money stacks not yet in the wallet: what each
    // stack would save (on it, flying from it, reaching the farmer, queued).
    static int64_t StackMoney(engine::World& world) {
        int64_t total = 0;
        for (game::MoneyStack* stack : world.FindObjectsOfType<game::MoneyStack>(true)) {
            const auto amounts = nlohmann::json::parse(stack->Save(), nullptr, false);
            if (!amounts.is_array()) continue;
            for (const auto& a : amounts)
                if (a.is_number_integer()) total += a.get<int64_t>();
        }
        return total;
    }

    // Compares the money with the last check's; a new scene (another stage,
    // its own stacks) starts the account afresh.
    void CheckMoney(int minute, engine::World& world, const game::UserCurrency& money, int64_t wallet) {
        const std::string scene = world.ActiveSceneName();
        const int64_t stacks = StackMoney(world);
        const game::MoneyLedger& ledger = money.Ledger();
        if (_accounted && scene == _scene) {
            game::MoneyLedger moved;
            for (size_t i = 0; i < game::kMoneyFlows; ++i) {
                moved.wallet[i] = ledger.wallet[i] - _ledger.wallet[i];
                _moved.wallet[i] += moved.wallet[i];
            }
            moved.laidOnStacks = ledger.laidOnStacks - _ledger.laidOnStacks;
            _moved.laidOnStacks += moved.laidOnStacks;
            const int64_t claimed = moved.Of(game::MoneyFlow::Claim);
            if (wallet - _wallet != moved.WalletTotal())
                Fail(minute, "the wallet changed by " + std::to_string(wallet - _wallet) +
                                 " but its claims, sales, rewards and payments come to " +
                                 std::to_string(moved.WalletTotal()));
            if (moved.Of(game::MoneyFlow::Other) != 0)
                Fail(minute,
                     std::to_string(moved.Of(game::MoneyFlow::Other)) + " money changed with no cause");
            if (stacks - _stacks != moved.laidOnStacks - claimed)
                Fail(minute, "the money stacks changed by " + std::to_string(stacks - _stacks) + " but " +
                                 std::to_string(moved.laidOnStacks) + " was laid on them and " +
                                 std::to_string(claimed) + " claimed");
        }
        _accounted = true;
        _scene = scene;
        _wallet = wallet;
        _stacks = stacks;
        _ledger = ledger;
    }

    void Fail(int minute, const std::string& what) {
        ++_failures;
        std::cerr << "farmstand-sim: minute " << minute << ": " << what << "\n";
    }
    size_t _window;
    std::vector<Sample> _samples;
    Sample _first, _last;
    int _failures = 0;
    // The money at the last check, and what moved while the account held.
    bool _accounted = false;
    std::string _scene;
    int64_t _wallet = 0, _stacks = 0;
    game::MoneyLedger _ledger, _moved;
    int64_t _earnedByLastHour = 0;
};

// A day of game time at most, and time scales that keep a frame's step sane:
// below 0.1 a run crawls, above 20 a frame's fixed steps pile up.
constexpr double kMaxMinutes = 24 * 60;
constexpr float kMinTimeScale = 0.1f;
constexpr float kMaxTimeScale = 20.0f;

int Usage(const std::string& error) {
    if (!error.empty()) std::cerr << "farmstand-sim: " << error << "\n";
    std::cerr << "usage: farmstand-sim [--minutes M] [--time-scale S] [--seed N] [--save-dir DIR] [--quiet] "
                 "[--trace] [--report] [--expect-more-open] [--check-invariants] [--csv FILE]\n"
                 "  --minutes M     game minutes to play, above 0 and at most 1440 (default 30)\n"
                 "  --time-scale S  game time per real second, from 0.1 to 20 (default 1)\n"
                 "  --seed N        random seed, a whole number from 0 to 4294967295 (default 12345)\n"
                 "  --report        at the end, print the stage's buildings and the counter's demand\n"
                 "  --check-invariants  the soak's checks and a soak: summary line (exit 4 on a failure)\n"
                 "  --csv FILE      the per-minute figures as CSV (for tools/plot_balance.py)\n"
                 "exit codes: 0 played; 1 the game did not reach a stage or broke, or a CSV write failed;\n"
                 "2 bad arguments, an unusable save directory or CSV file, or another game on the save\n"
                 "directory; 3 --expect-more-open and no building was opened; 4 an invariant failed\n";
    return 2;
}

// The per-minute CSV: each row is written through at once, and a write that
// fails (a full disk) is reported rather than lost unseen.
class CsvFile {
public:
    CsvFile() = default;
    CsvFile(const CsvFile&) = delete;
    CsvFile& operator=(const CsvFile&) = delete;
    ~CsvFile() {
        if (_file) std::fclose(_file);
    }
    bool Open(const std::string& path) {
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            _error = "is a directory, not a file";
            return false;
        }
        _file = std::fopen(path.c_str(), "w");
        if (!_file) _error = std::strerror(errno);
        return _file != nullptr;
    }
    // True when there is no file, or the text reached it.
    bool Write(const std::string& text) {
        if (!_file) return true;
        if (std::fwrite(text.data(), 1, text.size(), _file) == text.size() && std::fflush(_file) == 0)
            return true;
        _error = std::strerror(errno);
        return false;
    }
    const std::string& Error() const { return _error; }

private:
    std::FILE* _file = nullptr;
    std::string _error;
};

int CsvFailed(const std::string& path, const CsvFile& csv) {
    std::cerr << "farmstand-sim: writing the CSV file " << path << " failed: " << csv.Error() << "\n";
    return 1;
}

int OpenBuildings() {
    auto* buildings = game::UserDataManager::Building();
    if (!buildings) return 0;
    int n = 0;
    for (const auto& b : buildings->Buildings)
        if (b.IsOpen) ++n;
    return n;
}

// One CSV row: minute, stage, money, level, guide step, open buildings, activity.
std::string CsvRow(int minute, testsupport::ScriptedPlayer& player) {
    auto* stage = game::UserDataManager::Stage();
    auto* money = game::UserDataManager::Currency();
    auto* level = game::UserDataManager::Level();
    auto* guide = game::UserDataManager::Guide();
    return std::to_string(minute) + "," + std::to_string(stage ? stage->CurrentStageID : 0) + "," +
           std::to_string(money ? money->GetAmount(game::CURRENCY_TYPE::MONEY) : 0) + "," +
           std::to_string(level ? level->Level + 1 : 0) + "," +
           std::to_string(guide ? guide->GuideIndex : 0) + "," + std::to_string(OpenBuildings()) + "," +
           player.Activity();
}

std::string Report(testsupport::ScriptedPlayer& player) {
    auto* stage = game::UserDataManager::Stage();
    auto* money = game::UserDataManager::Currency();
    auto* level = game::UserDataManager::Level();
    auto* guide = game::UserDataManager::Guide();
    std::string s = "stage=" + std::to_string(stage ? stage->CurrentStageID : 0);
    s += " money=" + std::to_string(money ? money->GetAmount(game::CURRENCY_TYPE::MONEY) : 0);
    s += " level=" + std::to_string(level ? level->Level + 1 : 0);
    s += " guide=" + std::to_string(guide ? guide->GuideIndex : 0);
    s += " open=" + std::to_string(OpenBuildings());
    s += " activity=" + player.Activity();
    return s;
}

// The money earned (claims, sales, rewards) and spent (payments) in each
// game hour, from the wallet's ledger.
class HourlyMoney {
public:
    void Sample() {
        auto* money = game::UserDataManager::Currency();
        if (!money) return;
        const game::MoneyLedger& now = money->Ledger();
        for (size_t i = 0; i < game::kMoneyFlows; ++i) {
            const int64_t delta = now.wallet[i] - _last.wallet[i];
            const auto flow = static_cast<game::MoneyFlow>(i);
            if (flow == game::MoneyFlow::Claim || flow == game::MoneyFlow::Sale ||
                flow == game::MoneyFlow::Reward)
                _earned += delta;
            if (flow == game::MoneyFlow::Payment) _spent -= delta;
        }
        _last = now;
    }
    std::string Line(int hour) {
        auto* stage = game::UserDataManager::Stage();
        auto* money = game::UserDataManager::Currency();
        auto* level = game::UserDataManager::Level();
        std::string s = "hour " + std::to_string(hour) +
                        ": stage=" + std::to_string(stage ? stage->CurrentStageID : 0) +
                        " level=" + std::to_string(level ? level->Level + 1 : 0) +
                        " open=" + std::to_string(OpenBuildings()) +
                        " money=" + std::to_string(money ? money->GetAmount(game::CURRENCY_TYPE::MONEY) : 0) +
                        " earned=" + std::to_string(_earned) + " spent=" + std::to_string(_spent);
        _earned = _spent = 0;
        return s;
    }

private:
    game::MoneyLedger _last;
    int64_t _earned = 0, _spent = 0;
};

} // namespace

int main(int argc, char** argv) {
    app::ExitWhenOutOfMemory("farmstand-sim");
    SimOptions o;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (a == "--minutes") {
            const std::string* v = next();
            auto m = v ? engine::ParseDouble(*v) : std::nullopt;
            if (!m || !(*m > 0) || *m > kMaxMinutes)
                return Usage("--minutes needs a number above 0 and at most " +
                             std::to_string(int(kMaxMinutes)) + (v ? ", not '" + *v + "'" : std::string()));
            o.minutes = *m;
        } else if (a == "--time-scale") {
            const std::string* v = next();
            auto s = v ? engine::ParseFloat(*v) : std::nullopt;
            if (!s || !(*s >= kMinTimeScale) || *s > kMaxTimeScale)
                return Usage("--time-scale needs a number from 0.1 to 20" +
                             (v ? ", not '" + *v + "'" : std::string()));
            o.timeScale = *s;
        } else if (a == "--seed") {
            const std::string* v = next();
            auto s = v ? app::ParseWholeNumber(*v, 0, UINT32_MAX) : std::nullopt;
            if (!s) return Usage(app::WholeNumberError("--seed", v ? *v : std::string(), 0, UINT32_MAX));
            o.seed = static_cast<uint32_t>(*s);
        } else if (a == "--save-dir") {
            const std::string* v = next();
            if (!v || v->empty()) return Usage("--save-dir needs a directory");
            o.saveDir = *v;
        } else if (a == "--csv") {
            const std::string* v = next();
            if (!v || v->empty()) return Usage("--csv needs a file");
            o.csv = *v;
        } else if (a == "--expect-more-open") {
            o.expectMoreOpen = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--report") {
            o.report = true;
        } else if (a == "--check-invariants") {
            o.checkInvariants = true;
        } else if (a == "--help" || a == "-h") {
            Usage("");
            return 0;
        } else {
            return Usage("unknown option '" + a + "'");
        }
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    // Opened before the game starts, as the save directory is checked: a
    // file that cannot be written stops the run at once.
    CsvFile csv;
    if (!o.csv.empty() && !csv.Open(o.csv)) {
        std::cerr << "farmstand-sim: the CSV file cannot be used: " << o.csv << ": " << csv.Error() << "\n";
        return 2;
    }
    try {
        testsupport::HeadlessGame game(o.seed, o.saveDir);
        game.Boot();
        // Until the start-up has reached its stage, or stopped on an error.
        game.RunUntil(60 * 60,
                      [&] { return game.Host().Status().progress != app::BootStatus::Progress::Starting; });
        const app::BootStatus status = game.Host().Status();
        if (status.progress != app::BootStatus::Progress::Playing) {
            std::cerr << "farmstand-sim: the game never reached a stage"
                      << (status.message.empty() ? std::string() : ": " + status.message) << "\n";
            return 1;
        }
        testsupport::ScriptedPlayer player(game);
        const int startOpen = OpenBuildings();
        if (!csv.Write("minute,stage,money,level,guide,open,activity\n" + CsvRow(0, player) + "\n"))
            return CsvFailed(o.csv, csv);
        game.World().GetTime().timeScale = o.timeScale;
        const double start = game.World().GetTime().time;
        int reported = 0;
        int traced = 0;
        Invariants invariants(o.minutes);
        HourlyMoney hourly;
        hourly.Sample();
        while (game.World().GetTime().time - start < o.minutes * 60) {
            player.Autoplay();
            game.Step();
            const double elapsed = game.World().GetTime().time - start;
            if (o.trace && static_cast<int>(elapsed) > traced) {
                traced = static_cast<int>(elapsed);
                const engine::Vec3 p = player.Position();
                std::cout << "  t=" << traced << " at (" << p.x << ", " << p.z << ") " << player.Activity()
                          << " money="
                          << (game::UserDataManager::Currency()
                                  ? game::UserDataManager::Currency()->GetAmount(game::CURRENCY_TYPE::MONEY)
                                  : 0)
                          << std::endl;
            }
            const int minute = static_cast<int>(elapsed / 60);
            if (minute > reported) {
                reported = minute;
                if (o.checkInvariants) invariants.Check(minute, game.World());
                hourly.Sample();
                if (!o.quiet) std::cout << "minute " << minute << ": " << Report(player) << std::endl;
                if (!o.quiet && minute % 60 == 0) std::cout << hourly.Line(minute / 60) << std::endl;
                if (!csv.Write(CsvRow(minute, player) + "\n")) return CsvFailed(o.csv, csv);
            }
        }
        if (o.report) std::cout << app::StageReport();
        std::cout << "done: minutes=" << o.minutes << " " << Report(player) << " started_open=" << startOpen
                  << std::endl;
        const int endOpen = OpenBuildings();
        game.LoseFocus();
        if (o.checkInvariants) {
            invariants.Finish();
            std::cout << invariants.Summary(o.minutes) << std::endl;
            if (invariants.Failures() > 0) return 4;
        }
        if (o.expectMoreOpen && endOpen <= startOpen) {
            std::cerr << "farmstand-sim: no building was opened (" << startOpen << " open at the start, "
                      << endOpen << " at the end)\n";
            return 3;
        }
    } catch (const app::StartupError& e) {
        std::cerr << "farmstand-sim: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "farmstand-sim: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
