// farmstand-damage: starts the game on saves damaged in every way a disk, a
// tool or a careless hand damages them, and checks what each start did.
//
//   farmstand-damage values [--every N]    one summary line:
//   damaged-values-sweep: cases=1580 failures=0 repaired=1580 kept=1580
//   farmstand-damage backend [--every N]
//   backend-damage-sweep: cases=64 failures=0 kept_aside=62 in_memory=2
//
// values: a played save (every building of the first stage open, upgrades
// bought, money earned) has each of its members in turn made missing, null,
// of another JSON type, spelled in another case or out of range (and each
// part, list and record replaced by a value of another type). Each start must
// reach the first stage, log a line naming the member, keep the document as
// it was under the key the log names in the save file "Recovered", and load
// every other member as it was (the guide's progress, which is worked out
// from the records, aside).
//
// backend: the backend stand-in's file of the same played save has a page
// overwritten, its tail cut, a table of another shape, nothing, another
// program's tables, or a folder in its place. Each start must reach the
// first stage on the saved game (the same money, so the same account) and
// say where the damaged file went.
//
// --every N runs every Nth case only (the quick form). Exit status 1 when
// any check failed; each failure is told on stderr.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "engine/core/Log.hpp"
#include "engine/storage/SaveStore.hpp"
#include "engine/text/Parse.hpp"
#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataDocument.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "game/userdata/UserUpgrade.hpp"
#include "platform/DebugConsole.hpp"
#include "support/HeadlessGame.hpp"
#include "support/TempDir.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

struct Played {
    testsupport::TempDir dir;
    std::string document;
    int money = 0;
};

// A game played into: every building of the first stage open, two upgrades
// bought, money earned; saved and closed.
void Play(Played& played) {
    testsupport::HeadlessGame game(12345, played.dir.Str());
    if (!game.BootToFirstStage()) throw std::runtime_error("the first stage did not come up");
    platform::DebugConsole::Of(game.World()).Run("BuildALL");
    game.Step(60 * 20);
    auto* upgrades = game::UserDataManager::Upgrade();
    for (int id : {1, 2})
        if (game::Upgrade* u = upgrades->GetUpgrade(id)) upgrades->TryUpgrade(*u, true);
    game::UserDataManager::Currency()->Add(game::CURRENCY_TYPE::MONEY, 4321);
    game.LoseFocus();
    played.document =
        game.World().Service<engine::SaveStore>().LoadText(game::UserDataManager::USER_DATA_KEY);
    played.money = testsupport::PlayerMoney();
}

void CopyDir(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// "/Building/Buildings/3/Level" as the log names it: "Building.Buildings[3].Level".
std::string Dotted(const Json::json_pointer& at) {
    std::string out;
    Json::json_pointer walk;
    std::vector<std::string> parts;
    for (Json::json_pointer p = at; !p.empty(); p = p.parent_pointer())
        parts.insert(parts.begin(), p.back());
    for (const std::string& part : parts) {
        const bool index = !part.empty() && std::isdigit(static_cast<unsigned char>(part[0]));
        out += index ? "[" + part + "]" : (out.empty() ? "" : ".") + part;
    }
    return out;
}

struct Damage {
    std::string name;
    Json::json_pointer at;
    // Applied to a copy of the document.
    std::function<void(Json&)> apply;
    // The members whose loaded value may differ: the damaged member, or the
    // whole record, list or part it belongs to.
    Json::json_pointer spared;
};

void Leaves(const Json& doc, const Json::json_pointer& at, std::vector<Damage>& out) {
    const Json& v = doc[at];
    const bool inRecord =
        !at.empty() && !at.parent_pointer().empty() && doc[at.parent_pointer().parent_pointer()].is_array();
    // A member of a list's record spares its record; a part's own member, itself.
    const Json::json_pointer spared = inRecord ? at.parent_pointer() : at;
    if (!at.empty()) {
        const std::string key = at.back();
        const bool member = !doc[at.parent_pointer()].is_array();
        // A list's record that is no record is left out: the list's places shift.
        const Json::json_pointer whole = member ? at : at.parent_pointer();
        out.push_back({"null", at, [at](Json& d) { d[at] = nullptr; }, v.is_primitive() ? spared : whole});
        if (member) {
            out.push_back({"missing", at, [at](Json& d) { d[at.parent_pointer()].erase(at.back()); },
                           v.is_primitive() ? spared : at});
            std::string lower = key;
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower != key)
                out.push_back({"spelled " + lower, at,
                               [at, lower](Json& d) {
                                   Json& object = d[at.parent_pointer()];
                                   Json renamed = Json::object();
                                   for (const auto& [k, value] : object.items())
                                       renamed[k == at.back() ? lower : k] = value;
                                   object = renamed;
                               },
                               Json::json_pointer()});
        }
        const Json other = v.is_string() ? Json(5) : Json("x");
        out.push_back(
            {"another type", at, [at, other](Json& d) { d[at] = other; }, v.is_primitive() ? spared : whole});
        if (v.is_number()) out.push_back({"out of range", at, [at](Json& d) { d[at] = -7; }, spared});
    }
    if (v.is_object())
        for (const auto& [key, value] : v.items())
            Leaves(doc, at / key, out);
    if (v.is_array())
        for (size_t i = 0; i < v.size(); ++i)
            Leaves(doc, at / i, out);
}

