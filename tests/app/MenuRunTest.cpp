// Headless runs of the shipped game, tapping the level scene's buttons where the dump
// says they are: the action buttons do their actions, the settings persist to the next
// run, and a tap on a covered button does nothing.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/CorvaneProcess.h"

namespace {

using AppTest::RunCorvane;
using AppTest::TempDir;
using J = nlohmann::json;

class MenuRunTest : public ::testing::Test {
protected:
    struct Run {
        int exitCode = -1;
        std::string log;
        std::map<std::string, J> objects;  // by path
        std::map<std::string, J> store;
        J audio;
    };

    // Runs `frames` frames of the shipped game with `script` in this test's data folder.
    Run Play(const std::string& script, int frames) {
        const auto input = dir / ("input" + std::to_string(runs++) + ".txt");
        dir.Write(input.filename().string(), script);
        const auto r = RunCorvane({"--headless", "--data-dir", (dir / "data").string(), "--input",
                                   input.string(), "--frames", std::to_string(frames), "--dump",
                                   (dir / "dump.json").string()});
        Run run;
        run.exitCode = r.exitCode;
        run.log = r.out + r.err;
        if (r.exitCode != 0)
            return run;
        const auto dump = J::parse(AppTest::ReadFile(dir / "dump.json"));
        for (const auto& o : dump["objects"])
            run.objects[o["path"].get<std::string>()] = o;
        run.store = AppTest::StoreValues(dump);
        run.audio = dump["audio"];
        return run;
    }

    // Where the buttons are: every screen rectangle of an undisturbed run (hidden menus
    // included), once.
    const std::map<std::string, J>& Layout() {
        if (layout.empty()) {
            TempDir other;
            const auto r =
                RunCorvane({"--headless", "--data-dir", (other / "data").string(), "--frames",
                            "100", "--dump", (other / "dump.json").string()});
            EXPECT_EQ(r.exitCode, 0) << r.err;
            const J dump = J::parse(AppTest::ReadFile(other / "dump.json"));
            for (const auto& o : dump["objects"])
                layout[o["path"].get<std::string>()] = o;
        }
        return layout;
    }
    // The centre of a canvas object, as "X Y".
    std::string At(const std::string& path, float dx = 0.0f, float dy = 0.0f) {
        const auto it = Layout().find("Canvas/" + path);
        if (it == Layout().end() || !it->second["screenRect"].is_array()) {
            ADD_FAILURE() << "no screen rectangle for " << path;
            return "0 0";
        }
        const auto& r = it->second["screenRect"];
        std::ostringstream s;
        s << r[0].get<float>() + r[2].get<float>() * 0.5f + dx << " "
          << r[1].get<float>() + r[3].get<float>() * 0.5f + dy;
        return s.str();
    }
    // A tap at frame `frame` (down, then up the next frame).
    std::string Tap(int frame, const std::string& path) {
        const std::string p = At(path);
        return std::to_string(frame) + " pointer-down " + p + "\n" + std::to_string(frame + 1) +
               " pointer-up " + p + "\n";
    }
    // F2 at `frame`: opens the debug panel, hidden from players until a developer asks
    // for it.
    static std::string OpenDebugPanel(int frame) {
        return std::to_string(frame) + " key-down F2\n" + std::to_string(frame + 1) +
               " key-up F2\n";
    }
    static bool Active(const Run& r, const std::string& path) {
        const auto it = r.objects.find("Canvas/" + path);
        return it != r.objects.end() && it->second["active"].get<bool>();
    }
    static int Count(const std::string& log, const std::string& needle) {
        return static_cast<int>(AppTest::LinesWith(log, needle).size());
    }

