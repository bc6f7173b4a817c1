/*
 * Opens the save database, falling back step by step when that fails, and runs its transactions
 * along two paths. A transaction opened by Begin() runs as SQL on the caller's thread. One opened
 * by BeginSave() gathers rows in memory, and its outermost Commit() hands them to the SaveWriter,
 * whose results come back through TakeSaveOutcomes(). Both paths share the depth counter and the
 * failed mark, so a nested call joins whichever is open. The writer uses the same connection, so
 * Prepare(), Handle() and an outermost Begin() wait for it first.
 */
#include "engine/storage/StorageDatabase.hpp"

#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include "engine/core/Log.hpp"
#include "engine/storage/DatabaseCheck.hpp"
#include "engine/storage/DurableVfs.hpp"
#include "engine/storage/NewDatabase.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {
// One transaction: a new file is made with one sync rather than one per table.
constexpr const char* kSchema = "BEGIN;"
                                "CREATE TABLE IF NOT EXISTS save_values("
                                " file TEXT NOT NULL, key TEXT NOT NULL, kind INTEGER NOT NULL, value,"
                                " PRIMARY KEY(file, key)) WITHOUT ROWID;"
                                "CREATE TABLE IF NOT EXISTS preferences("
                                " key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID;"
                                "COMMIT;";

// A write that a full disk (or a file size limit) refused.
bool IsNoRoom(int code) {
    // Extended result codes keep the primary code in their low byte: SQLITE_IOERR_WRITE is 778
    // (0x30A), and 0x30A & 0xff gives 10, SQLITE_IOERR. Without the mask such a code would match
    // none of the three.
    const int primary = code & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN;
}

// Each number is the column's place in the primary key that kSchema declares, 0 for none: PRIMARY
// KEY(file, key) gives file 1 and key 2. Change both together, since TryOpen() has CheckDatabase()
// compare against this list.
const std::vector<TableShape> kTables = {
    {"save_values", {{"file", 1}, {"key", 2}, {"kind", 0}, {"value", 0}}},
    {"preferences", {{"key", 1}, {"value", 0}}},
};
} // namespace

// Tries in order: a normal open, a fresh file after moving an unreadable one aside, an open for
// this process alone, then a read-only open. The fresh file is tried once; if it too comes back
// Corrupt, the later steps are skipped and StorageError is thrown.
StorageDatabase::StorageDatabase(std::string path) : _path(std::move(path)) {
    if (!InMemory()) {
        const fs::path parent = fs::path(_path).parent_path();
        std::error_code ec;
        if (!parent.empty()) fs::create_directories(parent, ec);
        if (ec)
            throw StorageError("cannot make the save directory '" + parent.string() + "': " + ec.message());
        // A first start makes the file whole with few disk syncs; opening it
        // below then finds its tables in place.
        struct stat info {};
        // Asked before CreateDatabaseFile(), which may put a file there itself. lstat does not
        // follow links, so a symbolic link counts as found even when its target is gone.
        _foundInPlace = ::lstat(_path.c_str(), &info) == 0;
        CreateDatabaseFile(_path, "PRAGMA journal_mode=WAL", kSchema);
    }
    std::string error;
    OpenResult r = TryOpen(error);
    if (r == OpenResult::Corrupt) {
        Log::Error("[SaveStore] the save database '" + _path + "' is unreadable (" + error +
                   "); it is kept aside and a new one is made");
        // The connection is closed before the file is renamed, so no open handle still points at
        // the file set aside.
        Close();
        MoveAside();
        _foundInPlace = false;
        CreateDatabaseFile(_path, "PRAGMA journal_mode=WAL", kSchema);
        r = TryOpen(error);
    }
    if (r == OpenResult::Failed && IsNoRoom(_openCode) && !InMemory()) {
        // A full disk leaves no room for the shared working file that lets
        // several processes use the database; this process alone can do
        // without it, so a readable save still plays.
        Log::Warning("[SaveStore] the save database '" + _path + "' cannot make its working files (" + error +
                     "); it is opened for this process alone");
        Close();
        _exclusive = true;
        r = TryOpen(error);
    }
    if (r == OpenResult::Failed && !InMemory()) {
        // A directory that cannot be written (a read-only file system) still
        // holds the last save: it is read, and the saves fail from then on.
        const fs::path parent = fs::path(_path).parent_path();
        std::error_code ec;
        // An empty parent means a bare file name, which lives in the current directory, hence ".".
        if (fs::is_regular_file(_path, ec) && access(parent.empty() ? "." : parent.c_str(), W_OK) != 0) {
            Close();
            // A separate string, so that if this attempt fails too, the exception below still
            // gives the reason of the ordinary open.
            std::string readOnlyError;
            if (TryOpenReadOnly(readOnlyError) == OpenResult::Ok) {
                _readOnly = true;
                Log::Error("[SaveStore] the save directory of '" + _path +
                           "' cannot be written: the last save is read, new progress is not saved");
                return;
            }
        }
    }
    if (r != OpenResult::Ok) {
        // The destructor does not run for an object whose constructor throws, so the handle is
        // released here.
        Close();
        throw StorageError("cannot open the save database '" + _path + "': " + error);
    }
}

