// Headless boot: from process start to the PreGame broadcast of the "Game" scene, i.e.
// engine, content, store, the first scene with the framework root, the splash screen
// and the load of "Game". Each iteration starts a real `corvane --headless` process on
// a fresh data directory (a first boot) and times, from just before the spawn, the
// moment the PreGame line reaches its stderr pipe. The process runs the smallest frame
// count that gets there, then quits and shuts down; that tail is reported apart.
//
// Counters: frames (the frame count run), process_ms (spawn to exit, shut-down
// included), cpu_ms (the child's user + system time).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kPreGame = "New State => <color=White>PreGame</Color>";

struct Child {
    bool ok = false;
    bool reachedPreGame = false;
    double preGameSeconds = 0.0;
    double processSeconds = 0.0;
    double cpuSeconds = 0.0;
};

Child Run(long frames, const fs::path& dataDir) {
    std::vector<std::string> args = {CORVANE_EXE,  "--headless",
                                     "--frames",   std::to_string(frames),
                                     "--data-dir", dataDir.string()};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);

    Child child;
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return child;
    }

    // The log writes unbuffered to stderr, so a line is here as soon as it is written.
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
        if (!child.reachedPreGame && text.find(kPreGame) != std::string::npos) {
            child.reachedPreGame = true;
            child.preGameSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
    }
    close(pipeFds[0]);

    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    child.processSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    child.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec * 1e-6 +
                       usage.ru_stime.tv_sec + usage.ru_stime.tv_usec * 1e-6;
    child.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return child;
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

private:
    fs::path _dir;
};

bool Reaches(long frames, Scratch& scratch) {
    Child c = Run(frames, scratch.FreshDataDir());
    return c.ok && c.reachedPreGame;
}

// The smallest frame count whose run reaches Game's PreGame, or -1.
long MinimalFrames(Scratch& scratch) {
    long high = 1;
    while (!Reaches(high, scratch)) {
        high *= 2;
        if (high > (1L << 16))
            return -1;
    }
    long low = high / 2;  // does not reach it (or is 0, never tried)
    while (high - low > 1) {
        const long mid = (low + high) / 2;
        (Reaches(mid, scratch) ? high : low) = mid;
    }
    return high;
}

void BM_HeadlessBootToGamePreGame(benchmark::State& state) {
    Scratch scratch;
    const long frames = MinimalFrames(scratch);
    if (frames < 0) {
        state.SkipWithError("no run reached the PreGame broadcast of Game");
        return;
    }
    double process = 0.0, cpu = 0.0;
    for (auto _ : state) {
        Child c = Run(frames, scratch.FreshDataDir());
        if (!c.ok || !c.reachedPreGame) {
            state.SkipWithError("corvane failed or did not reach PreGame");
            return;
        }
        state.SetIterationTime(c.preGameSeconds);
        process += c.processSeconds;
        cpu += c.cpuSeconds;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["process_ms"] = process * 1000.0 / n;
    state.counters["cpu_ms"] = cpu * 1000.0 / n;
}
BENCHMARK(BM_HeadlessBootToGamePreGame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
