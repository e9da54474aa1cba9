/*
 * Registers an SQLite VFS that forwards to the default one and injects disk faults on the way. An
 * open file is a File wrapping the default VFS's own handle: Open allocates that handle, the I/O
 * methods reach it through Real, and Close frees it. Counters, the armed fault and the lasting
 * conditions live in one State shared by all files, so the Nth write is counted across the
 * database and its side files together. A test calls Install, then Reset and Arm, runs the store,
 * and asks Struck or Dead what happened.
 */
#include "tests/support/FaultVfs.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace {

struct State {
  sqlite3_vfs vfs{};
  // The VFS that was the default before Install. Forwarded calls pass it as their first argument,
  // so that it finds its own data.
  sqlite3_vfs* base = nullptr;
  bool installed = false;
  // These count even with nothing armed, so a fault-free run can show how many places there are to
  // strike.
  long opens = 0, writes = 0, syncs = 0;
  bool armed = false;
  FaultVfs::Kind kind = FaultVfs::Kind::Write;
  long nth = 0;
  bool struck = false;
  bool full = false;
  bool dead = false;
  bool readOnly = false;
  // The errno of the latest injected fault, kept until GetLastError hands it out.
  int lastErrno = 0;
};

State& S() {
  static State s;
  return s;
}

// base must stay the first member: SQLite holds a pointer to it, and Real casts that pointer back
// to File.
struct File {
  sqlite3_file base;  // our methods
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

bool Strikes(FaultVfs::Kind k, long count) {
  State& s = S();
  // The count is compared for equality and struck is set on a hit, so one Arm gives at most one
  // fault.
  if (!s.armed || s.struck || s.kind != k || count != s.nth) return false;
  s.struck = true;
  return true;
}

int Close(sqlite3_file* f) {
  sqlite3_file* r = Real(f);
  const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
  // Only the inner handle is freed here; the File around it is memory that SQLite owns.
  sqlite3_free(r);
  return rc;
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) { return Real(f)->pMethods->xRead(Real(f), p, n, off); }

int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
  State& s = S();
  sqlite3_file* r = Real(f);
  // Writes refused by a dead or read-only disk return before the counter and are not counted.
  if (s.dead) return SQLITE_IOERR_WRITE;
  if (s.readOnly) {
    s.lastErrno = EROFS;
    return SQLITE_READONLY;
  }
  const long count = ++s.writes;
  if (Strikes(FaultVfs::Kind::Write, count)) {
    s.lastErrno = EIO;
    return SQLITE_IOERR_WRITE;
  }
  // This does not fail the write by itself: it goes on to the size check below, and the Nth write
  // still succeeds if it stays within the file.
  if (Strikes(FaultVfs::Kind::Full, count)) s.full = true;
  if (Strikes(FaultVfs::Kind::Cut, count)) {
    sqlite3_int64 size = 0;
    r->pMethods->xFileSize(r, &size);
    // A file of 8192 bytes is left with 4096, and the data of this write is lost.
    r->pMethods->xTruncate(r, size / 2);
    s.dead = true;
    s.lastErrno = EIO;
    return SQLITE_IOERR_WRITE;
  }
  if (s.full) {
    sqlite3_int64 size = 0;
    r->pMethods->xFileSize(r, &size);
    // With a file of 4096 bytes, writing 4096 at offset 0 ends at 4096 and passes; the same write
    // at offset 4096 would end at 8192 and fails.
    if (off + n > size) {
      s.lastErrno = ENOSPC;
      return SQLITE_FULL;
    }
  }
  return r->pMethods->xWrite(r, p, n, off);
}

int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (S().dead) return SQLITE_IOERR_TRUNCATE;
  return Real(f)->pMethods->xTruncate(Real(f), size);
}

int Sync(sqlite3_file* f, int flags) {
  State& s = S();
  if (s.dead) return SQLITE_IOERR_FSYNC;
  // The increment sits in the argument, so a sync is counted whichever kind is armed.
  if (Strikes(FaultVfs::Kind::Sync, ++s.syncs)) {
    s.lastErrno = EIO;
    return SQLITE_IOERR_FSYNC;
  }
  return SQLITE_OK;
}

