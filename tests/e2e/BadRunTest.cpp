// The executables on damaged copies of data/ and on bad command lines: a run
// that cannot reach a playable stage never exits 0, and its message names the
// file, the sheet or the argument at fault.
//
//   exit 0  played (or still starting when the frames ran out)
//   exit 1  the game could not start: bad data, a missing or broken file
//   exit 2  a bad command line, or a save directory or log that cannot be used
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "game/userdata/UserCurrency.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "platform/backend/BackendServices.hpp"
#include "platform/backend/LocalBackend.hpp"
#include "support/HeadlessGame.hpp"
#include "support/RunProgram.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// An address space too small for the game to boot in.
constexpr int kTightMemoryKb = 80000;

using testsupport::RunProgram;
using testsupport::RunResult;

// A scratch directory with a copy of data/ that a case may damage, and a
// save directory.
class Scratch {
public:
    // Each Scratch copies the whole data directory, so damage done in one case cannot reach the
    // next. The save directory is only named, not made: a case that needs it there has to create
    // it.
    Scratch() { fs::copy(FARMSTAND_DATA_DIR, Data(), fs::copy_options::recursive); }
    fs::path Data() const { return _dir.Path() / "data"; }
    fs::path Save() const { return _dir.Path() / "save"; }
    fs::path Root() const { return _dir.Path(); }

    Json Read(const std::string& rel) const {
        std::ifstream in(Data() / rel);
        return Json::parse(in);
    }
    // Replaces the whole file, and the stream closes on return, so the program started afterwards
    // reads the complete text.
    void Write(const std::string& rel, const std::string& text) const {
        std::ofstream out(Data() / rel, std::ios::binary | std::ios::trunc);
        out << text;
    }
    // Text that is not valid JSON has to arrive as a std::string to pick the overload above. A
    // bare literal converts equally well to Json and would be ambiguous, hence the
    // std::string(...) at the callers.
    void Write(const std::string& rel, const Json& doc) const { Write(rel, doc.dump(2)); }
    // Sets one cell of a sheet in SpecData.json.
    void SetCell(const std::string& sheet, const std::string& header, size_t row,
                 const std::string& text) const {
        // Sheets are stored by column: sheet, then header, then an array indexed by row from 0.
        // The header must match in full, type suffix included, because operator[] would quietly
        // add an unknown one as a new column and leave the real cell undamaged.
        Json doc = Read("SpecData.json");
        doc["jsonObject"][sheet][header][row] = text;
        Write("SpecData.json", doc);
    }

private:
    testsupport::TempDir _dir;
};

// The fragments may appear anywhere in the output and in any order; an empty list checks the exit
// code alone.
struct Expect {
    int code;
    std::vector<std::string> named; // fragments the output must hold
};

// EXPECT rather than ASSERT, so that one run reports a wrong code and every absent fragment
// together, with the program's output.
void Check(const RunResult& r, const Expect& e) {
    EXPECT_EQ(r.code, e.code) << r.output;
    for (const auto& fragment : e.named)
        EXPECT_NE(r.output.find(fragment), std::string::npos) << "'" << fragment << "' not in:\n" << r.output;
}

// The first int column of a sheet, for a bad number cell.
std::string FirstNumberHeader(const Json& sheet) {
    // Headers have the form name:type, and a :float column is taken as well as an :int one.
    // ordered_json keeps the order of the file, so this is the leftmost match; a sheet without one
    // gives an empty string, which the caller skips.
    for (auto it = sheet.begin(); it != sheet.end(); ++it)
        if (it.key().find(":int") != std::string::npos || it.key().find(":float") != std::string::npos)
            return it.key();
    return {};
}

} // namespace

