#include "platform/store/Store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <variant>

#include "platform/log/Log.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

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
    void TearDown() override { fs::remove_all(_dir); }

    // One level below the test folder, so every test also covers creating the parent.
    fs::path DbFile() const { return _dir / "data" / "corvane.db"; }

    fs::path _dir;
};

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

using Value = std::variant<bool, int32_t, float>;

void Save(Store& s, const std::string& key, const Value& v) {
    std::visit(
        [&](auto x) {
            using T = decltype(x);
            if constexpr (std::is_same_v<T, bool>)
                s.SaveBool(key, x);
            if constexpr (std::is_same_v<T, int32_t>)
                s.SaveInt(key, x);
            if constexpr (std::is_same_v<T, float>)
                s.SaveFloat(key, x);
        },
        v);
}

TEST_F(StoreTest, EachTypeRoundTripsAcrossAReopen) {
    const std::pair<std::string, Value> values[] = {
        {"flag.on", true},
        {"flag.off", false},
        {"int.zero", int32_t{0}},
        {"int.min", std::numeric_limits<int32_t>::min()},
        {"int.max", std::numeric_limits<int32_t>::max()},
        {"float.third", 1.0f / 3.0f},
        {"float.negzero", -0.0f},
        {"float.denorm", std::numeric_limits<float>::denorm_min()},
        {"float.lowest", std::numeric_limits<float>::lowest()},
        {"float.inf", std::numeric_limits<float>::infinity()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"", int32_t{5}},
        {"clé ✓", int32_t{9}},
        {"'; DROP TABLE kv; --", int32_t{1}},
    };
    {
        Store s(DbFile());
        for (const auto& [key, v] : values)
            Save(s, key, v);
        Save(s, "int.zero", int32_t{77});  // overwritten before the reopen
        Save(s, "int.zero", int32_t{0});
    }
    LogCapture log;
    Store s(DbFile());
    for (const auto& [key, v] : values) {
        SCOPED_TRACE("key \"" + key + "\"");
        EXPECT_TRUE(s.HasKey(key));
        if (auto* b = std::get_if<bool>(&v)) {
            EXPECT_EQ(s.LoadBool(key, !*b), *b);
        }
        if (auto* i = std::get_if<int32_t>(&v)) {
            EXPECT_EQ(s.LoadInt(key, *i ^ 1), *i);
        }
        if (auto* f = std::get_if<float>(&v)) {
            float got = s.LoadFloat(key, 42.0f);
            if (std::isnan(*f)) {
                EXPECT_TRUE(std::isnan(got));
            } else {
                EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(*f));
            }
        }
    }
    EXPECT_EQ(s.Entries().size(), std::size(values));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StoreTest, AbsentKeysGiveTheDefault) {
    Store s(DbFile());
    s.SaveInt("present", 1);
    EXPECT_FALSE(s.HasKey("absent"));
    EXPECT_FALSE(s.HasPrefKey("present"));
    EXPECT_TRUE(s.LoadBool("absent", true));
    EXPECT_FALSE(s.LoadBool("absent", false));
    EXPECT_EQ(s.LoadInt("absent", -3), -3);
    EXPECT_EQ(s.LoadFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(s.GetPrefInt("present", 11), 11);
}

TEST_F(StoreTest, LoadingAnotherTypeGivesTheDefaultAndOneWarning) {
    struct Case {
        Value saved;
        const char* savedName;
        const char* loadAs;
    };
    const Case cases[] = {
        {2.5f, "float", "int"}, {int32_t{3}, "int", "float"}, {int32_t{1}, "int", "bool"},
        {true, "bool", "int"},  {0.0f, "float", "bool"},
    };
    Store s(DbFile());
    for (const Case& c : cases) {
        std::string key = std::string(c.savedName) + "-as-" + c.loadAs;
        SCOPED_TRACE(key);
        Save(s, key, c.saved);
        LogCapture log;
        std::string_view as = c.loadAs;
        if (as == "int") {
            EXPECT_EQ(s.LoadInt(key, -9), -9);
        } else if (as == "float") {
            EXPECT_EQ(s.LoadFloat(key, -9.5f), -9.5f);
        } else {
            EXPECT_TRUE(s.LoadBool(key, true));
        }
        ASSERT_EQ(log.Lines().size(), 1u);
        const LogLine& line = log.Lines()[0];
        EXPECT_EQ(line.level, LogLevel::Warning);
        EXPECT_NE(line.text.find("\"" + key + "\""), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(std::string("stored as ") + c.savedName), std::string::npos)
            << line.text;
        EXPECT_NE(line.text.find(std::string("loaded as ") + c.loadAs), std::string::npos)
            << line.text;
    }
}

TEST_F(StoreTest, TheSameKeyInKeyValuesAndPreferencesDoesNotCollide) {
    {
        Store s(DbFile());
        s.SaveInt("volume", 3);
        s.SetPrefInt("volume", 7);
        s.SaveFloat("a", 1.5f);
        s.SetPrefInt("z", 1);
        s.SetPrefInt("z", -4);
    }
    Store s(DbFile());
    EXPECT_EQ(s.LoadInt("volume", 0), 3);
    EXPECT_EQ(s.GetPrefInt("volume", 0), 7);
    EXPECT_FALSE(s.HasKey("z"));
    EXPECT_FALSE(s.HasPrefKey("a"));

    std::vector<std::tuple<std::string, std::string, std::string, double>> got;
    for (const Store::Entry& e : s.Entries())
        got.emplace_back(e.store, e.key, e.type, e.value);
    std::vector<std::tuple<std::string, std::string, std::string, double>> want = {
        {"kv", "a", "float", 1.5},
        {"kv", "volume", "int", 3},
        {"prefs", "volume", "int", 7},
        {"prefs", "z", "int", -4},
    };
    EXPECT_EQ(got, want);
}

// Damaged files: each is moved aside untouched and a fresh, working database takes its place.
struct Damage {
    const char* name;
    void (*make)(const fs::path& file);
};
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

void MakeGarbage(const fs::path& file) {
    std::mt19937 rng(1234);
    std::string bytes(8192, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng());
    WriteBytes(file, bytes);
}

void MakeRealDatabase(const fs::path& file) {
    Store s(file);
    auto pass = s.BeginSavePass();
    for (int i = 0; i < 2000; ++i)
        s.SaveInt("key." + std::to_string(i), i);
}

void MakeTruncated(const fs::path& file) {
    MakeRealDatabase(file);
    ASSERT_FALSE(fs::exists(file.string() + "-wal"));  // closing folded the log into the file
    fs::resize_file(file, fs::file_size(file) / 2);
}

// Header and schema intact, one data page in the middle smashed: only a check of the pages
// finds it before a load does.
void MakeSmashedPage(const fs::path& file) {
    MakeRealDatabase(file);
    std::string bytes = ReadBytes(file);
    const size_t page = 4096, at = bytes.size() / 2 / page * page;
    ASSERT_GT(bytes.size(), at + page);
    std::mt19937 rng(99);
    for (size_t i = at; i < at + page; ++i)
        bytes[i] = static_cast<char>(rng());
    WriteBytes(file, bytes);
}

void MakeFutureSchema(const fs::path& file) {
    { Store s(file); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = DELETE; PRAGMA user_version = 99", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

class DamagedFileTest : public StoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFileTest, IsMovedAsideUntouchedAndTheStoreStartsEmpty) {
    const fs::path file = DbFile();
    GetParam().make(file);
    if (HasFatalFailure())
        return;
    const std::string original = ReadBytes(file);
    ASSERT_FALSE(original.empty());

    LogCapture log;
    {
        Store s(file);
        EXPECT_TRUE(s.IsPersistent());
        EXPECT_TRUE(s.Entries().empty());
        s.SaveInt("after", 1);
    }

    std::vector<fs::path> moved;
    for (const auto& e : fs::directory_iterator(file.parent_path())) {
        std::string n = e.path().filename().string();
        if (n.starts_with("corvane.db.corrupt-") && !n.ends_with("-wal") && !n.ends_with("-shm")) {
            moved.push_back(e.path());
        }
    }
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadBytes(moved[0]), original);

    ASSERT_EQ(log.Lines().size(), 1u);
    const LogLine& line = log.Lines()[0];
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_NE(line.text.find("\"" + file.string() + "\""), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("\"" + moved[0].string() + "\""), std::string::npos) << line.text;

    log.Clear();
    Store reopened(file);
    EXPECT_EQ(reopened.LoadInt("after", 0), 1);
    EXPECT_TRUE(log.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Store, DamagedFileTest,
                         ::testing::Values(Damage{"Garbage", MakeGarbage},
                                           Damage{"Truncated", MakeTruncated},
                                           Damage{"SmashedPage", MakeSmashedPage},
                                           Damage{"FutureSchema", MakeFutureSchema}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, WorksInMemoryWhenNoFileCanBeMade) {
    const fs::path blocker = _dir / "blocker";
    WriteBytes(blocker, "not a folder");
    const fs::path file = blocker / "corvane.db";

    LogCapture log;
    Store s(file);
    EXPECT_FALSE(s.IsPersistent());
    EXPECT_EQ(s.File(), file);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains("\"" + file.string() + "\""));
    EXPECT_TRUE(log.Contains("progress will not be kept"));

    s.SaveInt("level", 4);
    s.SetPrefInt("level", 8);
    EXPECT_EQ(s.LoadInt("level", 0), 4);
    EXPECT_EQ(s.GetPrefInt("level", 0), 8);
    EXPECT_EQ(ReadBytes(blocker), "not a folder");
}

TEST_F(StoreTest, NestedPassesJoinTheOuterOneWhichCommitsOnce) {
    Store s(DbFile());
    Store reader(DbFile());  // sees only committed data
    {
        auto outer = s.BeginSavePass();
        s.SaveInt("a", 1);
        {
            auto inner = s.BeginSavePass();
            s.SaveInt("b", 2);
        }
        s.SetPrefInt("c", 3);
        EXPECT_FALSE(reader.HasKey("a"));
        EXPECT_FALSE(reader.HasKey("b"));
        EXPECT_FALSE(reader.HasPrefKey("c"));
        outer.Commit();
        EXPECT_EQ(reader.LoadInt("a", 0), 1);
        EXPECT_EQ(reader.LoadInt("b", 0), 2);
        EXPECT_EQ(reader.GetPrefInt("c", 0), 3);
        s.SaveInt("d", 4);  // after Commit() writes go straight to the file again
        EXPECT_EQ(reader.LoadInt("d", 0), 4);
    }
}

TEST_F(StoreTest, AKillDuringAPassLeavesTheLastCommittedPass) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        Store s(DbFile());
        {
            auto pass = s.BeginSavePass();
            for (char c = 'a'; c <= 'z'; ++c)
                s.SaveInt(std::string(1, c), 1);
        }
        auto pass = s.BeginSavePass();
        for (int i = 0; i < 1000; ++i) {
            s.SaveInt(i < 26 ? std::string(1, char('a' + i)) : "new." + std::to_string(i), 2);
        }
        char ready = 1;
        if (write(pipeFds[1], &ready, 1) != 1)
            _exit(1);
        for (;;)
            pause();
    }
    close(pipeFds[1]);
    char ready = 0;
    ssize_t n = read(pipeFds[0], &ready, 1);
    close(pipeFds[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(n, 1) << "the child died before opening its second pass";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    LogCapture log;
    Store s(DbFile());
    for (char c = 'a'; c <= 'z'; ++c)
        EXPECT_EQ(s.LoadInt(std::string(1, c), 0), 1) << c;
    EXPECT_EQ(s.Entries().size(), 26u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StoreTest, AFailedWriteIsLoggedOnceWithTheFileAndTheStoreRecovers) {
    Store s(DbFile());
    Store other(DbFile());
    LogCapture log;
    {
        auto hold = other.BeginSavePass();  // holds the write lock past our busy timeout
        s.SaveInt("x", 1);
        s.SetPrefInt("y", 2);
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains("\"" + DbFile().string() + "\"")) << log.Lines()[0].text;
    EXPECT_TRUE(log.Contains("\"x\""));
    EXPECT_FALSE(s.HasKey("x"));

    s.SaveInt("x", 5);
    EXPECT_EQ(other.LoadInt("x", 0), 5);
}

}  // namespace
}  // namespace Platform