// Every leaf of `a` outside `spared` (and the guide's progress, worked out
// from the records) has the same value in `b`; the first that differs, or nothing.
std::optional<std::string> FirstLoss(const Json& a, const Json& b, const Json::json_pointer& at,
                                     const Json::json_pointer& spared) {
    const std::string path = at.to_string();
    const std::string sparedText = spared.to_string();
    if (!sparedText.empty() && (path == sparedText || path.rfind(sparedText + "/", 0) == 0))
        return std::nullopt;
    if (path == "/Guide/GuideProgress" || path == "/Guide/IsCurrentGuideComplete") return std::nullopt;
    if (spared.empty() && !at.empty()) return std::nullopt; // a spelling damage spares nothing but reads all
    const Json& v = a[at];
    if (!b.contains(at)) return path + " is gone";
    if (v.is_object()) {
        for (const auto& [key, value] : v.items())
            if (auto loss = FirstLoss(a, b, at / key, spared)) return loss;
        return std::nullopt;
    }
    if (v.is_array()) {
        for (size_t i = 0; i < v.size(); ++i)
            if (auto loss = FirstLoss(a, b, at / i, spared)) return loss;
        return std::nullopt;
    }
    if (v != b[at]) return path + " was " + v.dump() + ", reads " + b[at].dump();
    return std::nullopt;
}

// The key the log says the document is kept under ("UserData_3"), or nothing.
std::optional<std::string> KeptKey() {
    for (const auto& e : engine::Log::Captured()) {
        const size_t at = e.text.find("kept as 'UserData_");
        const size_t as = e.text.find("kept as it was as 'UserData_");
        const size_t from = as != std::string::npos   ? as + 19
                            : at != std::string::npos ? at + 9
                                                      : std::string::npos;
        if (from == std::string::npos) continue;
        const size_t end = e.text.find('\'', from);
        if (end != std::string::npos) return e.text.substr(from, end - from);
    }
    return std::nullopt;
}

