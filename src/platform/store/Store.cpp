/*
 * Collects writes in `_unsaved` and hands the whole buffer to SQLite in one transaction, at once
 * or when the last open pass ends. The buffer is emptied only after that transaction succeeds, so
 * loads look there first and then in the database. Opening chooses between the file itself, an
 * in-memory copy of it and an empty in-memory database; the rest of the code runs the same on
 * whichever `_db` holds, and `_persistent` tells whether saves reach the file. If even memory
 * failed, `_db` is null, loads give defaults and Save() refuses.
 */
#include "platform/store/Store.h"

#include <limits>
#include <map>
#include <type_traits>

#include "platform/log/Log.h"
#include "platform/store/StoreDb.h"

namespace Platform {

namespace fs = std::filesystem;
using namespace Detail;

namespace {

constexpr const char* kMemoryName = ":memory:";

// Reads the value column of a kv row as `want`, or says why it cannot.
struct Loaded {
    std::optional<double> value;
    std::string problem;  // set when the row exists but is not a usable `want`
};

Loaded WrongType(std::string_view storedType, const char* want) {
    return {std::nullopt, fmt::format("is stored as {} but was loaded as {}", storedType, want)};
}

// The stored type name is compared first, then SQLite's own storage class, because the value
// column is declared without a type and can hold anything. Bools take the integer branch.
Loaded ReadValue(sqlite3_stmt* s, int column, const char* storedType, const char* want) {
    if (std::string_view(storedType) != want)
        return WrongType(storedType, want);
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
        // Checked before any cast, so 3000000000 stored under "int" is reported as invalid instead
        // of wrapping. A value that passes is exact in a double.
        bool fits =
            v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
        if (fits)
            return {static_cast<double>(v), {}};
    }
    // Reached by text, blobs, integers out of range, and NULL under a bool or an int.
    return {std::nullopt,
            fmt::format("is stored as {} but its value is not a valid {}", want, want)};
}

// No range check is needed here: the value came in through a typed Save call, so only the type
// name can differ.
Loaded ReadUnsaved(const UnsavedValues::Value& v, const char* want) {
    if (std::string_view(v.type) != want)
        return WrongType(v.type, want);
    return {v.value, {}};
}

}  // namespace

Store::Store(fs::path file) : _file(std::move(file)) {
    Open();
}

Store::~Store() {
    if (!_db)
        return;
    // A pass still open here is a caller's bug; keeping its writes is kinder than losing them.
    _passDepth = 0;
    // A pass left open has not called Save() yet, so its writes are still in the buffer, beside
    // those of any save that failed.
    if (!_unsaved.Empty()) {
        _db->SetBusyTimeout(kCloseBusyTimeoutMs);
        if (!Save()) {
            Log::Error(
                "Store: {} value(s) could not be saved to \"{}\" before it closed; they "
                "are lost",
                _unsaved.Count(), _file.string());
        }
    }
    // Comes after the last try, so a failure that the interval kept out of the log, this one
    // included, is still counted in a line.
    ReportUnreportedFailures();
}

// ---- opening ------------------------------------------------------------------------------

void Store::Open() {
    if (_file == kMemoryName) {
        Opened memory = OpenInMemory();
        _db = std::move(memory.db);
        if (!_db)
            Log::Error("Store: an in-memory database failed ({})", memory.message);
        return;
    }
    // SQLite creates a missing file but not a missing folder, so this has to come before the open.
    MakeFolderFor(_file);

    Opened opened = OpenForSaving(_file);
    // Busy and Damaged skip the copy: a busy file goes on to the in-memory fallback, and a damaged
    // one has to be moved aside first.
    if (opened.problem == OpenProblem::NotWritable || opened.problem == OpenProblem::Unusable) {
        Opened copy = OpenReadOnlyCopy(_file);
        if (copy.db) {
            std::string why = opened.problem == OpenProblem::NotWritable
                                  ? opened.message
                                  : fmt::format("cannot be written ({})", opened.message);
            std::string read = copy.message.empty()
                                   ? std::string("its saved values were read")
                                   : "what this build knows of it was read, but " + copy.message;
            Log::Warning(
                "Store: \"{}\" {}; {}; this run will not save and leaves the file as "
                "it is",
                _file.string(), why, read);
            // `_persistent` stays false, so later writes go into the copy and Save() returns false
            // even when they succeed.
            _db = std::move(copy.db);
            return;
        }
        // Damage a read-only file hid from the first look is still damage.
        if (copy.problem == OpenProblem::Damaged)
            opened = std::move(copy);
    }
    if (opened.problem == OpenProblem::Damaged) {
        std::string why;
        if (auto moved = MoveAside(_file, why)) {
            Log::Error(
                "Store: \"{}\" could not be read ({}); moved it aside to \"{}\" and starting "
                "from defaults",
                _file.string(), opened.message, moved->string());
            // The old path is free now, so this creates a new file with empty tables. If it fails
            // too, its own problem replaces the damage and is the one logged below.
            opened = OpenForSaving(_file);
        } else {
            opened.message += "; it could not be moved aside (" + why + ")";
        }
    }
    if (opened.db) {
        if (!opened.warning.empty())
            Log::Warning("Store: \"{}\" {}", _file.string(), opened.warning);
        _db = std::move(opened.db);
        // Set on this path alone, where `_db` is the file itself, open for writing.
        _persistent = true;
        return;
    }

    std::string reason = opened.message;
    if (opened.problem == OpenProblem::Busy)
        reason += "; another process is using it, so it was left alone";
    Log::Error("Store: \"{}\" cannot be used ({}); working in memory, progress will not be kept",
               _file.string(), reason);
    // Starts empty: unlike the read-only copy above, no value from the file is carried over.
    Opened memory = OpenInMemory();
    _db = std::move(memory.db);
    if (!_db)
        Log::Error("Store: even an in-memory database failed ({})", memory.message);
}

