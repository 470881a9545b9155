/*
 * Wraps SQLite's default VFS in a second one that passes calls on to it and, while a fault is set,
 * refuses certain opens, writes, truncates and size hints with the result codes and errno of a
 * failing disk. Open places the real file behind our own and gives ours kMethods, whose functions
 * reach the real file through RealOf. The fault is one process-wide atomic read at each of those
 * calls, so a change also reaches files already open through this VFS. SetWriteFault registers the
 * VFS on first use, and FaultVfsName gives out its name once that has succeeded.
 */
#include "platform/storage/WriteFaults.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <utility>

namespace horde::storage {

namespace {

constexpr const char* kVfsName = "horde-write-faults";

std::atomic<WriteFault> g_fault{WriteFault::None};
std::atomic<bool> g_registered{false};
sqlite3_vfs* g_real = nullptr; // SQLite's default file access, which ours wraps

sqlite3_vfs* Real() { return g_real; }

// Our file, with SQLite's real one right behind it in the same allocation.
struct FaultFile {
    // Has to stay the first member: SQLite only knows the sqlite3_file at the start of the
    // allocation, and RealOf casts that same pointer back to FaultFile.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* RealOf(sqlite3_file* file) { return reinterpret_cast<FaultFile*>(file)->real; }

// Fails the way the unix VFS does when the OS says no: a full disk is
// SQLITE_FULL with ENOSPC behind it, a read-only mount an I/O error with EROFS.
// The errno of the refusal, for xGetLastError: SQLite asks for it after
// cleaning up (unlocking, rolling back), by which time errno itself may hold
// something else.
thread_local int t_refusedErrno = 0;

// Notes the errno for GetLastError and picks the result code from the fault. With DiskFull the
// readOnlyCode is ignored and SQLITE_FULL comes back; with ReadOnly a refused write returns the
// SQLITE_IOERR_WRITE it passed in.
int Refuse(int readOnlyCode) {
    const bool full = g_fault.load() == WriteFault::DiskFull;
    t_refusedErrno = errno = full ? ENOSPC : EROFS;
    return full ? SQLITE_FULL : readOnlyCode;
}

// SQLite owns the memory of both files, so there is nothing to free here.
int Close(sqlite3_file* f) { return RealOf(f)->pMethods->xClose(RealOf(f)); }
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return RealOf(f)->pMethods->xRead(RealOf(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // Refused before the real file is touched, so no part of the data lands on disk.
    if (g_fault.load() != WriteFault::None) return Refuse(SQLITE_IOERR_WRITE);
    return RealOf(f)->pMethods->xWrite(RealOf(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    // Shrinking a file needs no space, so only a read-only mount refuses it.
    if (g_fault.load() == WriteFault::ReadOnly) return Refuse(SQLITE_IOERR_TRUNCATE);
    return RealOf(f)->pMethods->xTruncate(RealOf(f), size);
}
int Sync(sqlite3_file* f, int flags) { return RealOf(f)->pMethods->xSync(RealOf(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return RealOf(f)->pMethods->xFileSize(RealOf(f), size); }
int Lock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xLock(RealOf(f), level); }
int Unlock(sqlite3_file* f, int level) { return RealOf(f)->pMethods->xUnlock(RealOf(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) {
    // A size hint makes the file bigger ahead of the write that needs it.
    if (op == SQLITE_FCNTL_SIZE_HINT && g_fault.load() != WriteFault::None) return Refuse(SQLITE_IOERR_WRITE);
    return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return RealOf(f)->pMethods->xShmMap(RealOf(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { RealOf(f)->pMethods->xShmBarrier(RealOf(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return RealOf(f)->pMethods->xShmUnmap(RealOf(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return RealOf(f)->pMethods->xFetch(RealOf(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return RealOf(f)->pMethods->xUnfetch(RealOf(f), offset, page);
}

// Filled by position, so the order has to follow sqlite3_io_methods. Version 3 tells SQLite that
// the shared-memory calls and Fetch and Unfetch may be used.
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

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = reinterpret_cast<FaultFile*>(file);
    // Null until the real open has set its own methods, so that a refused open isn't followed by a
    // Close on a real file that was never opened.
    self->base.pMethods = nullptr;
    // Points just past our struct, into the extra bytes that Register asks for in szOsFile.
    self->real = reinterpret_cast<sqlite3_file*>(self + 1);
    constexpr int kOwnFiles = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL;
    // Other kinds of file, such as temporary ones, and files asked for read-only to begin with
    // take the ordinary open below.
    if (g_fault.load() == WriteFault::ReadOnly && (flags & kOwnFiles) && (flags & SQLITE_OPEN_READWRITE)) {
        // As the unix VFS does on EROFS: the database itself falls back to
        // read-only, and nothing new can be made next to it.
        if (!(flags & SQLITE_OPEN_MAIN_DB)) return Refuse(SQLITE_CANTOPEN);
        // CREATE goes along with READWRITE, so a database that doesn't exist yet isn't made: the
        // real open fails and SQLITE_CANTOPEN is returned.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        const int rc = Real()->xOpen(Real(), name, self->real, flags, outFlags);
        if (self->real->pMethods) self->base.pMethods = &kMethods;
        return rc == SQLITE_OK ? rc : Refuse(SQLITE_CANTOPEN);
    }
    const int rc = Real()->xOpen(Real(), name, self->real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, failed open or not.
    if (self->real->pMethods) self->base.pMethods = &kMethods;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) { return Real()->xDelete(Real(), name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return Real()->xAccess(Real(), name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return Real()->xFullPathname(Real(), name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return Real()->xDlOpen(Real(), name); }
void DlError(sqlite3_vfs*, int size, char* out) { Real()->xDlError(Real(), size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return Real()->xDlSym(Real(), handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { Real()->xDlClose(Real(), handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return Real()->xRandomness(Real(), size, out); }
int Sleep(sqlite3_vfs*, int micros) { return Real()->xSleep(Real(), micros); }
int CurrentTime(sqlite3_vfs*, double* out) { return Real()->xCurrentTime(Real(), out); }
int GetLastError(sqlite3_vfs*, int size, char* out) {
    // Taking the value also clears it, so a refusal is reported once and later questions go to the
    // real VFS.
    if (const int refused = std::exchange(t_refusedErrno, 0)) return refused;
    return Real()->xGetLastError(Real(), size, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return Real()->xCurrentTimeInt64(Real(), out); }

void Register() {
    static std::once_flag once;
    std::call_once(once, [] {
        // SQLite keeps the pointer it is given, not a copy, so this has to live as long as the
        // registration.
        static sqlite3_vfs vfs{};
        sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        g_real = real;
        // Version 2 is what makes SQLite look at xCurrentTimeInt64.
        vfs.iVersion = 2;
        // SQLite allocates this many bytes per open file: our struct, then room for the real file
        // that Open puts at self + 1.
        vfs.szOsFile = int(sizeof(FaultFile)) + real->szOsFile;
        vfs.mxPathname = real->mxPathname;
        vfs.zName = kVfsName;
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
        // The 0 leaves SQLite's own VFS as the default, so only connections that name this one go
        // through it.
        if (sqlite3_vfs_register(&vfs, 0) == SQLITE_OK) g_registered = true;
    });
}

} // namespace

// Even a call with None registers the VFS, so a store opened through it afterwards can have a
// fault switched on while it is open.
void SetWriteFault(WriteFault fault) {
    Register();
    g_fault = fault;
}

WriteFault CurrentWriteFault() { return g_fault.load(); }

const char* FaultVfsName() { return g_registered.load() ? kVfsName : nullptr; }

// Matches the whole text, case included. "none" gives a value holding WriteFault::None, which
// callers can tell apart from the empty result for unknown text.
std::optional<WriteFault> ParseWriteFault(std::string_view text) {
    if (text == "none") return WriteFault::None;
    if (text == "disk-full") return WriteFault::DiskFull;
    if (text == "read-only") return WriteFault::ReadOnly;
    return std::nullopt;
}

} // namespace horde::storage
