#include "engine/storage/DurableVfs.hpp"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

namespace engine {

namespace {

constexpr const char* kName = "farmstand-durable";
// The size of a write-ahead log's header, written alone at offset 0 before
// the first frames of a log that starts empty.
constexpr int kLogHeaderSize = 32;

std::atomic<uint64_t> g_syncs{0};

// Folders holding names not synced yet. Syncing them happens under the lock,
// so a commit that finds nothing marked knows the syncs before it are done.
std::mutex g_folderLock;
std::set<std::string> g_marked;

bool SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    g_syncs.fetch_add(1, std::memory_order_relaxed);
    return ok;
}

std::string FolderOf(const char* path) {
    const char* slash = std::strrchr(path, '/');
    if (!slash) return ".";
    if (slash == path) return "/";
    return std::string(path, static_cast<size_t>(slash - path));
}

std::atomic<IStorageFaults*> g_faults{nullptr};

// The SQLite code for an injected errno.
int InjectedError(int error, int ioCode) {
    return error == ENOSPC ? SQLITE_FULL : ioCode;
}

struct File {
    sqlite3_file base; // must come first: SQLite sees this
    sqlite3_file* real;
    const char* name; // SQLite keeps it until the file closes
    bool wal;         // a write-ahead log
    // The first offset written since the log's last sync (-1: none).
    sqlite3_int64 unsyncedFrom;
    bool log;
    // This handle's only write so far is a log header at offset 0.
    bool headerOnly;
    int writes;
};

sqlite3_vfs* Real(sqlite3_vfs* vfs) {
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}
sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int Close(sqlite3_file* f) {
    sqlite3_file* real = Real(f);
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    File* file = reinterpret_cast<File*>(f);
    if (IStorageFaults* faults = g_faults.load())
        if (const int error = faults->OnWrite(file->name ? file->name : ""))
            return InjectedError(error, SQLITE_IOERR_WRITE);
    file->headerOnly = file->log && file->writes == 0 && offset == 0 && amount == kLogHeaderSize;
    ++file->writes;
    if (file->wal && (file->unsyncedFrom < 0 || offset < file->unsyncedFrom)) file->unsyncedFrom = offset;
    return file->real->pMethods->xWrite(file->real, data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    // A log cut short may have held frames whose removal is not on the disk
    // yet: from then on every header is synced as SQLite asks.
    File* file = reinterpret_cast<File*>(f);
    file->log = false;
    file->headerOnly = false;
    if (file->unsyncedFrom >= size) file->unsyncedFrom = -1; // those frames are gone
    return file->real->pMethods->xTruncate(file->real, size);
}
// A log that holds nothing but the header just written: no frames, old or
// new, lie behind it (a log started again over old frames is longer).
bool IsLoneHeader(File* file) {
    if (!file->headerOnly || file->writes != 1) return false;
    sqlite3_int64 size = -1;
    return file->real->pMethods->xFileSize(file->real, &size) == SQLITE_OK && size == kLogHeaderSize;
}
// A log whose sync failed holds frames that SQLite has given up (the commit
// failed and is rolled back), yet they may be whole in the file, and a start
// after a kill would read them back as a save. The first of them is made
// unreadable (its frame header, or the header of a log that had just begun,
// zeroed), so the log ends at the last commit that did reach the disk;
// SQLite writes its next frames over them.
void DropUnsyncedFrames(File* file, int flags) {
    if (!file->wal || file->unsyncedFrom < 0) return;
    constexpr int kFrameHeaderSize = 24;
    const int size = file->unsyncedFrom == 0 ? kLogHeaderSize : kFrameHeaderSize;
    const char zeros[kLogHeaderSize] = {};
    if (file->real->pMethods->xWrite(file->real, zeros, size, file->unsyncedFrom) == SQLITE_OK)
        file->real->pMethods->xSync(file->real, flags);
}

int Sync(sqlite3_file* f, int flags) {
    File* file = reinterpret_cast<File*>(f);
    const bool loneHeader = IsLoneHeader(file);
    file->headerOnly = false;
    // The header of an empty log reaches the disk with the commit's sync of
    // the frames that follow it; until then nothing in the log counts.
    if (loneHeader) return SQLITE_OK;
    if (IStorageFaults* faults = g_faults.load())
        if (const int error = faults->OnSync(file->name ? file->name : "")) {
            DropUnsyncedFrames(file, flags);
            return InjectedError(error, SQLITE_IOERR_FSYNC);
        }
    const int rc = file->real->pMethods->xSync(file->real, flags);
    g_syncs.fetch_add(1, std::memory_order_relaxed);
    if (rc != SQLITE_OK) {
        DropUnsyncedFrames(file, flags);
        return rc;
    }
    file->unsyncedFrom = -1;
    SyncMarkedFolders();
    return SQLITE_OK;
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
    const sqlite3_io_methods* m = Real(f)->pMethods;
    return m->iVersion >= 2 ? m->xShmMap(Real(f), page, pageSize, extend, out) : SQLITE_IOERR;
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    const sqlite3_io_methods* m = Real(f)->pMethods;
    return m->iVersion >= 2 ? m->xShmLock(Real(f), offset, n, flags) : SQLITE_IOERR;
}
void ShmBarrier(sqlite3_file* f) {
    const sqlite3_io_methods* m = Real(f)->pMethods;
    if (m->iVersion >= 2) m->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    const sqlite3_io_methods* m = Real(f)->pMethods;
    return m->iVersion >= 2 ? m->xShmUnmap(Real(f), deleteFlag) : SQLITE_OK;
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    const sqlite3_io_methods* m = Real(f)->pMethods;
    if (m->iVersion >= 3) return m->xFetch(Real(f), offset, amount, out);
    *out = nullptr;
    return SQLITE_OK;
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    const sqlite3_io_methods* m = Real(f)->pMethods;
    return m->iVersion >= 3 ? m->xUnfetch(Real(f), offset, p) : SQLITE_OK;
}

const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

// A log is opened as an existing file, so that SQLite's own layer does not
// sync its folder at its first sync: this layer does that, once for all the
// names made in the folder. A missing log is made first, with the database's
// permissions, as SQLite would make it.
int OpenLog(sqlite3_vfs* real, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    struct stat existing {};
    if (::stat(name, &existing) != 0) {
        if (errno != ENOENT) return real->xOpen(real, name, file, flags, outFlags);
        mode_t mode = 0644;
        if (const char* end = std::strrchr(name, '-')) {
            struct stat db {};
            if (::stat(std::string(name, static_cast<size_t>(end - name)).c_str(), &db) == 0)
                mode = db.st_mode & 0777;
        }
        const int fd = ::open(name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) return real->xOpen(real, name, file, flags, outFlags); // SQLite says why
        struct stat made {};
        if (::fstat(fd, &made) == 0 && made.st_size == 0 && (made.st_mode & 0777) != mode) ::fchmod(fd, mode);
        ::close(fd);
    }
    const int rc = real->xOpen(real, name, file, flags & ~SQLITE_OPEN_CREATE, outFlags);
    if (rc == SQLITE_OK) return rc;
    // Removed in the meantime: opened as SQLite would.
    if (file->pMethods) file->pMethods->xClose(file);
    file->pMethods = nullptr;
    return real->xOpen(real, name, file, flags, outFlags);
}

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    sqlite3_vfs* real = Real(vfs);
    File* file = reinterpret_cast<File*>(f);
    file->base.pMethods = nullptr;
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->real->pMethods = nullptr;
    file->log = false;
    file->headerOnly = false;
    file->writes = 0;
    file->name = name;
    file->wal = (flags & SQLITE_OPEN_WAL) != 0;
    file->unsyncedFrom = -1;
    const bool makeLog =
        (flags & SQLITE_OPEN_WAL) && name && (flags & SQLITE_OPEN_CREATE) && (flags & SQLITE_OPEN_READWRITE);
    const int rc = makeLog ? OpenLog(real, name, file->real, flags, outFlags)
                           : real->xOpen(real, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (file->real->pMethods) file->real->pMethods->xClose(file->real);
        file->real->pMethods = nullptr;
        return rc;
    }
    if (makeLog) {
        // Its name (made now, or by a start that stopped before syncing it)
        // reaches the disk before the first commit in it returns.
        MarkFolderUnsynced(FolderOf(name));
        file->log = true;
    }
    file->base.pMethods = &kMethods;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    return Real(vfs)->xDelete(Real(vfs), name, syncDir);
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return Real(vfs)->xAccess(Real(vfs), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return Real(vfs)->xFullPathname(Real(vfs), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) {
    return Real(vfs)->xDlOpen(Real(vfs), name);
}
void DlError(sqlite3_vfs* vfs, int size, char* out) {
    Real(vfs)->xDlError(Real(vfs), size, out);
}
void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return Real(vfs)->xDlSym(Real(vfs), handle, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* handle) {
    Real(vfs)->xDlClose(Real(vfs), handle);
}
int Randomness(sqlite3_vfs* vfs, int size, char* out) {
    return Real(vfs)->xRandomness(Real(vfs), size, out);
}
int Sleep(sqlite3_vfs* vfs, int micros) {
    return Real(vfs)->xSleep(Real(vfs), micros);
}
int CurrentTime(sqlite3_vfs* vfs, double* out) {
    return Real(vfs)->xCurrentTime(Real(vfs), out);
}
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return Real(vfs)->xGetLastError ? Real(vfs)->xGetLastError(Real(vfs), size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    if (Real(vfs)->iVersion >= 2 && Real(vfs)->xCurrentTimeInt64)
        return Real(vfs)->xCurrentTimeInt64(Real(vfs), out);
    double days = 0;
    const int rc = Real(vfs)->xCurrentTime(Real(vfs), &days);
    *out = static_cast<sqlite3_int64>(days * 86400000.0);
    return rc;
}

sqlite3_vfs* Register() {
    sqlite3_initialize();
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    if (!real) return nullptr;
    static sqlite3_vfs vfs{};
    vfs.iVersion = 2;
    vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    vfs.mxPathname = real->mxPathname;
    vfs.zName = kName;
    vfs.pAppData = real;
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK) return nullptr;
    return &vfs;
}

} // namespace

const char* DurableVfs() {
    // Without the layer (it cannot fail on a working SQLite) the system's own is used.
    static const sqlite3_vfs* vfs = Register();
    return vfs ? kName : nullptr;
}

void MarkFolderUnsynced(const std::string& folder) {
    std::lock_guard lock(g_folderLock);
    g_marked.insert(folder.empty() ? std::string(".") : folder);
}

void SyncMarkedFolders() {
    std::lock_guard lock(g_folderLock);
    // As SQLite does, a folder that cannot be synced does not fail the write
    // (some file systems refuse to sync folders).
    for (const std::string& folder : g_marked)
        SyncFolder(folder);
    g_marked.clear();
}

void SetStorageFaults(IStorageFaults* faults) {
    g_faults.store(faults);
}

uint64_t StorageDiskSyncs() {
    return g_syncs.load(std::memory_order_relaxed);
}

void CountStorageDiskSync() {
    g_syncs.fetch_add(1, std::memory_order_relaxed);
}

} // namespace engine
