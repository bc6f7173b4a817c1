#pragma once
// The one SQLite database behind the save store and the preference store.
//
// Durability: the database runs in WAL mode with synchronous=FULL, so a
// committed transaction survives the process being killed (and a power cut),
// and a transaction that did not commit leaves no trace. Every statement binds
// its keys and values as parameters; nothing a caller passes is spliced into
// SQL text or into a file path.
//
// A database file that cannot be read as one of ours (not a database,
// failing the integrity check, holding our tables' names with another
// schema or as views, or a file found in place that holds none of our
// tables: cut to a byte or two, an empty database, another program's) is
// renamed aside to "<file>.corrupt-N" (never
// deleted), an error naming the file is logged, and a fresh database is made
// in its place. When the disk has no room for the database's shared working
// file, it is opened for this process alone (a warning names the file), so a
// readable save still plays; writes that find no room fail and roll back,
// keeping the last save. Any other failure to open (no permission, a directory in the
// way) throws StorageError naming the file.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/storage/SaveWriter.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class StorageDatabase {
public:
    // `path` is a file path, or ":memory:" for a private in-memory database.
    explicit StorageDatabase(std::string path);
    ~StorageDatabase();
    StorageDatabase(const StorageDatabase&) = delete;
    StorageDatabase& operator=(const StorageDatabase&) = delete;

    const std::string& Path() const { return _path; }
    bool InMemory() const { return _path == ":memory:"; }
    // Where the damaged file went when the last open found it unreadable; empty otherwise.
    const std::string& MovedAsidePath() const { return _movedAside; }
    // True when the save directory could not be written and the last save was
    // opened for reading only: every save then fails (and says so).
    bool ReadOnly() const { return _readOnly; }

    // A prepared statement from a small cache, reset and with its bindings
    // cleared. Owned by the database; valid until the database closes.
    // Waits for the save writer first: the connection is the caller's then.
    sqlite3_stmt* Prepare(std::string_view sql);
    sqlite3* Handle();
    std::string LastError() const;

    // Transactions nest by depth: only the outermost Begin/Commit talk to
    // SQLite. A failed write inside marks the transaction, and its Commit then
    // rolls everything back and reports false.
    bool Begin();
    bool Commit();
    void Rollback();
    void MarkFailed() { _failed = true; }
    bool InTransaction() const { return _depth > 0; }

    // A save: a transaction whose value writes (QueueRow) are handed to the
    // save writer (SaveWriter.hpp) at its Commit, which then returns at once
    // (true: handed over; the outcome comes later, see TakeSaveOutcomes).
    // Inside another transaction it joins that one. A file's writer runs on
    // a thread of its own; an in-memory database's commits inside Commit.
    // Reads made while the save is open see the database as it was.
    bool BeginSave();
    bool Saving() const { return _depth > 0 && _saving; }
    void QueueRow(SaveRow row) { _rows.push_back(std::move(row)); }
    // The number of the last save handed to the writer (0: none yet).
    uint64_t LastSave() const { return _lastSave; }
    // Saves finished since the last call, oldest first; a failed one is
    // logged (once, as LogWriteFailure does). Without `wait` it never waits
    // for the writer's thread (see SaveWriter::TakeOutcomes).
    std::vector<SaveOutcome> TakeSaveOutcomes(bool wait);
    // Returns once every save handed over is committed or has failed.
    void WaitForSaves();
    // Logs a failed write, once: a full disk fails every save until it has
    // room again, and each would say the same. A commit that succeeds
    // lets the next failure be logged.
    void LogWriteFailure(const std::string& message);

private:
    enum class OpenResult { Ok, Corrupt, Failed };
    OpenResult TryOpen(std::string& error);
    OpenResult TryOpenReadOnly(std::string& error);
    void Close();
    void MoveAside();
    bool Exec(const char* sql);

    std::string _path;
    std::string _movedAside;
    sqlite3* _db = nullptr;
    // Looked up by the caller's text as it is: no key is built per statement run.
    struct SqlHash {
        using is_transparent = void;
        size_t operator()(std::string_view sql) const { return std::hash<std::string_view>{}(sql); }
    };
    std::unordered_map<std::string, sqlite3_stmt*, SqlHash, std::equal_to<>> _statements;
    int _depth = 0;
    bool _failed = false;
    // The result code of the last open that failed.
    int _openCode = 0;
    bool _writeFailureLogged = false;
    // The open save's rows, and its writer (made at the first save).
    bool _saving = false;
    std::vector<SaveRow> _rows;
    uint64_t _lastSave = 0;
    std::unique_ptr<SaveWriter> _writer;
    // Opened with an exclusive lock (no shared working file): the disk had no room for one.
    bool _exclusive = false;
    bool _readOnly = false;
    // The file was there before this open: it must hold the store's tables.
    bool _foundInPlace = false;
};

} // namespace engine
