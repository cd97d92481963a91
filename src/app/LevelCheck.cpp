/*
 * Plays a range of levels one after another through RunGame, once for each entry of
 * kCheckFrameTimes, and folds the reports into a table, a fault list and one exit status. Before
 * the first run it loads and checks the content in a short-lived engine, which yields the level
 * count and lets bad content or a bad level number end the check early. The runs keep their data
 * below one scratch folder, removed at the end. The log's echo is off only while a run lasts, so
 * errors found before it are still shown.
 */
#include "app/LevelCheck.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "app/App.h"
#include "autoplay/LevelFaults.h"
#include "game/LevelManager.h"
#include "platform/app/Engine.h"
#include "platform/data/ContentLibrary.h"
#include "platform/log/Log.h"

namespace Corvane::App {

namespace {

using Platform::Log;

// Adding 0.5 before the cast rounds to the nearest whole number; a quotient of 59.999 would
// otherwise be cut to 59. For 0.05 the result is "1/20".
std::string FrameTimeName(double dt) {
    return fmt::format("1/{}", static_cast<int>(1.0 / dt + 0.5));
}

// Silences the game's log while the levels play; the table is the output.
class QuietLog {
public:
    QuietLog() { Log::SetEchoToStderr(false); }
    // Turns the echo on without regard to how it stood before, so two of these must not overlap:
    // the inner one would end the silence of the outer.
    ~QuietLog() { Log::SetEchoToStderr(true); }
    // Not copyable, because the end of a copy would turn the echo back on too early.
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

}  // namespace

// A win is tested before a loss, so it decides the wording if both are set. closestDetection is a
// fraction, so 0.42 prints as 42%.
std::string FormatStatsLine(const Autoplay::LevelStats& s) {
    std::string result = s.won    ? fmt::format("won in {} frames", s.framesToWin)
                         : s.lost ? fmt::format("lost ({}) after {} frames", s.lostTo, s.frames)
                                  : fmt::format("neither won nor lost in {} frames", s.frames);
    return fmt::format(
        "{}; kills: {} struck, {} by bombs, {} by falling objects; money {}, bills {}; closest "
        "detection {:.0f}%\n",
        result, s.strikeKills, s.bombKills, s.fallKills, s.money, s.billsCollected,
        s.closestDetection * 100.0f);
}

int CheckLevels(const AppOptions& options) {
    // Refuses the options that would clash with what the loop below sets for its runs, before any
    // content is read.
    if (options.inputScript || options.dumpFile || options.frames || options.frameTime ||
        options.scene || options.autoplay) {
        Log::Error(
            "--check-levels plays every level itself: it takes only --level, --seed, --content "
            "and --data-dir (its runs keep their saves in a folder of their own below it)");
        return kExitBadInput;
    }
    const ResolvedPaths paths = ResolvePaths(options, ProcessEnvironment());
    // Stays below zero unless the content check fills it in, and a negative count is treated as
    // having no levels.
    int levelCount = -1;
    {
        // The block ends the engine and the library before the first RunGame, so the check's own
        // engine is not alive beside a run.
        Platform::EngineOptions engineOptions;
        engineOptions.contentDir = paths.contentDir;
        engineOptions.openAudioDevice = false;
        engineOptions.randomSeed = kDefaultHeadlessSeed;
        Platform::Engine engine(engineOptions);
        Platform::ContentLibrary library(paths.contentDir);
        std::vector<Platform::ContentError> errors;
        // CheckAll runs only on content that loaded. Both calls are handed the same list, so the
        // report covers whichever step failed.
        if (!library.Load(Platform::Engine::Assets(), errors) || !library.CheckAll(errors)) {
            const auto faults = Autoplay::ContentFaultsByLevel(errors);
            for (const auto& f : faults)
                std::printf("Level %d: %s: %s\n", f.level,
                            f.objectPath.empty() ? "(the template)" : f.objectPath.c_str(),
                            f.text.c_str());
            Log::Error("The content in {} has {} error{}{}; no level was played",
                       paths.contentDir.string(), errors.size(), errors.size() == 1 ? "" : "s",
                       faults.empty() ? "" : fmt::format(", {} in level templates", faults.size()));
            // Faults that belong to level templates count as levels not won and give status 1;
            // content errors that touch no level give status 2.
            return faults.empty() ? kExitBadInput : kExitPlatformFailure;
        }
        levelCount = Corvane::Core::CountLevelsIn(library);
    }
    if (levelCount < 0) {
        Log::Error("--check-levels: no scene of {} has a LevelManager; there are no levels",
                   (paths.contentDir / "manifest.json").string());
        return kExitBadInput;
    }
    if (options.level && *options.level > levelCount) {
        Log::Error("--level {}: the content has {} level template{}", *options.level, levelCount,
                   levelCount == 1 ? "" : "s");
        return kExitBadInput;
    }

    std::error_code ec;
    const std::filesystem::path base =
        options.dataDir ? *options.dataDir : std::filesystem::temp_directory_path(ec);
    const std::filesystem::path scratch =
        base / fmt::format("corvane-check-levels-{}", static_cast<long>(::getpid()));
    // A process number can be used again, so a folder left by an interrupted check may bear the
    // same name; old saves in it would change the runs.
    std::filesystem::remove_all(scratch, ec);

    // With --level 3 both ends are 3; without it the range is 1 to the number of levels.
    const int first = options.level.value_or(1);
    const int last = options.level.value_or(levelCount);
    std::printf("%-6s %-5s %-6s %7s %7s %6s %6s %6s %6s %9s %8s\n", "level", "dt", "result",
                "frames", "struck", "bombs", "falls", "money", "bills", "detection", "seconds");
    // Output to a pipe or file is buffered, so flushing here and after each row lets the table be
    // followed during a long check.
    std::fflush(stdout);
    bool allWon = true;
    std::map<int, std::vector<std::string>> faultsByLevel;
    const auto checkStart = std::chrono::steady_clock::now();
    for (int level = first; level <= last; ++level) {
        for (double dt : kCheckFrameTimes) {
            // Starts from defaults for each run and takes over only the seed and the content
            // directory, so nothing carries over between runs.
            AppOptions run;
            run.headless = true;
            run.autoplay = true;
            run.level = level;
            run.frameTime = dt;
            run.seed = options.seed;
            run.contentDir = options.contentDir;
            // Gives names such as "level-3-60" and "level-3-20". With separate folders, progress
            // saved by one run is not found by the next.
            run.dataDir =
                scratch / fmt::format("level-{}-{}", level, static_cast<int>(1.0 / dt + 0.5));
            AutoplayReport report;
            const auto start = std::chrono::steady_clock::now();
            int status = 0;
            {
                QuietLog quiet;
                status = RunGame(run, &report);
            }
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const Autoplay::LevelStats& s = report.stats;
            // Stricter than the result column, which shows s.won alone: a level that is won but
            // has a fault prints "won" and still makes the check fail.
            const bool won =
                status == kExitCompleted && report.sawLevel && s.won && report.faults.empty();
            allWon = allWon && won;
            // Keeps the faults of a level's first run only, so they are not listed again for the
            // second frame time.
            if (faultsByLevel.find(level) == faultsByLevel.end())
                faultsByLevel[level] = report.faults;
            std::printf("%-6d %-5s %-6s %7ld %7d %6d %6d %6d %6d %8.0f%% %8.1f\n", level,
                        FrameTimeName(dt).c_str(), s.won ? "won" : "lost",
                        s.won ? s.framesToWin : s.frames, s.strikeKills, s.bombKills, s.fallKills,
                        s.money, s.billsCollected, s.closestDetection * 100.0f, seconds);
            // The column says "lost" for every level not won; this extra line tells a real loss
            // from a run that merely ended.
            if (!s.won)
                std::printf("       %s", FormatStatsLine(s).c_str());
            std::fflush(stdout);
        }
    }
    std::filesystem::remove_all(scratch, ec);
    for (const auto& [level, faults] : faultsByLevel) {
        for (const std::string& fault : faults)
            std::printf("Level %d: %s\n", level, fault.c_str());
    }
    const double total =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - checkStart).count();
    // Counts levels, not runs: levels 1 to 4 print 4, although each was played at two frame times.
    std::printf("%s: %d level%s checked in %.1f s\n", allWon ? "all won" : "NOT ALL WON",
                last - first + 1, last == first ? "" : "s", total);
    return allWon ? kExitCompleted : kExitPlatformFailure;
}

}  // namespace Corvane::App