StorageDatabase::OpenResult StorageDatabase::TryOpenReadOnly(std::string& error) {
    // Opened as unchanging: no shared-memory file has to be made beside it.
    std::string uri = "file:";
    // Characters with a meaning in a URI are percent-encoded, or a '?' in the path would start the
    // query part: "a?b" becomes "a%3Fb". The unsigned type keeps bytes from 0x80 up at two hex
    // digits, which with '%' and the terminator fill hex exactly.
    for (unsigned char c : _path) {
        if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        } else {
            uri += static_cast<char>(c);
        }
    }
    uri += "?immutable=1";
    const int rc = sqlite3_open_v2(uri.c_str(), &_db,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually leaves a handle even after a failed open, and it holds the message; the
        // handle is null when it could not be allocated. Close() releases it later.
        error = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_stmt* check = nullptr;
    // Preparing proves that the table exists, and stepping reads it. count(*) gives a row even for
    // an empty table, so a database with no saves yet still opens.
    if (sqlite3_prepare_v2(_db, "SELECT count(*) FROM save_values", -1, &check, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(_db);
        return OpenResult::Failed;
    }
    const int step = sqlite3_step(check);
    sqlite3_finalize(check);
    return step == SQLITE_ROW ? OpenResult::Ok : OpenResult::Failed;
}

StorageDatabase::~StorageDatabase() {
    // Every save handed over is finished before the connection closes.
    _writer.reset();
    // An open save has no SQLite transaction behind it, just queued rows, so there is nothing to
    // roll back for it.
    if (_depth > 0 && !_saving) Exec("ROLLBACK");
    Close();
}

StorageDatabase::OpenResult StorageDatabase::TryOpen(std::string& error) {
    int rc =
        sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        InMemory() ? nullptr : DurableVfs());
    if (rc != SQLITE_OK) {
        error = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        _openCode = rc;
        return IsCorruptionCode(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }
    sqlite3_extended_result_codes(_db, 1);
    // Another process of ours may hold the write lock for a moment (a second
    // instance, or a tool); wait for it rather than fail the save.
    sqlite3_busy_timeout(_db, 5000);

    auto fail = [&](int code) {
        error = sqlite3_errmsg(_db);
        _openCode = code;
        return IsCorruptionCode(code) ? OpenResult::Corrupt : OpenResult::Failed;
    };
    // Before anything is read: then the write-ahead log keeps its index in
    // memory instead of a shared file.
    if (_exclusive) {
        rc = sqlite3_exec(_db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    // Runs before kSchema, whose IF NOT EXISTS would accept a table of another shape under our
    // name, or add our tables to another program's database.
    const DatabaseCheck check = CheckDatabase(_db, kTables, _foundInPlace);
    if (check.result != DatabaseCheck::Result::Ours) {
        error = check.error;
        _openCode = check.code;
        return check.result == DatabaseCheck::Result::NotOurs ? OpenResult::Corrupt : OpenResult::Failed;
    }
    if (!InMemory()) {
        rc = sqlite3_exec(_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    // SQLite does not store this setting in the file, so it is set again for each connection.
    rc = sqlite3_exec(_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_exec(_db, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // The error is read before the ROLLBACK, which would replace the connection's message. The
        // ROLLBACK is needed because sqlite3_exec stops at the first error, which can leave the
        // schema's BEGIN open.
        const OpenResult result = fail(rc);
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return result;
    }
    return OpenResult::Ok;
}

void StorageDatabase::Close() {
    for (auto& [sql, stmt] : _statements)
        sqlite3_finalize(stmt);
    _statements.clear();
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

void StorageDatabase::MoveAside() {
    if (InMemory()) return;
    _movedAside = MoveDatabaseAside(_path);
    Log::Error("[SaveStore] the unreadable save database was moved to '" + _movedAside + "'");
}

// Callers with the same SQL text share one statement, so a second Prepare() of that text resets
// the first caller's unfinished read. Returns null when the SQL does not compile; nothing is
// cached then, and LastError() has the reason.
sqlite3_stmt* StorageDatabase::Prepare(std::string_view sql) {
    WaitForSaves();
    auto it = _statements.find(sql);
    if (it != _statements.end()) {
        // A reset alone keeps the old bindings, so a parameter the next caller leaves unbound
        // would carry the previous value.
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(_db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
        return nullptr;
    _statements.emplace(std::string(sql), stmt);
    return stmt;
}

void StorageDatabase::LogWriteFailure(const std::string& message) {
    if (_writeFailureLogged) return;
    _writeFailureLogged = true;
    Log::Error(message + " (further failed writes are not logged until a save succeeds)");
}

std::string StorageDatabase::LastError() const {
    return _db ? sqlite3_errmsg(_db) : "database is closed";
}

bool StorageDatabase::Exec(const char* sql) {
    return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

sqlite3* StorageDatabase::Handle() {
    WaitForSaves();
    return _db;
}

// The depth rises even when this returns false, so a failed Begin() still needs its Commit() or
// Rollback(). A nested call returns true even if the outer one failed; the failure shows at
// Commit().
bool StorageDatabase::Begin() {
    if (_depth++ > 0) return true;
    WaitForSaves();
    _saving = false;
    _failed = false;
    // IMMEDIATE takes the write lock now, waiting up to the 5000 ms busy timeout, so another
    // process's lock is met here and not halfway through the writes.
    if (!Exec("BEGIN IMMEDIATE")) {
        LogWriteFailure("[SaveStore] cannot start a save in '" + _path + "': " + LastError());
        _failed = true;
        return false;
    }
    return true;
}

// Touches neither the database nor the writer, so a save can begin while the previous one is still
// being written. Joined to an outer Begin(), it leaves _saving false, and the outermost Commit()
// ends in SQL.
bool StorageDatabase::BeginSave() {
    if (_depth++ > 0) return true;
    _saving = true;
    _failed = false;
    _rows.clear();
    return true;
}

std::vector<SaveOutcome> StorageDatabase::TakeSaveOutcomes(bool wait) {
    if (!_writer) return {};
    std::vector<SaveOutcome> outcomes = _writer->TakeOutcomes(wait);
    // Going oldest first lets a success between two failures clear the mark: failed, ok, failed
    // logs two errors, while failed, failed logs one.
    for (const SaveOutcome& outcome : outcomes) {
        if (outcome.ok)
            _writeFailureLogged = false;
        else
            LogWriteFailure("[SaveStore] cannot commit a save in '" + _path + "': " + outcome.error +
                            "; the last save is kept");
    }
    return outcomes;
}

void StorageDatabase::WaitForSaves() {
    if (_writer) _writer->Wait();
}

bool StorageDatabase::Commit() {
    if (_depth == 0) return false;
    // With two Begin() calls the depth is 2: the first Commit() lowers it to 1 and just reports
    // whether anything has failed so far, and the second reaches 0 and does the work.
    if (--_depth > 0) return !_failed;
    if (_saving) {
        _saving = false;
        std::vector<SaveRow> rows = std::exchange(_rows, {});
        if (_failed) {
            LogWriteFailure("[SaveStore] a save in '" + _path + "' failed; the last save is kept");
            return false;
        }
        // Made at the first save, when the connection is fully set up. In memory it is
        // synchronous, so Hand() commits before it returns.
        if (!_writer) _writer = std::make_unique<SaveWriter>(_db, InMemory());
        _lastSave = _writer->Hand(std::move(rows));
        return true;
    }
    if (_failed) {
        Exec("ROLLBACK");
        LogWriteFailure("[SaveStore] a save in '" + _path +
                        "' failed and was rolled back; the last save is kept");
        return false;
    }
    if (!Exec("COMMIT")) {
        // The message is built before the ROLLBACK, while LastError() still tells why the commit
        // failed. A refused COMMIT can leave the transaction open, and the next BEGIN would then
        // fail.
        LogWriteFailure("[SaveStore] cannot commit a save in '" + _path + "': " + LastError());
        Exec("ROLLBACK");
        return false;
    }
    _writeFailureLogged = false;
    return true;
}

void StorageDatabase::Rollback() {
    if (_depth == 0) return;
    // Marked before the depth is tested, so an inner Rollback() dooms the whole transaction: the
    // outermost Commit() then discards everything, including writes made before the inner Begin().
    _failed = true;
    if (--_depth > 0) return;
    if (std::exchange(_saving, false)) {
        _rows.clear(); // nothing of it was written
        return;
    }
    Exec("ROLLBACK");
}

} // namespace engine
