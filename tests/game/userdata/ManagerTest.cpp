// The boot load with the account check, the choice between the local and the
// backend copy, the saves, and the recovery from an unreadable local save.
#include "UserDataFixture.hpp"

#include "game/specdata/SheetLoader.hpp"
#include "game/userdata/SaveTime.hpp"
#include "game/userdata/UserDataDocument.hpp"
#include "game/userdata/UserDataManager.hpp"
#include "platform/backend/BackendServices.hpp"

using namespace game;
using namespace userdata_test;

namespace {

using CloudAnswer = std::function<void(const std::optional<platform::BackendData>&)>;

// A local calendar time; month and day counted from 1.
std::tm LocalTime(int year, int month, int day, int hour, int minute, int second) {
    // Value-initialised because the lines below leave some fields unset: std::mktime reads
    // tm_isdst, which would otherwise be garbage.
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so year 2026 and month 12 are stored as
    // 126 and 11.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// Puts a real UserDataManager between a scripted backend, a fixed clock and a counting world-slot
// saver. A test sets the flags below, calls the manager, plays the backend's reply with Answer and
// then checks the store, the log and the recorded cloud writes.
class ManagerTest : public UserDataFixture {
protected:
    void SetUp() override {
        UserDataFixture::SetUp();
        manager = world.CreateObject("System")->AddComponent<UserDataManager>();
        // The backend keeps a reference to this fixture and looks at its fields on each call, so a
        // test can log out or start rejecting writes halfway through.
        platform::BackendServices::Of(world).SetBackend(std::make_unique<ScriptedBackend>(*this));
        // The device's local time of the save stamps.
        std::tm local = LocalTime(2026, 12, 20, 6, 30, 5);
        // std::mktime reads the fields as local time, so a stamp formatted in local time comes out
        // as "12/20/2026 06:30:05" whatever the machine's time zone. The clock is manual, so
        // several saves in one test carry the same stamp.
        world.SetClock(std::make_unique<engine::ManualClock>(static_cast<double>(std::mktime(&local))));
        // Stands in for the world's own saving. The counter shows how often the manager began a
        // local save, and the stored text shows which of them last reached the store: "carried 1"
        // is the first.
        onSaveWorldSlots = [this] {
            ++slotSaves;
            Store().SetText("Player_10000", "carried " + std::to_string(slotSaves));
        };
    }

    // A document of a game that owns `money`.
    std::string DocWithMoney(int money) {
        // NewGame has a side effect once a game is loaded: selecting the first stage saves that
        // loaded game. Tests that count saves or prepare the store therefore call this before
        // those steps.
        auto data = NewGame();
        data->Currency.GetCurrency(CURRENCY_TYPE::MONEY)->SetAmount(money);
        return UserDataDocument::Write(*data);
    }
    // Plays the backend's reply to the read that is waiting. std::nullopt is a failed request,
    // while an empty BackendData is a successful one for an account with nothing stored. The
    // callback is taken out of the field before it runs, so a read started inside it is kept and a
    // second Answer without a new read fails the assertion.
    void Answer(std::optional<platform::BackendData> data) {
        ASSERT_TRUE(pendingAnswer);
        auto answer = std::exchange(pendingAnswer, nullptr);
        answer(data);
    }
    // Needs a loaded game, because the static accessor returns null before the first load.
    int Money() { return UserDataManager::Currency()->GetAmount(CURRENCY_TYPE::MONEY); }
    // Counts over the whole captured log, so a test that wants the errors of one step clears the
    // capture just before it.
    int ErrorCount() const {
        int n = 0;
        for (const auto& e : engine::Log::Captured())
            n += e.level == engine::LogLevel::Error;
        return n;
    }

    UserDataManager* manager = nullptr;
    bool loggedIn = true;
    std::string playerId = "P1";
    int cloudReads = 0;
    // Empty while no read waits. It holds one callback, so a further read replaces an unanswered
    // one; a test that needs the older callback has to move it out first.
    CloudAnswer pendingAnswer;
    // Grows in step with cloudTimes: the same index in both belongs to the same update. Rejected
    // updates are recorded as well, so the size counts attempts and not successes.
    std::vector<std::string> cloudWrites;
    std::vector<std::string> cloudTimes;
    // Read when an update arrives, so it affects the next write and not the earlier ones.
    bool rejectCloudWrites = false;
    int slotSaves = 0;

    // The backend as the test scripts it: reads wait for Answer, writes are kept.
    struct ScriptedBackend : platform::IBackend {
        explicit ScriptedBackend(ManagerTest& t) : test(t) {}
        ManagerTest& test;
        // Never calls back. Whether the player is logged in comes from the loggedIn flag alone.
        void LoginWithCustomId(const platform::BackendLoginRequest&,
                               std::function<void(const platform::BackendLoginResult&)>) override {}
        bool IsLoggedIn() const override { return test.loggedIn; }
        std::string PlayerId() const override { return test.playerId; }
        // Does not answer by itself: the reply is parked until the test calls Answer, which lets a
        // test look at the manager while its load is still waiting.
        void GetUserData(const std::string&,
                         std::function<void(const platform::BackendDataAnswer&)> done) override {
            ++test.cloudReads;
            // Captures done by value because it runs after this call has returned. An empty
            // optional becomes an answer whose ok is false.
            test.pendingAnswer = [done](const std::optional<platform::BackendData>& data) {
                platform::BackendDataAnswer answer;
                answer.ok = data.has_value();
                answer.data = data;
                done(answer);
            };
        }
        // Answers before it returns, so a test can check the outcome straight after SaveCloud. The
        // at calls throw if the document or its save time is missing, which enforces that both
        // travel in one update.
        void UpdateUserData(const std::map<std::string, std::string>& values,
                            std::function<void(const platform::BackendResult&)> done) override {
            test.cloudWrites.push_back(values.at("UserData"));
            test.cloudTimes.push_back(values.at("LastSaveTime"));
            platform::BackendResult result;
            result.ok = !test.rejectCloudWrites;
            if (done) done(result);
        }
        void WritePlayerEvent(const std::string&, const nlohmann::ordered_json&,
                              std::function<void(const platform::BackendEventResult&)>) override {}
    };
};

} // namespace

// With no local copy and a logged-in player, the load has to wait for the backend. The checks
// before Answer cover that waiting state, the ones after it the new game that an empty account
// gets.
TEST_F(ManagerTest, AFirstStartAsksTheBackendAndStoresTheAccountAtOnce) {
    EXPECT_EQ(UserDataManager::Currency(), nullptr); // nothing before a load
    manager->LoadUserData();
    EXPECT_EQ(cloudReads, 1);
    EXPECT_FALSE(manager->IsLoaded);
    EXPECT_EQ(Store().GetText("LastUid"), "P1"); // before the backend answered
    EXPECT_FALSE(manager->Save());               // nothing is written before the load
    // The refused save must leave no document behind, or the next start would take it for a local
    // copy.
    EXPECT_FALSE(Store().HasKey("UserData"));

    Answer(platform::BackendData{}); // an account that never saved
    ASSERT_TRUE(manager->IsLoaded);
    EXPECT_EQ(Money(), 200);
    EXPECT_EQ(UserDataManager::Stage()->CurrentStageID, 10000);
    EXPECT_EQ(slotSaves, 0); // the stage selection during the load saved nothing
}

// The backend copy wins when the request succeeded, both keys are there and its time is equal to
// or later than the local one. A missing or unreadable local time counts as the earliest, so any
// readable backend time is then enough.
TEST_F(ManagerTest, TheBackendCopyIsTakenOnlyWhenWholeAndNotOlder) {
    struct Case {
        const char* name;
        bool hasData;
        std::vector<std::string> keys;
        std::string remoteTime;
        std::string localTime;
        bool takesBackend;
    };
    // The "newer" row also shows that times are compared as dates and not as text: "1/2/2027"
    // sorts before "12/20/2026" as a string, because '/' comes before '2', yet it is the later
    // day.
    const Case cases[] = {
        {"a reinstall: no local time", true, {"UserData", "LastSaveTime"}, "12/20/2026 06:30:05", "", true},
        {"same time", true, {"UserData", "LastSaveTime"}, "12/20/2026 06:30:05", "12/20/2026 06:30:05", true},
        {"newer", true, {"UserData", "LastSaveTime"}, "1/2/2027 0:00:00", "12/20/2026 06:30:05", true},
        {"older", true, {"UserData", "LastSaveTime"}, "12/20/2026 06:30:04", "12/20/2026 06:30:05", false},
        {"an unreadable backend time counts as earliest",
         true,
         {"UserData", "LastSaveTime"},
         "soon",
         "12/20/2026 06:30:05",
         false},
        {"an unreadable local time counts as earliest",
         true,
         {"UserData", "LastSaveTime"},
         "01/01/2020 00:00:00",
         "yesterday",
         true},
        {"no save time", true, {"UserData"}, "", "", false},
        {"no document", true, {"LastSaveTime"}, "12/20/2026 06:30:05", "", false},
        {"an empty answer", true, {}, "", "", false},
        {"a failed request", false, {}, "", "", false},
    };
    // Made first: making a game selects its first stage, which saves the loaded one.
    const std::string localDoc = DocWithMoney(111);
    const std::string remoteDoc = DocWithMoney(999);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty default file, so a LastSaveTime stored by the case before
        // cannot leak into the rows that need it absent.
        Store().DeleteFile(engine::SaveStore::kDefaultFile);
        Store().SetText("UserData", localDoc);
        if (!c.localTime.empty()) Store().SetText("LastSaveTime", c.localTime);
        std::optional<platform::BackendData> data;
        // A failed request leaves the optional empty, which differs from an answer that has no
        // keys; the last two rows cover one each.
        if (c.hasData) {
            data.emplace();
            for (const auto& key : c.keys)
                (*data)[key].Value = key == "UserData" ? remoteDoc : c.remoteTime;
        }
        // Calls the answer handler directly, without LoadUserData, so the choice between the
        // copies is tested apart from the account check. The amounts 999 and 111 tell which
        // document was loaded.
        manager->OnServerDataLoaded(data);
        ASSERT_TRUE(manager->IsLoaded);
        EXPECT_EQ(Money(), c.takesBackend ? 999 : 111);
    }
}