// ---- saving -------------------------------------------------------------------------------

void Store::Keep(std::string_view key, const char* type, double v) {
    // The buffer keeps the `type` pointer, not its text, so it must outlive the buffer; callers
    // pass shared constants. Put() comes before Save() so that a failed save still has the value.
    _unsaved.Put(key, UnsavedValues::Value{type, v});
    if (_passDepth == 0)
        Save();
}

void Store::SaveBool(std::string_view key, bool v) {
    Keep(key, kBool, v ? 1 : 0);
}
void Store::SaveInt(std::string_view key, int32_t v) {
    Keep(key, kInt, v);
}
void Store::SaveFloat(std::string_view key, float v) {
    Keep(key, kFloat, v);
}

void Store::SetPrefInt(std::string_view key, int32_t v) {
    // An int32_t picks the Put() overload for preferences, which needs no type name.
    _unsaved.Put(key, v);
    if (_passDepth == 0)
        Save();
}

bool Store::Save() {
    if (!_db)
        return false;
    // Earlier writes have all reached the database, so the answer depends only on whether that
    // database is the file.
    if (_unsaved.Empty())
        return _persistent;
    std::string problem;
    // On failure WriteAll() rolls back, and its inserts overwrite existing keys, so writing the
    // whole buffer again later neither loses nor doubles a value.
    bool saved = _db->WriteAll(_unsaved, problem);
    if (saved)
        _unsaved.Clear();
    ReportSave(saved, problem);
    return saved && _persistent;
}

// Every failure is either in a line or counted in a later one; lines come at most once per
// interval, so a file locked for a whole session costs a few lines, not one per save.
void Store::ReportSave(bool saved, std::string_view problem) {
    // A success is worth a line only when it ends a run of failures.
    if (saved && !_failing)
        return;
    if (!saved) {
        _failing = true;
        ++_unreportedFailures;
    }
    auto now = std::chrono::steady_clock::now();
    // This holds back the recovery line too; `_failing` stays true until a later save can write
    // it. With ten seconds: a failure at 0 s is logged, those at 2 s and 5 s are counted, a
    // success at 6 s is silent, and one at 12 s logs "again after 2 failed save(s)".
    if (_lastFailureLine && now - *_lastFailureLine < _failureReportInterval)
        return;
    _lastFailureLine = now;
    if (!saved) {
        // The count includes the failure being logged, so it adds something only above one.
        std::string earlier =
            _unreportedFailures > 1
                ? fmt::format(" ({} failed saves since the last report)", _unreportedFailures)
                : "";
        Log::Error(
            "Store: could not save to \"{}\" ({}); {} value(s) are kept for the next "
            "save{}",
            _file.string(), problem, _unsaved.Count(), earlier);
    } else {
        std::string earlier =
            _unreportedFailures > 0
                ? fmt::format(" after {} failed save(s) since the last report", _unreportedFailures)
                : "";
        Log::Info("Store: saved to \"{}\" again{}; every kept value is in the file", _file.string(),
                  earlier);
        _failing = false;
    }
    _unreportedFailures = 0;
}

void Store::ReportUnreportedFailures() {
    if (_unreportedFailures == 0)
        return;
    Log::Error("Store: {} more save(s) to \"{}\" failed since the last report", _unreportedFailures,
               _file.string());
    _unreportedFailures = 0;
}

// ---- loading ------------------------------------------------------------------------------

template <typename T>
T Store::LoadKv(std::string_view key, const char* want, T def) {
    if (!_db)
        return def;
    Loaded loaded;
    // The row may be older than the buffered value, so the buffer wins. A buffered value of
    // another type gives the default; it does not fall back to the row.
    if (auto it = _unsaved.Kv().find(key); it != _unsaved.Kv().end()) {
        loaded = ReadUnsaved(it->second, want);
    } else {
        Use use(_db->loadKv);
        BindKey(*use, key);
        int rc = sqlite3_step(*use);
        if (rc == SQLITE_DONE)
            return def;
        if (rc != SQLITE_ROW) {
            Log::Error("Store: could not read \"{}\" from \"{}\" ({})", key, _file.string(),
                       _db->Message());
            return def;
        }
        // A NULL type becomes "?", which matches no type name and so ends as a mismatch.
        const unsigned char* type = sqlite3_column_text(*use, 0);
        loaded = ReadValue(*use, 1, type ? reinterpret_cast<const char*>(type) : "?", want);
    }
    if (!loaded.value) {
        Log::Warning("Store: key \"{}\" {}; using the default", key, loaded.problem);
        return def;
    }
    if constexpr (std::is_same_v<T, bool>) {
        return *loaded.value != 0;
    } else {
        // An int32_t cannot overflow here: ReadValue() checked the range, or the value was an
        // int32_t when buffered.
        return static_cast<T>(*loaded.value);
    }
}

