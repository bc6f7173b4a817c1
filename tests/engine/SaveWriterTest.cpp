// Saves written off the game thread: a save is handed over at once and is
// done once its commit is on the disk; saves handed while one is written
// merge into the next commit; a commit whose write or sync fails is a failed
// save, and the save before it is what the next start loads, after a clean
// close and after a kill alike. Disk faults are injected at the storage layer
// (DurableVfs); a fault that holds the writer inside a sync lets the test
// hand saves while one is written, without timing anything.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/storage/DurableVfs.hpp"
#include "engine/storage/SaveStore.hpp"
#include "support/TempDir.hpp"

using namespace engine;

namespace {

bool IsLog(const char* path) {
    const std::string p = path;
    return p.size() > 4 && p.compare(p.size() - 4, 4, "-wal") == 0;
}

// Fails the next write or sync of the write-ahead log with an errno, once.
class FailNext : public IStorageFaults {
public:
    FailNext(bool onSync, int error) : _onSync(onSync), _error(error) {}
    int OnWrite(const char* path) override { return !_onSync ? Take(path) : 0; }
    int OnSync(const char* path) override { return _onSync ? Take(path) : 0; }

private:
    int Take(const char* path) { return IsLog(path) ? std::exchange(_error, 0) : 0; }
    bool _onSync;
    int _error;
};

// Holds the first sync of the log until the test lets it go, and counts
// the log's syncs.
class HoldFirstSync : public IStorageFaults {
public:
    int OnSync(const char* path) override {
        if (!IsLog(path)) return 0;
        std::unique_lock lock(_m);
        if (_syncs++ == 0) {
            _held = true;
            _changed.notify_all();
            _changed.wait(lock, [this] { return _released; });
        }
        return 0;
    }
    void WaitUntilHeld() {
        std::unique_lock lock(_m);
        _changed.wait(lock, [this] { return _held; });
    }
    void Release() {
        std::lock_guard lock(_m);
        _released = true;
        _changed.notify_all();
    }
    int Syncs() {
        std::lock_guard lock(_m);
        return _syncs;
    }

private:
    std::mutex _m;
    std::condition_variable _changed;
    int _syncs = 0;
    bool _held = false;
    bool _released = false;
};

// Clears the injected faults however a test ends.
struct Faults {
    explicit Faults(IStorageFaults* f) { SetStorageFaults(f); }
    ~Faults() { SetStorageFaults(nullptr); }
};

bool Save(SaveStore& store, const std::string& key, const std::string& value) {
    auto save = store.BeginSave();
    store.SetText(key, value);
    return save.Commit();
}

class SaveWriterTest : public ::testing::Test {
protected:
    void SetUp() override { Log::ClearCaptured(); }
    std::string DbPath() const { return (dir.Path() / "save.db").string(); }
    testsupport::TempDir dir;
};

} // namespace

TEST_F(SaveWriterTest, ASaveIsHandedOverAndIsOnTheDiskOnceItsOutcomeSaysSo) {
    for (const bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory ? "in memory" : "on the disk");
        {
            SaveStore store(inMemory ? std::string(":memory:") : DbPath());
            auto save = store.BeginSave();
            store.SetText("UserData", "{}");
            store.SetInt("Coins", 7);
            {
                auto inner = store.BeginBatch(); // joins the save
                store.SetFloat("Speed", 1.5);
                EXPECT_TRUE(inner.Commit());
            }
            ASSERT_TRUE(save.Commit());
            EXPECT_EQ(store.LastSave(), 1u);
            // A read waits for the writer, so it sees the save.
            EXPECT_EQ(store.GetInt("Coins"), 7);
            EXPECT_EQ(store.GetFloat("Speed"), 1.5);
            const auto outcomes = store.TakeSaveOutcomes();
            ASSERT_EQ(outcomes.size(), 1u);
            EXPECT_EQ(outcomes[0].save, 1u);
            EXPECT_TRUE(outcomes[0].ok) << outcomes[0].error;
            EXPECT_TRUE(store.TakeSaveOutcomes().empty()) << "each outcome is told once";
        }
        if (!inMemory) {
            EXPECT_EQ(SaveStore(DbPath()).GetText("UserData"), "{}");
        }
    }
}

