/*
 * Drives Store against real SQLite files in a fresh folder per test: values go in through one
 * Store, and a second Store or a raw SQLite connection shows what reached the file. Tables of
 * cases cover damaged files, which must be moved aside, and healthy files that must be left as
 * they were; single tests cover types, nested passes, a killed process and a held write lock. The
 * captured log is part of the result, so a LogCapture starts after the setup whose lines should
 * not count. The helpers that damage a file or take its permissions away run while no Store has it
 * open.
 */
#include "platform/store/Store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/fsuid.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <variant>

#include "platform/log/Log.h"
#include "platform/store/StoreFixture.h"

namespace Platform {
namespace {

using namespace Testing;

using Value = std::variant<bool, int32_t, float>;

// The type held by the variant picks the Store method, so the stored type follows from how a test
// value is written: int32_t{1} goes to SaveInt, 1.0f to SaveFloat.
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
    // The values sit at the edges of their types, and the last three keys are an empty one, one
    // outside ASCII, and one that would alter a statement if it were pasted into the SQL text.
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
            // The default is the opposite of the saved value, so a load that fell back to it would
            // fail.
            EXPECT_EQ(s.LoadBool(key, !*b), *b);
        }
        if (auto* i = std::get_if<int32_t>(&v)) {
            // Flipping the lowest bit gives a default that differs from every int, with no
            // overflow at either limit: 0 gives 1, and 2147483647 gives 2147483646.
            EXPECT_EQ(s.LoadInt(key, *i ^ 1), *i);
        }
        if (auto* f = std::get_if<float>(&v)) {
            float got = s.LoadFloat(key, 42.0f);
            // NaN compares unequal even to itself, so it needs its own check.
            if (std::isnan(*f)) {
                EXPECT_TRUE(std::isnan(got));
            } else {
                // Comparing bits catches a lost sign: -0.0f == 0.0f is true, but their bits are
                // 0x80000000 and 0.
                EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(*f));
            }
        }
    }
    // The two extra writes to int.zero replaced its value and added no entry, so the count equals
    // the 14 rows of the table.
    EXPECT_EQ(s.Entries().size(), std::size(values));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StoreTest, AbsentKeysGiveTheDefault) {
    Store s(DbFile());
    s.SaveInt("present", 1);
    EXPECT_FALSE(s.HasKey("absent"));
    // A key saved through SaveInt does not exist as a preference, so GetPrefInt below gives its
    // default 11 and not the saved 1.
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
    // Saved values are read from the file; values of a pass still open come from memory, and
    // must keep their type just the same.
    std::optional<Store::SavePass> open;
    for (bool inOpenPass : {false, true}) {
        // The pass stays open through the whole second round. The optional is declared after the
        // Store, so the pass is destroyed first, while its Store still exists.
        if (inOpenPass)
            open.emplace(s.BeginSavePass());
        for (const Case& c : cases) {
            // The suffix gives the second round new keys, such as "float-as-int-unsaved". Without
            // it a load could be answered by the value the first round left in the file.
            std::string key =
                std::string(c.savedName) + "-as-" + c.loadAs + (inOpenPass ? "-unsaved" : "");
            SCOPED_TRACE(key);
            Save(s, key, c.saved);
            // Outside a pass the save has already been written, so the count is 0; inside one it
            // is above 0. This proves that each round tests the source it claims to.
            ASSERT_EQ(s.UnsavedCount() > 0, inOpenPass);
            // A new capture for each case makes the count below the lines of this one load.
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

    // A double holds every int32_t and every float exactly, so one column can carry both kinds of
    // value.
    std::vector<std::tuple<std::string, std::string, std::string, double>> got;
    for (const Store::Entry& e : s.Entries())
        got.emplace_back(e.store, e.key, e.type, e.value);
    std::vector<std::tuple<std::string, std::string, std::string, double>> want = {
        {"kv", "a", "float", 1.5},
        {"kv", "volume", "int", 3},
        {"prefs", "volume", "int", 7},
        {"prefs", "z", "int", -4},
    };
    // Vectors compare in order, so this also checks the sorting: kv comes before prefs, and "a"
    // before "volume" although "volume" was saved first.
    EXPECT_EQ(got, want);
}

// Damaged files: each is moved aside untouched and a fresh, working database takes its place.
struct Damage {
    const char* name;
    // Creates the file from nothing. It runs before the test starts its LogCapture, so lines from
    // a Store used here are not counted.
    void (*make)(const fs::path& file);
};
// GoogleTest finds this overload through the namespace of the type and prints the name in its
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

void MakeGarbage(const fs::path& file) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    std::string bytes(8192, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng());
    WriteBytes(file, bytes);
}

void MakeRealDatabase(const fs::path& file) {
    Store s(file);
    // One pass means one commit for 2000 values. There is no Commit() call: the pass is destroyed
    // before the Store, and its end saves the values. The rows fill several pages, which the
    // helpers that cut or smash the middle depend on.
    auto pass = s.BeginSavePass();
    for (int i = 0; i < 2000; ++i)
        s.SaveInt("key." + std::to_string(i), i);
}

void MakeTruncated(const fs::path& file) {
    MakeRealDatabase(file);
    ASSERT_FALSE(fs::exists(file.string() + "-wal"));  // closing folded the log into the file
    // The first half keeps the header and the start of the file, so the file still looks like a
    // database but pages it refers to are gone.
    fs::resize_file(file, fs::file_size(file) / 2);
}

// Header and schema intact, one data page in the middle smashed: only a check of the pages
// finds it before a load does.
void MakeSmashedPage(const fs::path& file) {
    MakeRealDatabase(file);
    std::string bytes = ReadBytes(file);
    // Rounds the middle down to the start of a page. For 13 pages, or 53248 bytes, half is 26624,
    // which gives at = 24576, the start of the seventh page.
    const size_t page = 4096, at = bytes.size() / 2 / page * page;
    // Asks for at least one byte beyond the smashed page. That keeps the loop inside the buffer,
    // and a file of one or two pages, where the first page could be hit or nothing follows, fails
    // here.
    ASSERT_GT(bytes.size(), at + page);
    std::mt19937 rng(99);
    for (size_t i = at; i < at + page; ++i)
        bytes[i] = static_cast<char>(rng());
    WriteBytes(file, bytes);
}

// Our save format, but a table missing: not a file this build wrote.
void MakeMissingTable(const fs::path& file) {
    { Store s(file); }
    // The Store above is already closed, so its tables are in the file and no connection of its
    // own is in the way of the drop.
    ASSERT_EQ(Exec(file, "DROP TABLE prefs"), SQLITE_OK);
}

// Some other program's database that happens to sit where our save belongs.
void MakeForeignDatabase(const fs::path& file) {
    // SQLite creates a missing file but not a missing folder, and no Store has run here to make
    // it.
    fs::create_directories(file.parent_path());
    ASSERT_EQ(Exec(file,
                   "CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT);"
                   "INSERT INTO notes(text) VALUES('groceries')"),
              SQLITE_OK);
}

class DamagedFileTest : public StoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedFileTest, IsMovedAsideUntouchedAndTheStoreStartsEmpty) {
    const fs::path file = DbFile();
    GetParam().make(file);
    // A failed ASSERT inside make() returns only from that helper, so the test has to stop itself
    // here.
    if (HasFatalFailure())
        return;
    // Read before any Store opens the file, so that it can be compared with the moved copy. An
    // empty original would make that comparison prove nothing.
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
        // Names ending in -wal or -shm are SQLite's side files and would carry the same prefix if
        // they were moved too; only the database itself is compared with the original bytes.
        if (n.starts_with("corvane.db.corrupt-") && !n.ends_with("-wal") && !n.ends_with("-shm")) {
            moved.push_back(e.path());
        }
    }
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadBytes(moved[0]), original);

    // One line for the whole life of that Store: the save of "after" and the close add nothing to
    // the report of the damage.
    ASSERT_EQ(log.Lines().size(), 1u);
    const LogLine& line = log.Lines()[0];
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_NE(line.text.find("\"" + file.string() + "\""), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("\"" + moved[0].string() + "\""), std::string::npos) << line.text;

    // Drops the error line, so the check below shows that the replacement file opens without being
    // judged damaged in turn.
    log.Clear();
    Store reopened(file);
    EXPECT_EQ(reopened.LoadInt("after", 0), 1);
    EXPECT_TRUE(log.Lines().empty());
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique.
// A name ends up in the test's own name after a slash, as in ".../Garbage", and the fixture turns
// the slash into "_" for the folder.
INSTANTIATE_TEST_SUITE_P(Store, DamagedFileTest,
                         ::testing::Values(Damage{"Garbage", MakeGarbage},
                                           Damage{"Truncated", MakeTruncated},
                                           Damage{"SmashedPage", MakeSmashedPage},
                                           Damage{"MissingTable", MakeMissingTable},
                                           Damage{"ForeignDatabase", MakeForeignDatabase}),
                         [](const auto& info) { return std::string(info.param.name); });

