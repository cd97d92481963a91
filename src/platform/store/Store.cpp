#include "platform/store/Store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <set>
#include <system_error>
#include <type_traits>

#include "platform/log/Log.h"

namespace Platform {

namespace fs = std::filesystem;

namespace {

// Bump when the tables change, and teach Open() to migrate the versions before it.
constexpr int kSchemaVersion = 1;

// Long enough to ride out another connection's checkpoint, short enough that a second game
// instance holding the file does not freeze this one for long.
constexpr int kBusyTimeoutMs = 250;

// A rollback journal is listed too: a hot one next to a moved-aside file would otherwise be
// replayed into the fresh database.
constexpr const char* kSiblingSuffixes[] = {"-wal", "-shm", "-journal"};

constexpr const char* kBool = "bool";
constexpr const char* kInt = "int";
constexpr const char* kFloat = "float";

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Puts a cached statement back to its unbound, not-running state however the caller leaves,
// so a finished read never holds a read transaction open (that would stall checkpoints).
class Use {
public:
    explicit Use(const Statement& s) : _s(s.get()) {}
    ~Use() {
        sqlite3_reset(_s);
        sqlite3_clear_bindings(_s);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* operator*() const { return _s; }

private:
    sqlite3_stmt* _s;
};

void BindKey(sqlite3_stmt* s, std::string_view key) {
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

bool IsBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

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

bool AnyExists(const fs::path& file) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(file, ec)))
        return true;
    for (const char* suffix : kSiblingSuffixes) {
        if (fs::exists(fs::symlink_status(WithSuffix(file, suffix), ec)))
            return true;
    }
    return false;
}

// Renames the file and its journal siblings to "<file>.corrupt-<time>[-n]<suffix>", keeping
// them together so a recovery tool can still open the pair. Never overwrites anything.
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
        if (!fs::exists(fs::symlink_status(from, ec)))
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
    return target;
}

}  // namespace

struct Detail::StoreDb {
    // Declared first so it is closed after every statement is finalized.
    std::unique_ptr<sqlite3, CloseDb> handle;
    Statement loadKv, saveKv, hasKv, loadPref, savePref, hasPref;
    Statement begin, commit, rollback, entries;

    const char* Message() const { return sqlite3_errmsg(handle.get()); }
};

namespace {

struct OpenFailure {
    std::string message;
    bool busy = false;  // someone else holds the file: it is not ours to move
};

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
    return std::nullopt;
}