// A save whose stored account id does not match the logged-in player must not be played, but it
// must not be lost either. Both rounds go through the same path and differ in the log level.
TEST_F(ManagerTest, AnotherAccountsSaveIsKeptAsideWithItsWorldGoodsThenCleared) {
    struct Case {
        const char* name;
        std::function<void(engine::SaveStore&)> storeUid;
        engine::LogLevel level;
    };
    // The second case stores the id as a number, so it cannot be read as text. It is treated like
    // a foreign account but logged as an error.
    const Case cases[] = {
        {"another account", [](engine::SaveStore& s) { s.SetText("LastUid", "SOMEONE_ELSE"); },
         engine::LogLevel::Warning},
        {"an unreadable account id", [](engine::SaveStore& s) { s.SetInt("LastUid", 7); },
         engine::LogLevel::Error},
    };
    const std::string doc = DocWithMoney(777);
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The suffix follows the number of saves already kept aside: round 1 expects "UserData_1"
        // and round 2 "UserData_2", because the 'Recovered' file is not emptied in between.
        const std::string n = "_" + std::to_string(++round);
        Store().SetText("UserData", doc);
        Store().SetText("LastSaveTime", "12/20/2026 06:30:05");
        c.storeUid(Store());
        Store().SetText("Stack_10000_TOMATO", "12");
        Store().SetJson("Option", nlohmann::json{{"BGM", false}}, "Option");
        engine::Log::ClearCaptured();

        manager->LoadUserData();
        EXPECT_EQ(cloudReads, round); // the local copy is gone, so the backend is asked
        EXPECT_FALSE(Store().HasKey("UserData"));
        EXPECT_FALSE(Store().HasKey("Stack_10000_TOMATO"));
        EXPECT_TRUE(Store().HasKey("Option", "Option")); // settings are not progress
        // ... but nothing is lost: the whole old save is kept aside, as it was.
        EXPECT_EQ(Store().GetText("UserData" + n, "Recovered"), doc);
        EXPECT_EQ(Store().GetText("Stack_10000_TOMATO" + n, "Recovered"), "12");
        EXPECT_EQ(Store().GetText("RecoveredTime" + n, "Recovered"), "12/20/2026 06:30:05");
        EXPECT_TRUE(engine::Log::Contains("kept as 'UserData" + n + "'", c.level));
        // The backend has nothing to offer, so the result is a new game with 200 and not the other
        // account's 777.
        Answer(std::nullopt);
        EXPECT_EQ(Money(), 200);
    }

    // The same account with a local copy: read at once, the backend is not asked.
    manager->Save();
    // Plays the next start of the app on the same store. The save just made carries this player's
    // id, so the account check passes and cloudReads does not move.
    auto* second = world.CreateObject("Again")->AddComponent<UserDataManager>();
    second->LoadUserData();
    EXPECT_EQ(cloudReads, round);
    EXPECT_TRUE(second->IsLoaded);
    EXPECT_FALSE(Store().HasKey("UserData_3", "Recovered")) << "a first start keeps nothing aside";
}