bool Store::LoadBool(std::string_view key, bool def) {
    return LoadKv(key, kBool, def);
}
int32_t Store::LoadInt(std::string_view key, int32_t def) {
    return LoadKv(key, kInt, def);
}
float Store::LoadFloat(std::string_view key, float def) {
    return LoadKv(key, kFloat, def);
}

// Ignores the type, so LoadInt() can still return its default for a key reported here. A failed
// read counts as absent and is not logged.
bool Store::HasKey(std::string_view key) {
    if (!_db)
        return false;
    if (_unsaved.Kv().contains(key))
        return true;
    Use use(_db->hasKv);
    BindKey(*use, key);
    return sqlite3_step(*use) == SQLITE_ROW;
}

int32_t Store::GetPrefInt(std::string_view key, int32_t def) {
    if (!_db)
        return def;
    if (auto it = _unsaved.Prefs().find(key); it != _unsaved.Prefs().end())
        return it->second;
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
    // The prefs table has no type column, so "int" is given for both names and only the storage
    // class and range are really tested.
    Loaded loaded = ReadValue(*use, 0, kInt, kInt);
    if (!loaded.value) {
        Log::Warning("Store: preference \"{}\" {}; using the default", key, loaded.problem);
        return def;
    }
    return static_cast<int32_t>(*loaded.value);
}

bool Store::HasPrefKey(std::string_view key) {
    if (!_db)
        return false;
    if (_unsaved.Prefs().contains(key))
        return true;
    Use use(_db->hasPref);
    BindKey(*use, key);
    return sqlite3_step(*use) == SQLITE_ROW;
}

// ---- save passes --------------------------------------------------------------------------

Store::SavePass Store::BeginSavePass() {
    // Commit() on a pass without a store does nothing, so the depth is not raised here either.
    if (!_db)
        return SavePass(nullptr);
    ++_passDepth;
    return SavePass(this);
}

Store::SavePass::SavePass(SavePass&& other) noexcept : _store(other._store) {
    // Otherwise the moved-from pass would lower the depth a second time when destroyed, and an
    // outer pass would save too early.
    other._store = nullptr;
}

bool Store::SavePass::Commit() {
    Store* store = _store;
    // Cleared first, so the destructor's call after an explicit Commit() finds null and the depth
    // drops once per pass.
    _store = nullptr;
    // With two passes open, the first to end takes the depth from 2 to 1 and returns false; the
    // second takes it to 0 and saves for both.
    if (!store || --store->_passDepth > 0)
        return false;
    return store->Save();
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
            // Asked for after the text, since fetching the text may convert the value and change
            // its length.
            int n = sqlite3_column_bytes(*use, c);
            return t ? std::string(reinterpret_cast<const char*>(t), n) : std::string();
        };
        Entry e{text(0), text(1), text(2), sqlite3_column_double(*use, 3)};
        // sqlite3_column_double() reads NULL as 0, so a saved NaN would be listed as 0 without
        // this.
        if (sqlite3_column_type(*use, 3) == SQLITE_NULL) {
            e.value = std::numeric_limits<double>::quiet_NaN();
        }
        out.push_back(std::move(e));
    }
    // The rows read before the error are kept, so the list may be partial.
    if (rc != SQLITE_DONE) {
        Log::Error("Store: could not list the entries of \"{}\" ({})", _file.string(),
                   _db->Message());
    }
    if (_unsaved.Empty())
        return out;

    // Sorted like the query: by key, then store.
    std::map<std::pair<std::string, std::string>, Entry> merged;
    for (Entry& e : out) {
        // Copies the key and store names before `e` is moved from.
        auto id = std::make_pair(e.key, e.store);
        merged.insert_or_assign(std::move(id), std::move(e));
    }
    // Goes in after the rows, so an unsaved value replaces the saved one. The store names must
    // match those in the query, or a key would be listed twice.
    for (const auto& [key, v] : _unsaved.Kv())
        merged.insert_or_assign(std::make_pair(key, std::string("kv")),
                                Entry{"kv", key, v.type, v.value});
    for (const auto& [key, v] : _unsaved.Prefs())
        merged.insert_or_assign(std::make_pair(key, std::string("prefs")),
                                Entry{"prefs", key, kInt, static_cast<double>(v)});
    out.clear();
    for (auto& [id, e] : merged)
        out.push_back(std::move(e));
    return out;
}

}  // namespace Platform
