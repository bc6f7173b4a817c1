// The backend stand-in and the device identity it logs in with.
#include <gtest/gtest.h>

#include <optional>

#include <sqlite3.h>

#include "engine/core/World.hpp"
#include "engine/storage/SaveStore.hpp"
#include "platform/backend/BackendServices.hpp"
#include "platform/backend/LocalBackend.hpp"
#include "support/TempDir.hpp"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A world with a save directory, so the backend keeps its own file there.
struct BackendWorld {
    // Two of these made one after the other on the same directory stand for two starts of the game
    // on one device.
    explicit BackendWorld(const std::string& dir) {
        engine::WorldOptions options;
        options.saveDir = dir;
        world = std::make_unique<engine::World>(std::move(options));
        world->MakeCurrent();
    }
    LocalBackend& Backend() { return *BackendServices::Of(*world).Local(); }
    // Runs frames until the answer has come (at most a few).
    template <class T> T Await(std::optional<T>& slot) {
        // The slot is tested before each step, so an answer already there costs no frame and at
        // most five frames run. If none comes, the test records a failure and the caller gets a
        // default T instead of reading an empty optional.
        for (int i = 0; i < 5 && !slot; ++i)
            world->Step(kFrame);
        EXPECT_TRUE(slot.has_value());
        return slot.value_or(T{});
    }
    // Sends the request, checks that nothing was answered during the call itself, then runs frames
    // until the callback has filled the local slot. With create false, only an existing account
    // can log in.
    BackendLoginResult Login(const std::string& customId, bool create = true) {
        std::optional<BackendLoginResult> out;
        Backend().LoginWithCustomId({customId, "farmstand", create},
                                    [&](const BackendLoginResult& r) { out = r; });
        EXPECT_FALSE(out.has_value()) << "answered inside the call";
        return Await(out);
    }
    std::unique_ptr<engine::World> world;
};

} // namespace

TEST(BackendTest, TheDeviceIdIsMadeOnceAndOutlivesTheSave) {
    engine::SaveStore store(":memory:");
    uint64_t next = 0xABCDEF;
    DeviceIdentity first(store, [&] { return next++; });
    const std::string id = first.UniqueIdentifier();
    // The id is two draws from the generator, each written as 16 upper-case hex digits with
    // leading zeros: 0xABCDEF gives 0000000000ABCDEF and the next draw, 0xABCDF0, gives
    // 0000000000ABCDF0.
    EXPECT_EQ(id, "0000000000ABCDEF0000000000ABCDF0");

    store.DeleteFile(engine::SaveStore::kDefaultFile); // the player's save is cleared
    // This generator would lead to another id, so an equal one must have been read back from the
    // store, and from outside the default file just deleted.
    DeviceIdentity later(store, [] { return uint64_t{42}; });
    EXPECT_EQ(later.UniqueIdentifier(), id);
}

TEST(BackendTest, AccountsCloudCopiesAndEventsLiveInTheBackendsOwnFileAcrossRuns) {
    testsupport::TempDir dir;
    std::string player;
    {
        // The inner scope destroys this world before the next one opens the same directory, so
        // whatever the second run finds has come through the file.
        BackendWorld run(dir.Str());
        EXPECT_EQ(run.Backend().Path(), dir.Str() + "/backend.db");
        EXPECT_FALSE(run.Backend().IsLoggedIn());
        EXPECT_EQ(run.Backend().PlayerId(), "");

        // Has to come before the account is made. The later login reports newlyCreated, which also
        // shows that this refused one left no account behind.
        const auto unknown = run.Login("DEVICE-1", /*create=*/false);
        EXPECT_FALSE(unknown.ok);
        EXPECT_NE(unknown.error.find("DEVICE-1"), std::string::npos);

        const auto created = run.Login("DEVICE-1");
        ASSERT_TRUE(created.ok);
        EXPECT_TRUE(created.newlyCreated);
        EXPECT_EQ(created.playerId, LocalBackend::PlayerIdFor("DEVICE-1"));
        EXPECT_NE(LocalBackend::PlayerIdFor("DEVICE-2"), created.playerId);
        EXPECT_EQ(run.Backend().PlayerId(), created.playerId);
        player = created.playerId;

        // Names and values with quotes and SQL in them are stored as they are.
        std::optional<BackendResult> update;
        // No player id is passed: the data goes to the account that is logged in, and the second
        // run confirms it by reading under that player's id.
        run.Backend().UpdateUserData({{"UserData", "{\"a\":\"'); DROP TABLE accounts; --\"}"},
                                      {"LastSaveTime", "12/20/2026 06:30:05"}},
                                     [&](const BackendResult& r) { update = r; });
        EXPECT_TRUE(run.Await(update).ok);
        std::optional<BackendEventResult> sent;
        run.Backend().WritePlayerEvent("guide_clear", {{"index", 4}},
                                       [&](const BackendEventResult& r) { sent = r; });
        EXPECT_FALSE(run.Await(sent).eventId.empty());
    }
    BackendWorld next(dir.Str()); // the next start of the game on this device
    // With create off, success is possible only if the account was kept from the first run.
    const auto again = next.Login("DEVICE-1", /*create=*/false);
    ASSERT_TRUE(again.ok);
    EXPECT_FALSE(again.newlyCreated);
    EXPECT_EQ(again.playerId, player);

    std::optional<BackendDataAnswer> read;
    next.Backend().GetUserData(player, [&](const BackendDataAnswer& a) { read = a; });
    const BackendDataAnswer answer = next.Await(read);
    ASSERT_TRUE(answer.ok && answer.data);
    EXPECT_EQ(answer.data->at("UserData").Value, "{\"a\":\"'); DROP TABLE accounts; --\"}");
    EXPECT_EQ(answer.data->at("LastSaveTime").Value, "12/20/2026 06:30:05");
    const auto events = next.Backend().Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "guide_clear");
    EXPECT_EQ(events[0].playerId, player);
    EXPECT_EQ(events[0].body.at("index"), 4);
}