int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
int CheckLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int Control(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int Characteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
  State& s = S();
  if ((s.full || s.dead || s.readOnly) && extend) {
    // The region may exist already; only making a new one needs space.
    const int rc = Real(f)->pMethods->xShmMap(Real(f), region, size, 0, p);
    // Asked not to extend, the default VFS reports a missing region as SQLITE_OK with a null
    // pointer, so the pointer has to be tested as well.
    if (rc == SQLITE_OK && *p) return rc;
    s.lastErrno = s.dead ? EIO : (s.readOnly ? EROFS : ENOSPC);
    return s.readOnly ? SQLITE_READONLY_CANTINIT : SQLITE_IOERR_SHMSIZE;
  }
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, p);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
// On a dead disk the shared memory file is left in place, since a killed process would not have
// deleted it.
int ShmUnmap(sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), S().dead ? 0 : del); }
int Fetch(sqlite3_file* f, sqlite3_int64 off, int n, void** p) { return Real(f)->pMethods->xFetch(Real(f), off, n, p); }
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), off, p); }

// The entries are positional and must follow the order of sqlite3_io_methods. Version 3 announces
// the shared memory and fetch methods, which are forwarded without checking that the inner file
// has them.
const sqlite3_io_methods kMethods = {
    3,          Close,           Read,   Write,   Truncate,   Sync,     FileSize, Lock,   Unlock, CheckLock, Control,
    SectorSize, Characteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch,    Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  State& s = S();
  File* file = reinterpret_cast<File*>(f);
  // SQLite calls xClose after a failed open if pMethods is set. Keeping it null until the end
  // means that an early return does not lead to Close with no inner handle.
  file->base.pMethods = nullptr;
  if (Strikes(FaultVfs::Kind::Open, ++s.opens)) {
    s.lastErrno = EIO;
    return SQLITE_CANTOPEN;
  }
  if (s.readOnly && (flags & SQLITE_OPEN_READWRITE)) {
    // What the unix VFS does when it may not write: the file is opened for reading only, and a
    // file that does not exist yet cannot be made.
    if (flags & SQLITE_OPEN_MAIN_DB) {
      int exists = 0;
      s.base->xAccess(s.base, name, SQLITE_ACCESS_EXISTS, &exists);
      if (!exists) {
        s.lastErrno = EROFS;
        return SQLITE_CANTOPEN;
      }
      // The changed flags go on to the default xOpen, so the inner file is opened for reading
      // only.
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    } else {
      s.lastErrno = EROFS;
      return SQLITE_CANTOPEN;
    }
  }
  // The size of the inner handle is known only at run time, so it cannot be a plain member of
  // File.
  file->real = static_cast<sqlite3_file*>(sqlite3_malloc(s.base->szOsFile));
  if (!file->real) return SQLITE_NOMEM;
  std::memset(file->real, 0, static_cast<size_t>(s.base->szOsFile));
  const int rc = s.base->xOpen(s.base, name, file->real, flags, outFlags);
  if (rc != SQLITE_OK) {
    // A failed xOpen may still have set its methods, and then the handle must be closed before it
    // is freed. The zeroing above makes this test meaningful.
    if (file->real->pMethods) file->real->pMethods->xClose(file->real);
    sqlite3_free(file->real);
    return rc;
  }
  file->base.pMethods = &kMethods;
  return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  State& s = S();
  // A full disk is not tested here, as deleting needs no space.
  if (s.dead || s.readOnly) return SQLITE_IOERR_DELETE;
  return s.base->xDelete(s.base, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return S().base->xAccess(S().base, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return S().base->xFullPathname(S().base, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return S().base->xDlOpen(S().base, name); }
void DlError(sqlite3_vfs*, int n, char* msg) { S().base->xDlError(S().base, n, msg); }
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return S().base->xDlSym(S().base, h, sym); }
void DlClose(sqlite3_vfs*, void* h) { S().base->xDlClose(S().base, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return S().base->xRandomness(S().base, n, out); }
int Sleep(sqlite3_vfs*, int us) { return S().base->xSleep(S().base, us); }
int CurrentTime(sqlite3_vfs*, double* t) { return S().base->xCurrentTime(S().base, t); }
int GetLastError(sqlite3_vfs*, int n, char* msg) {
  State& s = S();
  if (s.lastErrno) {
    const int e = s.lastErrno;
    // An injected errno is given out once; later calls ask the default VFS again.
    s.lastErrno = 0;
    return e;
  }
  return s.base->xGetLastError ? s.base->xGetLastError(s.base, n, msg) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return S().base->xCurrentTimeInt64(S().base, t); }

}  // namespace

void FaultVfs::Install() {
  State& s = S();
  if (s.installed) return;
  sqlite3_initialize();
  // The lookup must come before registering, or it would find this VFS itself and the forwarded
  // calls would recurse without end.
  s.base = sqlite3_vfs_find(nullptr);
  s.vfs.iVersion = 2;
  // SQLite allocates this many bytes per open file, which covers the wrapper but not the inner
  // handle.
  s.vfs.szOsFile = sizeof(File);
  s.vfs.mxPathname = s.base->mxPathname;
  s.vfs.zName = "ct-fault";
  s.vfs.xOpen = Open;
  s.vfs.xDelete = Delete;
  s.vfs.xAccess = Access;
  s.vfs.xFullPathname = FullPathname;
  s.vfs.xDlOpen = DlOpen;
  s.vfs.xDlError = DlError;
  s.vfs.xDlSym = DlSym;
  s.vfs.xDlClose = DlClose;
  s.vfs.xRandomness = Randomness;
  s.vfs.xSleep = Sleep;
  s.vfs.xCurrentTime = CurrentTime;
  s.vfs.xGetLastError = GetLastError;
  s.vfs.xCurrentTimeInt64 = CurrentTimeInt64;
  // The 1 makes it the default for connections that name no VFS.
  sqlite3_vfs_register(&s.vfs, 1);
  s.installed = true;
  Reset();
}

void FaultVfs::Uninstall() {
  State& s = S();
  if (!s.installed) return;
  sqlite3_vfs_unregister(&s.vfs);
  s.installed = false;
}

void FaultVfs::Reset() {
  State& s = S();
  s.opens = s.writes = s.syncs = 0;
  s.armed = s.struck = s.full = s.dead = s.readOnly = false;
  s.nth = 0;
  s.lastErrno = 0;
}

// The counters are not reset here, so nth counts from the last Reset: after 5 writes,
// Arm(Kind::Write, 7) hits the second write from now, and an nth of 5 or less does not strike.
void FaultVfs::Arm(Kind kind, long nth) {
  State& s = S();
  s.armed = true;
  s.kind = kind;
  s.nth = nth;
  s.struck = false;
}

// struck is left as it is, so a Full fault that has struck does not fill the disk again until the
// next Arm.
void FaultVfs::FreeDisk() { S().full = false; }
void FaultVfs::FillDisk() { S().full = true; }
// Files already open are affected too, since Write reads the flag at each call.
void FaultVfs::SetReadOnly(bool on) { S().readOnly = on; }
long FaultVfs::Opens() { return S().opens; }
long FaultVfs::Writes() { return S().writes; }
long FaultVfs::Syncs() { return S().syncs; }
bool FaultVfs::Struck() { return S().struck; }
bool FaultVfs::Dead() { return S().dead; }

const char* FaultVfs::Name(Kind kind) {
  switch (kind) {
    case Kind::Open:
      return "open";
    case Kind::Write:
      return "write";
    case Kind::Sync:
      return "sync";
    case Kind::Full:
      return "full";
    case Kind::Cut:
      return "cut";
  }
  return "?";
}