std::unique_ptr<Detail::StoreDb> TryOpen(const std::string& path, OpenFailure& failure) {
    auto db = std::make_unique<Detail::StoreDb>();
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db->handle.reset(raw);  // a failed open still returns a handle that must be closed
    auto fail = [&](std::string message, int code) {
        failure.message = std::move(message);
        failure.busy = IsBusy(code);
        return nullptr;
    };
    if (rc != SQLITE_OK)
        return fail(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc), rc);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    if (sqlite3_db_readonly(raw, "main") == 1)
        return fail("the file is read-only", rc);

    // Reading the header and every page's structure before anything is written means a file
    // we refuse keeps the bytes it came with. The full check, not quick_check: that one
    // passes a table whose keys are out of order, where look-ups miss saved keys.
    auto check = QueryText(raw, "PRAGMA integrity_check", rc);
    if (!check)
        return fail(db->Message(), rc);
    if (*check != "ok") {
        // The report leads with a "*** in database main ***" line; keep the log to one line.
        std::string what = *check;
        if (auto nl = what.find('\n'); nl != std::string::npos)
            what.erase(0, nl + 1);
        std::replace(what.begin(), what.end(), '\n', ' ');
        return fail("integrity check failed: " + what, SQLITE_CORRUPT);
    }

    auto version = QueryText(raw, "PRAGMA user_version", rc);
    if (!version)
        return fail(db->Message(), rc);
    std::set<std::string> tables;
    {
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(raw, "SELECT name FROM sqlite_schema WHERE type = 'table'", -1, &s,
                                nullptr);
        Statement list(s);
        if (rc != SQLITE_OK)
            return fail(db->Message(), rc);
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            tables.insert(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        }
        if (rc != SQLITE_DONE)
            return fail(db->Message(), rc);
    }
    int userVersion = std::atoi(version->c_str());
    bool fresh = userVersion == 0 && tables.empty();
    bool ours = userVersion == kSchemaVersion && tables.count("kv") && tables.count("prefs");
    if (!fresh && !ours) {
        return fail(fmt::format("schema version {} with {} table(s) is not one this build reads",
                                userVersion, tables.size()),
                    SQLITE_CORRUPT);
    }

    // WAL keeps readers off the writer's back and makes a commit one append; NORMAL sync is
    // enough for a killed process (the OS still has the appended frames), which is the crash
    // that matters for a game. An in-memory database answers "memory" and that is fine.
    if (!QueryText(raw, "PRAGMA journal_mode = WAL", rc))
        return fail(db->Message(), rc);
    if (!QueryText(raw, "PRAGMA synchronous = NORMAL", rc))
        return fail(db->Message(), rc);

    if (fresh) {
        std::string create = fmt::format(
            "BEGIN IMMEDIATE;"
            "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)"
            " WITHOUT ROWID;"
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"
            " WITHOUT ROWID;"
            "PRAGMA user_version = {};"
            "COMMIT;",
            kSchemaVersion);
        rc = sqlite3_exec(raw, create.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return fail(db->Message(), rc);
    }

    struct {
        Statement* target;
        const char* sql;
    } statements[] = {
        {&db->loadKv, "SELECT type, value FROM kv WHERE key = ?1"},
        {&db->saveKv,
         "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3)"
         " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&db->hasKv, "SELECT 1 FROM kv WHERE key = ?1"},
        {&db->loadPref, "SELECT value FROM prefs WHERE key = ?1"},
        {&db->savePref,
         "INSERT INTO prefs(key, value) VALUES(?1, ?2)"
         " ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&db->hasPref, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&db->begin, "BEGIN IMMEDIATE"},
        {&db->commit, "COMMIT"},
        {&db->rollback, "ROLLBACK"},
        {&db->entries,
         "SELECT 'kv', key, type, value FROM kv"
         " UNION ALL SELECT 'prefs', key, 'int', value FROM prefs ORDER BY 2, 1"},
    };
    for (auto& [target, sql] : statements) {
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v3(raw, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        target->reset(s);
        // A table of ours without the columns we expect is a schema we do not understand.
        if (rc != SQLITE_OK)
            return fail(db->Message(), rc);
    }
    return db;
}

// Reads the value column of a kv row as `want`, or says why it cannot.
struct Loaded {
    std::optional<double> value;
    std::string problem;  // set when the row exists but is not a usable `want`
};

Loaded ReadValue(sqlite3_stmt* s, int column, const char* storedType, const char* want) {
    if (std::string_view(storedType) != want) {
        return {std::nullopt,
                fmt::format("is stored as {} but was loaded as {}", storedType, want)};
    }
    int kind = sqlite3_column_type(s, column);
    if (std::string_view(want) == kFloat) {
        // SQLite turns a bound NaN into NULL; NULL under a float is the NaN we saved.
        if (kind == SQLITE_NULL)
            return {std::numeric_limits<double>::quiet_NaN(), {}};
        if (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER) {
            return {sqlite3_column_double(s, column), {}};
        }
    } else if (kind == SQLITE_INTEGER) {
        int64_t v = sqlite3_column_int64(s, column);
        bool fits =
            v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
        if (fits)
            return {static_cast<double>(v), {}};
    }
    return {std::nullopt,
            fmt::format("is stored as {} but its value is not a valid {}", want, want)};
}

}  // namespace

Store::Store(fs::path file) : _file(std::move(file)) {
    Open();
}

Store::~Store() {
    // A pass still open here is a caller's bug; keeping its writes is kinder than losing them.
    if (_db && _inTransaction) {
        _passDepth = 1;
        EndPass();
    }
}

void Store::Open() {
    std::error_code ec;
    if (_file.has_parent_path())
        fs::create_directories(_file.parent_path(), ec);

    OpenFailure failure;
    _db = TryOpen(_file.string(), failure);
    if (_db) {
        _persistent = true;
        return;
    }
    std::string reason = failure.message;
    if (failure.busy) {
        reason += "; another process is using it, so it was left alone";
    } else if (AnyExists(_file)) {
        std::string why;
        if (auto moved = MoveAside(_file, why)) {
            Log::Error(
                "Store: \"{}\" could not be read ({}); moved it aside to \"{}\" and starting "
                "from defaults",
                _file.string(), failure.message, moved->string());
            _db = TryOpen(_file.string(), failure);
            if (_db) {
                _persistent = true;
                return;
            }
            reason = failure.message;
        } else {
            reason += "; it could not be moved aside (" + why + ")";
        }
    }
    Log::Error("Store: \"{}\" cannot be used ({}); working in memory, progress will not be kept",
               _file.string(), reason);
    _db = TryOpen(":memory:", failure);
    if (!_db)
        Log::Error("Store: even an in-memory database failed ({})", failure.message);
}

void Store::ReportWriteError(std::string_view what) {
    if (!_writeFailing) {
        Log::Error("Store: could not {} in \"{}\" ({})", what, _file.string(), _db->Message());
    }
    _writeFailing = true;
}

// ---- key-value store ----------------------------------------------------------------------

namespace {

template <typename T>
T LoadKv(Detail::StoreDb& db, const fs::path& file, std::string_view key, const char* want, T def) {
    Use use(db.loadKv);
    BindKey(*use, key);
    int rc = sqlite3_step(*use);
    if (rc == SQLITE_DONE)
        return def;
    if (rc != SQLITE_ROW) {
        Log::Error("Store: could not read \"{}\" from \"{}\" ({})", key, file.string(),
                   db.Message());
        return def;
    }
    const unsigned char* type = sqlite3_column_text(*use, 0);
    Loaded loaded = ReadValue(*use, 1, type ? reinterpret_cast<const char*>(type) : "?", want);
    if (!loaded.value) {
        Log::Warning("Store: key \"{}\" {}; using the default", key, loaded.problem);
        return def;
    }
    if constexpr (std::is_same_v<T, bool>) {
        return *loaded.value != 0;
    } else {
        return static_cast<T>(*loaded.value);
    }
}

}  // namespace

bool Store::LoadBool(std::string_view key, bool def) {
    return _db ? LoadKv(*_db, _file, key, kBool, def) : def;
}
int32_t Store::LoadInt(std::string_view key, int32_t def) {
    return _db ? LoadKv(*_db, _file, key, kInt, def) : def;
}
float Store::LoadFloat(std::string_view key, float def) {
    return _db ? LoadKv(*_db, _file, key, kFloat, def) : def;
}

namespace {
// Binds the row for an upsert; the value is bound by the caller as column 3.
void BindKv(sqlite3_stmt* s, std::string_view key, const char* type) {
    BindKey(s, key);
    sqlite3_bind_text(s, 2, type, -1, SQLITE_STATIC);
}
}  // namespace

void Store::SaveBool(std::string_view key, bool v) {
    SaveInt64(key, kBool, v ? 1 : 0);
}
void Store::SaveInt(std::string_view key, int32_t v) {
    SaveInt64(key, kInt, v);
}

void Store::SaveInt64(std::string_view key, const char* type, int64_t v) {
    if (!_db)
        return;
    Use use(_db->saveKv);
    BindKv(*use, key, type);
    sqlite3_bind_int64(*use, 3, v);
    FinishWrite(*use, key);
}

void Store::SaveFloat(std::string_view key, float v) {
    if (!_db)
        return;
    Use use(_db->saveKv);
    BindKv(*use, key, kFloat);
    sqlite3_bind_double(*use, 3, v);
    FinishWrite(*use, key);
}

void Store::FinishWrite(sqlite3_stmt* s, std::string_view key) {
    if (sqlite3_step(s) == SQLITE_DONE) {
        _writeFailing = false;
    } else {
        ReportWriteError(fmt::format("save \"{}\"", key));
    }
}

bool Store::HasKey(std::string_view key) {
    if (!_db)
        return false;
    Use use(_db->hasKv);
    BindKey(*use, key);
    return sqlite3_step(*use) == SQLITE_ROW;
}

// ---- integer preferences ------------------------------------------------------------------

int32_t Store::GetPrefInt(std::string_view key, int32_t def) {
    if (!_db)
        return def;
    Use use(_db->loadPref);
    BindKey(*use, key);
    int rc = sqlite3_step(*use);
    if (rc == SQLITE_DONE)
        return def;
    if (rc != SQLITE_ROW) {
        Log::Error("Store: could not read preference \"{}\" from \"{}\" ({})", key, _file.string(),
                   _db->Message());
        return def;
    }
    Loaded loaded = ReadValue(*use, 0, kInt, kInt);
    if (!loaded.value) {
        Log::Warning("Store: preference \"{}\" {}; using the default", key, loaded.problem);
        return def;
    }
    return static_cast<int32_t>(*loaded.value);
}

void Store::SetPrefInt(std::string_view key, int32_t v) {
    if (!_db)
        return;
    Use use(_db->savePref);
    BindKey(*use, key);
    sqlite3_bind_int64(*use, 2, v);
    FinishWrite(*use, key);
}

bool Store::HasPrefKey(std::string_view key) {
    if (!_db)
        return false;
    Use use(_db->hasPref);
    BindKey(*use, key);
    return sqlite3_step(*use) == SQLITE_ROW;
}

// ---- save passes --------------------------------------------------------------------------

Store::SavePass Store::BeginSavePass() {
    if (_db && _passDepth++ == 0) {
        Use use(_db->begin);
        _inTransaction = sqlite3_step(*use) == SQLITE_DONE;
        // Without the transaction the pass's writes still land, one by one.
        if (!_inTransaction)
            ReportWriteError("begin a save pass");
    }
    return SavePass(_db ? this : nullptr);
}

Store::SavePass::SavePass(SavePass&& other) noexcept : _store(other._store) {
    other._store = nullptr;
}

void Store::SavePass::Commit() {
    if (_store)
        _store->EndPass();
    _store = nullptr;
}

void Store::EndPass() {
    if (--_passDepth > 0 || !_inTransaction)
        return;
    _inTransaction = false;
    sqlite3* handle = _db->handle.get();
    // A failed write (disk full, I/O error) can make SQLite roll the transaction back itself;
    // that was reported when it happened, and there is nothing left to commit.
    if (sqlite3_get_autocommit(handle))
        return;
    bool committed;
    {
        Use use(_db->commit);
        committed = sqlite3_step(*use) == SQLITE_DONE;
        if (!committed) {
            Log::Error("Store: could not commit a save pass to \"{}\" ({}); its writes are lost",
                       _file.string(), _db->Message());
        }
    }
    if (!committed && !sqlite3_get_autocommit(handle)) {
        Use use(_db->rollback);
        sqlite3_step(*use);
    }
}

// ---- dumps --------------------------------------------------------------------------------

std::vector<Store::Entry> Store::Entries() {
    std::vector<Entry> out;
    if (!_db)
        return out;
    Use use(_db->entries);
    int rc;
    while ((rc = sqlite3_step(*use)) == SQLITE_ROW) {
        auto text = [&](int c) {
            const unsigned char* t = sqlite3_column_text(*use, c);
            int n = sqlite3_column_bytes(*use, c);
            return t ? std::string(reinterpret_cast<const char*>(t), n) : std::string();
        };
        Entry e{text(0), text(1), text(2), sqlite3_column_double(*use, 3)};
        if (sqlite3_column_type(*use, 3) == SQLITE_NULL) {
            e.value = std::numeric_limits<double>::quiet_NaN();
        }
        out.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) {
        Log::Error("Store: could not list the entries of \"{}\" ({})", _file.string(),
                   _db->Message());
    }
    return out;
}

}  // namespace Platform
