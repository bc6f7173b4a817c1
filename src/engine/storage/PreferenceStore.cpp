/*
 * Stores integer preferences as key and value rows in an SQLite table, through a database held
 * jointly with the world's SaveStore or with whoever passed it in. Reads go through FindInt, so a
 * missing key and a failed read both reach callers as no value. Writes return whether SQLite
 * finished the statement, and log an error when it did not.
 */
#include "engine/storage/PreferenceStore.hpp"

#include <sqlite3.h>

#include "engine/core/Log.hpp"
#include "engine/storage/SaveStore.hpp"

namespace engine {
namespace {
void BindKey(sqlite3_stmt* s, std::string_view key) {
    // SQLite copies the key during the bind, and the length is explicit, so the view needs no
    // terminator and may end before the step.
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}
} // namespace

PreferenceStore::PreferenceStore(World& world) : _db(world.Service<SaveStore>().Database()) {}
PreferenceStore::PreferenceStore(std::shared_ptr<StorageDatabase> database) : _db(std::move(database)) {}

std::optional<int> PreferenceStore::FindInt(std::string_view key) const {
    sqlite3_stmt* s = _db->Prepare("SELECT value FROM preferences WHERE key = ?1");
    if (!s) return std::nullopt;
    BindKey(s, key);
    std::optional<int> out;
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        out = sqlite3_column_int(s, 0);
    } else if (rc != SQLITE_DONE) {
        Log::Error("[PreferenceStore] cannot read '" + std::string(key) + "' of '" + _db->Path() +
                   "': " + _db->LastError());
    }
    // Resetting ends the read and readies the statement for its next use; the column had to be
    // read first.
    sqlite3_reset(s);
    return out;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    return FindInt(key).value_or(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return FindInt(key).has_value();
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
    // One statement inserts or overwrites: setting a key to 3 and then 5 leaves one row holding 5.
    sqlite3_stmt* s = _db->Prepare("INSERT INTO preferences(key, value) VALUES(?1, ?2) "
                                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    int rc = SQLITE_ERROR;
    if (s) {
        BindKey(s, key);
        sqlite3_bind_int(s, 2, value);
        rc = sqlite3_step(s);
        sqlite3_reset(s);
    }
    if (rc == SQLITE_DONE) return true;
    Log::Error("[PreferenceStore] cannot write '" + std::string(key) + "' of '" + _db->Path() +
               "': " + _db->LastError());
    if (_db->InTransaction()) _db->MarkFailed();
    return false;
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    sqlite3_stmt* s = _db->Prepare("DELETE FROM preferences WHERE key = ?1");
    int rc = SQLITE_ERROR;
    if (s) {
        BindKey(s, key);
        rc = sqlite3_step(s);
        sqlite3_reset(s);
    }
    // Deleting an absent key also ends in SQLITE_DONE, so that returns true.
    if (rc == SQLITE_DONE) return true;
    Log::Error("[PreferenceStore] cannot delete '" + std::string(key) + "' of '" + _db->Path() +
               "': " + _db->LastError());
    return false;
}

} // namespace engine