    TempDir dir;
    int runs = 0;
    std::map<std::string, J> layout;
};

// Every tap happens once the level scene has loaded and its fade has gone.
constexpr int kReady = 200;

TEST_F(MenuRunTest, EachActionButtonDoesItsAction) {
    struct Case {
        const char* name;
        std::vector<std::string> taps;  // in order, a second apart
        const char* logLine;            // written by the action
        int count;                      // times the run writes it
        const char* openMenu;           // open at the end
    };
    const Case cases[] = {
        {"start", {"Start/PlayButton"}, "New State => <color=White>InGame</Color>", 1, "Game"},
        {"pause",
         {"Start/PlayButton", "Game/PauseButton"},
         "Action => <color=White>Pause</Color>",
         1,
         "Pause"},
        {"resume",
         {"Start/PlayButton", "Game/PauseButton", "Pause/Panel/ResumeButton"},
         "Action => <color=White>UnPause</Color>",
         1,
         "Game"},
        {"restart",
         {"Start/PlayButton", "Game/PauseButton", "Pause/Panel/RestartButton"},
         "On Scene Loaded <color=White>Game</color>",
         2,
         "Start"},
        {"win",
         {"Start/PlayButton", "Debug/Panel/WinGame"},
         "New State => <color=White>Win</Color>",
         1,
         "Win"},
        {"lose",
         {"Start/PlayButton", "Debug/Panel/LoseGame"},
         "New State => <color=White>Lose</Color>",
         1,
         "Lose"},
        {"next level",
         {"Start/PlayButton", "Debug/Panel/WinGame", "Win/Panel/NextLevelButton"},
         "On Scene Loaded <color=White>Game</color>",
         2,
         "Start"},
        {"settings", {"Start/SettingsButton"}, nullptr, 0, "Settings"},
        {"levels", {"Start/LevelsButton"}, nullptr, 0, "Levels"},
        {"shop", {"Start/ShopButton"}, nullptr, 0, "Shop"},
    };
    for (const Case& c : cases) {
        std::string script = OpenDebugPanel(kReady - 20);
        int frame = kReady;
        for (const auto& t : c.taps) {
            script += Tap(frame, t);
            frame += 60;
        }
        const Run r = Play(script, frame + 120);
        ASSERT_EQ(r.exitCode, 0) << c.name << "\n" << r.log;
        if (c.logLine)
            EXPECT_EQ(Count(r.log, c.logLine), c.count) << c.name << "\n" << r.log;
        EXPECT_TRUE(Active(r, c.openMenu)) << c.name;
    }
}

TEST_F(MenuRunTest, PausingFreezesTheGameUntilResumedAndCoveredButtonsTakeNoTaps) {
    // Paused, the debug panel's win button lies under the pause screen's background.
    const Run r =
        Play(OpenDebugPanel(kReady - 20) + Tap(kReady, "Start/PlayButton") +
                 Tap(kReady + 20, "Game/PauseButton") + Tap(kReady + 40, "Debug/Panel/WinGame") +
                 Tap(kReady + 60, "Game/PauseButton"),
             kReady + 120);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(Count(r.log, "New State => <color=White>Win</Color>"), 0) << r.log;
    EXPECT_EQ(Count(r.log, "Action => <color=White>Pause</Color>"), 1);
    EXPECT_TRUE(Active(r, "Pause"));
}

TEST_F(MenuRunTest, TheDebugGrantsReachTheWalletsAndPersist) {
    const Run r = Play(OpenDebugPanel(kReady - 20) + Tap(kReady, "Debug/Panel/AddMoney") +
                           Tap(kReady + 20, "Debug/Panel/AddMoney") +
                           Tap(kReady + 40, "Debug/Panel/AddDiamond"),
                       kReady + 80);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    std::string keys;
    for (const auto& [k, v] : r.store)
        keys += k + "=" + v.dump() + " ";
    EXPECT_EQ(r.store.at("CurrentWalletValueMoney"), 20) << keys;
    EXPECT_EQ(r.store.at("CurrentWalletValueDiamond"), 10) << keys;
}

TEST_F(MenuRunTest, ADragOnTheVolumeSliderIsSavedAndPlayedAtFromTheNextRunsStart) {
    // The slider runs across 520 of the settings panel; a press at its centre and a drag
    // to a quarter of the way along set 0.25.
    const std::string from = At("Settings/Panel/Volume/Slider");
    const std::string to = At("Settings/Panel/Volume/Slider", -130.0f);
    const std::string mid = At("Settings/Panel/Volume/Slider", -60.0f);
    const std::string script =
        Tap(kReady, "Start/SettingsButton") + std::to_string(kReady + 30) + " pointer-down " +
        from + "\n" + std::to_string(kReady + 31) + " pointer-move " + mid + "\n" +
        std::to_string(kReady + 32) + " pointer-move " + to + "\n" + std::to_string(kReady + 33) +
        " pointer-up " + to + "\n" + Tap(kReady + 40, "Settings/Panel/Sound/Switch");
    const Run first = Play(script, kReady + 80);
    ASSERT_EQ(first.exitCode, 0) << first.log;
    ASSERT_TRUE(first.store.count("SaveItemKeyFloatVolume")) << first.log;
    EXPECT_NEAR(first.store.at("SaveItemKeyFloatVolume").get<float>(), 0.25f, 0.01f);
    EXPECT_EQ(first.store.at("SaveItemKeyBoolSfx"), false) << "the tap switched the sound off";
    EXPECT_TRUE(Active(first, "Start")) << "the drag did not steer the hero into the level";
    EXPECT_FALSE(Active(first, "Game"));
    EXPECT_NEAR(first.audio["masterVolume"].get<float>(), 0.25f, 0.01f) << "the mixer follows";
    EXPECT_EQ(first.audio["effectsMuted"], true);

    // The next run opens the settings without touching them: the values stay.
    const Run second = Play(Tap(kReady, "Start/SettingsButton"), kReady + 60);
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_NEAR(second.store.at("SaveItemKeyFloatVolume").get<float>(), 0.25f, 0.01f);
    EXPECT_EQ(second.store.at("SaveItemKeyBoolSfx"), false);
    // And they are what the game plays at from its start.
    EXPECT_NEAR(second.audio["masterVolume"].get<float>(), 0.25f, 0.01f);
    EXPECT_EQ(second.audio["effectsMuted"], true);
    EXPECT_EQ(second.audio["ambientMuted"], false);

    // A run that never opens the settings plays at the saved volume too.
    const Run third = Play("", 30);
    ASSERT_EQ(third.exitCode, 0) << third.log;
    EXPECT_NEAR(third.audio["masterVolume"].get<float>(), 0.25f, 0.01f);
    EXPECT_EQ(third.audio["effectsMuted"], true);
}

// The settings button's lower part lies over the aim button's touch area: the tap is the
// button's, and the level does not start beneath the menu it opens.
TEST_F(MenuRunTest, ATapOnAButtonOverTheAimAreaIsOnlyTheButtons) {
    const std::string p = At("Start/SettingsButton", 0.0f, -50.0f);
    const Run r = Play(std::to_string(kReady) + " pointer-down " + p + "\n" +
                           std::to_string(kReady + 1) + " pointer-up " + p + "\n",
                       kReady + 30);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_TRUE(Active(r, "Settings"));
    EXPECT_TRUE(Active(r, "Start"));
    EXPECT_FALSE(Active(r, "Game"));
    EXPECT_EQ(Count(r.log, "New State => <color=White>InGame</Color>"), 0);
}

}  // namespace
