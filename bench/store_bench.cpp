// Cost of the store on a real file, each figure beside raw SQLite doing the same work in the
// same program: a save pass of 1,000 keys (goal: within 1.5 times raw), a lone write, a save
// while another connection holds the write lock, and opening a save of 1,000 keys.
//
// The raw side uses the store's pragmas, table and statements, so the ratio is the price of the
// store itself (its bookkeeping of unsaved values, its checks), not of SQLite or of the disk.
// Each benchmark runs both sides in turn, iteration by iteration, and its repetitions are
// interleaved with the other benchmarks', so a busy machine or disk slows both sides alike. The
// ratios printed at the end are medians over the repetitions, in real time (what a frame
// waits, the disk's flush included) and in CPU time (the code's own cost).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/Store.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 1000;
constexpr int kRepetitions = 15;

// The store's own settings, repeated here on purpose: if the store changes them, the raw side
// must be changed with it or the ratio means nothing.
constexpr const char* kPragmas = "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;";
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)"
    " WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"
    " WITHOUT ROWID;";
constexpr const char* kUpsert =
    "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

fs::path FreshFile(const std::string& name) {
    fs::path dir = fs::temp_directory_path() /
                   ("corvane-store-bench-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir / "corvane.db";
}

// A fresh folder for one benchmark run, removed with everything in it afterwards.
class TempFolder {
public:
    explicit TempFolder(const std::string& name) : _file(FreshFile(name)) {}
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(_file.parent_path(), ec);
    }
    const fs::path& File() const { return _file; }

private:
    fs::path _file;
};

std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back("level." + std::to_string(i) + ".score");
    return keys;
}

// Raw SQLite with the store's pragmas and a prepared upsert, nothing else.
class RawDb {
public:
    explicit RawDb(const fs::path& file) {
        sqlite3_open(file.c_str(), &_db);
        sqlite3_exec(_db, kPragmas, nullptr, nullptr, nullptr);
        sqlite3_exec(_db, kSchema, nullptr, nullptr, nullptr);
        sqlite3_prepare_v3(_db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &_upsert, nullptr);
        sqlite3_prepare_v3(_db, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &_begin, nullptr);
        sqlite3_prepare_v3(_db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &_commit, nullptr);
    }
    ~RawDb() {
        sqlite3_finalize(_upsert);
        sqlite3_finalize(_begin);
        sqlite3_finalize(_commit);
        sqlite3_close(_db);
    }
    bool Ok() const { return _upsert && _begin && _commit; }

    bool Run(sqlite3_stmt* s) {
        bool done = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
        return done;
    }
    bool Begin() { return Run(_begin); }
    bool Commit() { return Run(_commit); }
    bool Upsert(const std::string& key, int32_t v) {
        sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(_upsert, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int64(_upsert, 3, v);
        bool done = Run(_upsert);
        sqlite3_clear_bindings(_upsert);
        return done;
    }

private:
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _begin = nullptr;
    sqlite3_stmt* _commit = nullptr;
};

// Runs the store's side and raw SQLite's side of the same work alternately, each timed on its
// own (wall clock and this thread's CPU clock), so a disk that is slow for a moment slows both
// alike. The time shown is the store's; the counters give raw's and the ratios.
struct Span {
    double real = 0, cpu = 0;
};

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <typename Work>
Span Time(Work& work) {
    auto start = std::chrono::steady_clock::now();
    double cpu = ThreadCpuSeconds();
    work();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            ThreadCpuSeconds() - cpu};
}

template <typename StoreSide, typename RawSide>
void Paired(benchmark::State& state, StoreSide store, RawSide raw) {
    Span ours, theirs;
    bool storeFirst = true;
    for (auto _ : state) {
        Span a, b;
        if (storeFirst) {
            a = Time(store);
            b = Time(raw);
        } else {
            b = Time(raw);
            a = Time(store);
        }
        storeFirst = !storeFirst;
        ours.real += a.real;
        ours.cpu += a.cpu;
        theirs.real += b.real;
        theirs.cpu += b.cpu;
        state.SetIterationTime(a.real);
    }
    state.counters["raw"] = benchmark::Counter(theirs.real, benchmark::Counter::kAvgIterations);
    state.counters["real_ratio"] = theirs.real > 0 ? ours.real / theirs.real : 0;
    state.counters["cpu_ratio"] = theirs.cpu > 0 ? ours.cpu / theirs.cpu : 0;
}

