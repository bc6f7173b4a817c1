// farmstand-sim: plays the headless game with the scripted player for a given
// number of game minutes and reports once per game minute:
//
//   minute 3: stage=10000 money=412 level=2 guide=4 open=3 activity=sell goods
//   done: minutes=30 stage=10000 money=... level=... guide=... open=7 (started with 0)
//
//   farmstand-sim [--minutes M] [--time-scale S] [--seed N] [--save-dir DIR] [--quiet] [--trace]
//                 [--expect-more-open] [--csv FILE]
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/text/Parse.hpp"
#include "game/userdata/UserBuilding.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserGuide.hpp"
#include "game/userdata/UserLevel.hpp"
#include "game/userdata/UserStage.hpp"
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
    std::string csv;             // the per-minute figures as CSV, for tools/plot_balance.py
};

int Usage(const std::string& error) {
    if (!error.empty()) std::cerr << "farmstand-sim: " << error << "\n";
    std::cerr << "usage: farmstand-sim [--minutes M] [--time-scale S] [--seed N] [--save-dir DIR] [--quiet] "
                 "[--trace] [--expect-more-open] [--csv FILE]\n";
    return 2;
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

} // namespace

int main(int argc, char** argv) {
    SimOptions o;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (a == "--minutes") {
            const std::string* v = next();
            auto m = v ? engine::ParseDouble(*v) : std::nullopt;
            if (!m || *m <= 0) return Usage("--minutes needs a positive number");
            o.minutes = *m;
        } else if (a == "--time-scale") {
            const std::string* v = next();
            auto s = v ? engine::ParseFloat(*v) : std::nullopt;
            if (!s || *s <= 0 || *s > 20) return Usage("--time-scale needs a number above 0 and at most 20");
            o.timeScale = *s;
        } else if (a == "--seed") {
            const std::string* v = next();
            auto s = v ? engine::ParseInt64(*v) : std::nullopt;
            if (!s || *s < 0) return Usage("--seed needs a whole number");
            o.seed = static_cast<uint32_t>(*s);
        } else if (a == "--save-dir") {
            const std::string* v = next();
            if (!v) return Usage("--save-dir needs a directory");
            o.saveDir = *v;
        } else if (a == "--csv") {
            const std::string* v = next();
            if (!v) return Usage("--csv needs a file");
            o.csv = *v;
        } else if (a == "--expect-more-open") {
            o.expectMoreOpen = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--help" || a == "-h") {
            Usage("");
            return 0;
        } else {
            return Usage("unknown option '" + a + "'");
        }
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    try {
        testsupport::HeadlessGame game(o.seed, o.saveDir);
        game.Boot();
        if (!game.RunUntil(60 * 60, [&] { return game.World().ActiveSceneName().rfind("Farm_", 0) == 0; })) {
            std::cerr << "farmstand-sim: the game never reached a stage\n";
            return 1;
        }
        testsupport::ScriptedPlayer player(game);
        const int startOpen = OpenBuildings();
        std::ofstream csv;
        if (!o.csv.empty()) {
            csv.open(o.csv);
            if (!csv) {
                std::cerr << "farmstand-sim: cannot write " << o.csv << "\n";
                return 1;
            }
            csv << "minute,stage,money,level,guide,open,activity\n" << CsvRow(0, player) << "\n";
        }
        game.World().GetTime().timeScale = o.timeScale;
        const double start = game.World().GetTime().time;
        int reported = 0;
        int traced = 0;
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
                if (!o.quiet) std::cout << "minute " << minute << ": " << Report(player) << std::endl;
                if (csv.is_open()) csv << CsvRow(minute, player) << "\n" << std::flush;
            }
        }
        std::cout << "done: minutes=" << o.minutes << " " << Report(player) << " started_open=" << startOpen
                  << std::endl;
        const int endOpen = OpenBuildings();
        game.LoseFocus();
        if (o.expectMoreOpen && endOpen <= startOpen) {
            std::cerr << "farmstand-sim: no building was opened (" << startOpen << " open at the start, "
                      << endOpen << " at the end)\n";
            return 3;
        }
    } catch (const std::exception& e) {
        std::cerr << "farmstand-sim: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