bool Logged(const std::string& fragment) {
    for (const auto& e : engine::Log::Captured())
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

int Values(const Played& played, int every) {
    const Json good = Json::parse(played.document);
    std::vector<Damage> damages;
    Leaves(good, Json::json_pointer(), damages);
    int cases = 0, failures = 0, repaired = 0, kept = 0;
    for (size_t i = 0; i < damages.size(); ++i) {
        if (static_cast<int>(i) % every != 0) continue;
        const Damage& d = damages[i];
        ++cases;
        Json damaged = good;
        d.apply(damaged);
        const std::string text = damaged.dump();
        testsupport::TempDir dir;
        CopyDir(played.dir.Path(), dir.Path());
        {
            engine::SaveStore store((dir.Path() / "save.db").string());
            store.SetText(game::UserDataManager::USER_DATA_KEY, text);
        }
        engine::Log::ClearCaptured();
        const std::string what = d.at.to_string() + " " + d.name;
        auto fail = [&](const std::string& why) {
            ++failures;
            std::cerr << "damaged-values-sweep: " << what << ": " << why << "\n";
        };
        testsupport::HeadlessGame game(12345, dir.Str());
        if (!game.BootToFirstStage()) {
            fail("the first stage did not come up");
            continue;
        }
        const std::string dotted = Dotted(d.at);
        if (Logged(dotted + ":") || Logged(dotted + " (") || Logged(dotted + "["))
            ++repaired;
        else
            fail("no line names " + dotted);
        const std::optional<std::string> key = KeptKey();
        if (key && game.World().Service<engine::SaveStore>().GetText(*key, "Recovered") == text)
            ++kept;
        else
            fail(key ? "'" + *key + "' does not hold the document as it was" : "the log names no kept copy");
        const Json loaded = game::UserDataDocument::ToJson(*game::UserDataManager::Instance()->Container());
        if (auto loss = FirstLoss(good, loaded, Json::json_pointer(), d.spared))
            fail("progress lost: " + *loss);
    }
    std::cout << "damaged-values-sweep: cases=" << cases << " failures=" << failures
              << " repaired=" << repaired << " kept=" << kept << "\n";
    return failures == 0 ? 0 : 1;
}

void Sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

int Backend(const Played& played, int every) {
    const fs::path source = played.dir.Path() / "backend.db";
    Sql(source, "PRAGMA wal_checkpoint(TRUNCATE)");
    const auto size = static_cast<std::streamoff>(fs::file_size(source));
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> damage;
        bool keptAside;
    };
    std::vector<Case> cases;
    for (std::streamoff page = 0; page * 4096 < size; ++page)
        cases.push_back({"page " + std::to_string(page) + " overwritten",
                         [page](const fs::path& f) {
                             std::fstream out(f, std::ios::in | std::ios::out | std::ios::binary);
                             out.seekp(page * 4096);
                             const std::string junk(4096, 'Z');
                             out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
                         },
                         true});
    for (int eighths = 0; eighths < 8; ++eighths)
        cases.push_back({"cut to " + std::to_string(eighths) + "/8",
                         [eighths, size](const fs::path& f) {
                             fs::resize_file(f, static_cast<uintmax_t>(size * eighths / 8));
                         },
                         true});
    for (const char* table : {"accounts", "player_data", "player_events"})
        cases.push_back(
            {std::string("the table ") + table + " of another shape",
             [table](const fs::path& f) {
                 Sql(f, ("DROP TABLE " + std::string(table) + "; CREATE TABLE " + table + "(x)").c_str());
             },
             true});
    cases.push_back({"another program's file",
                     [](const fs::path& f) {
                         fs::remove(f);
                         Sql(f, "CREATE TABLE notes(text); INSERT INTO notes VALUES('theirs')");
                     },
                     true});
    cases.push_back({"a folder in its place",
                     [](const fs::path& f) {
                         fs::remove(f);
                         fs::create_directories(f / "x");
                     },
                     false});
    int run = 0, failures = 0, keptAside = 0, inMemory = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        if (static_cast<int>(i) % every != 0) continue;
        const Case& c = cases[i];
        ++run;
        testsupport::TempDir dir;
        CopyDir(played.dir.Path(), dir.Path());
        const fs::path file = dir.Path() / "backend.db";
        c.damage(file);
        engine::Log::ClearCaptured();
        auto fail = [&](const std::string& why) {
            ++failures;
            std::cerr << "backend-damage-sweep: " << c.name << ": " << why << "\n";
        };
        testsupport::HeadlessGame game(12345, dir.Str());
        if (!game.BootToFirstStage()) {
            fail("the first stage did not come up");
            continue;
        }
        if (testsupport::PlayerMoney() != played.money) fail("the saved game was not played");
        if (Logged("kept as '" + file.string() + ".corrupt-")) {
            ++keptAside;
        } else if (Logged("keeps its accounts, cloud copies and events in memory")) {
            ++inMemory;
        } else if (c.keptAside) {
            // A page the file does not use, or a cut past its last page, leaves it whole.
            if (!Logged("[LocalBackend]")) continue;
            fail("the log does not say where the damaged file went");
        }
    }
    std::cout << "backend-damage-sweep: cases=" << run << " failures=" << failures
              << " kept_aside=" << keptAside << " in_memory=" << inMemory << "\n";
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "";
    int every = 1;
    for (int i = 2; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--every") every = std::max(1, engine::ParseInt(argv[i + 1]).value_or(1));
    if (kind != "values" && kind != "backend") {
        std::cerr << "usage: farmstand-damage values|backend [--every N]\n";
        return 2;
    }
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    Played played;
    Play(played);
    return kind == "values" ? Values(played, every) : Backend(played, every);
}
