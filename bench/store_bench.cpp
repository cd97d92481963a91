// Save-pass cost of the store on a real file (WAL, synchronous=NORMAL), as the game writes it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/Store.h"

namespace {

namespace fs = std::filesystem;

fs::path FreshFile(const char* name) {
    fs::path dir = fs::temp_directory_path() /
                   ("corvane-store-bench-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir);
    return dir / "corvane.db";
}

// A fresh database in a temporary folder for each benchmark, removed once it is closed.
class TempStore {
public:
    explicit TempStore(const char* name) : _store(std::in_place, FreshFile(name)) {}
    ~TempStore() {
        fs::path dir = _store->File().parent_path();
        _store.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    Platform::Store& operator*() { return *_store; }

private:
    std::optional<Platform::Store> _store;
};

std::vector<std::string> Keys(int n) {
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back("level." + std::to_string(i) + ".score");
    return keys;
}

// One save pass writing 1,000 keys, each with a value it did not hold before (target < 10 ms).
void BM_SavePass1000ChangedKeys(benchmark::State& state) {
    Platform::Log::SetEchoToStderr(false);
    TempStore temp("pass");
    Platform::Store& store = *temp;
    const std::vector<std::string> keys = Keys(1000);
    {
        auto pass = store.BeginSavePass();
        for (const std::string& k : keys)
            store.SaveInt(k, -1);
    }
    int32_t round = 0;
    for (auto _ : state) {
        ++round;
        auto pass = store.BeginSavePass();
        for (size_t i = 0; i < keys.size(); ++i)
            store.SaveInt(keys[i], round + int32_t(i));
        pass.Commit();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(keys.size()));
}
BENCHMARK(BM_SavePass1000ChangedKeys)->Unit(benchmark::kMillisecond);

// A lone write outside any pass: its own transaction, as a preference change is.
void BM_SingleWrite(benchmark::State& state) {
    Platform::Log::SetEchoToStderr(false);
    TempStore temp("single");
    Platform::Store& store = *temp;
    int32_t v = 0;
    for (auto _ : state)
        store.SetPrefInt("volume", ++v);
}
BENCHMARK(BM_SingleWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