// Healthy saves this run may not write: each is read, played on without saving, and left as
// it was, so the player loses nothing when the cause goes away (permissions put back, the
// newer version installed again).
struct Untouchable {
    const char* name;
    // Puts the file in its state; returns false when this machine cannot show it.
    bool (*make)(const fs::path& file);
    // Takes the state away where that is possible, so that the last part of the test can open the
    // file under normal conditions.
    void (*undo)(const fs::path& file);
    const char* reason;  // in the log line
};
void PrintTo(const Untouchable& u, std::ostream* os) {
    *os << u.name;
}

bool MakeReadOnlyFile(const fs::path& file) {
    // Without an option permissions() replaces the whole mode, so the file ends up as 0444.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    return CannotWrite(file);
}
void UndoReadOnlyFile(const fs::path& file) {
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
}

bool MakeReadOnlyFolder(const fs::path& file) {
    // Only the write bits go. The folder must stay searchable, or the file in it could not be
    // opened for reading either.
    fs::permissions(file.parent_path(),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    return CannotCreateIn(file.parent_path());
}
void UndoReadOnlyFolder(const fs::path& file) {
    fs::permissions(file.parent_path(), fs::perms::owner_write, fs::perm_options::add);
}

// A later build's save: format 2, a table and a value type this build has never heard of.
bool MakeNewerVersion(const fs::path& file) {
    // This is EXPECT because an ASSERT expands to a return without a value, which does not compile
    // in a function returning bool. user_version is an integer that SQLite keeps in the file
    // header for the application, and the store reports it as the save format.
    EXPECT_EQ(Exec(file,
                   "PRAGMA user_version = 2;"
                   "CREATE TABLE quests(id INTEGER PRIMARY KEY, name TEXT);"
                   "INSERT INTO quests(name) VALUES('north gate');"
                   "INSERT INTO kv(key, type, value) VALUES('title', 'text', 'Warden');"),
              SQLITE_OK);
    return true;
}
void UndoNothing(const fs::path&) {}

class UntouchableFileTest : public StoreTest, public ::testing::WithParamInterface<Untouchable> {};

TEST_P(UntouchableFileTest, IsReadAndLeftAsItWasWhileTheRunPlaysWithoutSaving) {
    const fs::path file = DbFile();
    {
        Store s(file);
        auto pass = s.BeginSavePass();
        s.SaveInt("wallet", 120);
        s.SaveFloat("volume", 0.25f);
        s.SetPrefInt("level.3.stars", 2);
    }
    // Comes after the save, because the constructor hands over only the files that exist by then,
    // and before make(), so that the probe for write access runs as the same user as the Store
    // below. That user owns the tree and can therefore change its modes.
    AsUnprivilegedUser user(_dir);
    if (!GetParam().make(file))
        GTEST_SKIP() << "this process can write the file despite its permissions";
    // Taken after make(), so a newer format counts as the starting state and not as a change.
    const auto before = Snapshot(file.parent_path());

    LogCapture log;
    {
        Store s(file);
        EXPECT_FALSE(s.IsPersistent());
        EXPECT_EQ(s.LoadInt("wallet", 0), 120);
        EXPECT_EQ(s.LoadFloat("volume", 1.0f), 0.25f);
        EXPECT_EQ(s.GetPrefInt("level.3.stars", 0), 2);
        EXPECT_FALSE(s.HasKey("title"));  // a type this build does not know is not loaded

        ASSERT_EQ(log.Lines().size(), 1u);
        const LogLine& line = log.Lines()[0];
        EXPECT_EQ(line.level, LogLevel::Warning);
        EXPECT_NE(line.text.find("\"" + file.string() + "\""), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(GetParam().reason), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("will not save"), std::string::npos) << line.text;

        // The run plays on with its own progress, in memory, without a word per save.
        s.SaveInt("wallet", 150);
        auto pass = s.BeginSavePass();
        s.SaveInt("level", 4);
        // False because nothing reached the file, yet the loads below still find the values in
        // memory.
        EXPECT_FALSE(pass.Commit());
        EXPECT_EQ(s.LoadInt("wallet", 0), 150);
        EXPECT_EQ(s.LoadInt("level", 0), 4);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    // The Store is closed by now, so this covers the close as well as the open and the failed
    // saves: no byte changed and no side file was left.
    EXPECT_EQ(Snapshot(file.parent_path()), before);

    GetParam().undo(file);
    log.Clear();
    // For NewerVersion undo() does nothing, so the same newer file is read again; the permission
    // cases open a file that can be written. In each case the wallet is the 120 from the file, not
    // the 150 that the run above held in memory.
    Store later(file);
    EXPECT_EQ(later.LoadInt("wallet", 0), 120);
    EXPECT_EQ(later.GetPrefInt("level.3.stars", 0), 2);
    EXPECT_FALSE(later.HasKey("level"));
}

INSTANTIATE_TEST_SUITE_P(
    Store, UntouchableFileTest,
    ::testing::Values(
        Untouchable{"ReadOnlyFile", MakeReadOnlyFile, UndoReadOnlyFile, "is read-only"},
        Untouchable{"ReadOnlyFolder", MakeReadOnlyFolder, UndoReadOnlyFolder,
                    "is in a folder that cannot be written"},
        Untouchable{"NewerVersion", MakeNewerVersion, UndoNothing,
                    "newer version of the game (save format 2, this build writes 1)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A newer format that moved things: what cannot be read is named, the rest still loads, and
// the file is still never written.
TEST_F(StoreTest, ANewerSaveIsReadAsFarAsItsKeysAreKnown) {
    const fs::path file = DbFile();
    {
        Store s(file);
        s.SaveInt("wallet", 120);
        s.SetPrefInt("level.3.stars", 2);
    }
    // Rebuilds kv without its type and value columns, so a query for those columns fails, while
    // prefs keeps its layout and stays readable.
    ASSERT_EQ(Exec(file,
                   "PRAGMA user_version = 7;"
                   "CREATE TABLE kv2(key TEXT PRIMARY KEY, blob BLOB);"
                   "INSERT INTO kv2 SELECT key, value FROM kv;"
                   "DROP TABLE kv; ALTER TABLE kv2 RENAME TO kv;"),
              SQLITE_OK);
    const auto before = Snapshot(file.parent_path());
    LogCapture log;
    {
        Store s(file);
        EXPECT_FALSE(s.IsPersistent());
        // The 120 is still in the file, but under a column the store does not know, so the load
        // gives its default.
        EXPECT_EQ(s.LoadInt("wallet", -1), -1);
        EXPECT_EQ(s.GetPrefInt("level.3.stars", 0), 2);
        // The format and the unreadable values share one warning.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("save format 7")) << log.Lines()[0].text;
        EXPECT_TRUE(log.Contains("its values could not be read")) << log.Lines()[0].text;
        // Kept in memory only; the snapshot after the close shows that it was not written.
        s.SaveInt("wallet", 5);
    }
    EXPECT_EQ(Snapshot(file.parent_path()), before);
}

// A damaged file that can be read but not written is still damage: moved aside (its folder
// allows that) rather than played from.
TEST_F(StoreTest, ADamagedReadOnlyFileIsStillMovedAside) {
    const fs::path file = DbFile();
    MakeSmashedPage(file);
    if (HasFatalFailure())
        return;
    const std::string original = ReadBytes(file);
    AsUnprivilegedUser user(_dir);
    // Only the file loses its write bits. Moving it needs write permission on the folder, which is
    // still there.
    if (!MakeReadOnlyFile(file))
        GTEST_SKIP() << "this process can write the file despite its permissions";
    LogCapture log;
    {
        Store s(file);
        EXPECT_TRUE(s.IsPersistent());
        EXPECT_TRUE(s.Entries().empty());
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("moved it aside")) << log.Lines()[0].text;
    int moved = 0;
    for (const auto& e : fs::directory_iterator(file.parent_path())) {
        // Side files are not filtered out here, so the count of one also says that nothing else
        // was moved along.
        if (e.path().filename().string().starts_with("corvane.db.corrupt-")) {
            ++moved;
            EXPECT_EQ(ReadBytes(e.path()), original);
        }
    }
    EXPECT_EQ(moved, 1);
}

TEST_F(StoreTest, WorksInMemoryWhenNoFileCanBeMade) {
    // A plain file stands where the folder should be, so creating the folder fails for root too
    // and the test needs no change of user.
    const fs::path blocker = _dir / "blocker";
    WriteBytes(blocker, "not a folder");
    const fs::path file = blocker / "corvane.db";

    LogCapture log;
    Store s(file);
    EXPECT_FALSE(s.IsPersistent());
    // File() still names the path that was asked for, although nothing exists there.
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
    Store reader(DbFile());  // sees only what reached the file
    // Gives the reader an old value to go on seeing: during the pass "b" must stay -1 for it,
    // while "a" and "c" must be absent.
    s.SaveInt("b", -1);
    {
        auto outer = s.BeginSavePass();
        s.SaveInt("a", 1);
        {
            auto inner = s.BeginSavePass();
            s.SaveInt("b", 2);
            EXPECT_FALSE(inner.Commit());  // the outer pass saves
        }
        s.SetPrefInt("c", 3);
        EXPECT_FALSE(reader.HasKey("a"));
        EXPECT_EQ(reader.LoadInt("b", 0), -1);
        EXPECT_FALSE(reader.HasPrefKey("c"));
        // The writer sees its own pass before it lands.
        EXPECT_EQ(s.LoadInt("a", 0), 1);
        EXPECT_EQ(s.LoadInt("b", 0), 2);
        EXPECT_EQ(s.GetPrefInt("c", 0), 3);
        EXPECT_TRUE(s.HasKey("a"));
        EXPECT_TRUE(s.HasPrefKey("c"));
        std::vector<std::pair<std::string, double>> entries;
        for (const Store::Entry& e : s.Entries())
            entries.emplace_back(e.store + ":" + e.key, e.value);
        // Values of the open pass are laid over those in the file: "b" is listed once, as 2, and
        // the -1 still on disk does not show.
        EXPECT_EQ(entries, (std::vector<std::pair<std::string, double>>{
                               {"kv:a", 1}, {"kv:b", 2}, {"prefs:c", 3}}));
        // Three keys wait to be written: a and b from the key values, c from the preferences.
        EXPECT_EQ(s.UnsavedCount(), 3u);

        EXPECT_TRUE(outer.Commit());
        EXPECT_FALSE(outer.Commit());  // once only
        EXPECT_EQ(s.UnsavedCount(), 0u);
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
    // The fork comes before this process opens a Store, because an SQLite connection must not be
    // carried across a fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        Store s(DbFile());
        {
            // This pass ends with its scope and is saved, so "a" to "z" are 1 in the file before
            // the second pass begins.
            auto pass = s.BeginSavePass();
            for (char c = 'a'; c <= 'z'; ++c)
                s.SaveInt(std::string(1, c), 1);
        }
        auto pass = s.BeginSavePass();
        for (int i = 0; i < 1000; ++i) {
            // The first 26 rounds overwrite "a" to "z" with 2; the other 974 add keys from
            // "new.26" to "new.999". Any of these in the file would show a pass written in part.
            s.SaveInt(i < 26 ? std::string(1, char('a' + i)) : "new." + std::to_string(i), 2);
        }
        char ready = 1;
        // The byte is sent once all 1000 values are in the open pass, so the kill cannot come
        // before them.
        if (write(pipeFds[1], &ready, 1) != 1)
            _exit(1);
        // The child must not leave this scope: the end of the pass would save it.
        for (;;)
            pause();
    }
    // With the parent's copy of the write end closed, read() returns 0 if the child dies early;
    // otherwise it would wait forever.
    close(pipeFds[1]);
    char ready = 0;
    ssize_t n = read(pipeFds[0], &ready, 1);
    close(pipeFds[0]);
    // The kill and the wait come before the checks, so a failed ASSERT leaves no child running.
    // After waitpid the child is gone and its file locks with it.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(n, 1) << "the child died before opening its second pass";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    LogCapture log;
    Store s(DbFile());
    for (char c = 'a'; c <= 'z'; ++c)
        EXPECT_EQ(s.LoadInt(std::string(1, c), 0), 1) << c;
    // Exactly the 26 keys of the first pass: no "new." key got in.
    EXPECT_EQ(s.Entries().size(), 26u);
    EXPECT_TRUE(log.Lines().empty());
}

// Another process holding the write lock, as a second copy of the game would.
class WriteLock {
public:
    explicit WriteLock(const fs::path& file) {
        sqlite3_open(file.c_str(), &_db);
        // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until the first
        // write. Other connections can still read.
        EXPECT_EQ(sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~WriteLock() {
        // After an explicit Release() there is no transaction left, so this second ROLLBACK fails
        // without effect and its result is ignored.
        Release();
        sqlite3_close(_db);
    }
    void Release() { sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr); }

private:
    sqlite3* _db = nullptr;
};

TEST_F(StoreTest, ASaveThatCannotGetTheLockKeepsItsValuesForTheNextSave) {
    Store s(DbFile());
    Store reader(DbFile());
    s.SaveInt("wallet", 10);
    // Long enough that only the first failure below is reported until the interval is changed.
    s.SetFailureReportInterval(std::chrono::hours(1));
    LogCapture log;
    {
        WriteLock lock(DbFile());
        // The first failure, and the one that is logged: at this moment a single value is waiting,
        // hence "1 value(s)" in the line checked below.
        s.SaveInt("wallet", 20);
        {
            auto pass = s.BeginSavePass();
            s.SaveInt("level", 3);
            s.SetPrefInt("stars.3", 2);
            EXPECT_FALSE(pass.Commit());
        }
        s.SaveBool("seen", true);
        // wallet, level, stars.3 and seen: each failed save adds to what is kept and drops
        // nothing.
        EXPECT_EQ(s.UnsavedCount(), 4u);
        // This run goes on with what it saved; the file still holds the last save.
        EXPECT_EQ(s.LoadInt("wallet", 0), 20);
        EXPECT_EQ(s.GetPrefInt("stars.3", 0), 2);
        EXPECT_EQ(reader.LoadInt("wallet", 0), 10);
        EXPECT_FALSE(reader.HasKey("level"));

        // Three failed saves inside the interval: one line, naming the file and why.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains("\"" + DbFile().string() + "\"")) << log.Lines()[0].text;
        EXPECT_TRUE(log.Contains("locked")) << log.Lines()[0].text;
        EXPECT_TRUE(log.Contains("1 value(s) are kept")) << log.Lines()[0].text;

        // Once the interval has passed, the next failure reports the ones in between too.
        s.SetFailureReportInterval(std::chrono::milliseconds(0));
        // Replaces the waiting 20, so the count stays at 4. The failures since the first report
        // are the pass, "seen" and this one, which makes 3.
        s.SaveInt("wallet", 30);
        ASSERT_EQ(log.Lines().size(), 2u);
        EXPECT_NE(log.Lines()[1].text.find("4 value(s) are kept"), std::string::npos)
            << log.Lines()[1].text;
        EXPECT_NE(log.Lines()[1].text.find("3 failed saves since the last report"),
                  std::string::npos)
            << log.Lines()[1].text;
    }

    // The lock is gone: the next save writes everything kept, and says so.
    s.SetPrefInt("volume", 5);
    // The save of one preference wrote five values: the four that were kept and its own.
    EXPECT_EQ(s.UnsavedCount(), 0u);
    EXPECT_EQ(reader.LoadInt("wallet", 0), 30);
    EXPECT_EQ(reader.LoadInt("level", 0), 3);
    EXPECT_EQ(reader.GetPrefInt("stars.3", 0), 2);
    EXPECT_TRUE(reader.LoadBool("seen", false));
    EXPECT_EQ(reader.GetPrefInt("volume", 0), 5);
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[2].level, LogLevel::Info);
    EXPECT_NE(log.Lines()[2].text.find("again"), std::string::npos) << log.Lines()[2].text;
}

// The other copy of the game was already saving when this one started: the file opens for
// saving all the same, and closing writes what the held lock kept back.
TEST_F(StoreTest, AStoreOpenedUnderAHeldLockSavesWhenItCloses) {
    { Store first(DbFile()); }
    {
        // The Store above has already made the file, so the one opened under the lock finds a
        // complete database and has none to create.
        WriteLock lock(DbFile());
        LogCapture log;
        Store s(DbFile());
        EXPECT_TRUE(s.IsPersistent());
        EXPECT_TRUE(log.Lines().empty());
        s.SaveInt("wallet", 99);
        // Shows that the save did fail under the lock; if it had gone through, the close would
        // have nothing left to prove.
        ASSERT_EQ(s.UnsavedCount(), 1u);
        // The lock has to go before the scope ends: s is declared last and destroyed first, ahead
        // of the WriteLock, and its close needs the write lock to store the 99.
        lock.Release();
    }  // no save after the lock went: only the close can write it
    Store reopened(DbFile());
    EXPECT_EQ(reopened.LoadInt("wallet", 0), 99);
}

}  // namespace
}  // namespace Platform
