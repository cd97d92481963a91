#pragma once
// The store's side of SQLite: one connection with its cached statements, and the steps that
// decide what a file on disk is before the store uses it. Only Store includes this.

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/store/Store.h"

namespace Platform::Detail {

inline constexpr const char* kBool = "bool";
inline constexpr const char* kInt = "int";
inline constexpr const char* kFloat = "float";

// A save that cannot get the write lock gives up after this long and keeps its values: a
// second copy of the game holding the file must not stall this one's frames.
inline constexpr int kSaveBusyTimeoutMs = 5;
// The last save, as the store closes, may wait longer: no frame is waiting on it, and what it
// does not write now is lost.
inline constexpr int kCloseBusyTimeoutMs = 1000;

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

inline void BindKey(sqlite3_stmt* s, std::string_view key) {
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

struct StoreDb {
    // Declared first so it is closed after every statement is finalized.
    std::unique_ptr<sqlite3, CloseDb> handle;
    Statement loadKv, saveKv, hasKv, loadPref, savePref, hasPref;
    Statement begin, commit, rollback, entries;

    const char* Message() const { return sqlite3_errmsg(handle.get()); }
    void SetBusyTimeout(int ms) { sqlite3_busy_timeout(handle.get(), ms); }
    // Writes every value in one transaction. On failure nothing of it is written and
    // `problem` says why.
    bool WriteAll(const UnsavedValues& values, std::string& problem);
};

// Why a file could not be opened for saving, which decides what the store does with it.
enum class OpenProblem {
    None,
    Damaged,      // not a healthy save of ours: move it aside
    NotWritable,  // healthy, but this run may not write it: read it and leave it alone
    Busy,         // another process holds it: leave it alone
    Unusable,     // anything else (no such folder, I/O error): leave it alone
};

struct Opened {
    std::unique_ptr<StoreDb> db;  // set when the open worked
    OpenProblem problem = OpenProblem::None;
    std::string message;  // why it failed, or what was read for a read-only copy
    std::string warning;  // something worked around while opening, to log once
};

// The file, checked, with durable journaling set up and the tables created if it was new.
Opened OpenForSaving(const std::filesystem::path& file);
// An in-memory database holding what could be read of the file, which is left untouched.
Opened OpenReadOnlyCopy(const std::filesystem::path& file);
// An empty in-memory database.
Opened OpenInMemory();

// Creates the folders that will hold the file, and makes their entries durable.
void MakeFolderFor(const std::filesystem::path& file);
// True when the file or one of its journal siblings exists.
bool AnyExists(const std::filesystem::path& file);
// Renames the file and its journal siblings to "<file>.corrupt-<time>[-n]<suffix>", keeping
// them together so a recovery tool can still open the pair. Never overwrites anything.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& why);

}  // namespace Platform::Detail