// Damages two values in different ways inside a document that is otherwise sound. Each falls back
// to its own default with a warning naming its path, which is a repair and not the loss of the
// whole save.
TEST_F(ManagerTest, AValueThatCannotBeReadIsRepairedTheRestPlaysOnAndTheDocumentIsKept) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(DocWithMoney(4321));
    doc["Level"]["Level"] = 2;
    // This is an integer but below the allowed range, while the amount on the next line has the
    // wrong type. Entry 1 is not the money entry, whose 4321 has to survive next to it.
    doc["Guide"]["GuideIndex"] = -4;
    doc["Currency"]["Currencies"][1]["Amount"] = "lots";
    const std::string text = doc.dump();
    Store().SetText("UserData", text);
    Store().SetText("LastUid", "P1");
    Store().SetText("Counter_10000", "{\"TOMATO\":35}");
    engine::Log::ClearCaptured();

    manager->LoadUserData();
    ASSERT_TRUE(manager->IsLoaded);
    EXPECT_EQ(cloudReads, 0) << "the local copy is used";
    EXPECT_EQ(Money(), 4321) << "the rest of the currency part loads";
    EXPECT_EQ(UserDataManager::Currency()->GetAmount(CURRENCY_TYPE::MONEY2), 0);
    EXPECT_EQ(UserDataManager::Level()->Level, 2) << "the other parts load";
    EXPECT_EQ(UserDataManager::Guide()->GuideIndex, 0);
    EXPECT_TRUE(engine::Log::Contains(
        "Currency.Currencies[1].Amount: '\"lots\"' is not an integer; 0 is used", engine::LogLevel::Warning));
    EXPECT_TRUE(
        engine::Log::Contains("Guide.GuideIndex: -4 is out of range; 0 is used", engine::LogLevel::Warning));
    // The original text is kept even though the game plays on from it, because the next save
    // replaces the damaged values with the repaired ones.
    EXPECT_EQ(Store().GetText("UserData_1", "Recovered"), text);
    EXPECT_EQ(Store().GetText("Counter_10000"), "{\"TOMATO\":35}") << "the same game's world stays";

    // A repaired load counts as a change, so Save writes at once without any play in between.
    EXPECT_TRUE(manager->ChangedSinceSave()) << "the repairs are not written yet";
    ASSERT_TRUE(manager->Save());
    EXPECT_FALSE(manager->ChangedSinceSave());
    const auto saved = nlohmann::ordered_json::parse(Store().LoadText("UserData"));
    EXPECT_EQ(saved["Guide"]["GuideIndex"], 0);
    EXPECT_EQ(saved["Currency"]["Currencies"][1]["Amount"], 0);
}

