/*
 * Puts a thin layer between SQLite and the platform's own file system. Constructing a TestVfs
 * registers a copy of the real sqlite3_vfs as the default, with its own open hook. Each file
 * opened through that hook carries a method table whose functions forward to the real file stored
 * behind it. Those functions are static and get no pointer to the TestVfs, so Open and Sync find
 * it through gActive. That leaves room for one instance at a time, and it has to outlive the
 * databases opened while it was installed.
 */
#include "platform/store/TestVfs.h"

#include <gtest/gtest.h>

namespace Platform::Testing {

namespace {

TestVfs* gActive = nullptr;  // SQLite's callbacks carry no user pointer to a file's VFS

// Our file comes first; the real one's state lives right after it in the same allocation.
struct TestFile {
    // Must stay the first member: SQLite hands back a pointer to this base, and Of() casts that
    // same address to TestFile.
    sqlite3_file base;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

TestFile* Of(sqlite3_file* f) {
    return reinterpret_cast<TestFile*>(f);
}
// The real file's own method table. Valid only once the real open has set pMethods, which holds
// for any file that was given one of the tables below.
const sqlite3_io_methods& Real(sqlite3_file* f) {
    return *Of(f)->Real()->pMethods;
}

}  // namespace

struct TestFileMethods {
    static int Close(sqlite3_file* f) { return Real(f).xClose(Of(f)->Real()); }
    static int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
        return Real(f).xRead(Of(f)->Real(), b, n, at);
    }
    static int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
        return Real(f).xWrite(Of(f)->Real(), b, n, at);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        return Real(f).xTruncate(Of(f)->Real(), size);
    }
    static int Sync(sqlite3_file* f, int flags) {
        // Counted before forwarding, so a flush that the real file system reports as failed is
        // counted too.
        ++gActive->_syncs;
        return Real(f).xSync(Of(f)->Real(), flags);
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Real(f).xFileSize(Of(f)->Real(), size);
    }
    static int Lock(sqlite3_file* f, int level) { return Real(f).xLock(Of(f)->Real(), level); }
    static int Unlock(sqlite3_file* f, int level) { return Real(f).xUnlock(Of(f)->Real(), level); }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f).xCheckReservedLock(Of(f)->Real(), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f).xFileControl(Of(f)->Real(), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f).xSectorSize(Of(f)->Real()); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Real(f).xDeviceCharacteristics(Of(f)->Real());
    }
    static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
        return Real(f).xShmMap(Of(f)->Real(), region, size, extend, p);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return Real(f).xShmLock(Of(f)->Real(), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f).xShmBarrier(Of(f)->Real()); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) {
        return Real(f).xShmUnmap(Of(f)->Real(), deleteFlag);
    }
    static int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
        return Real(f).xFetch(Of(f)->Real(), at, n, p);
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) {
        return Real(f).xUnfetch(Of(f)->Real(), at, p);
    }

    // Version 3 with shared memory and memory mapping; version 1 has neither, which is how
    // SQLite learns a file system cannot hold a write-ahead log's index.
    static constexpr sqlite3_io_methods kFull = {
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
    static constexpr sqlite3_io_methods kNoSharedMemory = {
        1,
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
    };

    // Opens the real file in the space behind ours, passing the real VFS so that its code sees its
    // own object. The method table is chosen here, per file. If the real open left its methods
    // null, ours stay null as well. If it failed but set them, ours are set too, so SQLite's
    // xClose still reaches the real file.
    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
        sqlite3_vfs* real = gActive->_real;
        TestFile* file = Of(f);
        int rc = real->xOpen(real, name, file->Real(), flags, out);
        // SQLite calls xClose only on files whose methods are set.
        file->base.pMethods = nullptr;
        if (file->Real()->pMethods)
            file->base.pMethods = gActive->_sharedMemory ? &kFull : &kNoSharedMemory;
        return rc;
    }
};

TestVfs::TestVfs(Options options) : _sharedMemory(options.sharedMemory) {
    _real = sqlite3_vfs_find(nullptr);
    // Copying the whole struct keeps the real implementations of delete, access, sleep, time and
    // the rest; only the fields below differ.
    _vfs = *_real;
    _vfs.pNext = nullptr;
    _vfs.zName = "corvane-test";
    // SQLite allocates this many bytes for each file, so it has to cover our header plus
    // everything the real VFS keeps. With an 8-byte header and a real size of 120, it asks for
    // 128.
    _vfs.szOsFile = static_cast<int>(sizeof(TestFile)) + _real->szOsFile;
    _vfs.xOpen = TestFileMethods::Open;
    gActive = this;
    // The 1 makes this the default, so databases opened without naming a VFS go through it.
    EXPECT_EQ(sqlite3_vfs_register(&_vfs, 1), SQLITE_OK);
}

TestVfs::~TestVfs() {
    sqlite3_vfs_unregister(&_vfs);
    // Unregistering the default picks an arbitrary one; put the real one back.
    sqlite3_vfs_register(_real, 1);
    gActive = nullptr;
}

}  // namespace Platform::Testing