// A bad number cell empties its table. The game cannot play without stages,
// buildings, building levels, items, their demand, the guide, parameters or
// upgrades, and stops naming the cell; the other tables leave the stage
// playable, and the log names the cell.
TEST(BadRunE2E, ABadNumberCellInEverySheet) {
    const std::vector<std::string> required = {"SpecStage",     "SpecBuilding",    "SpecBuildingLevel",
                                               "SpecItem",      "SpecItemRequire", "SpecGuide",
                                               "SpecParameter", "SpecUpgrade",     "SpecUpgradeLevel"};
    const Json sheets = Scratch().Read("SpecData.json")["jsonObject"];
    for (auto it = sheets.begin(); it != sheets.end(); ++it) {
        const std::string header = FirstNumberHeader(it.value());
        if (header.empty()) continue; // text columns only: no number to break
        SCOPED_TRACE(it.key());
        Scratch s;
        s.SetCell(it.key(), header, 1, "1x");
        const bool needed = std::find(required.begin(), required.end(), it.key()) != required.end();
        const RunResult r = RunProgram(FARMSTAND_EXE, {"--headless", "--frames", "600", "--data",
                                                       s.Data().string(), "--save-dir", s.Save().string()});
        Check(r, {needed ? 1 : 0, {"sheet " + it.key() + ", column 0 '" + header + "', row 1, cell \"1x\""}});
        if (needed)
            EXPECT_NE(r.output.find("table " + it.key() + " is empty"), std::string::npos) << r.output;
        else
            EXPECT_NE(r.output.find("state=playing"), std::string::npos) << r.output;
    }
}