// Runs one statement on its own connection to `path`; the first column of
// the last row, or "" when it has none.
std::string QueryOnce(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    std::string out;
    // The handle is closed below even when opening fails, because SQLite can hand one out in that
    // case too.
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        // SQLite calls the lambda once per row and each call overwrites the text, so the last row
        // wins. The lambda captures nothing, as a C callback requires, and gets the string through
        // the void pointer. A NULL column becomes empty text, since a std::string cannot be built
        // from a null pointer.
        sqlite3_exec(
            db, sql,
            [](void* to, int, char** values, char**) {
                *static_cast<std::string*>(to) = values[0] ? values[0] : "";
                // Any other value would make SQLite stop the statement early.
                return 0;
            },
            &out, nullptr);
    }
    sqlite3_close(db);
    return out;
}

TEST(BackendTest, AFileWithARollbackJournalKeepsItsAccountsAndEventsReachTheFileAtOnce) {
    testsupport::TempDir dir;
    const std::string path = dir.Str() + "/backend.db";
    const std::string player = LocalBackend::PlayerIdFor("DEVICE-1");
    // The file as an older start left it: a rollback journal, one account.
    QueryOnce(path, ("CREATE TABLE accounts(custom_id TEXT NOT NULL PRIMARY KEY, player_id TEXT NOT NULL,"
                     " created_at INTEGER NOT NULL);"
                     "INSERT INTO accounts VALUES('DEVICE-1', '" +
                     player + "', 1);")
                        .c_str());
    // Fixes the starting state: if the file did not begin in rollback mode, finding "wal" later
    // would not show that the backend had switched it.
    ASSERT_EQ(QueryOnce(path, "PRAGMA journal_mode"), "delete");

    BackendWorld run(dir.Str());
    // With create off, the login can only succeed through the row inserted by hand above.
    const auto login = run.Login("DEVICE-1", /*create=*/false);
    ASSERT_TRUE(login.ok) << login.error;
    EXPECT_EQ(login.playerId, player);
    // WAL mode is recorded in the database file, so a separate connection sees the change.
    EXPECT_EQ(QueryOnce(path, "PRAGMA journal_mode"), "wal");
    std::optional<BackendEventResult> sent;
    run.Backend().WritePlayerEvent("guide_clear", {{"index", 1}},
                                   [&](const BackendEventResult& r) { sent = r; });
    EXPECT_TRUE(run.Await(sent).ok);
    // Another connection sees the event while the game still runs: it is in
    // the file, not held by the game, so a kill of the game keeps it.
    EXPECT_EQ(QueryOnce(path, "SELECT count(*) FROM player_events WHERE name = 'guide_clear'"), "1");
}

TEST(BackendTest, AnAccountThatNeverSavedAnswersAnEmptyMap) {
    testsupport::TempDir dir;
    BackendWorld run(dir.Str());
    std::optional<BackendDataAnswer> read;
    run.Backend().GetUserData("X", [&](const BackendDataAnswer& a) { read = a; });
    EXPECT_FALSE(run.Await(read).ok); // not logged in yet
    const auto me = run.Login("D");
    // Await returns at once when the slot is filled, so without this the earlier refusal would be
    // taken for the new answer.
    read.reset();
    run.Backend().GetUserData(me.playerId, [&](const BackendDataAnswer& a) { read = a; });
    const auto answer = run.Await(read);
    ASSERT_TRUE(answer.ok && answer.data);
    EXPECT_TRUE(answer.data->empty());
}

TEST(BackendTest, TheFaultSwitchFailsRequestsAlwaysOrAtRandomFromItsSeed) {
    testsupport::TempDir dir;
    BackendWorld run(dir.Str());
    // Failures also arrive through the callback on a later frame, as Login checks on each call.
    run.Backend().SetFault(BackendFault::Offline);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(run.Login("D").ok);
    // Failed requests are counted as well.
    EXPECT_EQ(run.Backend().LoginRequests(), 3);

    // Gives one character per login, '1' for success and '0' for failure, 16 in all. Setting the
    // fault again with the same seed restarts the sequence, which makes two runs comparable.
    auto pattern = [&](uint32_t seed) {
        run.Backend().SetFault(BackendFault::Flaky, seed);
        std::string outcomes;
        for (int i = 0; i < 16; ++i)
            outcomes += run.Login("D").ok ? '1' : '0';
        return outcomes;
    };
    const std::string first = pattern(7);
    EXPECT_EQ(pattern(7), first); // the same seed fails the same requests
    EXPECT_NE(first.find('0'), std::string::npos);
    EXPECT_NE(first.find('1'), std::string::npos);

    run.Backend().SetFault(BackendFault::Ok);
    // Logs in while requests succeed, so the update below has an account and its failure comes
    // from the Offline switch.
    EXPECT_TRUE(run.Login("D").ok);
    run.Backend().SetFault(BackendFault::Offline);
    std::optional<BackendResult> update;
    run.Backend().UpdateUserData({{"UserData", "{}"}}, [&](const BackendResult& r) { update = r; });
    EXPECT_FALSE(run.Await(update).ok);
    // The login rounds above stored no user data, so an empty copy shows that the refused update
    // wrote nothing.
    EXPECT_TRUE(run.Backend().CloudCopy(run.Backend().PlayerId()).empty());
}
