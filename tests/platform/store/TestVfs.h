#pragma once
// A SQLite file system for tests, installed as the default for as long as it lives: it passes
// everything to the real one, counts the flushes to disk (xSync) so a test can see whether a
// save reached the platter, and can hide shared memory, as file systems without mmap do, where
// SQLite refuses a write-ahead log.

#include <sqlite3.h>

namespace Platform::Testing {

class TestVfs {
public:
    struct Options {
        bool sharedMemory = true;
    };
    explicit TestVfs(Options options);
    ~TestVfs();
    TestVfs(const TestVfs&) = delete;
    TestVfs& operator=(const TestVfs&) = delete;

    // xSync calls on any file since this was installed.
    int Syncs() const { return _syncs; }

private:
    friend struct TestFileMethods;
    sqlite3_vfs _vfs{};
    sqlite3_vfs* _real = nullptr;
    bool _sharedMemory;
    int _syncs = 0;
};

}  // namespace Platform::Testing
