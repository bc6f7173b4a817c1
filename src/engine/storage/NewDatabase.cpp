#include "engine/storage/NewDatabase.hpp"

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

#include "engine/storage/DurableVfs.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

bool SyncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    CountStorageDiskSync();
    return ok;
}

void RemoveBuilt(const std::string& tmp) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        ::unlink((tmp + suffix).c_str());
}

// The tables written into `tmp` with no syncs of their own (the file is synced
// once, whole, afterwards); the connection is closed, so nothing is left in a
// side file.
bool BuildUnsynced(const std::string& tmp, const char* modeSql, const char* schemaSql) {
    sqlite3* db = nullptr;
    bool ok =
        sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = ok && (!modeSql || sqlite3_exec(db, modeSql, nullptr, nullptr, nullptr) == SQLITE_OK);
    ok = ok && sqlite3_exec(db, schemaSql, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (db && sqlite3_close(db) != SQLITE_OK) {
        sqlite3_close_v2(db);
        ok = false;
    }
    // A closed connection in write-ahead mode has moved everything into the
    // file and removed its log; one left behind means the file is not whole.
    std::error_code ec;
    return ok && !fs::exists(tmp + "-wal", ec) && !fs::exists(tmp + "-journal", ec);
}

} // namespace

bool CreateDatabaseFile(const std::string& path, const char* modeSql, const char* schemaSql) {
    if (path.empty() || path == ":memory:") return false;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 || errno != ENOENT) return false;
    const fs::path parent = fs::path(path).parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();
    const std::string tmp = path + ".new";
    RemoveBuilt(tmp); // left by a start that stopped half-way
    if (!BuildUnsynced(tmp, modeSql, schemaSql) || !SyncPath(tmp, O_RDONLY)) {
        RemoveBuilt(tmp);
        return false;
    }
    // link() rather than rename(): a database that another process made in
    // the meantime is never replaced.
    const bool placed = ::link(tmp.c_str(), path.c_str()) == 0;
    RemoveBuilt(tmp);
    if (!placed) return false;
    // The new name reaches the disk with the first sync through the durable
    // layer (before anything is committed in the file), together with the
    // names of its log and of any other database made beside it.
    MarkFolderUnsynced(folder);
    return true;
}

} // namespace engine
