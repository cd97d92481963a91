// Headless boot: from process start to the PreGame broadcast of the "Game" scene, i.e.
// engine, content, store, the first scene with the framework root, the splash screen
// and the load of "Game". The run is a real `corvane --headless --frames N` process
// with the smallest N whose log shows Game's PreGame; the quit save and shut-down after
// that frame are included, so the figure is an upper bound. Splash waits are game time
// at the fixed 1/60 s frame, which headless runs do not sleep through.
//
// Counters: frames (N), cpu_ms (user + system time of the child per boot).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Child {
    bool ok = false;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
};

Child Spawn(long frames, const fs::path& dataDir, const std::string& errFile) {
    std::vector<std::string> args = {CORVANE_EXE,  "--headless",
                                     "--frames",   std::to_string(frames),
                                     "--data-dir", dataDir.string()};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    Child child;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        child.wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        child.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 +
                           usage.ru_stime.tv_sec + usage.ru_stime.tv_usec * 1e-6;
        child.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

std::string Slurp(const std::string& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "corvane-boot-XXXXXX").string();
        _dir = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    fs::path FreshDataDir() {
        std::error_code ec;
        fs::remove_all(_dir / "data", ec);
        return _dir / "data";
    }
    std::string ErrFile() const { return (_dir / "stderr").string(); }

private:
    fs::path _dir;
};

bool ReachesGamePreGame(long frames, Scratch& scratch) {
    Child c = Spawn(frames, scratch.FreshDataDir(), scratch.ErrFile());
    if (!c.ok)
        return false;
    const std::string log = Slurp(scratch.ErrFile());
    const auto loaded = log.find("On Scene Loaded <color=White>Game</color>");
    if (loaded == std::string::npos)
        return false;
    return log.find("New State => <color=White>PreGame</Color>", loaded) != std::string::npos;
}

// The smallest frame count that reaches Game's PreGame, or -1.
long MinimalFrames(Scratch& scratch) {
    long high = 1;
    while (!ReachesGamePreGame(high, scratch)) {
        high *= 2;
        if (high > 1 << 16)
            return -1;
    }
    long low = high / 2;  // does not reach (or 0)
    while (high - low > 1) {
        long mid = (low + high) / 2;
        (ReachesGamePreGame(mid, scratch) ? high : low) = mid;
    }
    return high;
}

void BM_HeadlessBootToGamePreGame(benchmark::State& state) {
    Scratch scratch;
    const long frames = MinimalFrames(scratch);
    if (frames < 0) {
        state.SkipWithError("the run never reached the PreGame broadcast of Game");
        return;
    }
    double cpu = 0.0;
    for (auto _ : state) {
        const fs::path data = scratch.FreshDataDir();  // a first boot: no saved data yet
        Child c = Spawn(frames, data, "/dev/null");
        if (!c.ok) {
            state.SkipWithError("corvane failed");
            return;
        }
        state.SetIterationTime(c.wallSeconds);
        cpu += c.cpuSeconds;
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["cpu_ms"] =
        benchmark::Counter(cpu * 1000.0 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_HeadlessBootToGamePreGame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