// One save pass writing kKeys keys, each with a value it did not hold before.
void BM_SavePass1000Keys(benchmark::State& state) {
    Platform::Log::SetEchoToStderr(false);
    TempFolder storeFolder("pass-store"), rawFolder("pass-raw");
    Platform::Store store(storeFolder.File());
    RawDb db(rawFolder.File());
    const std::vector<std::string> keys = Keys(kKeys);
    bool ok = db.Ok() && db.Begin();
    {
        auto pass = store.BeginSavePass();
        for (const std::string& k : keys) {
            store.SaveInt(k, -1);
            ok = ok && db.Upsert(k, -1);
        }
    }
    ok = ok && db.Commit();
    int32_t storeRound = 0, rawRound = 0;
    Paired(
        state,
        [&] {
            ++storeRound;
            auto pass = store.BeginSavePass();
            for (size_t i = 0; i < keys.size(); ++i)
                store.SaveInt(keys[i], storeRound + int32_t(i));
            ok = pass.Commit() && ok;
        },
        [&] {
            ++rawRound;
            ok = ok && db.Begin();
            for (size_t i = 0; i < keys.size(); ++i)
                ok = ok && db.Upsert(keys[i], rawRound + int32_t(i));
            ok = ok && db.Commit();
        });
    if (!ok)
        state.SkipWithError("a save did not land");
    state.SetItemsProcessed(state.iterations() * int64_t(keys.size()));
}
BENCHMARK(BM_SavePass1000Keys)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(kRepetitions);

// A lone write outside any pass: its own transaction, as a preference change is.
void BM_SingleWrite(benchmark::State& state) {
    Platform::Log::SetEchoToStderr(false);
    TempFolder storeFolder("single-store"), rawFolder("single-raw");
    Platform::Store store(storeFolder.File());
    RawDb db(rawFolder.File());
    bool ok = db.Ok();
    int32_t v = 0, w = 0;
    Paired(
        state,
        [&] {
            store.SaveInt("volume", ++v);
            ok = ok && store.UnsavedCount() == 0;
        },
        [&] { ok = ok && db.Upsert("volume", ++w); });  // autocommit: its own transaction
    if (!ok)
        state.SkipWithError("a write did not land");
}
BENCHMARK(BM_SingleWrite)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Repetitions(kRepetitions);

// How long a save stalls the caller while another process holds the write lock: the frame
// this costs is what a player sees when a second copy of the game has the save open.
void BM_SaveWhileLocked(benchmark::State& state) {
    Platform::Log::SetEchoToStderr(false);
    TempFolder temp("locked");
    Platform::Store store(temp.File());
    store.SaveInt("wallet", 0);
    sqlite3* other = nullptr;
    sqlite3_open(temp.File().c_str(), &other);
    if (sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        state.SkipWithError("the other connection did not get the lock");
    }
    int32_t v = 0;
    for (auto _ : state)
        store.SaveInt("wallet", ++v);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}
BENCHMARK(BM_SaveWhileLocked)->Unit(benchmark::kMillisecond)->Iterations(20);

// Opening a save of kKeys keys: the checks that decide whether the file is healthy run here,
// once per run, before the first frame.
void BM_Open1000Keys(benchmark::State& state) {
    Platform::Log::SetEchoToStderr(false);
    TempFolder storeFolder("open-store"), rawFolder("open-raw");
    const std::vector<std::string> keys = Keys(kKeys);
    {
        Platform::Store store(storeFolder.File());
        RawDb db(rawFolder.File());
        db.Begin();
        auto pass = store.BeginSavePass();
        for (size_t i = 0; i < keys.size(); ++i) {
            store.SaveInt(keys[i], int32_t(i));
            db.Upsert(keys[i], int32_t(i));
        }
        db.Commit();
    }
    Paired(
        state,
        [&] {
            Platform::Store store(storeFolder.File());
            benchmark::DoNotOptimize(store.LoadInt(keys.front(), -1));
        },
        [&] {
            RawDb db(rawFolder.File());
            benchmark::DoNotOptimize(db.Ok());
        });
}
BENCHMARK(BM_Open1000Keys)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Repetitions(kRepetitions);

// Prints as the console does and keeps the median ratios of each paired benchmark, printed
// once every repetition has run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            auto real = r.counters.find("real_ratio"), cpu = r.counters.find("cpu_ratio");
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median" &&
                real != r.counters.end() && cpu != r.counters.end()) {
                _lines.push_back(
                    fmt::format("{}: store / raw SQLite = {:.2f} in real time, {:.2f} in CPU time "
                                "(medians of {} repetitions)",
                                r.run_name.function_name, real->second.value, cpu->second.value,
                                r.repetitions));
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        for (const std::string& line : _lines)
            GetOutputStream() << line << "\n";
        ConsoleReporter::Finalize();
    }

private:
    std::vector<std::string> _lines;
};

}  // namespace

int main(int argc, char** argv) {
    // Interleaved repetitions, medians on screen: the defaults here (flags given on the
    // command line come later and override them).
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_display_aggregates_only=true";
    args.insert(args.begin() + 1, {interleave.data(), aggregates.data()});
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data()))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
