// What a save survives: a power cut (each save is flushed to the disk before it returns) and a
// process killed at any moment (the file stays sound and holds the last save it reported).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <random>
#include <thread>

#include "platform/log/Log.h"
#include "platform/store/Store.h"
#include "platform/store/StoreFixture.h"
#include "platform/store/TestVfs.h"

namespace Platform {
namespace {

using namespace Testing;

// The journal mode a file's header records: 1 for a rollback journal, 2 for a write-ahead log.
int HeaderJournalMode(const fs::path& file) {
    std::string bytes = ReadBytes(file);
    return bytes.size() >= 100 ? bytes[18] : -1;
}

struct FileSystem {
    const char* name;
    bool sharedMemory;
    int journalMode;  // in the header
};
void PrintTo(const FileSystem& f, std::ostream* os) {
    *os << f.name;
}

class DurableSaveTest : public StoreTest, public ::testing::WithParamInterface<FileSystem> {};

// Without a flush before the save returns (synchronous = NORMAL in a write-ahead log), a power
// cut can take a save the game already reported; a count of flushes per save shows it.
TEST_P(DurableSaveTest, EverySaveIsFlushedToTheDiskBeforeItReturns) {
    TestVfs vfs({.sharedMemory = GetParam().sharedMemory});
    const fs::path file = DbFile();
    LogCapture log;
    {
        Store s(file);
        ASSERT_TRUE(s.IsPersistent());
        if (GetParam().sharedMemory) {
            EXPECT_TRUE(log.Lines().empty());
        } else {
            // Refused: said once, and saving goes on with a rollback journal.
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
            EXPECT_TRUE(log.Contains("\"" + file.string() + "\"")) << log.Lines()[0].text;
            EXPECT_TRUE(log.Contains("write-ahead log")) << log.Lines()[0].text;
        }

        const std::pair<const char*, std::function<bool()>> saves[] = {
            {"a lone int",
             [&] {
                 s.SaveInt("wallet", 250);
                 return s.UnsavedCount() == 0;
             }},
            {"a lone preference",
             [&] {
                 s.SetPrefInt("level.1.stars", 3);
                 return s.UnsavedCount() == 0;
             }},
            {"a pass",
             [&] {
                 auto pass = s.BeginSavePass();
                 for (int i = 0; i < 50; ++i)
                     s.SaveInt("score." + std::to_string(i), i);
                 s.SaveBool("tutorial.done", true);
                 return pass.Commit();
             }},
        };
        for (const auto& [what, save] : saves) {
            SCOPED_TRACE(what);
            const int before = vfs.Syncs();
            EXPECT_TRUE(save());
            EXPECT_GT(vfs.Syncs(), before);
        }
        EXPECT_EQ(HeaderJournalMode(file), GetParam().journalMode);
    }
    Store reopened(file);
    EXPECT_EQ(reopened.LoadInt("wallet", 0), 250);
    EXPECT_EQ(reopened.GetPrefInt("level.1.stars", 0), 3);
    EXPECT_EQ(reopened.LoadInt("score.49", 0), 49);
    EXPECT_TRUE(reopened.LoadBool("tutorial.done", false));
}

INSTANTIATE_TEST_SUITE_P(Store, DurableSaveTest,
                         ::testing::Values(FileSystem{"WriteAheadLog", true, 2},
                                           FileSystem{"NoSharedMemory", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a rollback journal nothing is written beside the file until a save, so a folder that
// cannot take the journal must be found at start, not at the first save, which would fail.
TEST_F(StoreTest, WithoutAWriteAheadLogAReadOnlyFolderIsFoundAtStart) {
    TestVfs vfs({.sharedMemory = false});
    const fs::path file = DbFile();
    {
        Store s(file);
        s.SaveInt("wallet", 40);
    }
    ASSERT_EQ(HeaderJournalMode(file), 1);
    AsUnprivilegedUser user(_dir);
    fs::permissions(file.parent_path(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    if (!CannotCreateIn(file.parent_path()))
        GTEST_SKIP() << "this process can write the folder despite its permissions";
    const auto before = Snapshot(file.parent_path());
    LogCapture log;
    {
        Store s(file);
        EXPECT_FALSE(s.IsPersistent());
        EXPECT_EQ(s.LoadInt("wallet", 0), 40);
        s.SaveInt("wallet", 50);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(log.Contains("will not save")) << log.Lines()[0].text;
    }
    EXPECT_EQ(Snapshot(file.parent_path()), before);
}

// ---- killed while saving ------------------------------------------------------------------

constexpr int kKeys = 64;

int32_t ValueOf(int generation, int key) {
    return generation * kKeys + key;
}

// Saves generation after generation, each a pass over every key, and reports each generation
// on the pipe once its Commit() has returned true. Never returns.
[[noreturn]] void SaveUntilKilled(const fs::path& file, int reportFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test that died
    Log::SetEchoToStderr(false);
    Store s(file);
    int32_t generation = s.GetPrefInt("generation", 0);
    for (;;) {
        ++generation;
        auto pass = s.BeginSavePass();
        for (int k = 0; k < kKeys; ++k)
            s.SaveInt("key." + std::to_string(k), ValueOf(generation, k));
        s.SetPrefInt("generation", generation);
        if (pass.Commit() && write(reportFd, &generation, sizeof generation) != sizeof generation)
            _exit(3);
    }
}

// What a killed child left: the generation every key agrees on, or a description of the
// damage.
struct Found {
    int generation = -1;
    std::string problem;
};

Found Inspect(const fs::path& file) {
    Found found;
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        found.problem = "cannot open it";
        sqlite3_close(db);
        return found;
    }
    auto query = [&](const std::string& sql, auto row) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(s)) == SQLITE_ROW)
                row(s);
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE && found.problem.empty())
            found.problem = sql + ": " + sqlite3_errmsg(db);
    };
    int tables = 0;
    query("SELECT count(*) FROM sqlite_schema WHERE type = 'table'",
          [&](sqlite3_stmt* s) { tables = sqlite3_column_int(s, 0); });
    if (tables == 0 && found.problem.empty()) {
        // Killed before its first save made the tables: nothing saved, nothing lost.
        sqlite3_close(db);
        found.generation = 0;
        return found;
    }
    std::string check;
    query("PRAGMA integrity_check", [&](sqlite3_stmt* s) {
        check += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    });
    if (check != "ok" && found.problem.empty())
        found.problem = "integrity check: " + check;
    query("SELECT value FROM prefs WHERE key = 'generation'",
          [&](sqlite3_stmt* s) { found.generation = sqlite3_column_int(s, 0); });
    if (found.generation < 0) {
        found.generation = 0;  // nothing saved yet: no key may be there either
    }
    int keys = 0;
    query("SELECT key, value FROM kv", [&](sqlite3_stmt* s) {
        ++keys;
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        int k = std::stoi(key.substr(4));
        if (sqlite3_column_int(s, 1) != ValueOf(found.generation, k) && found.problem.empty()) {
            found.problem = fmt::format("\"{}\" holds {}, not generation {}", key,
                                        sqlite3_column_int(s, 1), found.generation);
        }
    });
    if (keys != (found.generation > 0 ? kKeys : 0) && found.problem.empty())
        found.problem = fmt::format("{} keys for generation {}", keys, found.generation);
    sqlite3_close(db);
    return found;
}

// Reads the generations the child reported until it goes quiet for `wait` (or, with
// `untilFirst`, until the first one); returns the last.
int ReadReports(int fd, int last, std::chrono::milliseconds wait, bool untilFirst) {
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(wait.count())) <= 0)
            return last;
        int32_t g;
        if (read(fd, &g, sizeof g) != sizeof g)
            return last;  // the child is gone and the pipe drained
        last = g;
        if (untilFirst)
            return last;
    }
}

