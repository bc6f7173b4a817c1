#pragma once
// The SQLite file layer the game's databases open with: the system's own,
// with the same durability and fewer disk syncs.
//
//   sqlite3_open_v2(path, &db, flags, engine::DurableVfs());
//
// What it changes, and why each sync it leaves out protects nothing:
// - A write-ahead log that holds nothing but the header just written (a new
//   log, or one left empty) does not sync that header alone before the first
//   frames: the commit's sync writes the header and the frames together, and
//   until that sync returns nothing in the log counts as committed (a log
//   without a whole header is read as empty). A log started again over old
//   frames (it is longer than its header), or one that was cut short, still
//   syncs its header first, as SQLite asks, so old frames are never read
//   under a new header.
// - Folders are synced once for every name made in them since their last
//   sync, not once per file: a new log (or a new database, see
//   CreateDatabaseFile) marks its folder, and the next sync of any file opened
//   through this layer syncs the marked folders before it returns. So a
//   commit never reports success before the names of its database and its log
//   are on the disk, and the two databases of a first start share one folder
//   sync.
#include <cstdint>
#include <string>

namespace engine {

// The registered name of the layer (registered on first use).
const char* DurableVfs();

// A name made in `folder` that has not been synced yet: the next sync through
// the layer syncs the folder first.
void MarkFolderUnsynced(const std::string& folder);
// Syncs every marked folder now.
void SyncMarkedFolders();

// Injected disk faults, for the tests of failing disks: while one is set,
// every file write and sync through the layer asks it first, and one it
// fails does not reach the system (as when the disk refuses it). Set and
// cleared by the test itself; the game never sets one.
class IStorageFaults {
public:
    virtual ~IStorageFaults() = default;
    // An errno value (EIO, ENOSPC) to fail the call with, or 0 to let it run.
    // `path` is the file's, a database or its write-ahead log.
    virtual int OnWrite(const char* /*path*/) { return 0; }
    virtual int OnSync(const char* /*path*/) { return 0; }
};
// nullptr: no faults.
void SetStorageFaults(IStorageFaults* faults);

// Disk syncs (files and folders) made by the storage layer since the process
// started: for tests and tools that check how many a piece of work costs.
uint64_t StorageDiskSyncs();
// Counts a sync made outside the layer (a new database file's).
void CountStorageDiskSync();

} // namespace engine
