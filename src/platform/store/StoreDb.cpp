#include "platform/store/StoreDb.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <set>
#include <system_error>
#include <vector>

#include "platform/log/Log.h"

namespace Platform::Detail {

namespace fs = std::filesystem;

namespace {

// Bump when the tables change, and teach OpenForSaving() to migrate the versions before it.
constexpr int kSchemaVersion = 1;

// Long enough to ride out another connection's checkpoint or recovery, once, at start.
constexpr int kOpenBusyTimeoutMs = 250;

// A rollback journal is listed too: a hot one next to a moved-aside file would otherwise be
// replayed into the fresh database.
constexpr const char* kSiblingSuffixes[] = {"-wal", "-shm", "-journal"};

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

fs::path WithSuffix(const fs::path& p, const char* suffix) {
    return fs::path(p.string() + suffix);
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// A new directory entry survives a power cut only once its folder has been flushed.
void SyncFolder(const fs::path& folder) {
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

struct Failure {
    OpenProblem problem;
    std::string message;
};
using Step = std::optional<Failure>;  // empty when the step worked

OpenProblem ProblemOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return OpenProblem::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return OpenProblem::Busy;
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return OpenProblem::NotWritable;
        default:
            return OpenProblem::Unusable;
    }
}

// NotWritable messages read after the file's name in the log ("<file>" is read-only); the
// others are SQLite's own, in brackets.
Failure FailureOf(sqlite3* db, int rc) {
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (rc == SQLITE_READONLY_DIRECTORY)
        return {OpenProblem::NotWritable, "is in a folder that cannot be written"};
    OpenProblem problem = ProblemOf(rc);
    if (problem == OpenProblem::NotWritable)
        message = fmt::format("cannot be written ({})", message);
    return {problem, std::move(message)};
}

// Runs a one-row query (or a statement) and returns its first column as text.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement s(raw);
    if (rc != SQLITE_OK)
        return std::nullopt;
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(s.get(), 0);
        rc = SQLITE_OK;
        return std::string(t ? reinterpret_cast<const char*>(t) : "");
    }
    if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
        return std::string();
    }
    rc = sqlite3_extended_errcode(db);
    return std::nullopt;
}

// ---- the steps of opening a file --------------------------------------------------------

Step Connect(StoreDb& db, const std::string& name, int flags) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_EXRESCODE, nullptr);
    db.handle.reset(raw);  // a failed open still returns a handle that must be closed
    if (rc != SQLITE_OK)
        return FailureOf(raw, rc);
    sqlite3_busy_timeout(raw, kOpenBusyTimeoutMs);
    return {};
}

// Reads every page and index before anything is written, so a file refused here keeps the
// bytes it came with.
Step CheckIntegrity(sqlite3* db) {
    int rc;
    auto report = QueryText(db, "PRAGMA integrity_check", rc);
    if (!report)
        return FailureOf(db, rc);
    if (*report == "ok")
        return {};
    // The report leads with a "*** in database main ***" line, then up to a hundred problems
    // one a line; the first says enough for a log line.
    std::string what = *report;
    if (what.starts_with("***"))
        what.erase(0, what.find('\n') + 1);
    if (auto nl = what.find('\n'); nl != std::string::npos)
        what = what.substr(0, nl) + " (and more)";
    return Failure{OpenProblem::Damaged, "integrity check failed: " + what};
}

struct Schema {
    int version = 0;
    std::set<std::string> tables;

    bool IsEmpty() const { return version == 0 && tables.empty(); }
    bool IsOurs() const {
        return version == kSchemaVersion && tables.count("kv") && tables.count("prefs");
    }
    bool IsNewer() const { return version > kSchemaVersion; }
};

Step ReadSchema(sqlite3* db, Schema& schema) {
    int rc;
    auto version = QueryText(db, "PRAGMA user_version", rc);
    if (!version)
        return FailureOf(db, rc);
    schema.version = std::atoi(version->c_str());
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table'", -1, &s,
                            nullptr);
    Statement list(s);
    if (rc != SQLITE_OK)
        return FailureOf(db, rc);
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
        schema.tables.insert(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    if (rc != SQLITE_DONE)
        return FailureOf(db, sqlite3_extended_errcode(db));
    return {};
}