// Kills a child that saves in a loop at random moments, many times over the same file: at its
// start (opening, recovering the last kill's log), in the middle of writing a pass, inside a
// commit. After each kill the file must be sound and hold the last generation the child
// reported, or the one after it (committed, killed before it could say so), whole.
TEST_F(StoreTest, AFileKilledAtRandomMomentsKeepsTheLastReportedSave) {
    const fs::path file = DbFile();
    fs::create_directories(file.parent_path());
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 15000);

    constexpr int kRounds = 60;
    int generation = 0, reportedRounds = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveUntilKilled(file, fds[1]);
        }
        close(fds[1]);
        // Half the rounds count from the child's start, so some kills land while it opens
        // the file; the others from its first report, so every one of those checks a save.
        int reported = generation;
        const bool fromFirstReport = round % 2 == 1;
        if (fromFirstReport)
            reported = ReadReports(fds[0], reported, std::chrono::seconds(10), true);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        reported = ReadReports(fds[0], reported, std::chrono::milliseconds(0), false);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended on its own with status " << status;
        if (fromFirstReport) {
            ASSERT_GT(reported, generation) << "the child never reported a save";
        }
        if (reported > generation)
            ++reportedRounds;

        Found found = Inspect(file);
        ASSERT_EQ(found.problem, "");
        ASSERT_TRUE(found.generation == reported || found.generation == reported + 1)
            << "the file holds generation " << found.generation << ", the child reported "
            << reported;
        generation = found.generation;
    }
    EXPECT_GE(reportedRounds, kRounds / 2);
    for (const auto& e : fs::directory_iterator(file.parent_path())) {
        EXPECT_FALSE(e.path().filename().string().starts_with("corvane.db.corrupt-"))
            << "the store judged a killed save damaged";
    }
}

}  // namespace
}  // namespace Platform
