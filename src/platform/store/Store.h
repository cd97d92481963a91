#pragma once
// The engine's persistent store: a key-value store (bool, int32, float by string key) and a
// separate table of integer preferences, both in one SQLite database.
//
// Invariants:
// - The store never throws and never crashes on a bad file. A file it cannot use is moved aside
//   (never deleted) and the store starts from defaults; if no file can be used at all, it works
//   in memory for the rest of the run.
// - Each value keeps its type. Loading a key as another type gives the caller's default and a
//   warning, so an old or hand-edited database cannot smuggle a float into an int.
// - Outside a save pass every write is its own transaction. Inside one, the pass commits as a
//   whole: a process killed mid-pass leaves the previous pass on disk.
// - One Store per file per process is the intended use. A second connection to the same file
//   reads the last commit (WAL), but its writes wait only briefly for the other's open pass and
//   are then logged as failed.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/DataDir.h"

struct sqlite3_stmt;

namespace Platform {

namespace Detail {
struct StoreDb;  // the connection and its cached statements
}

class Store {
public:
    explicit Store(std::filesystem::path file);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The file asked for, even when the store fell back to memory.
    const std::filesystem::path& File() const { return _file; }
    // False when no database file could be used and progress will not outlive the run.
    bool IsPersistent() const { return _persistent; }

    // Key-value store. Loads return `def` when the key is absent or holds another type.
    bool LoadBool(std::string_view key, bool def);
    int32_t LoadInt(std::string_view key, int32_t def);
    float LoadFloat(std::string_view key, float def);
    void SaveBool(std::string_view key, bool v);
    void SaveInt(std::string_view key, int32_t v);
    void SaveFloat(std::string_view key, float v);
    bool HasKey(std::string_view key);

    // Integer preferences: their own table, so a key here never collides with a key-value key.
    // A write inside an open save pass joins the pass (one connection has one transaction).
    int32_t GetPrefInt(std::string_view key, int32_t def);
    void SetPrefInt(std::string_view key, int32_t v);
    bool HasPrefKey(std::string_view key);

    // Groups writes into one transaction, committed when the pass ends (Commit() or
    // destruction, whichever comes first). A pass begun while another is open joins it and
    // the outermost one commits. A pass must not outlive its store.
    class SavePass {
    public:
        SavePass(SavePass&& other) noexcept;
        SavePass& operator=(SavePass&&) = delete;
        SavePass(const SavePass&) = delete;
        SavePass& operator=(const SavePass&) = delete;
        ~SavePass() { Commit(); }
        void Commit();

    private:
        friend class Store;
        explicit SavePass(Store* store) : _store(store) {}
        Store* _store;
    };
    [[nodiscard]] SavePass BeginSavePass();

    // Every entry of both stores for debugging dumps, sorted by key (then store).
    struct Entry {
        std::string store;  // "kv" or "prefs"
        std::string key;
        std::string type;  // "bool", "int" or "float"
        double value;
    };
    std::vector<Entry> Entries();

private:
    void Open();
    void SaveInt64(std::string_view key, const char* type, int64_t v);
    void FinishWrite(sqlite3_stmt* s, std::string_view key);
    void EndPass();
    void ReportWriteError(std::string_view what);

    std::filesystem::path _file;
    std::unique_ptr<Detail::StoreDb> _db;
    bool _persistent = false;
    int _passDepth = 0;
    bool _inTransaction = false;
    bool _writeFailing = false;  // one error per run of failures, not one per key
};

}  // namespace Platform