// A failing save must leave the stored document alone, keep the changes in memory and report the
// failure once for the whole run of failures, so that a save repeated during play does not flood
// the log.
TEST_F(ManagerTest, AFailingSaveKeepsTheLastOneLogsOnceAndIsTriedAgain) {
    manager->SetUserDataContainer(DocWithMoney(500));
    ASSERT_TRUE(manager->Save());
    const std::string last = Store().LoadText("UserData");
    const auto working = onSaveWorldSlots;
    // Save has to catch what the world slots throw and return false; the exception must not reach
    // the caller.
    onSaveWorldSlots = [] { throw std::runtime_error("no room"); };
    engine::Log::ClearCaptured();
    // Each pass adds 1, so there is something new to save each time. The amount goes from 500 to
    // 503 in memory while the store stays at the document that holds 500.
    for (int i = 0; i < 3; ++i) {
        UserDataManager::Currency()->Add(CURRENCY_TYPE::MONEY, 1);
        EXPECT_FALSE(manager->Save());
        EXPECT_TRUE(manager->ChangedSinceSave());
    }
    EXPECT_EQ(Store().LoadText("UserData"), last);
    int couldNot = 0;
    for (const auto& e : engine::Log::Captured())
        couldNot += e.text.find("could not be saved") != std::string::npos;
    EXPECT_EQ(couldNot, 1);

    // With the slots working again, the next Save writes all the changes that had piled up and
    // logs the recovery.
    onSaveWorldSlots = working;
    EXPECT_TRUE(manager->Save());
    EXPECT_TRUE(engine::Log::Contains("saved again"));
    EXPECT_EQ(Money(), 503);
    EXPECT_NE(Store().LoadText("UserData"), last);
}