// Newer saves are someone's progress in a format this build does not know: never ours to
// change, whatever tables they hold.
Step CheckSchemaIsOurs(const Schema& schema) {
    if (schema.IsNewer()) {
        return Failure{OpenProblem::NotWritable,
                       fmt::format("was saved by a newer version of the game (save format {}, "
                                   "this build writes {})",
                                   schema.version, kSchemaVersion)};
    }
    if (schema.IsEmpty() || schema.IsOurs())
        return {};
    return Failure{OpenProblem::Damaged,
                   fmt::format("schema version {} with {} table(s) is not one this build reads",
                               schema.version, schema.tables.size())};
}

// A commit in a write-ahead log with a full sync is flushed to the disk before it returns, so a
// save that returned survives a power cut (with NORMAL it survives only a killed process).
Step UseDurableJournal(sqlite3* db, bool& logged, std::string& warning) {
    int rc;
    auto mode = QueryText(db, "PRAGMA journal_mode = WAL", rc);
    if (!mode)
        return FailureOf(db, rc);
    logged = *mode == "wal";
    if (!logged) {
        // SQLite keeps the old mode and answers with it where the file system offers no shared
        // memory for the log's index. A rollback journal with a full sync is as durable; it
        // only makes other readers wait while a save is written.
        if (*mode != "delete" && *mode != "truncate" && *mode != "persist") {
            mode = QueryText(db, "PRAGMA journal_mode = DELETE", rc);
            if (!mode)
                return FailureOf(db, rc);
            if (*mode != "delete") {
                return Failure{OpenProblem::Unusable,
                               fmt::format("it keeps journal mode \"{}\", which a power cut "
                                           "could leave half-written",
                                           *mode)};
            }
        }
        warning = fmt::format(
            "cannot keep a write-ahead log here (journal mode stays \"{}\"); saves use a "
            "rollback journal with a full sync instead, as durable but slower",
            *mode);
    }
    if (!QueryText(db, "PRAGMA synchronous = FULL", rc))
        return FailureOf(db, rc);
    auto sync = QueryText(db, "PRAGMA synchronous", rc);
    if (!sync)
        return FailureOf(db, rc);
    if (*sync != "2")
        return Failure{OpenProblem::Unusable, "it refused synchronous = FULL"};
    return {};
}