TEST(BadRunE2E, DamagedDataStopsTheBootNamingTheFileAndField) {
    struct Case {
        const char* what;
        std::function<void(const Scratch&)> damage;
        Expect expect;
    };
    // Each case makes one kind of damage and pairs the file or sheet with a detail that only a
    // precise message holds. Row numbers in the messages count from 0 like those of SetCell:
    // damage in row 2 is reported as "row 2".
    const std::vector<Case> cases = {
        {"an enumeration cell that names no member",
         [](const Scratch& s) { s.SetCell("SpecBuilding", "buildingType:BUILDING_TYPE", 2, "farm"); },
         {1, {"sheet SpecBuilding", "row 2", "\"farm\""}}},
        {"a bool cell that is not true or false",
         [](const Scratch& s) { s.SetCell("SpecItem", "requireUnlock:bool", 0, "1"); },
         {1, {"sheet SpecItem", "row 0", "\"1\""}}},
        {"a config value that is not a number",
         [](const Scratch& s) {
             Json doc = s.Read("SpecData.json");
             // SpecConfig holds its settings as rows, with the name and the value at the same
             // index of two columns. Searching for the name keeps the case working when rows move.
             Json& ids = doc["jsonObject"]["SpecConfig"]["id:string"];
             for (size_t i = 0; i < ids.size(); ++i)
                 if (ids[i] == "ITEM_PICK_SPEED") doc["jsonObject"]["SpecConfig"]["value:string"][i] = "fast";
             s.Write("SpecData.json", doc);
         },
         {1, {"SpecConfig", "ITEM_PICK_SPEED", "fast"}}},
        {"the sheets missing",
         [](const Scratch& s) { fs::remove(s.Data() / "SpecData.json"); },
         {1, {"SpecData.json", "is missing"}}},
        {"the sheets a directory",
         [](const Scratch& s) {
             // The file has to go first, since a directory cannot be created under a name that is
             // taken.
             fs::remove(s.Data() / "SpecData.json");
             fs::create_directory(s.Data() / "SpecData.json");
         },
         {1, {"SpecData.json", "not a regular file"}}},
        {"the sheets not JSON",
         [](const Scratch& s) { s.Write("SpecData.json", std::string("{ \"jsonObject\": ")); },
         {1, {"SpecData.json", "line 1, column"}}},
        {"the first stage's scene missing",
         [](const Scratch& s) { fs::remove(s.Data() / "scenes/Farm_10000.json"); },
         {1, {"Farm_10000", "scenes"}}},
        {"a broken atlas",
         [](const Scratch& s) {
             std::ifstream in(s.Data() / "atlases/Common.json");
             // The extra parentheses around the first iterator keep this from being parsed as a
             // function declaration. Half of the text is then written back, which leaves the JSON
             // unfinished.
             std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             s.Write("atlases/Common.json", text.substr(0, text.size() / 2));
         },
         {1, {"atlases/Common.json", "line "}}},
        {"a missing atlas",
         [](const Scratch& s) { fs::remove(s.Data() / "atlases/Icons.json"); },
         {1, {"Icons.json", "not found"}}},
        {"a broken template that the stage does not use",
         [](const Scratch& s) {
             Json doc = s.Read("templates/Item_WOOL.json");
             // Only the ItemBehaviour component is changed, through a reference into the document.
             // The case shows that templates are checked at boot even if the stage never uses
             // them.
             for (Json& component : doc["object"]["components"])
                 if (component["type"] == "ItemBehaviour") component["_itemType"] = "WOOLLY";
             s.Write("templates/Item_WOOL.json", doc);
         },
         {1, {"templates/Item_WOOL.json", "ItemBehaviour", "_itemType"}}},
        {"a template that contains itself",
         [](const Scratch& s) {
             Json doc = s.Read("templates/Crate.json");
             // Adds the child {"template": "Crate"} to Crate itself, the shortest possible cycle;
             // expanding it without a check would never end.
             doc["object"]["children"].push_back({{"template", "Crate"}});
             s.Write("templates/Crate.json", doc);
         },
         {1, {"templates/Crate.json", "contains itself"}}},
        {"a missing template",
         [](const Scratch& s) { fs::remove(s.Data() / "templates/Customer_2.json"); },
         {1, {"Customer_2.json", "not found"}}},
        {"a broken sound",
         [](const Scratch& s) { s.Write("sounds/PickUp.wav", std::string("RIFF")); },
         {1, {"sounds/PickUp.wav"}}},
        {"a number too large in a scene",
         [](const Scratch& s) {
             // Edited as text because 1e400 is beyond a double, so the Json type cannot carry it
             // into the file.
             std::ifstream in(s.Data() / "scenes/Farm_10000.json");
             std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             const auto at = text.find("\"position\": [");
             // A failed ASSERT leaves only this lambda. The program then still runs, on an
             // undamaged scene.
             ASSERT_NE(at, std::string::npos);
             // The searched text is 13 characters long, so the number lands just behind the
             // bracket: [4, 5, 6] becomes [1e400, 4, 5, 6].
             text.insert(at + 13, "1e400, ");
             s.Write("scenes/Farm_10000.json", text);
         },
         {1, {"scenes/Farm_10000.json", "line ", "1e400"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch s;
        c.damage(s);
        Check(RunProgram(FARMSTAND_EXE, {"--headless", "--frames", "600", "--data", s.Data().string(),
                                         "--save-dir", s.Save().string()}),
              c.expect);
    }
}

TEST(BadRunE2E, BadCommandLinesAndUnusableSaveDirectoriesExit2) {
    struct Case {
        const char* what;
        std::function<void(const Scratch&)> prepare;
        std::vector<std::string> args; // "@save" is the scratch save directory
        Expect expect;
    };
    const auto none = [](const Scratch&) {};
    const auto saveFile = [](const char* name, const std::function<void(const fs::path&)>& make) {
        return [name, make](const Scratch& s) {
            fs::create_directories(s.Save());
            make(s.Save() / name);
        };
    };
    const auto directory = [](const fs::path& p) { fs::create_directory(p); };
    std::vector<Case> cases = {
        {"a blank in the frames", none, {"--frames", " 5"}, {2, {"--frames", "' 5'"}}},
        {"a sign on the frames", none, {"--frames", "+5"}, {2, {"--frames", "'+5'"}}},
        {"negative frames", none, {"--frames", "-1"}, {2, {"--frames"}}},
        {"frames with an exponent", none, {"--frames", "1e3"}, {2, {"--frames"}}},
        {"too many frames", none, {"--frames", "99999999999"}, {2, {"--frames", "10000000"}}},
        // 2^64 + 1: twenty digits that would wrap round to a single frame.
        {"twenty-digit frames",
         none,
         {"--frames", "18446744073709551617"},
         {2, {"--frames", "'18446744073709551617'"}}},
        {"frames without a number", none, {"--frames"}, {2, {"--frames"}}},
        {"a window size without its height", none, {"--size", "1280"}, {2, {"--size", "'1280'"}}},
        {"a window size too small", none, {"--size", "100x720"}, {2, {"--size", "160 to 8192"}}},
        {"a window size with a sign", none, {"--size", "1280x-720"}, {2, {"--size", "'1280x-720'"}}},
        {"an unknown option", none, {"--fast"}, {2, {"'--fast'"}}},
        {"an empty save directory", none, {"--save-dir", ""}, {2, {"--save-dir needs a directory"}}},
        {"no data directory",
         none,
         {"--data", "/nonexistent/farmstand-data"},
         {2, {"/nonexistent/farmstand-data"}}},
        {"a save database that is a directory",
         saveFile("save.db", directory),
         {},
         {2, {"save.db", "directory"}}},
        {"a save database that is a FIFO",
         saveFile("save.db", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }),
         {},
         {2, {"save.db", "FIFO"}}},
        {"a save database linking to nothing",
         saveFile("save.db", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "gone.db", p); }),
         {},
         {2, {"save.db", "symbolic link to nothing"}}},
        {"a write-ahead log that is a directory",
         saveFile("save.db-wal", directory),
         {},
         {2, {"save.db-wal", "directory"}}},
        {"a shared-memory file that is a directory",
         saveFile("save.db-shm", directory),
         {},
         {2, {"save.db-shm", "directory"}}},
        {"a shared-memory file that is a FIFO",
         saveFile("save.db-shm", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }),
         {},
         {2, {"save.db-shm", "FIFO"}}},
        {"a log that is a directory",
         saveFile("farmstand.log", directory),
         {},
         {2, {"farmstand.log", "directory"}}},
        {"a save directory that is a file",
         [](const Scratch& s) { std::ofstream(s.Save()) << "not a directory"; },
         {},
         {2, {"save", "not a directory"}}},
    };
    // Permissions do not hold back the superuser, who can write anywhere.
    if (::geteuid() != 0)
        cases.push_back({"a read-only save directory",
                         [](const Scratch& s) {
                             fs::create_directories(s.Save());
                             fs::permissions(s.Save(), fs::perms::owner_read | fs::perms::owner_exec);
                         },
                         {},
                         {2, {"save", "cannot be written"}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch s;
        c.prepare(s);
        std::vector<std::string> args = {"--headless", "--save-dir", s.Save().string(), "--frames", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Check(RunProgram(FARMSTAND_EXE, args), c.expect);
        std::error_code ec;
        fs::permissions(s.Save(), fs::perms::owner_all, ec); // so that the scratch can go
    }
}

// The most frames a run takes, and one more: on data that stops the boot an
// accepted count starts the run, which ends at once (exit 1); a refused one
// exits 2.
TEST(BadRunE2E, TheFramesGoUpToTenMillion) {
    Scratch s;
    s.SetCell("SpecStage", FirstNumberHeader(s.Read("SpecData.json")["jsonObject"]["SpecStage"]), 1, "1x");
    const std::pair<const char*, Expect> cases[] = {
        {"10000000", {1, {"table SpecStage is empty"}}},
        {"10000001", {2, {"--frames", "'10000001'"}}},
    };
    for (const auto& [frames, expect] : cases) {
        SCOPED_TRACE(frames);
        Check(RunProgram(FARMSTAND_EXE, {"--headless", "--frames", frames, "--data", s.Data().string(),
                                         "--save-dir", s.Save().string()}),
              expect);
    }
}

TEST(BadRunE2E, TheSimulatorRangeChecksItsArguments) {
    struct Case {
        std::vector<std::string> args;
        Expect expect;
    };
    Scratch s;
    std::ofstream(s.Root() / "plain-file") << "x";
    const std::vector<Case> cases = {
        {{"--time-scale", "1e-45"}, {2, {"--time-scale", "1e-45"}}},
        {{"--time-scale", "21"}, {2, {"--time-scale"}}},
        {{"--minutes", "1e308"}, {2, {"--minutes", "1e308"}}},
        {{"--minutes", "0"}, {2, {"--minutes"}}},
        {{"--seed", "4294967301"}, {2, {"--seed", "4294967295", "'4294967301'"}}},
        {{"--seed", "-1"}, {2, {"--seed"}}},
        {{"--save-dir", (s.Root() / "plain-file" / "save").string()}, {2, {"plain-file"}}},
        {{"--csv", ""}, {2, {"--csv"}}},
        {{"--csv", s.Root().string()}, {2, {"CSV", s.Root().string(), "directory"}}},
        {{"--csv", (s.Root() / "plain-file" / "run.csv").string()}, {2, {"CSV", "plain-file/run.csv"}}},
        {{"--minutes", "0.05", "--csv", "/dev/full"}, {1, {"/dev/full", "No space left"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        Check(RunProgram(FARMSTAND_SIM_EXE, c.args), c.expect);
    }
}

// Memory that runs out ends the run with exit 1 and one line, and the save
// on the disk stays whole for the next start.
TEST(BadRunE2E, RunningOutOfMemoryExits1AndKeepsTheLastSave) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit leaves";
#endif
    testsupport::TempDir dir;
    int money = 0;
    {
        testsupport::HeadlessGame game(1, dir.Str());
        ASSERT_TRUE(game.BootToFirstStage());
        game::UserDataManager::Currency()->Add(game::CURRENCY_TYPE::MONEY, 4321);
        ASSERT_TRUE(testsupport::SaveAndWait());
        money = testsupport::PlayerMoney();
    }
    const std::vector<std::vector<std::string>> runs = {
        {FARMSTAND_EXE, "--headless", "--frames", "600"},
        {FARMSTAND_SIM_EXE, "--minutes", "1"},
    };
    for (std::vector<std::string> args : runs) {
        SCOPED_TRACE(args[0]);
        args.insert(args.begin(), "ulimit -v " + std::to_string(kTightMemoryKb) + " && exec \"$0\" \"$@\"");
        args.insert(args.begin(), "-c");
        args.insert(args.end(), {"--save-dir", dir.Str()});
        const RunResult r = RunProgram("/bin/sh", args);
        Check(r, {1, {"out of memory", "the last save is kept"}});
        // One line says it: no uncaught exception, no second message.
        EXPECT_EQ(r.output.find("out of memory"), r.output.rfind("out of memory")) << r.output;
        for (const char* other : {"terminate", "bad_alloc", "stopped:"})
            EXPECT_EQ(r.output.find(other), std::string::npos) << r.output;
    }
    testsupport::HeadlessGame next(2, dir.Str());
    ASSERT_TRUE(next.BootToFirstStage());
    EXPECT_EQ(testsupport::PlayerMoney(), money);
}

// One game per save directory: while a game runs on it, the game and the sim
// stop at start naming the directory, and touch nothing in it; once it has
// ended, the directory is free again. The game that runs is a first start
// that has not logged in yet: the refused ones make no account beside it, so
// two first starts at once make one.
TEST(BadRunE2E, ASecondGameOnASaveDirectoryInUseExits2) {
    testsupport::TempDir dir;
    const std::string save = dir.Str();
    const struct {
        const char* exe;
        std::vector<std::string> args;
    } runs[] = {
        {FARMSTAND_EXE, {"--headless", "--frames", "600", "--save-dir", save}},
        {FARMSTAND_SIM_EXE, {"--minutes", "0.05", "--save-dir", save}},
    };
    // The guest accounts in the backend's file (none while it is not there).
    auto accounts = [&] {
        const fs::path path = fs::path(save) / platform::LocalBackend::kDatabaseName;
        if (!fs::exists(path)) return 0;
        sqlite3* db = nullptr;
        sqlite3_stmt* st = nullptr;
        int count = -1;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "SELECT count(*) FROM accounts", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            count = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        return count;
    };
    {
        testsupport::HeadlessGame running(1, save);
        running.Boot();
        for (const auto& run : runs) {
            SCOPED_TRACE(run.exe);
            Check(RunProgram(run.exe, run.args), {2, {save, "another game has it"}});
        }
        EXPECT_FALSE(fs::exists(fs::path(save) / "farmstand.log")) << "the refused run wrote no log";
        EXPECT_EQ(accounts(), 0) << "the refused runs made no account";
        platform::IBackend& backend = platform::BackendServices::Of(running.World()).Backend();
        ASSERT_TRUE(running.RunUntil(60 * 60, [&] { return backend.IsLoggedIn(); }));
    }
    EXPECT_EQ(accounts(), 1);
    Check(RunProgram(runs[0].exe, runs[0].args), {0, {"state="}});
    EXPECT_EQ(accounts(), 1) << "a later start logs in to the same account";
}

// A run says how far it came: still starting when its frames run out early,
// playing once the stage is up, and with --report the stage's buildings and
// the counter's demand; the closing summary names the open popups (none here).
TEST(BadRunE2E, HealthyRunsSayHowFarTheyCame) {
    // Both runs share this save directory, so the second starts from what the first left after 3
    // frames. The report still has to show the Tomato Farm's pad with the building not open.
    Scratch s;
    Check(RunProgram(FARMSTAND_EXE, {"--headless", "--frames", "3", "--save-dir", s.Save().string()}),
          {0, {"state=starting"}});
    Check(RunProgram(FARMSTAND_EXE,
                     {"--headless", "--frames", "600", "--report", "--save-dir", s.Save().string()}),
          {0,
           {"state=playing", "popups=-", "report: scene=Farm_10000",
            "building id=10002 name=\"Tomato Farm\" pad=shown open=no", "demand item=TOMATO"}});
}