TEST_F(ManagerTest, SaveWritesTheDocumentTheTimeTheAccountAndTheSlotsTogether) {
    manager->SetUserDataContainer(DocWithMoney(4321));
    // 12.5 is exact in binary, so rounding cannot disturb the text comparison after writing,
    // reading and writing again.
    UserDataManager::Level()->Exp = 12.5f;
    ASSERT_TRUE(manager->Save());
    EXPECT_EQ(Store().GetText("LastSaveTime"), "12/20/2026 06:30:05");
    EXPECT_EQ(Store().GetText("LastUid"), "P1");
    EXPECT_EQ(Store().GetText("Player_10000"), "carried 1");
    const std::string saved = Store().LoadText("UserData");
    EXPECT_EQ(saved, UserDataDocument::Write(*manager->Container()));
    EXPECT_EQ(UserDataDocument::Write(*UserDataDocument::Read(saved)), saved);

    // A world slot that fails spoils the whole save; the last one stays.
    UserDataManager::Currency()->Add(CURRENCY_TYPE::MONEY, 1);
    // The slot is written before the throw, so the test sees whether a half-made save is undone:
    // both "half" and the new amount have to be absent afterwards.
    onSaveWorldSlots = [this] {
        Store().SetText("Player_10000", "half");
        throw std::runtime_error("slot broke");
    };
    EXPECT_FALSE(manager->Save());
    EXPECT_EQ(Store().LoadText("UserData"), saved);
    EXPECT_EQ(Store().GetText("Player_10000"), "carried 1");
    EXPECT_TRUE(engine::Log::Contains("slot broke", engine::LogLevel::Error));
}

