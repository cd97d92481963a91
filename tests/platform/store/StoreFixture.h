#pragma once
// A fresh folder per test for the store's tests, and the file helpers they share.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace Platform::Testing {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Every file of a folder by name with its bytes: two snapshots are equal only if nothing was
// written, added or removed.
inline std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
        files[e.path().filename().string()] = ReadBytes(e.path());
    return files;
}

// Runs SQL on its own connection, outside the store, and returns SQLite's result code.
inline int Exec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open(file.c_str(), &db);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc;
}

// Mode bits stop none of root's writes, and CI may run the tests as root. There, this thread's
// file access runs as "nobody" for the scope (setfsuid changes only the identity files are
// checked against), over a test folder handed to nobody, so a chmod means what it means for a
// player. Elsewhere it does nothing.
class AsUnprivilegedUser {
public:
    explicit AsUnprivilegedUser(const fs::path& tree) {
        if (geteuid() != 0)
            return;
        constexpr uid_t kNobody = 65534;
        std::error_code ec;
        lchown(tree.c_str(), kNobody, kNobody);
        for (const auto& e : fs::recursive_directory_iterator(tree, ec))
            lchown(e.path().c_str(), kNobody, kNobody);
        setfsuid(kNobody);
        _switched = setfsuid(static_cast<uid_t>(-1)) == static_cast<int>(kNobody);
    }
    ~AsUnprivilegedUser() {
        if (_switched)
            setfsuid(0);
    }
    AsUnprivilegedUser(const AsUnprivilegedUser&) = delete;
    AsUnprivilegedUser& operator=(const AsUnprivilegedUser&) = delete;

private:
    bool _switched = false;
};

// Whether this process really cannot write `file` or create a file beside it, as the case
// claims; false where the permissions alone do not stop it.
inline bool CannotWrite(const fs::path& file) {
    int fd = open(file.c_str(), O_WRONLY);
    if (fd >= 0) {
        close(fd);
        return false;
    }
    return true;
}
inline bool CannotCreateIn(const fs::path& folder) {
    fs::path probe = folder / "probe";
    int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0) {
        close(fd);
        unlink(probe.c_str());
        return false;
    }
    return true;
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        _dir =
            fs::temp_directory_path() / ("corvane-store-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override {
        // A test may have taken write permission away; give it back so the folder can go.
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(_dir, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(_dir, ec);
    }

    // One level below the test folder, so every test also covers creating the parent.
    fs::path DbFile() const { return _dir / "data" / "corvane.db"; }

    fs::path _dir;
};

}  // namespace Platform::Testing