TEST_F(SaveWriterTest, SavesHandedWhileOneIsWrittenMergeIntoTheNextCommit) {
    SaveStore store(DbPath());
    ASSERT_TRUE(Save(store, "Money", "0")); // the log and its first pages exist
    store.WaitForSaves();
    store.TakeSaveOutcomes();

    HoldFirstSync hold;
    Faults faults(&hold);
    ASSERT_TRUE(Save(store, "Money", "1"));
    hold.WaitUntilHeld(); // the writer is inside the first commit's sync
    ASSERT_TRUE(Save(store, "Money", "2"));
    {
        auto save = store.BeginSave();
        store.SetText("Money", "3");
        store.SetText("Stack", "5");
        ASSERT_TRUE(save.Commit());
    }
    hold.Release();
    store.WaitForSaves();
    EXPECT_EQ(hold.Syncs(), 2) << "the two saves handed meanwhile were one commit";
    const auto outcomes = store.TakeSaveOutcomes();
    ASSERT_EQ(outcomes.size(), 3u);
    for (const SaveOutcome& o : outcomes)
        EXPECT_TRUE(o.ok) << "save " << o.save << ": " << o.error;
    EXPECT_EQ(store.GetText("Money"), "3") << "the newest value of a key wins";
    EXPECT_EQ(store.GetText("Stack"), "5");
}

// A failed write or sync of the commit fails the save, once in the log, and
// the save before it stays: in the running store, after a clean close and in
// a start after a kill that came before any other commit. The next save
// writes again.
TEST_F(SaveWriterTest, AFailedWriteOrSyncIsAFailedSaveAndThePreviousSaveStays) {
    struct Case {
        const char* what;
        bool onSync;
        int error;
        bool firstSave; // the fault hits the first commit in a new log
    };
    const Case cases[] = {
        {"sync EIO on the first save", true, EIO, true},
        {"sync EIO on a later save", true, EIO, false},
        {"write EIO", false, EIO, false},
        {"write ENOSPC", false, ENOSPC, false},
    };
    for (const Case& c : cases) {
        for (const bool killed : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (killed ? ", then killed" : ", then closed"));
            testsupport::TempDir here;
            const std::string path = (here.Path() / "save.db").string();
            const std::string previous = c.firstSave ? std::string() : "1";
            if (!c.firstSave) {
                SaveStore store(path);
                ASSERT_TRUE(Save(store, "Money", "1"));
            }
            const pid_t child = killed ? ::fork() : 0;
            if (child == 0) {
                Log::ClearCaptured();
                SaveStore store(path);
                FailNext fault(c.onSync, c.error);
                Faults faults(&fault);
                bool ok = Save(store, "Money", "2");
                store.WaitForSaves();
                for (const SaveOutcome& o : store.TakeSaveOutcomes())
                    ok = ok && o.ok;
                const bool kept = store.LoadText("Money") == previous;
                if (killed) ::_exit(!ok && kept ? 0 : 3); // no close: as a kill leaves it
                EXPECT_FALSE(ok);
                EXPECT_TRUE(kept);
                EXPECT_TRUE(Log::Contains("cannot commit a save", LogLevel::Error));
            } else {
                int status = 0;
                ASSERT_EQ(::waitpid(child, &status, 0), child);
                ASSERT_TRUE(WIFEXITED(status));
                EXPECT_EQ(WEXITSTATUS(status), 0) << "the save failed and the one before stayed";
            }
            SaveStore next(path);
            EXPECT_EQ(next.LoadText("Money"), previous) << "the next start loads the save before";
            ASSERT_TRUE(Save(next, "Money", "3"));
            next.WaitForSaves();
            EXPECT_EQ(next.TakeSaveOutcomes().at(0).ok, true);
            EXPECT_EQ(SaveStore(path).LoadText("Money"), "3");
        }
    }
}