// A rollback journal is made only when a save writes, so a folder that cannot hold one would
// show only at the first save. Rewriting the version finds out now. (With a write-ahead log,
// reading the file already needed its files beside it.)
Step CheckWritable(sqlite3* db) {
    std::string touch =
        fmt::format("BEGIN IMMEDIATE; PRAGMA user_version = {}; COMMIT;", kSchemaVersion);
    if (sqlite3_exec(db, touch.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return {};
    Failure f = FailureOf(db, sqlite3_extended_errcode(db));
    if (!sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return f;
}

Step CreateTables(sqlite3* db) {
    std::string create = fmt::format(
        "BEGIN IMMEDIATE;"
        "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)"
        " WITHOUT ROWID;"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"
        " WITHOUT ROWID;"
        "PRAGMA user_version = {};"
        "COMMIT;",
        kSchemaVersion);
    int rc = sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return {};
    Failure f = FailureOf(db, sqlite3_extended_errcode(db));
    if (!sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return f;
}

Step PrepareStatements(StoreDb& db) {
    struct {
        Statement* target;
        const char* sql;
    } statements[] = {
        {&db.loadKv, "SELECT type, value FROM kv WHERE key = ?1"},
        {&db.saveKv,
         "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3)"
         " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&db.hasKv, "SELECT 1 FROM kv WHERE key = ?1"},
        {&db.loadPref, "SELECT value FROM prefs WHERE key = ?1"},
        {&db.savePref,
         "INSERT INTO prefs(key, value) VALUES(?1, ?2)"
         " ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&db.hasPref, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&db.begin, "BEGIN IMMEDIATE"},
        {&db.commit, "COMMIT"},
        {&db.rollback, "ROLLBACK"},
        {&db.entries,
         "SELECT 'kv', key, type, value FROM kv"
         " UNION ALL SELECT 'prefs', key, 'int', value FROM prefs ORDER BY 2, 1"},
    };
    for (auto& [target, sql] : statements) {
        sqlite3_stmt* s = nullptr;
        int rc =
            sqlite3_prepare_v3(db.handle.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        target->reset(s);
        // A table of ours without the columns we expect is a schema we do not understand.
        if (rc != SQLITE_OK)
            return Failure{OpenProblem::Damaged, db.Message()};
    }
    return {};
}

// "file:" URI of a path, for the options only a URI can carry.
std::string FileUri(const fs::path& file, const char* query) {
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    std::string uri = "file:";
    for (char c : (ec ? file : absolute).string()) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri + "?" + query;
}

// Opens the file for reading only, without creating anything beside it. With no log next to
// it, nothing but the file holds data and nobody is writing it, so it is read as immutable:
// SQLite then needs no lock files (a read-only folder could not hold them). With a log, the log
// may hold the last saves, so it is read through SQLite's normal read-only path.
Step ConnectReadOnly(StoreDb& db, const fs::path& file) {
    if (Exists(WithSuffix(file, "-wal"))) {
        Step s = Connect(db, file.string(), SQLITE_OPEN_READONLY);
        int rc = SQLITE_OK;
        if (!s && !QueryText(db.handle.get(), "PRAGMA schema_version", rc))
            s = FailureOf(db.handle.get(), rc);
        if (!s || s->problem == OpenProblem::Damaged)
            return s;
        // The log's index could not be opened: the file alone still holds every save up to
        // the last checkpoint, which is better than nothing.
    }
    return Connect(db, FileUri(file, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

// Copies the rows of the saved file that this build understands into `into`. A newer format
// may have moved or retyped things; what cannot be read is left out and named in `skipped`.
void CopyKnownValues(sqlite3* from, StoreDb& into, std::string& skipped) {
    sqlite3* to = into.handle.get();
    sqlite3_exec(to, "BEGIN", nullptr, nullptr, nullptr);
    auto copy = [&](const char* sql, const Statement& insert, int columns, const char* what) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(from, sql, -1, &s, nullptr);
        Statement rows(s);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
                Use use(insert);
                for (int c = 0; c < columns; ++c)
                    sqlite3_bind_value(*use, c + 1, sqlite3_column_value(s, c));
                sqlite3_step(*use);  // a row our table refuses is one it could not hold
            }
        }
        if (rc != SQLITE_DONE) {
            skipped += fmt::format("{}{} could not be read ({})", skipped.empty() ? "" : " and ",
                                   what, sqlite3_errmsg(from));
        }
    };
    copy("SELECT key, type, value FROM kv WHERE type IN ('bool', 'int', 'float')", into.saveKv, 3,
         "its values");
    copy("SELECT key, value FROM prefs WHERE typeof(value) = 'integer'", into.savePref, 2,
         "its preferences");
    sqlite3_exec(to, "COMMIT", nullptr, nullptr, nullptr);
}

}  // namespace

// ---- opening ------------------------------------------------------------------------------

Opened OpenForSaving(const fs::path& file) {
    Opened out;
    auto db = std::make_unique<StoreDb>();
    const bool existed = Exists(file);
    Step failed = Connect(*db, file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3* raw = db->handle.get();
    if (!failed && sqlite3_db_readonly(raw, "main") == 1)
        failed = Failure{OpenProblem::NotWritable, "is read-only"};
    if (!failed)
        failed = CheckIntegrity(raw);
    Schema schema;
    if (!failed)
        failed = ReadSchema(raw, schema);
    if (!failed)
        failed = CheckSchemaIsOurs(schema);
    bool logged = false;
    if (!failed)
        failed = UseDurableJournal(raw, logged, out.warning);
    if (!failed && !logged && !schema.IsEmpty())
        failed = CheckWritable(raw);
    if (!failed && schema.IsEmpty()) {
        failed = CreateTables(raw);
        if (!failed && !existed)
            SyncFolder(file.parent_path());
    }
    if (!failed)
        failed = PrepareStatements(*db);
    if (failed) {
        out.problem = failed->problem;
        out.message = std::move(failed->message);
        return out;
    }
    db->SetBusyTimeout(kSaveBusyTimeoutMs);
    out.db = std::move(db);
    return out;
}

Opened OpenInMemory() {
    Opened out;
    auto db = std::make_unique<StoreDb>();
    Step failed = Connect(*db, ":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!failed)
        failed = CreateTables(db->handle.get());
    if (!failed)
        failed = PrepareStatements(*db);
    if (failed) {
        out.problem = failed->problem;
        out.message = std::move(failed->message);
        return out;
    }
    out.db = std::move(db);
    return out;
}

Opened OpenReadOnlyCopy(const fs::path& file) {
    Opened out;
    StoreDb source;
    Step failed;
    if (!Exists(file))
        failed = Failure{OpenProblem::Unusable, "there is no file to read"};
    if (!failed)
        failed = ConnectReadOnly(source, file);
    sqlite3* raw = source.handle.get();
    if (!failed)
        failed = CheckIntegrity(raw);
    Schema schema;
    if (!failed)
        failed = ReadSchema(raw, schema);
    if (!failed) {
        // Only what a later build could still want is read; a foreign file is damage.
        if (Step s = CheckSchemaIsOurs(schema); s && s->problem == OpenProblem::Damaged)
            failed = s;
    }
    if (failed) {
        out.problem = failed->problem;
        out.message = std::move(failed->message);
        return out;
    }
    out = OpenInMemory();
    if (out.db && !schema.IsEmpty())
        CopyKnownValues(raw, *out.db, out.message);
    return out;
}

// ---- files --------------------------------------------------------------------------------

void MakeFolderFor(const fs::path& file) {
    if (!file.has_parent_path())
        return;
    std::vector<fs::path> missing;
    for (fs::path p = file.parent_path(); !p.empty() && !Exists(p); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path())
            break;
    }
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    for (const fs::path& made : missing)
        SyncFolder(made.parent_path());
}

bool AnyExists(const fs::path& file) {
    if (Exists(file))
        return true;
    for (const char* suffix : kSiblingSuffixes) {
        if (Exists(WithSuffix(file, suffix)))
            return true;
    }
    return false;
}

std::optional<fs::path> MoveAside(const fs::path& file, std::string& why) {
    std::string base = file.string() + ".corrupt-" + Timestamp();
    fs::path target;
    for (int n = 0;; ++n) {
        target = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        if (!AnyExists(target))
            break;
    }
    std::error_code ec;
    auto move = [&](const fs::path& from, const fs::path& to) {
        if (!Exists(from))
            return true;
        fs::rename(from, to, ec);
        if (ec)
            why = fmt::format("renaming \"{}\" failed: {}", from.string(), ec.message());
        return !ec;
    };
    if (!move(file, target))
        return std::nullopt;
    for (const char* suffix : kSiblingSuffixes) {
        if (!move(WithSuffix(file, suffix), WithSuffix(target, suffix))) {
            why += fmt::format(" after the file itself went to \"{}\"", target.string());
            return std::nullopt;
        }
    }
    SyncFolder(file.parent_path());
    return target;
}

// ---- writing ------------------------------------------------------------------------------

bool StoreDb::WriteAll(const UnsavedValues& values, std::string& problem) {
    sqlite3* db = handle.get();
    auto fail = [&] {
        problem = sqlite3_errmsg(db);
        if (!sqlite3_get_autocommit(db)) {
            Use use(rollback);
            sqlite3_step(*use);
        }
        return false;
    };
    {
        Use use(begin);
        if (sqlite3_step(*use) != SQLITE_DONE)
            return fail();
    }
    for (const auto& [key, v] : values.Kv()) {
        Use use(saveKv);
        BindKey(*use, key);
        sqlite3_bind_text(*use, 2, v.type, -1, SQLITE_STATIC);
        if (std::string_view(v.type) == kFloat)
            sqlite3_bind_double(*use, 3, v.value);
        else
            sqlite3_bind_int64(*use, 3, static_cast<int64_t>(v.value));
        if (sqlite3_step(*use) != SQLITE_DONE)
            return fail();
    }
    for (const auto& [key, v] : values.Prefs()) {
        Use use(savePref);
        BindKey(*use, key);
        sqlite3_bind_int64(*use, 2, v);
        if (sqlite3_step(*use) != SQLITE_DONE)
            return fail();
    }
    Use use(commit);
    if (sqlite3_step(*use) != SQLITE_DONE)
        return fail();
    return true;
}

}  // namespace Platform::Detail
