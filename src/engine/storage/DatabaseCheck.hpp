#pragma once
// The checks that a database file found on the disk is one of ours, shared
// by the save database and the backend stand-in's file, and the way an
// unusable one is put aside (never deleted):
//
//   const DatabaseCheck check = CheckDatabase(db, kTables, foundInPlace);
//   if (check.result == DatabaseCheck::Result::NotOurs) {
//       sqlite3_close(db);
//       const std::string kept = MoveDatabaseAside(path);   // "<path>.corrupt-N"
//       ...
//   }
//
// A file is not ours when its pages fail the integrity check, when a table
// of ours in it has another shape (other columns, another primary key, a
// view by that name), or when it was found in place (not made by this
// start) without the first of our tables: cut to a byte or two, an empty
// database, or another program's. A check that cannot run at all (a disk
// error, no room for the write-ahead log's working file) is Failed, with
// the SQLite result code, and says nothing about the file.
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace engine {

// A table a database of ours holds: its name and its columns in order, each
// with its place in the primary key (0: none).
struct TableShape {
    const char* name;
    std::vector<std::pair<std::string, int>> columns;
};

struct DatabaseCheck {
    enum class Result { Ours, NotOurs, Failed };
    Result result = Result::Ours;
    // Why it is not ours, or what failed.
    std::string error;
    // The SQLite result code of a failed check.
    int code = 0;
};

// `tables` are ours, the first being the one every file of ours holds.
DatabaseCheck CheckDatabase(sqlite3* db, const std::vector<TableShape>& tables, bool foundInPlace);

// True when an SQLite result code says the file is damaged or no database.
bool IsCorruptionCode(int code);

// Renames the file and its companion files (write-ahead log, its index, a
// rollback journal) to "<path>.corrupt-N", N the first number not in use,
// and returns the new path. Throws StorageError naming the file when it
// cannot be moved.
std::string MoveDatabaseAside(const std::string& path);

} // namespace engine
