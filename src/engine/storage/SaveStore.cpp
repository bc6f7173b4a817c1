/*
 * Keeps typed values as rows of the save_values table, one row for a file and key pair, with a
 * kind column that says how the value column is read. The setters go through Write, which queues
 * the row inside a save, refuses it on a read-only database, and otherwise runs the statement at
 * once through Run. The getters go through Read and ReadAs, which turn a row into a Stored value
 * and refuse one of another kind. Deletes and copies share Run with the direct writes, so a
 * failure there also marks the batch around it as failed.
 */
#include "engine/storage/SaveStore.hpp"

#include <filesystem>

#include <sqlite3.h>

#include "engine/core/Log.hpp"
#include "engine/storage/SavedText.hpp"
#include "engine/text/EnumNames.hpp"

namespace engine {

namespace {
std::shared_ptr<StorageDatabase> OpenForWorld(const World& world) {
    if (world.SaveDir().empty()) {
        Log::Info("[SaveStore] no save directory: saves are kept in memory only");
        return std::make_shared<StorageDatabase>(":memory:");
    }
    // A save directory of "save" gives the path "save/save.db".
    return std::make_shared<StorageDatabase>(
        (std::filesystem::path(world.SaveDir()) / std::string(SaveStore::kDatabaseName)).string());
}

// SQLITE_TRANSIENT makes SQLite copy the text during the call. The reads need that: they reset
// their statement but leave its bindings in place, past the life of the caller's text.
void BindText(sqlite3_stmt* s, int index, std::string_view text) {
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Bound without a copy: only for a statement that Run steps, resets and
// clears before the caller's text goes.
void BindTextInPlace(sqlite3_stmt* s, int index, std::string_view text) {
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Key "UserData" and file "SaveFile" give: 'UserData' in save file 'SaveFile'.
std::string Describe(std::string_view key, std::string_view file) {
    return "'" + std::string(key) + "' in save file '" + std::string(file) + "'";
}
} // namespace

// One row as read. The kind tells which field is filled: text for Text and Json, integer for Int
// and Bool, real for Float. The others keep their defaults.
struct SaveStore::Stored {
    SaveValueKind kind = SaveValueKind::Text;
    std::string text;
    int64_t integer = 0;
    double real = 0;
};

// ---------------------------------------------------------------- batches

SaveBatch::SaveBatch(StorageDatabase* db, bool save) : _db(db) {
    if (save)
        _db->BeginSave();
    else
        _db->Begin();
}
// The batch moved from is left with a null database, so its destructor rolls nothing back and only
// the new owner can end the transaction.
SaveBatch::SaveBatch(SaveBatch&& other) noexcept : _db(std::exchange(other._db, nullptr)) {}
SaveBatch::~SaveBatch() {
    if (_db) _db->Rollback();
}
// The pointer is cleared before the commit runs, so the destructor never adds a rollback after it,
// whatever the result. A second Commit on the same batch returns false.
bool SaveBatch::Commit() {
    if (!_db) return false;
    StorageDatabase* db = std::exchange(_db, nullptr);
    return db->Commit();
}

// ---------------------------------------------------------------- store

SaveStore::SaveStore(World& world) : _db(OpenForWorld(world)) {}
SaveStore::SaveStore(const std::string& databasePath)
    : _db(std::make_shared<StorageDatabase>(databasePath)) {}
SaveStore::SaveStore(std::shared_ptr<StorageDatabase> database) : _db(std::move(database)) {}

// The batch holds a plain pointer and does not keep the database alive, so it must end before the
// last owner of the database goes.
SaveBatch SaveStore::BeginBatch() {
    return SaveBatch(_db.get(), false);
}

SaveBatch SaveStore::BeginSave() {
    return SaveBatch(_db.get(), true);
}

// Steps a statement whose parameters are already bound. A null statement counts as a failed
// prepare and is logged like a failed step, so callers pass it on unchecked.
bool SaveStore::Run(sqlite3_stmt* stmt, std::string_view what, std::string_view key, std::string_view file) {
    if (_db->Saving()) {
        // A save writes values only: anything else would not be part of its commit.
        Log::Error("[SaveStore] cannot " + std::string(what) + " " + Describe(key, file) +
                   " inside a save; the save fails");
        _db->MarkFailed();
        return false;
    }
    const int rc = stmt ? sqlite3_step(stmt) : SQLITE_ERROR;
    // The message is read before the reset and the clearing, because later calls on the connection
    // can replace it.
    const std::string error = rc == SQLITE_DONE ? std::string() : _db->LastError();
    if (stmt) {
        sqlite3_reset(stmt);
        // A text bound in place must not stay bound past the caller's text.
        sqlite3_clear_bindings(stmt);
    }
    // The statements run here return no rows, so SQLITE_DONE is the one result that means success.
    if (rc == SQLITE_DONE) return true;
    _db->LogWriteFailure("[SaveStore] cannot " + std::string(what) + " " + Describe(key, file) + " of '" +
                         _db->Path() + "': " + error);
    // The failure is recorded on the database as well as returned, so a batch fails even when its
    // caller ignores the result of a single write.
    if (_db->InTransaction()) _db->MarkFailed();
    return false;
}

// The type behind `value` follows from `kind`: a std::string_view for Text and Json, an int64_t
// for Int and Bool, a double for Float. The casts below rely on each setter keeping to this.
bool SaveStore::Write(std::string_view key, std::string_view file, SaveValueKind kind, const void* value) {
    if (_db->Saving() && !_db->ReadOnly()) {
        // A save hands its rows to the writer at its commit.
        SaveRow row{std::string(file), std::string(key), static_cast<int>(kind), {}};
        switch (kind) {
        case SaveValueKind::Text:
        case SaveValueKind::Json:
            // Copied into the row, because the writer may commit it after the caller's text is
            // gone.
            row.value = std::string(*static_cast<const std::string_view*>(value));
            break;
        case SaveValueKind::Int:
        case SaveValueKind::Bool:
            row.value = *static_cast<const int64_t*>(value);
            break;
        case SaveValueKind::Float:
            row.value = *static_cast<const double*>(value);
            break;
        }
        // True means only that the row is queued; whether it reached the disk is told by the
        // outcome of its save.
        _db->QueueRow(std::move(row));
        return true;
    }
    if (_db->ReadOnly()) {
        // Inside a save the failed commit tells it, once for the whole save.
        if (_db->InTransaction()) {
            _db->MarkFailed();
            return false;
        }
        Log::Error("[SaveStore] cannot write " + Describe(key, file) + " of '" + _db->Path() +
                   "': the save directory cannot be written");
        return false;
    }
    // Prepared once: Run leaves it reset and cleared after each write. The
    // connection is this thread's once the writer is done.
    _db->WaitForSaves();
    // A failed prepare leaves _write null, so this call is logged by Run and the next write tries
    // to prepare again.
    if (!_write) _write = _db->Prepare(kWriteSaveValueSql);
    sqlite3_stmt* s = _write;
    if (s) {
        // Parameters 1 to 4 are file, key, kind and value. SaveWriter::Commit binds the same SQL
        // in the same order, so a change to the statement must be made in both places.
        BindTextInPlace(s, 1, file);
        BindTextInPlace(s, 2, key);
        sqlite3_bind_int(s, 3, static_cast<int>(kind));
        switch (kind) {
        case SaveValueKind::Text:
        case SaveValueKind::Json:
            BindTextInPlace(s, 4, *static_cast<const std::string_view*>(value));
            break;
        case SaveValueKind::Int:
        case SaveValueKind::Bool:
            sqlite3_bind_int64(s, 4, *static_cast<const int64_t*>(value));
            break;
        case SaveValueKind::Float:
            sqlite3_bind_double(s, 4, *static_cast<const double*>(value));
            break;
        }
    }
    return Run(s, "write", key, file);
}

bool SaveStore::SetText(std::string_view key, std::string_view value, std::string_view file) {
    return Write(key, file, SaveValueKind::Text, &value);
}
bool SaveStore::SetInt(std::string_view key, int64_t value, std::string_view file) {
    return Write(key, file, SaveValueKind::Int, &value);
}
bool SaveStore::SetFloat(std::string_view key, double value, std::string_view file) {
    return Write(key, file, SaveValueKind::Float, &value);
}
bool SaveStore::SetBool(std::string_view key, bool value, std::string_view file) {
    // Widened because Write reads a Bool through an int64_t pointer; the address of the one-byte
    // bool would not do.
    const int64_t v = value ? 1 : 0;
    return Write(key, file, SaveValueKind::Bool, &v);
}
bool SaveStore::SetJson(std::string_view key, const nlohmann::json& value, std::string_view file) {
    const std::string text = value.dump();
    // Write expects the address of a string_view, not of a string, and `text` has to live until
    // Write returns.
    const std::string_view view = text;
    return Write(key, file, SaveValueKind::Json, &view);
}
// Keeps the members in the order they were added, where nlohmann::json sorts them by name:
// {"b":1,"a":2} is stored as it stands here, and as {"a":2,"b":1} by the other overload. Both are
// stored as kind Json.
bool SaveStore::SetJson(std::string_view key, const nlohmann::ordered_json& value, std::string_view file) {
    const std::string text = value.dump();
    const std::string_view view = text;
    return Write(key, file, SaveValueKind::Json, &view);
}

// An absent key gives nothing silently and a failed read gives nothing with a log line, so the
// caller cannot tell them apart by the result.
std::optional<SaveStore::Stored> SaveStore::Read(std::string_view key, std::string_view file) const {
    sqlite3_stmt* s = _db->Prepare("SELECT kind, value FROM save_values WHERE file = ?1 AND key = ?2");
    if (!s) {
        Log::Error("[SaveStore] cannot read " + Describe(key, file) + " of '" + _db->Path() +
                   "': " + _db->LastError());
        return std::nullopt;
    }
    BindText(s, 1, file);
    BindText(s, 2, key);
    const int rc = sqlite3_step(s);
    std::optional<Stored> out;
    if (rc == SQLITE_ROW) {
        Stored v;
        v.kind = static_cast<SaveValueKind>(sqlite3_column_int(s, 0));
        switch (v.kind) {
        case SaveValueKind::Text:
        case SaveValueKind::Json: {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            // The byte count is asked for after the text, so it is the length of that UTF-8 text.
            // A NULL value becomes the empty text.
            v.text.assign(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(s, 1)));
            break;
        }
        case SaveValueKind::Int:
        case SaveValueKind::Bool:
            v.integer = sqlite3_column_int64(s, 1);
            break;
        case SaveValueKind::Float:
            v.real = sqlite3_column_double(s, 1);
            break;
        }
        out = std::move(v);
    } else if (rc != SQLITE_DONE) {
        Log::Error("[SaveStore] cannot read " + Describe(key, file) + " of '" + _db->Path() +
                   "': " + _db->LastError());
    }
    // The reset ends the read and invalidates the column pointers, so the text has to be copied
    // out before it.
    sqlite3_reset(s);
    return out;
}

// Kinds are never converted: a value stored with SetInt as 3 gives nothing through GetFloat, with
// a warning. An absent key gives no warning.
std::optional<SaveStore::Stored> SaveStore::ReadAs(std::string_view key, std::string_view file,
                                                   SaveValueKind kind) const {
    auto v = Read(key, file);
    if (v && v->kind != kind) {
        Log::Warning("[SaveStore] " + Describe(key, file) + " holds a " + EnumToString(v->kind) +
                     " value, not a " + EnumToString(kind) + " value");
        return std::nullopt;
    }
    return v;
}

std::optional<std::string> SaveStore::GetText(std::string_view key, std::string_view file) const {
    auto v = ReadAs(key, file, SaveValueKind::Text);
    if (!v) return std::nullopt;
    return std::move(v->text);
}
std::optional<int64_t> SaveStore::GetInt(std::string_view key, std::string_view file) const {
    auto v = ReadAs(key, file, SaveValueKind::Int);
    if (!v) return std::nullopt;
    return v->integer;
}
std::optional<double> SaveStore::GetFloat(std::string_view key, std::string_view file) const {
    auto v = ReadAs(key, file, SaveValueKind::Float);
    if (!v) return std::nullopt;
    return v->real;
}
std::optional<bool> SaveStore::GetBool(std::string_view key, std::string_view file) const {
    auto v = ReadAs(key, file, SaveValueKind::Bool);
    if (!v) return std::nullopt;
    return v->integer != 0;
}
std::optional<nlohmann::ordered_json> SaveStore::GetJson(std::string_view key, std::string_view file) const {
    auto v = ReadAs(key, file, SaveValueKind::Json);
    if (!v) return std::nullopt;
    std::string error;
    auto parsed = ParseSavedJson<nlohmann::ordered_json>(v->text, error);
    if (!parsed)
        Log::Error("[SaveStore] " + Describe(key, file) + " of '" + _db->Path() + "' is not readable JSON (" +
                   error + ")");
    return parsed;
}

// A value of another kind or a failed read gives the empty text too, so an empty result does not
// prove that the key is absent.
std::string SaveStore::LoadText(std::string_view key, std::string_view file) const {
    return GetText(key, file).value_or(std::string());
}

// Uses Read rather than ReadAs, so whatever kind is stored is reported without a warning.
std::optional<SaveValueKind> SaveStore::KindOf(std::string_view key, std::string_view file) const {
    auto v = Read(key, file);
    if (!v) return std::nullopt;
    return v->kind;
}

// A statement that cannot be prepared or stepped counts as not found.
bool SaveStore::HasKey(std::string_view key, std::string_view file) const {
    sqlite3_stmt* s = _db->Prepare("SELECT 1 FROM save_values WHERE file = ?1 AND key = ?2");
    if (!s) return false;
    BindText(s, 1, file);
    BindText(s, 2, key);
    const bool found = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_reset(s);
    return found;
}

// A save file exists only as its rows: once its last key is deleted, this returns false.
bool SaveStore::HasFile(std::string_view file) const {
    sqlite3_stmt* s = _db->Prepare("SELECT 1 FROM save_values WHERE file = ?1 LIMIT 1");
    if (!s) return false;
    BindText(s, 1, file);
    const bool found = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_reset(s);
    return found;
}

std::vector<std::string> SaveStore::Keys(std::string_view file) const {
    std::vector<std::string> keys;
    sqlite3_stmt* s = _db->Prepare("SELECT key FROM save_values WHERE file = ?1 ORDER BY key");
    if (!s) return keys;
    BindText(s, 1, file);
    while (sqlite3_step(s) == SQLITE_ROW) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        keys.emplace_back(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
    }
    sqlite3_reset(s);
    return keys;
}

// SQLite ends a delete that matched no row with SQLITE_DONE as well, which is why an absent key
// counts as success.
bool SaveStore::DeleteKey(std::string_view key, std::string_view file) {
    sqlite3_stmt* s = _db->Prepare("DELETE FROM save_values WHERE file = ?1 AND key = ?2");
    if (s) {
        BindText(s, 1, file);
        BindText(s, 2, key);
    }
    return Run(s, "delete", key, file);
}

bool SaveStore::CopyValue(std::string_view key, std::string_view file, std::string_view toKey,
                          std::string_view toFile) {
    // Without this check a missing source would pass for a copy, since an INSERT whose SELECT
    // finds no row also ends with SQLITE_DONE.
    if (!HasKey(key, file)) return false;
    // Parameters 1 and 2 name the source, 3 and 4 the target. An existing target takes over both
    // kind and value, so the two always match.
    sqlite3_stmt* s =
        _db->Prepare("INSERT INTO save_values(file, key, kind, value) "
                     "SELECT ?3, ?4, kind, value FROM save_values WHERE file = ?1 AND key = ?2 "
                     "ON CONFLICT(file, key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    if (s) {
        BindText(s, 1, file);
        BindText(s, 2, key);
        BindText(s, 3, toFile);
        BindText(s, 4, toKey);
    }
    return Run(s, "copy", key, file);
}

bool SaveStore::DeleteFile(std::string_view file) {
    sqlite3_stmt* s = _db->Prepare("DELETE FROM save_values WHERE file = ?1");
    if (s) BindText(s, 1, file);
    // The "*" stands in for a key in the log text only; the statement deletes by file alone.
    return Run(s, "delete every key", "*", file);
}

} // namespace engine
