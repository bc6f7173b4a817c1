#include "engine/storage/DatabaseCheck.hpp"

#include <filesystem>
#include <optional>

#include <sqlite3.h>

#include "engine/storage/StorageDatabase.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

bool HasTable(sqlite3* db, const char* name) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &s,
                           nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(s, 1, name, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    return found;
}

// Why a table of ours that the file already holds is not of our shape (a
// view, another schema), or nothing when it is ours or absent.
std::optional<std::string> ForeignTable(sqlite3* db, const TableShape& table) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type FROM sqlite_master WHERE name = ?1", -1, &s, nullptr) !=
        SQLITE_OK)
        return std::string("cannot read the schema: ") + sqlite3_errmsg(db);
    sqlite3_bind_text(s, 1, table.name, -1, SQLITE_STATIC);
    std::optional<std::string> type;
    if (sqlite3_step(s) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(s, 0);
        type = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(s);
    if (!type) return std::nullopt;
    if (*type != "table") return "'" + std::string(table.name) + "' is a " + *type + ", not a table of ours";
    std::vector<std::pair<std::string, int>> columns;
    const std::string pragma = "PRAGMA table_info(" + std::string(table.name) + ")";
    if (sqlite3_prepare_v2(db, pragma.c_str(), -1, &s, nullptr) != SQLITE_OK)
        return std::string("cannot read the schema: ") + sqlite3_errmsg(db);
    while (sqlite3_step(s) == SQLITE_ROW) {
        const unsigned char* name = sqlite3_column_text(s, 1);
        columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "", sqlite3_column_int(s, 5));
    }
    sqlite3_finalize(s);
    if (columns != table.columns) return "the table '" + std::string(table.name) + "' is not of our schema";
    return std::nullopt;
}

} // namespace

bool IsCorruptionCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

DatabaseCheck CheckDatabase(sqlite3* db, const std::vector<TableShape>& tables, bool foundInPlace) {
    DatabaseCheck out;
    auto fail = [&](int code) {
        out.error = sqlite3_errmsg(db);
        out.code = code;
        out.result = IsCorruptionCode(code) ? DatabaseCheck::Result::NotOurs : DatabaseCheck::Result::Failed;
        return out;
    };
    // The integrity check reads every page: the first statement that touches a
    // foreign or damaged file reports it here rather than in the middle of a write.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(check, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc);
    if (verdict != "ok") {
        out.result = DatabaseCheck::Result::NotOurs;
        out.error = "integrity check: " + verdict;
        return out;
    }
    // A file of another program, or of another schema, is as unusable as a
    // damaged one: every later statement on it would fail.
    for (const TableShape& table : tables)
        if (auto foreign = ForeignTable(db, table)) {
            out.result = DatabaseCheck::Result::NotOurs;
            out.error = *foreign;
            return out;
        }
    // Every file of ours is made with its tables (CreateDatabaseFile), so one
    // found without them never was ours: filling it in would start afresh
    // unseen, over whatever it holds.
    if (foundInPlace && !tables.empty() && !HasTable(db, tables.front().name)) {
        out.result = DatabaseCheck::Result::NotOurs;
        out.error = "it holds none of our tables (an empty or cut short file, or another program's database)";
    }
    return out;
}

std::string MoveDatabaseAside(const std::string& path) {
    std::error_code ec;
    std::string target;
    for (int n = 1;; ++n) {
        target = path + ".corrupt-" + std::to_string(n);
        if (!fs::exists(target, ec)) break;
    }
    fs::rename(path, target, ec);
    if (ec) throw StorageError("cannot move the unreadable database '" + path + "' aside: " + ec.message());
    // The journal files belong to the damaged file; they go with it.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, target + suffix, ec);
    return target;
}

} // namespace engine
