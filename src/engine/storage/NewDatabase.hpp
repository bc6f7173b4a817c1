#pragma once
// Makes a database file that does not exist yet with its tables in place,
// using one disk sync (the file) instead of the several that SQLite spends on
// a first journal, a switch of journal mode and a first commit:
//
//   engine::CreateDatabaseFile("save/save.db", "PRAGMA journal_mode=WAL;", kSchema);
//
// The file is built whole under a name of its own, synced, and only then
// given its real name, so a crash leaves either no database or a complete,
// empty one; never a half-made file. The folder holding the new name is
// marked for the durable layer (DurableVfs.hpp): the file is to be opened
// through it, and its first sync puts the name on the disk before anything
// committed in the file is reported saved. Nothing happens when the file already
// exists. Any failure (a folder that cannot be written, a full disk) leaves
// no file behind and returns false: the caller then opens the path as usual
// and reports what is wrong from there.
#include <string>

namespace engine {

bool CreateDatabaseFile(const std::string& path, const char* modeSql, const char* schemaSql);

} // namespace engine
