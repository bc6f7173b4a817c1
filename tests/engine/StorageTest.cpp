// The save store and the preference store: typed values, batches, durability
// across a killed process, and recovery from an unreadable database.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/storage/DurableVfs.hpp"
#include "engine/storage/PreferenceStore.hpp"
#include "engine/storage/SaveStore.hpp"
#include "engine/storage/SavedText.hpp"
#include "support/TempDir.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override { Log::ClearCaptured(); }
    std::string DbPath() const { return (dir.Path() / "save.db").string(); }
    testsupport::TempDir dir;
};

} // namespace

TEST_F(StorageTest, TypedValuesRoundTripAndKeepTheirKind) {
    SaveStore store(DbPath());
    const std::string awkwardKey = "x'); DROP TABLE save_values; --/../../etc";
    ASSERT_TRUE(store.SetText("UserData", "{\"a\":\"\xED\x95\x9C\xEA\xB8\x80\"}"));
    ASSERT_TRUE(store.SetText(awkwardKey, "kept"));
    ASSERT_TRUE(store.SetInt("big", std::numeric_limits<int64_t>::min()));
    ASSERT_TRUE(store.SetFloat("ratio", 0.1));
    ASSERT_TRUE(store.SetBool("flag", true));
    ASSERT_TRUE(store.SetJson("Option", nlohmann::json{{"BGM", false}}, "Option"));
    ASSERT_TRUE(store.SetText("empty", ""));

    EXPECT_EQ(store.GetText("UserData"), "{\"a\":\"\xED\x95\x9C\xEA\xB8\x80\"}");
    EXPECT_EQ(store.GetText(awkwardKey), "kept");
    EXPECT_EQ(store.GetInt("big"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(store.GetFloat("ratio"), 0.1);
    EXPECT_EQ(store.GetBool("flag"), true);
    EXPECT_EQ(store.GetJson("Option", "Option")->at("BGM"), false);
    EXPECT_EQ(store.GetText("empty"), "");
    EXPECT_TRUE(store.HasKey("empty"));

    // Files keep their keys apart; another kind of value reads as nothing.
    EXPECT_FALSE(store.HasKey("Option"));
    EXPECT_FALSE(store.GetText("big").has_value());
    EXPECT_TRUE(Log::Contains("'big' in save file 'SaveFile' holds a Int value", LogLevel::Warning));
    EXPECT_EQ(store.LoadText("absent"), "");

    // Overwriting changes the kind; deleting removes exactly one key.
    ASSERT_TRUE(store.SetText("big", "now text"));
    EXPECT_EQ(store.KindOf("big"), SaveValueKind::Text);
    ASSERT_TRUE(store.DeleteKey(awkwardKey));
    EXPECT_FALSE(store.HasKey(awkwardKey));
    EXPECT_TRUE(store.HasKey("UserData"));
    EXPECT_TRUE(store.DeleteKey("never there"));
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"UserData", "big", "empty", "flag", "ratio"}));

    ASSERT_TRUE(store.DeleteFile("SaveFile"));
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_TRUE(store.HasFile("Option"));

    // Nothing a key said reached the file system.
    for (const auto& e : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename().string().rfind("save.db", 0), 0u) << e.path();
}

