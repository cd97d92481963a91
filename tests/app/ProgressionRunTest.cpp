// Whole runs of the game that play several levels and check what reaches the player's
// saved data, across runs and across a hard kill.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "app/CorvaneProcess.h"
#include "platform/store/Store.h"

using namespace AppTest;

namespace {

// Shift+S, Shift+W, then Shift+R to reload "Game" behind the loader's overlay; one
// level every 120 frames leaves room for the 0.5 s + 0.5 s transition.
std::string WinLevels(int count, int firstFrame) {
    std::string script;
    for (int i = 0; i < count; ++i) {
        // With firstFrame 20, three levels begin at frames 20, 140 and 260. The last key goes up
        // at 267, so a quit at 400 leaves the third reload over 100 frames.
        int f = firstFrame + i * 120;
        // Shift goes down first and up last, so S, W and R are all pressed while it is held.
        script += std::to_string(f) + " key-down LeftShift\n";
        script += std::to_string(f + 1) + " key-down S\n";
        script += std::to_string(f + 2) + " key-up S\n";
        script += std::to_string(f + 3) + " key-down W\n";
        script += std::to_string(f + 4) + " key-up W\n";
        script += std::to_string(f + 5) + " key-down R\n";
        script += std::to_string(f + 6) + " key-up R\n";
        script += std::to_string(f + 7) + " key-up LeftShift\n";
    }
    return script;
}

nlohmann::json ReadDump(const std::filesystem::path& file) {
    return nlohmann::json::parse(ReadFile(file));
}

TEST(ProgressionRunTest, ThreeWinsInARowWrapTheLevelAndPersistEverythingTheCatalogueSays) {
    TempDir dir;
    const auto data = dir / "data";
    const auto input = dir.Write("three.txt", WinLevels(3, 20) + "400 quit\n");
    // The last three levels of the content, so the fourth play wraps.
    auto run = RunCorvane({"--headless", "--data-dir", data.string(), "--input", input.string(),
                           "--level", "28", "--dump", (dir / "first.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // The third reload brings up a fourth level, but no S follows it, so three start lines are
    // expected, not four.
    auto starts = LinesWith(run.err, "Start Level ");
    ASSERT_EQ(starts.size(), 3u) << run.err;
    EXPECT_NE(starts[0].find("Level 28"), std::string::npos);
    EXPECT_NE(starts[1].find("Level 29"), std::string::npos);
    EXPECT_NE(starts[2].find("Level 30"), std::string::npos);
    EXPECT_EQ(LinesWith(run.err, "Can't").size(), 0u) << run.err;

    auto dump = ReadDump(dir / "first.json");
    EXPECT_EQ(dump.at("scene"), "Game");
    // [] gives a null value for a missing key, and null equals no number, so a missing key fails
    // its check. Keys that must be absent are tested with count, since [] would insert them.
    auto kv = StoreValues(dump);
    auto prefs = StoreValues(dump, "prefs");
    EXPECT_EQ(kv["CurrentLevelKey"], 1) << "the fourth play wraps to the first level";
    // This counter does not wrap: 28 plus three wins is 31, while CurrentLevelKey goes from 30
    // back to 1.
    EXPECT_EQ(kv["CurrentContinuesLevelKey"], 31);
    EXPECT_EQ(kv["CurrentPaletteIndexKey"], 3) << "one palette step a win";
    for (const char* key : {"StarsLevel 28", "StarsLevel 29", "StarsLevel 30"}) {
        EXPECT_EQ(prefs[key], 1) << key;
    }
    // Written only when changed: nothing in these runs spends, earns or flips a setting.
    EXPECT_FALSE(kv.count("CurrentWalletValueMoney"));
    EXPECT_FALSE(kv.count("CurrentWalletValueDiamond"));
    EXPECT_FALSE(kv.count("SaveItemKeyBoolAmbient"));
    EXPECT_FALSE(kv.count("SaveItemKeyBoolSfx"));
    EXPECT_EQ(kv["BestScoreKeyScore"], 0);

    // The next run starts where the first left off and keeps counting.
    const auto again = dir.Write("again.txt", WinLevels(1, 20) + "200 quit\n");
    // Without --level, and with the same data folder, the starting level has to come from what the
    // first run saved.
    auto second = RunCorvane({"--headless", "--data-dir", data.string(), "--input", again.string(),
                              "--dump", (dir / "second.json").string()});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    auto secondStarts = LinesWith(second.err, "Start Level ");
    ASSERT_EQ(secondStarts.size(), 1u);
    EXPECT_NE(secondStarts[0].find("Level 1"), std::string::npos);
    auto kv2 = StoreValues(ReadDump(dir / "second.json"));
    EXPECT_EQ(kv2["CurrentLevelKey"], 2);
    EXPECT_EQ(kv2["CurrentContinuesLevelKey"], 32);
    EXPECT_EQ(kv2["CurrentPaletteIndexKey"], 0) << "four palettes: the fourth step wraps";
}

TEST(ProgressionRunTest, AKillAfterTheFocusLossSaveLosesNothingThatSaveWrote) {
    TempDir dir;
    const auto data = dir / "data";
    // Win level 1, lose focus (the root saves), then keep running until killed.
    const auto input = dir.Write("focus.txt",
                                 "20 key-down LeftShift\n21 key-down S\n22 key-up S\n"
                                 "23 key-down W\n24 key-up W\n25 key-up LeftShift\n"
                                 "30 focus-lost\n");
    // The game is forked by hand because the test needs its pid to kill it mid-run, and its stderr
    // while it still runs.
    int errPipe[2];
    ASSERT_EQ(pipe(errPipe), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(errPipe[1], 2);
        close(errPipe[0]);
        close(errPipe[1]);
        const std::string dataArg = data.string(), inputArg = input.string();
        execl(CORVANE_EXE, CORVANE_EXE, "--headless", "--frames", "100000000", "--data-dir",
              dataArg.c_str(), "--input", inputArg.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips the exit handlers and stdio buffers copied from
        // the test process; the parent then reads end of file and fails on the missing Save line.
        _exit(127);
    }
    // While the parent held its own write end open, read could never report end of file, and a
    // child that died early would hang the loop.
    close(errPipe[1]);
    std::string err;
    char buf[4096];
    ssize_t n = 0;
    // The whole text is searched after each read, because the line can be split between two
    // chunks.
    while (err.find("Action => <color=White>Save</Color>") == std::string::npos &&
           (n = read(errPipe[0], buf, sizeof buf)) > 0) {
        err.append(buf, static_cast<std::size_t>(n));
    }
    ASSERT_NE(err.find("Action => <color=White>Save</Color>"), std::string::npos) << err;
    // SIGKILL cannot be caught, so no save on exit can run and hide a gap in the focus-loss save.
    kill(pid, SIGKILL);
    int status = 0;
    // Reaping the child first means it no longer has the database open when the test reads it.
    waitpid(pid, &status, 0);
    close(errPipe[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    // The default of -1 tells a missing key from a stored number. The script never presses R, so
    // the win alone must have moved the level from 1 to 2.
    Platform::Store store(data / "corvane.db");
    EXPECT_EQ(store.LoadInt("CurrentLevelKey", -1), 2);
    EXPECT_EQ(store.LoadInt("CurrentContinuesLevelKey", -1), 2);
    EXPECT_EQ(store.LoadInt("CurrentPaletteIndexKey", -1), 1);
    EXPECT_EQ(store.GetPrefInt("StarsLevel 1", -1), 1);
}

}  // namespace
