#pragma once
// Writes saves off the game thread. The game thread hands over a save's rows
// (values by file and key) and goes on with its frame; the writer's thread
// commits them as one transaction of the database, with the database's own
// durability (a save is done once its commit is on the disk), and reports
// the outcome, which the game thread takes when it next looks.
//
//   const uint64_t save = writer.Hand(std::move(rows));  // at once
//   ...
//   for (const SaveOutcome& o : writer.TakeOutcomes()) ...  // o.save, o.ok
//
// Rows handed while a save is being written wait, and every save handed in
// that time merges into the next commit (the newest value of each key wins);
// their outcomes are that commit's. The database connection is the
// writer's only while it writes: whoever else uses it calls Wait() first.
// A synchronous writer (a database in memory, with no disk to wait for, or
// a process that cannot start one more thread) commits inside Hand().
//
// The game thread never waits for the writer's thread in Hand() or in a
// TakeOutcomes(false): when that thread holds the lock they share at that
// moment (a thread the machine has just stopped may hold it for a while),
// the rows stay with the game thread until its next look, and the outcomes
// are told then.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The one statement that writes a value of the save store.
inline constexpr const char* kWriteSaveValueSql =
    "INSERT OR REPLACE INTO save_values(file, key, kind, value) VALUES(?1, ?2, ?3, ?4)";

struct SaveRow {
    std::string file;
    std::string key;
    int kind = 0; // the save store's kind of value
    std::variant<std::string, int64_t, double> value;
};

struct SaveOutcome {
    uint64_t save = 0; // the number Hand() gave
    bool ok = false;
    std::string error; // why the commit failed
};

class SaveWriter {
public:
    SaveWriter(sqlite3* db, bool synchronous);
    // Finishes every save handed over, then stops its thread.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // The save's number (1, 2, ...).
    uint64_t Hand(std::vector<SaveRow> rows);
    // Returns once nothing is waiting or being written.
    void Wait();
    // The outcomes since the last call, oldest first. Without `wait`, also
    // hands over rows held back, and returns none (until the next call) when
    // the writer's thread has the lock this moment.
    std::vector<SaveOutcome> TakeOutcomes(bool wait);

private:
    using Rows = std::map<std::pair<std::string, std::string>, SaveRow>;
    void Run();
    // One transaction of the rows; false (with the reason) when it did not commit.
    bool Commit(const Rows& rows, std::string& error);
    // Hands the held rows to the writer's thread; without `wait`, only when
    // its lock is free at once.
    void Flush(bool wait);

    sqlite3* _db;
    sqlite3_stmt* _insert = nullptr; // used on the writing thread only
    bool _synchronous;
    // Rows handed and not yet passed to the writer's thread (the game thread's own).
    Rows _held;
    std::vector<uint64_t> _heldSaves;
    uint64_t _handed = 0;
    std::mutex _lock;
    std::condition_variable _wake; // rows are waiting, or the writer stops
    std::condition_variable _idle; // nothing waits or is written
    Rows _waiting;
    std::vector<uint64_t> _waitingSaves;
    bool _writing = false;
    bool _stop = false;
    std::vector<SaveOutcome> _outcomes;
    std::thread _thread;
};

} // namespace engine