TEST_F(StorageTest, BatchesAreAllOrNothing) {
    SaveStore store(DbPath());
    store.SetText("UserData", "old");
    store.SetText("LastSaveTime", "old");
    {
        auto batch = store.BeginBatch();
        store.SetText("UserData", "new");
        store.SetText("LastSaveTime", "new");
        // A batch never committed (an exception, an early return) rolls back.
    }
    EXPECT_EQ(store.GetText("UserData"), "old");
    EXPECT_EQ(store.GetText("LastSaveTime"), "old");

    {
        auto outer = store.BeginBatch();
        store.SetText("UserData", "new");
        {
            auto inner = store.BeginBatch(); // joins the outer save
            store.SetText("Player_10000", "slot");
            EXPECT_TRUE(inner.Commit());
        }
        store.SetText("LastSaveTime", "new");
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(store.GetText("UserData"), "new");
    EXPECT_EQ(store.GetText("Player_10000"), "slot");
    EXPECT_EQ(store.GetText("LastSaveTime"), "new");

    {
        auto outer = store.BeginBatch();
        store.SetText("UserData", "newer");
        { auto inner = store.BeginBatch(); } // an inner part that gave up spoils the save
        EXPECT_FALSE(outer.Commit());
    }
    EXPECT_EQ(store.GetText("UserData"), "new");
    EXPECT_TRUE(Log::Contains("rolled back; the last save is kept", LogLevel::Error));
}

TEST_F(StorageTest, ValuesAndPreferencesSurviveReopeningOneDatabase) {
    {
        SaveStore store(DbPath());
        PreferenceStore prefs(store.Database());
        store.SetText("LastUid", "ABC");
        prefs.SetInt("BackendActive", 1);
        prefs.SetInt("Language", -3);
    }
    SaveStore store(DbPath());
    PreferenceStore prefs(store.Database());
    EXPECT_EQ(store.GetText("LastUid"), "ABC");
    EXPECT_EQ(prefs.GetInt("BackendActive"), 1);
    EXPECT_EQ(prefs.GetInt("Language"), -3);
    EXPECT_EQ(prefs.GetInt("notification_1", 7), 7);
    EXPECT_FALSE(prefs.HasKey("notification_1"));
    EXPECT_TRUE(prefs.DeleteKey("Language"));
    EXPECT_FALSE(prefs.FindInt("Language").has_value());
    EXPECT_FALSE(store.HasKey("BackendActive")); // preferences are not save values
}

TEST_F(StorageTest, AFirstStartMakesAWholeDatabaseAndReplacesAHalfMadeOne) {
    // A start that stopped while making the file left its work under another name.
    {
        std::ofstream half(DbPath() + ".new", std::ios::binary);
        half << "not a database";
    }
    {
        SaveStore store(DbPath());
        store.SetText("LastUid", "ABC");
    }
    EXPECT_FALSE(fs::exists(DbPath() + ".new"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto text = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return out;
    };
    EXPECT_EQ(text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(text("SELECT count(*) FROM sqlite_master WHERE name IN ('save_values', 'preferences')"), "2");
    EXPECT_EQ(text("SELECT value FROM save_values WHERE key = 'LastUid'"), "ABC");
    sqlite3_close(db);
    // An existing database is opened as it is, its values kept.
    SaveStore again(DbPath());
    EXPECT_EQ(again.GetText("LastUid"), "ABC");
    EXPECT_FALSE(fs::exists(DbPath() + ".new"));
}

// Disk syncs of a first start: each new file once, then, at the first commit,
// its log once and the folder once for every name made in it (both databases
// and both logs); later commits sync their log alone.
TEST_F(StorageTest, AFirstStartSyncsEachNameOnceAndEachCommitOnce) {
    auto syncs = [last = StorageDiskSyncs()]() mutable {
        const uint64_t now = StorageDiskSyncs();
        return static_cast<int>(now - std::exchange(last, now));
    };
    SaveStore store(DbPath());
    SaveStore beside((dir.Path() / "other.db").string());
    EXPECT_EQ(syncs(), 2); // the two new files
    ASSERT_TRUE(store.SetText("LastUid", "ABC"));
    EXPECT_EQ(syncs(), 2); // the log, then the folder
    ASSERT_TRUE(beside.SetText("LastUid", "DEF"));
    EXPECT_EQ(syncs(), 1); // its names were on the disk already
    ASSERT_TRUE(store.SetText("LastUid", "GHI"));
    EXPECT_EQ(syncs(), 1);

    // A log started again over frames that were copied into the database
    // syncs its new header before the frames that follow it.
    ASSERT_EQ(
        sqlite3_exec(store.Database()->Handle(), "PRAGMA wal_checkpoint(RESTART)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    syncs();
    ASSERT_TRUE(store.SetText("LastUid", "JKL"));
    EXPECT_EQ(syncs(), 2);

    // A folder marked by a new name is synced before the next commit returns.
    MarkFolderUnsynced(dir.Str());
    ASSERT_TRUE(store.SetText("LastUid", "MNO"));
    EXPECT_EQ(syncs(), 2);
    EXPECT_EQ(SaveStore(DbPath()).GetText("LastUid"), "MNO");
}

TEST_F(StorageTest, WorldServicesShareTheSaveDirectoryDatabase) {
    WorldOptions options;
    options.saveDir = (dir.Path() / "farmstand").string();
    World world(std::move(options));
    auto& store = world.Service<SaveStore>();
    auto& prefs = world.Service<PreferenceStore>();
    EXPECT_EQ(store.Path(), (dir.Path() / "farmstand" / "save.db").string());
    EXPECT_EQ(prefs.GetInt("x"), 0);
    store.SetText("k", "v");
    EXPECT_TRUE(fs::exists(store.Path()));

    World memoryOnly; // no save directory: nothing touches the disk
    EXPECT_EQ(memoryOnly.Service<SaveStore>().Path(), ":memory:");
    EXPECT_TRUE(memoryOnly.Service<SaveStore>().SetText("k", "v"));
    EXPECT_EQ(memoryOnly.Service<SaveStore>().GetText("k"), "v");
}

TEST_F(StorageTest, AnUnreadableDatabaseIsMovedAsideAndReplaced) {
    // A real save whose inner pages were overwritten, and a file that never was a database.
    auto damagedSave = [](const fs::path& path) {
        {
            SaveStore store(path.string());
            for (int i = 0; i < 200; ++i)
                store.SetText("Stack_" + std::to_string(i), std::string(500, 'v'));
        }
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096);
        const std::string junk(3 * 4096, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    };
    auto foreignFile = [](const fs::path& path) {
        std::ofstream(path, std::ios::binary) << std::string(4096, 'x');
    };
    // A sound database whose tables carry our names but not our shape.
    auto withSchema = [](const char* sql) {
        return [sql](const fs::path& path) {
            sqlite3* db = nullptr;
            sqlite3_open(path.string().c_str(), &db);
            sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
            sqlite3_close(db);
        };
    };
    const std::pair<const char*, std::function<void(const fs::path&)>> cases[] = {
        {"damaged save", damagedSave},
        {"not a database", foreignFile},
        {"another schema", withSchema("CREATE TABLE save_values(id INTEGER PRIMARY KEY, blob BLOB);"
                                      "INSERT INTO save_values(blob) VALUES('theirs')")},
        {"a view",
         withSchema("CREATE TABLE t(file, key, kind, value); CREATE VIEW save_values AS SELECT * FROM t")},
        {"foreign preferences", withSchema("CREATE TABLE preferences(name TEXT)")},
        // Files that hold none of our tables: a new game in them would start unseen.
        {"cut to nothing", [](const fs::path& path) { std::ofstream(path, std::ios::binary); }},
        {"cut to one byte", [](const fs::path& path) { std::ofstream(path, std::ios::binary) << 'S'; }},
        {"an empty database", withSchema("PRAGMA user_version = 7")},
        {"another program's database", withSchema("CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT);"
                                                  "INSERT INTO notes(text) VALUES('theirs')")},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        testsupport::TempDir local;
        const fs::path path = local.Path() / "save.db";
        make(path);
        const std::string before = ReadFile(path);
        Log::ClearCaptured();
        SaveStore store(path.string());
        EXPECT_TRUE(Log::Contains("'" + path.string() + "' is unreadable", LogLevel::Error));
        EXPECT_EQ(store.Database()->MovedAsidePath(), path.string() + ".corrupt-1");
        EXPECT_TRUE(Log::Contains("moved to '" + path.string() + ".corrupt-1'", LogLevel::Error))
            << "the log names where it is kept";
        EXPECT_EQ(ReadFile(path.string() + ".corrupt-1"), before); // kept as it was
        EXPECT_TRUE(store.SetText("UserData", "fresh"));
        EXPECT_EQ(store.GetText("UserData"), "fresh");
        EXPECT_FALSE(store.HasKey("Stack_1"));
    }

    // A second damaged file never replaces the first one kept aside.
    const fs::path path = dir.Path() / "save.db";
    for (int i = 1; i <= 2; ++i) {
        { std::ofstream(path, std::ios::binary) << "garbage " << i << std::string(2048, 'g'); }
        SaveStore store(path.string());
        EXPECT_EQ(store.Database()->MovedAsidePath(), path.string() + ".corrupt-" + std::to_string(i));
    }
    EXPECT_EQ(ReadFile(path.string() + ".corrupt-1").substr(0, 9), "garbage 1");
}

TEST_F(StorageTest, AnUnopenablePathFailsWithItsName) {
    const fs::path blocker = dir.Path() / "file";
    { std::ofstream(blocker) << "x"; }
    const std::string path = (blocker / "save.db").string(); // a file stands where the folder should be
    try {
        SaveStore store(path);
        FAIL() << "expected a StorageError";
    } catch (const StorageError& e) {
        EXPECT_NE(std::string(e.what()).find(blocker.string()), std::string::npos) << e.what();
    }
}

// A child process saves in a loop and reports each committed save through a
// pipe; it is killed with SIGKILL somewhere inside a later save. The store
// must then open and hold one whole save: every key of the same round.
TEST_F(StorageTest, AKilledSaveLoopLeavesAWholeSave) {
    constexpr int kReported = 40;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        SaveStore store(DbPath());
        const std::string filler(32 * 1024, 'f');
        for (int32_t round = 1;; ++round) {
            auto batch = store.BeginBatch();
            nlohmann::ordered_json doc{{"Round", round}, {"Filler", filler}};
            store.SetText("UserData", doc.dump());
            for (int slot = 0; slot < 8; ++slot)
                store.SetText("Stack_10000_" + std::to_string(slot), std::to_string(round) + filler);
            store.SetText("LastSaveTime", std::to_string(round));
            if (!batch.Commit()) ::_exit(3);
            if (::write(fds[1], &round, sizeof round) != sizeof round) ::_exit(4);
        }
    }
    ::close(fds[1]);
    int32_t last = 0;
    while (last < kReported)
        ASSERT_EQ(::read(fds[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself with status " << status;

    SaveStore store(DbPath());
    EXPECT_TRUE(store.Database()->MovedAsidePath().empty());
    const auto doc = nlohmann::ordered_json::parse(store.LoadText("UserData"), nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    const int round = doc.at("Round").get<int>();
    EXPECT_GE(round, last);
    EXPECT_EQ(store.GetText("LastSaveTime"), std::to_string(round));
    const std::string filler(32 * 1024, 'f');
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ(store.LoadText("Stack_10000_" + std::to_string(slot)), std::to_string(round) + filler);
}

TEST_F(StorageTest, AFullDiskStillOpensAReadableSaveAndAFailedSaveKeepsTheLastOne) {
    const std::string path = DbPath();
    {
        SaveStore store(path);
        store.SetText("UserData", "the last good save");
    }
    // In a child process, with files held to 8 KB as if the disk were full:
    // no room for the database's shared working file, nor for a new save.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8192, 8192};
        setrlimit(RLIMIT_FSIZE, &limit);
        int code = 0;
        try {
            SaveStore store(path);
            if (store.GetText("UserData") != "the last good save") {
                code = 2;
            } else {
                for (int attempt = 0; attempt < 3 && code == 0; ++attempt) {
                    auto batch = store.BeginBatch();
                    store.SetText("UserData", std::string(64 * 1024, 'n'));
                    if (batch.Commit()) code = 3;
                }
                if (code == 0 && store.GetText("UserData") != "the last good save") code = 4;
                int logged = 0;
                for (const auto& e : Log::Captured())
                    logged += e.level == LogLevel::Error;
                if (code == 0 && logged != 1) code = 5; // one line for three failed saves
            }
        } catch (...) {
            code = 1;
        }
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not opened, 2: not read, 3: a save claimed success, "
                                         "4: the last save lost, 5: not logged once";
    SaveStore store(path);
    EXPECT_EQ(store.GetText("UserData"), "the last good save");
}

TEST(SavedTextTest, TextsPastTheLimitsAreRefusedBeforeParsing) {
    std::string error;
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_FALSE(ParseSavedJson<nlohmann::json>(deep, error));
    EXPECT_NE(error.find("nested more than 32 deep"), std::string::npos) << error;
    EXPECT_TRUE(ParseSavedJson<nlohmann::json>(std::string(32, '[') + std::string(32, ']'), error));
    // Brackets inside texts do not count.
    EXPECT_TRUE(ParseSavedJson<nlohmann::json>("[\"" + std::string(100, '[') + "\\\"\"]", error)) << error;
    SavedTextLimits small;
    small.maxBytes = 10;
    EXPECT_FALSE(ParseSavedJson<nlohmann::json>("[1,2,3,4,5,6]", error, small));
    EXPECT_NE(error.find("13 bytes"), std::string::npos) << error;
    EXPECT_FALSE(ParseSavedJson<nlohmann::json>("{" + std::string(5000, 'x'), error));
    EXPECT_LT(error.size(), 100u) << "quotes an excerpt only";
}
