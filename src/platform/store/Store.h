#pragma once
// The engine's persistent store: a key-value store (bool, int32, float by string key) and a
// separate table of integer preferences, both in one SQLite database.
//
// What a save promises. A save is a write outside a save pass, or the end of the outermost
// pass. When it returns and the store is persistent, its values are in the file, and they stay
// there through a killed process and through a power cut: the file keeps a write-ahead log with
// `synchronous = FULL`, so the commit is flushed to the disk (fsync) before the save returns
// (where the file system cannot hold a write-ahead log, a rollback journal with the same full
// sync is used instead, and one warning says so). A pass lands whole or not at all. A save that
// fails (another process holds the file's write lock past a few milliseconds, the disk is full,
// an I/O error) loses nothing: its values stay in memory, loads in this run see them, the next
// save writes them, and closing the store tries once more, waiting longer; every failed save is
// counted in an error line (at most one line per FailureReportInterval()). This holds as far as
// the disk honours fsync; a disk that acknowledges writes it has only cached can still lose them.
//
// Files:
// - Only a file that is not a healthy save of ours is moved aside ("<file>.corrupt-<time>",
//   never deleted), with one error line naming both paths, and the store starts from defaults:
//   not an SQLite database, a failed `PRAGMA integrity_check`, or tables this build never wrote.
// - A healthy save that this run may not write (a read-only file, a read-only folder, or a
//   save format newer than this build's, as after a downgrade) is read once, as far as its keys
//   are known, and left exactly as it is; the run plays on from those values without saving
//   (IsPersistent() is false) and one warning line names the file and the reason.
// - If no file can be used at all, the store works in memory for the rest of the run. The file
//   name ":memory:" asks for that from the start, silently.
//
// Values:
// - The store never throws and never crashes on a bad file.
// - Each value keeps its type. Loading a key as another type gives the caller's default and a
//   warning, so an old or hand-edited database cannot smuggle a float into an int.
// - One Store per file per process is the intended use. Another connection to the same file
//   reads the last save.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/store/DataDir.h"

namespace Platform {

namespace Detail {
struct StoreDb;  // the connection and its cached statements

// Values written since the last save that reached the database, newest value per key.
class UnsavedValues {
public:
    struct Value {
        const char* type;  // "bool", "int" or "float"
        double value;      // exact for each of the three types
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <typename T>
    using ByKey = std::unordered_map<std::string, T, Hash, std::equal_to<>>;

    void Put(std::string_view key, Value v) { Put(_kv, key, v); }
    void Put(std::string_view key, int32_t v) { Put(_prefs, key, v); }
    const ByKey<Value>& Kv() const { return _kv; }
    const ByKey<int32_t>& Prefs() const { return _prefs; }

    bool Empty() const { return _kv.empty() && _prefs.empty(); }
    size_t Count() const { return _kv.size() + _prefs.size(); }
    void Clear() {
        _kv.clear();
        _prefs.clear();
    }

private:
    template <typename T>
    static void Put(ByKey<T>& map, std::string_view key, T v) {
        if (auto it = map.find(key); it != map.end())
            it->second = v;
        else
            map.emplace(std::string(key), v);
    }

    ByKey<Value> _kv;
    ByKey<int32_t> _prefs;
};
}  // namespace Detail

class Store {
public:
    explicit Store(std::filesystem::path file);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The file asked for, even when the store fell back to memory.
    const std::filesystem::path& File() const { return _file; }
    // True when saves reach the file. False when this run plays without saving: the file may
    // not be written (read-only, newer) or could not be used at all.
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
    // A write inside an open save pass joins the pass.
    int32_t GetPrefInt(std::string_view key, int32_t def);
    void SetPrefInt(std::string_view key, int32_t v);
    bool HasPrefKey(std::string_view key);

    // Groups writes into one save, made when the pass ends (Commit() or destruction, whichever
    // comes first). A pass begun while another is open joins it and the outermost one saves.
    // A pass must not outlive its store.
    class SavePass {
    public:
        SavePass(SavePass&& other) noexcept;
        SavePass& operator=(SavePass&&) = delete;
        SavePass(const SavePass&) = delete;
        SavePass& operator=(const SavePass&) = delete;
        ~SavePass() { Commit(); }
        // True when every value written so far is in the file now. False for a pass nested in
        // another (the outer one saves), a store that does not save, or a failed save (its
        // values wait for the next one). A second call does nothing and returns false.
        bool Commit();

    private:
        friend class Store;
        explicit SavePass(Store* store) : _store(store) {}
        Store* _store;
    };
    [[nodiscard]] SavePass BeginSavePass();

    // Values written but not yet saved: those of an open pass, or of saves that failed.
    size_t UnsavedCount() const { return _unsaved.Count(); }

    // The shortest time between two error lines about failed saves; the failures in between
    // are counted in the next line. Ten seconds unless set.
    std::chrono::milliseconds FailureReportInterval() const { return _failureReportInterval; }
    void SetFailureReportInterval(std::chrono::milliseconds interval) {
        _failureReportInterval = interval;
    }

    // Every entry of both stores for debugging dumps, sorted by key (then store), unsaved
    // values included.
    struct Entry {
        std::string store;  // "kv" or "prefs"
        std::string key;
        std::string type;  // "bool", "int" or "float"
        double value;
    };
    std::vector<Entry> Entries();

private:
    void Open();
    void Keep(std::string_view key, const char* type, double v);
    template <typename T>
    T LoadKv(std::string_view key, const char* want, T def);
    bool Save();
    void ReportSave(bool saved, std::string_view problem);
    void ReportUnreportedFailures();

    std::filesystem::path _file;
    std::unique_ptr<Detail::StoreDb> _db;
    bool _persistent = false;
    int _passDepth = 0;
    Detail::UnsavedValues _unsaved;

    // Failed saves and their rate-limited report.
    std::chrono::milliseconds _failureReportInterval{10'000};
    std::optional<std::chrono::steady_clock::time_point> _lastFailureLine;
    int _unreportedFailures = 0;
    bool _failing = false;
};

}  // namespace Platform