// Parsed times are seconds counted from 01/01/0001 00:00:00, so one day later is 24 * 60 * 60 =
// 86400. Format pads with zeros, while Parse also takes single digits and a date without a time.
TEST_F(ManagerTest, TheSaveTimeFormatReadsBack) {
    EXPECT_EQ(SaveTime::Format(LocalTime(2026, 1, 2, 23, 4, 9)), "01/02/2026 23:04:09");
    // Some rows use Parse for the expected value, so they check that two spellings agree. 29
    // February 2024 is one day before 1 March, while the same day in 2025 does not exist and gives
    // no value. Hour 24 and trailing text are refused too.
    const std::pair<const char*, std::optional<int64_t>> cases[] = {
        {"01/02/2026 23:04:09", SaveTime::Parse("1/2/2026 23:4:9")},
        {"01/01/0001 00:00:00", 0},
        {"01/02/0001", 86400},
        {"02/29/2024 00:00:00", SaveTime::Parse("03/01/2024 00:00:00").value() - 86400},
        {"02/29/2025 00:00:00", std::nullopt},
        {"13/01/2026 00:00:00", std::nullopt},
        {"12/20/2026 24:00:00", std::nullopt},
        {"2026-12-20T06:30:05", std::nullopt},
        {"", std::nullopt},
        {"12/20/2026 06:30:05 PM", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(SaveTime::Parse(text), expected) << text;
    // As text "12/31/2026" would sort after "01/01/2027"; the parsed values put the year first.
    EXPECT_LT(SaveTime::ParseOrEarliest("12/31/2026 23:59:59"),
              SaveTime::ParseOrEarliest("01/01/2027 00:00:00"));
    // 0 is also the value of the earliest date, so an unreadable time loses to any later one
    // instead of stopping the comparison.
    EXPECT_EQ(SaveTime::ParseOrEarliest("garbage"), 0);
}

// A game set directly has not seen the cloud copy, so the first cloud save must read it before
// writing. As long as that read fails, saves stay on the device and each new SaveCloud tries the
// read again.
TEST_F(ManagerTest, ACloudCopyThatCouldNotBeReadIsNeverOverwritten) {
    manager->SetUserDataContainer(DocWithMoney(300));
    manager->SaveCloud();
    EXPECT_EQ(cloudReads, 1); // read before the first write
    Answer(std::nullopt);     // the read fails: the cloud copy may hold another device's progress
    EXPECT_TRUE(cloudWrites.empty());
    EXPECT_EQ(slotSaves, 2); // saved on the device, at once and again for the failure

    manager->SaveCloud();
    EXPECT_EQ(cloudReads, 2);
    // An empty answer is a read that succeeded, so the waiting save goes out during this call
    // without another SaveCloud.
    Answer(platform::BackendData{}); // read at last: from now on cloud saves write
    ASSERT_EQ(cloudWrites.size(), 1u);
    // One successful read is enough: this save writes straight away and cloudReads stays at 2.
    manager->SaveCloud();
    EXPECT_EQ(cloudReads, 2);
    EXPECT_EQ(cloudWrites.size(), 2u);
}

// slotSaves counts the local saves behind each cloud save: 1 for a successful one, 2 more for a
// rejected one (at once and again on the failure), then 1 while logged out, giving 1, 3 and 4.
TEST_F(ManagerTest, CloudSavesWriteTheLocalCopyTooAndAgainOnARejection) {
    manager->SetUserDataContainer("");
    manager->SaveCloud();
    EXPECT_TRUE(cloudWrites.empty()); // the cloud copy is read first
    Answer(platform::BackendData{});
    ASSERT_EQ(cloudWrites.size(), 1u);
    EXPECT_EQ(cloudWrites[0], Store().LoadText("UserData"));
    EXPECT_EQ(cloudTimes[0], "12/20/2026 06:30:05"); // with its save time, in the same update
    EXPECT_EQ(slotSaves, 1);

    rejectCloudWrites = true;
    manager->SaveCloud();
    EXPECT_EQ(cloudWrites.size(), 2u);
    EXPECT_EQ(slotSaves, 3); // the failure saved locally once more

    // While logged out nothing reaches the backend, so cloudWrites stays at 2, and the single
    // local save is all that happens.
    loggedIn = false;
    manager->SaveCloud();
    EXPECT_EQ(cloudWrites.size(), 2u);
    EXPECT_EQ(slotSaves, 4);

    // Selecting a stage saves both copies; a completed guide step saves locally.
    loggedIn = true;
    rejectCloudWrites = false;
    // One call raises both counters: the cloud from 2 to 3 and the local saves from 4 to 5.
    UserDataManager::Stage()->SelectStage(20000);
    EXPECT_EQ(cloudWrites.size(), 3u);
    EXPECT_EQ(slotSaves, 5);
    UserDataManager::Building()->TryBuild(10001); // completes the first guide step
    EXPECT_EQ(UserDataManager::Guide()->GuideIndex, 1);
    EXPECT_EQ(slotSaves, 6);
}

// Unlike a single bad value, a document that cannot be read as a whole takes its world and its
// save time with it into the 'Recovered' file. The load then goes on as if there were no local
// copy: to the backend if logged in, else to a new game.
TEST_F(ManagerTest, AnUnreadableLocalSaveIsKeptAsideWithItsWorldAndTheLoadFallsBack) {
    const std::string remoteDoc = DocWithMoney(999);
    // Round 1: text that is no document, logged in; round 2: a document row
    // stored as a number, offline.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        // Both braces stay open, so the text ends in the middle of the document and cannot be
        // parsed.
        const std::string broken = "{\"Currency\":{\"Round\":" + std::to_string(round);
        if (round == 1)
            Store().SetText("UserData", broken);
        else
            Store().SetInt("UserData", 42);
        // Later than the backend's 12/20, so if the broken save still counted in the comparison,
        // the backend copy would be refused as older.
        Store().SetText("LastSaveTime", "12/21/2026 00:00:00");
        Store().SetText("LastUid", "P1");
        Store().SetText("Counter_10000", "{\"TOMATO\":35}");
        engine::Log::ClearCaptured();
        // Round 2 is offline, so no read is left waiting and the load finishes inside
        // LoadUserData.
        loggedIn = round == 1;

        manager->LoadUserData();
        if (round == 1) {
            ASSERT_TRUE(pendingAnswer); // the backend copy is asked for
            platform::BackendData data;
            data["UserData"].Value = remoteDoc;
            data["LastSaveTime"].Value = "12/20/2026 06:30:05"; // older than the broken save: still taken
            Answer(data);
            EXPECT_EQ(Money(), 999);
        } else {
            EXPECT_EQ(Money(), 200); // no backend: a new game
        }
        EXPECT_TRUE(manager->IsLoaded);
        const std::string n = std::to_string(round);
        if (round == 1)
            EXPECT_EQ(Store().GetText("UserData_" + n, "Recovered"), broken);
        else
            EXPECT_EQ(Store().GetInt("UserData_" + n, "Recovered"), 42) << "kept as the kind it was";
        EXPECT_EQ(Store().GetText("LastSaveTime_" + n, "Recovered"), "12/21/2026 00:00:00");
        // The old game's world goes aside with it and never into the new game.
        EXPECT_EQ(Store().GetText("Counter_10000_" + n, "Recovered"), "{\"TOMATO\":35}");
        EXPECT_FALSE(Store().HasKey("Counter_10000"));
        EXPECT_FALSE(Store().HasKey("UserData"));
        // One error for each save kept aside; the capture was cleared at the start of the round.
        EXPECT_EQ(ErrorCount(), 1);
        EXPECT_TRUE(engine::Log::Contains("kept as 'UserData_" + n + "'"));
        EXPECT_TRUE(engine::Log::Contains(round == 1 ? "not a JSON document" : "stored as a Int value"));
    }
    // An unreadable backend copy is not used either.
    platform::BackendData data;
    // The keys and the time are fine here, so the copy passes the first checks and fails when its
    // document is read. No local document is left either, which leaves a new game.
    data["UserData"].Value = "not json";
    data["LastSaveTime"].Value = "12/20/2026 06:30:05";
    engine::Log::ClearCaptured();
    manager->OnServerDataLoaded(data);
    EXPECT_TRUE(manager->IsLoaded);
    EXPECT_EQ(Money(), 200);
    EXPECT_TRUE(engine::Log::Contains("the backend copy of the saved game cannot be read"));
}

TEST_F(ManagerTest, ARestartWaitsForItsOwnLoad) {
    manager->SetUserDataContainer(DocWithMoney(500));
    manager->Save();
    EXPECT_TRUE(manager->IsLoaded);

    // Clearing ends the loaded state and empties the default save file. Save has to refuse after
    // it, or the old game would be back in the store before the next load.
    manager->ClearUserData();
    EXPECT_FALSE(manager->IsLoaded);
    EXPECT_FALSE(manager->Save()); // the old game is not written back
    EXPECT_TRUE(Store().Keys().empty());

    manager->LoadUserData();
    ASSERT_TRUE(pendingAnswer);
    // Takes the first load's callback out of the fixture so that it can be played after the second
    // clear, as a slow network would do.
    CloudAnswer late = std::exchange(pendingAnswer, nullptr);
    manager->ClearUserData(); // another restart before the backend answered
    platform::BackendData stale;
    // A whole and readable copy, so it could be dropped only for belonging to a cleared load; had
    // it been accepted, IsLoaded would be true.
    stale["UserData"].Value = DocWithMoney(1);
    stale["LastSaveTime"].Value = "12/20/2026 06:30:05";
    late(stale); // dropped: it answers a load that was cleared
    EXPECT_FALSE(manager->IsLoaded);
    // The new load sends its own request, and only that answer completes it. The request fails, so
    // the amount is a new game's 200 and not the stale copy's 1.
    manager->LoadUserData();
    Answer(std::nullopt);
    EXPECT_TRUE(manager->IsLoaded);
    EXPECT_EQ(Money(), 200);
}

// A save made with data this game's data lacks (a stage, its building, an
// upgrade): kept whole with the ids it names, nothing written over it until
// the player plays on, what the data lacks kept in the records as it was; a
// later start whose data has them again says so, and the kept game is put back.
TEST_F(ManagerTest, ASaveNamingIdsTheDataLacksIsKeptWholeUntilPlayedOnAndPutBackOnceTheDataHasThem) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(DocWithMoney(900));
    // Deselects the known stages so that the added stage 30000 is the one selected and agrees with
    // CurrentStageID, as in a sound save.
    for (auto& stage : doc["Stage"]["Stages"])
        stage["IsSelected"] = false;
    doc["Stage"]["Stages"].push_back({{"ID", 30000}, {"IsOpen", true}, {"IsSelected", true}});
    doc["Stage"]["CurrentStageID"] = 30000;
    doc["Building"]["Buildings"].push_back(
        {{"IsOpen", true}, {"Level", 3}, {"PlacedAmount", 7}, {"ID", 30001}});
    doc["Upgrade"]["Upgrades"].push_back({{"ID", 9}, {"IsOpen", true}, {"Level", 4}, {"IsAdDisable", false}});
    const std::string text = doc.dump();
    Store().SetText("UserData", text);
    Store().SetText("LastUid", "P1");
    // A world slot of the stage the data lacks; it has to be kept aside and put back together with
    // the document.
    Store().SetText("Player_30000", "{\"TOMATO\":2}");
    engine::Log::ClearCaptured();

    manager->LoadUserData();
    ASSERT_TRUE(manager->IsLoaded);
    EXPECT_TRUE(engine::Log::Contains("the saved game names building 30001, upgrade 9 and stage 30000, which "
                                      "this game's data does not have"));
    EXPECT_EQ(Store().GetText("UserData_1", "Recovered"), text) << "kept whole";
    EXPECT_EQ(Store().GetText("Player_30000_1", "Recovered"), "{\"TOMATO\":2}");
    // The missing ids are stored beside the kept save, one on each line, which gives a later start
    // something to compare with its data.
    EXPECT_EQ(Store().GetText("RecoveredUnknown_1", "Recovered"), "building 30001\nupgrade 9\nstage 30000\n");
    EXPECT_EQ(UserDataManager::Stage()->CurrentStageID, 10000) << "the game plays a stage it has";
    EXPECT_EQ(Money(), 900);
    // Differs from a repaired save, which is written at once: here Save returns false until
    // something in the game changes, so merely starting the app leaves the stored text alone.
    EXPECT_FALSE(manager->Save()) << "nothing is written over it before the player plays on";
    EXPECT_EQ(Store().LoadText("UserData"), text);

    UserDataManager::Currency()->Add(CURRENCY_TYPE::MONEY, 5); // played on
    ASSERT_TRUE(manager->Save());
    const auto saved = nlohmann::ordered_json::parse(Store().LoadText("UserData"));
    EXPECT_EQ(saved["Stage"]["CurrentStageID"], 10000);
    // The unknown record was added last and has to come back last with the same fields.
    // ordered_json compares the order of the keys too, so even a reordered record would fail.
    EXPECT_EQ(saved["Building"]["Buildings"].back(), doc["Building"]["Buildings"].back())
        << "a building the data lacks keeps its record as it was";
    EXPECT_EQ(saved["Upgrade"]["Upgrades"].back(), doc["Upgrade"]["Upgrades"].back());

    // The next start has the data again.
    specData["SpecStage"]["id:int"].push_back("30000");
    specData["SpecStage"]["farmName:string"].push_back("Palm");
    specData["SpecStage"]["moneyID:int"].push_back("10000");
    specData["SpecStage"]["sceneName:string"].push_back("Farm_30000");
    specData["SpecBuilding"]["id:int"].push_back("30001");
    specData["SpecBuilding"]["nameKey:string"].push_back("BARN");
    specData["SpecBuilding"]["stage:int"].push_back("30000");
    specData["SpecBuilding"]["buildingType:BUILDING_TYPE"].push_back("Stall");
    // The first letter picks the value: "id:int" gets 9 and "groupID:int" gets 30000.
    for (const char* column : {"id:int", "groupID:int"})
        specData["SpecUpgrade"][column].push_back(column[0] == 'i' ? "9" : "30000");
    specData["SpecUpgrade"]["parameterType:PARAMETER_TYPE"].push_back("PLAYER_SPEED");
    SheetLoader::UnloadAllTables(); // read again on first use
    engine::Log::ClearCaptured();
    // The start only reports that the data has the ids again. It does not swap the games, since
    // the one played on since then is loaded.
    manager->LoadUserData();
    EXPECT_TRUE(engine::Log::Contains("a saved game kept with the suffix '_1' in save file 'Recovered' names "
                                      "building 30001, upgrade 9 and stage 30000, which this game's data has "
                                      "again: the developer command RestoreRecovered"));
    // Replaces the stored document with the kept text, so the 5 earned since is not in it: the
    // amount is 900 again and not 905.
    ASSERT_TRUE(manager->RestoreKeptGame());
    EXPECT_EQ(Store().LoadText("UserData"), text) << "put back as it was";
    EXPECT_EQ(Store().LoadText("Player_30000"), "{\"TOMATO\":2}");
    EXPECT_FALSE(Store().HasKey("RecoveredUnknown_1", "Recovered")) << "told once it is back";
    // The restored document is loaded afresh. Stage 30000 now exists, so it stays the current
    // stage instead of being replaced by 10000, and building 30001 has its saved level 3.
    manager->LoadUserData();
    EXPECT_EQ(UserDataManager::Stage()->CurrentStageID, 30000);
    EXPECT_EQ(UserDataManager::Building()->GetBuildingData(30001)->Level, 3);
}
