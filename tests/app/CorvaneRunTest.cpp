// End-to-end runs of the real executable on the real content: what a player's machine,
// a bot or a content check sees from outside the process.

#include <gtest/gtest.h>

#include "app/CorvaneProcess.h"

namespace {

using AppTest::FindLine;
using AppTest::Lines;
using AppTest::ProcessResult;
using AppTest::RunCorvane;
using AppTest::TempDir;

// Content with one scene of one plain object: for checks that are about the app, not
// about the game's content.
std::string MinimalContent(const TempDir& dir) {
    // The manifest lists scenes by name, and each name has its file under scenes/, so the name
    // here and the file name below have to stay the same.
    dir.Write("content/manifest.json", "{\"scenes\": [\"Probe\"]}");
    dir.Write("content/scenes/Probe.json", "{\"objects\": [{\"name\": \"Probe\"}]}");
    // The content goes in its own folder inside dir, next to the "data" folder the tests use, so
    // writing it never creates the folder a store check looks into.
    return (dir / "content").string();
}

// GoogleTest builds a new fixture object for each test, so each test starts with its own dir and
// no saved data. Within one test, though, calls of Run share dir/"data": a second Run finds the
// store the first one left, which TheNextRunContinuesFromTheSavedData depends on.
class HeadlessRunTest : public ::testing::Test {
protected:
    // Puts --headless and the test's own data folder in front of the caller's arguments. A test
    // that needs another data folder, or none on the command line, calls RunCorvane itself
    // instead, so that --data-dir is not given twice.
    ProcessResult Run(std::vector<std::string> args,
                      const std::map<std::string, std::string>& env = {}) {
        std::vector<std::string> all = {"--headless", "--data-dir", (dir / "data").string()};
        all.insert(all.end(), args.begin(), args.end());
        return RunCorvane(all, env);
    }
    // The default name matches the path the tests pass with --dump; without that option there is
    // nothing to read. Text that is not JSON makes parse throw, which GoogleTest reports as a
    // failure of the running test.
    nlohmann::json Dump(const std::string& name = "dump.json") {
        return nlohmann::json::parse(AppTest::ReadFile(dir / name));
    }
    // Looks only in dir/"data", so the answer has meaning for runs that were given that folder.
    bool StoreCreated() { return std::filesystem::exists(dir / "data" / "corvane.db"); }

    TempDir dir;
};

TEST_F(HeadlessRunTest, HelpTellsEveryOptionAndExitsZero) {
    ProcessResult r = RunCorvane({"--help"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Each option is looked up separately and printed on failure, so a missing one is named. A new
    // option needs an entry here to be covered.
    for (const char* option : {"--headless", "--frames", "--dt", "--scene", "--data-dir",
                               "--content", "--input", "--dump", "--seed"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST_F(HeadlessRunTest, ABadOptionIsExitTwoWithTheReasonAndNoRun) {
    ProcessResult r = Run({"--frames", "many"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("option '--frames' expects a whole number"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
    // With no store file left behind, the arguments must have been refused before the store was
    // opened.
    EXPECT_FALSE(StoreCreated());
}

TEST_F(HeadlessRunTest, AMalformedInputLineIsExitTwoNamingTheLineAndNothingStarts) {
    auto script = dir.Write("run.input", "0 key-down LeftShift\n# fine so far\n3 key-press S\n");
    ProcessResult r = Run({"--input", script.string(), "--frames", "5"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(script.string() + ":3: unknown event 'key-press'"), std::string::npos)
        << r.err;
    // No scene may load even though the event of frame 0 is well formed: the script is checked as
    // a whole before the start, not as its frames come up.
    EXPECT_EQ(r.err.find("On Scene Loaded"), std::string::npos) << r.err;
    EXPECT_FALSE(StoreCreated());
}

TEST_F(HeadlessRunTest, AMissingInputFileIsExitTwo) {
    ProcessResult r = Run({"--input", (dir / "absent.input").string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("absent.input"), std::string::npos) << r.err;
}

// Paths that name something other than what the option needs are bad arguments: the run
// stops before the first frame instead of playing without input or without saving.
TEST_F(HeadlessRunTest, AnInputOrDataPathThatIsNoUsableFileOrFolderIsExitTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string folder = dir.Path().string();
    // The first path exists but is a folder. /dev/null exists but is not a folder, and nothing can
    // be created below it, so the third case fails on a parent and not on the path itself; its
    // message has to name both.
    const Case cases[] = {
        {{"--input", folder}, folder + ": is a folder, not an input script"},
        {{"--data-dir", "/dev/null"}, "--data-dir /dev/null is not a folder"},
        {{"--data-dir", "/dev/null/saves"},
         "--data-dir /dev/null/saves is inside /dev/null, which is not a folder"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--frames", "3", "--content",
                                         MinimalContent(dir)};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The --data-dir cases bring their own value. Only the --input case needs the usual folder
        // added, so that its run stays inside the test's directory.
        if (c.args[0] != "--data-dir")
            args.insert(args.end(), {"--data-dir", (dir / "data").string()});
        ProcessResult r = RunCorvane(args);
        EXPECT_EQ(r.exitCode, 2) << c.args[1] << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // A message about working in memory would mean the run had carried on without a place to
        // save, where it has to stop.
        EXPECT_EQ(r.err.find("in memory"), std::string::npos) << r.err;
        EXPECT_FALSE(StoreCreated());
    }
}

TEST_F(HeadlessRunTest, ADataFolderThatDoesNotExistYetIsMadeByTheRun) {
    // Neither "new" nor "new/saves" exists, so the run has to create both levels. RunCorvane is
    // called directly because Run would add its own --data-dir.
    ProcessResult r = RunCorvane({"--headless", "--frames", "1", "--content", MinimalContent(dir),
                                  "--data-dir", (dir / "new/saves").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "new/saves/corvane.db"));
}

TEST_F(HeadlessRunTest, AnUnknownSceneIsExitTwoListingTheScenes) {
    ProcessResult r = Run({"--scene", "Nowhere", "--frames", "1"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("There is no scene \"Nowhere\""), std::string::npos) << r.err;
    // The rejected name does not contain "Game", so this match has to come from the list of scenes
    // that do exist.
    EXPECT_NE(r.err.find("Game"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("On Scene Loaded"), std::string::npos) << r.err;
}

TEST_F(HeadlessRunTest, ContentErrorsAreExitTwoNamingTheFile) {
    TempDir content;
    content.Write("manifest.json", "{\"scenes\": [\"Only\"]}");
    // The JSON itself is well formed; the fault is the key "colour", which a scene object does not
    // accept.
    content.Write("scenes/Only.json", "{\"objects\": [{\"name\": \"A\", \"colour\": 1}]}");
    ProcessResult r = Run({"--content", content.Path().string(), "--frames", "1"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("Only.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the run did not start"), std::string::npos) << r.err;

    // The manifest is now cut off in the middle of its list, so the JSON cannot be parsed and the
    // message has to name the manifest instead of the scene.
    content.Write("manifest.json", "{\"scenes\": [\"Only\"");
    r = Run({"--content", content.Path().string(), "--frames", "1"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("manifest.json"), std::string::npos) << r.err;
}

TEST_F(HeadlessRunTest, ABrokenLaterSceneOfTheManifestIsExitTwoBeforeTheFirstFrame) {
    TempDir content;
    content.Write("manifest.json", "{\"scenes\": [\"First\", \"Later\"]}");
    content.Write("scenes/First.json", "{\"objects\": [{\"name\": \"A\"}]}");
    // The fault sits in the second scene, and in the second object of it, so checking just the
    // starting scene or the first object would miss it.
    content.Write("scenes/Later.json",
                  "{\"objects\": [{\"name\": \"B\"}, {\"name\": \"C\", \"tagg\": \"x\"}]}");
    ProcessResult r = Run({"--content", content.Path().string(), "--frames", "1"});
    EXPECT_EQ(r.exitCode, 2);
    const std::vector<std::string> lines = Lines(r.err);
    const int at = FindLine(lines, "Later.json");
    // Stops the test when no line matches, because at is then negative and must not be used as an
    // index below.
    ASSERT_GE(at, 0) << r.err;
    // The place is given as a path into the JSON with indexes from zero: /objects/1/tagg is the
    // key "tagg" of object C, the second in the list.
    EXPECT_NE(lines[at].find("/objects/1/tagg"), std::string::npos) << lines[at];
    EXPECT_NE(r.err.find("the run did not start"), std::string::npos) << r.err;
    EXPECT_FALSE(StoreCreated());
}

TEST_F(HeadlessRunTest, ADumpThatCannotBeWrittenIsExitOne) {
    // The parent folders of the dump do not exist, and the run does not make them as it does for
    // the data folder. The failure gives exit code 1, apart from the 2 used for bad arguments and
    // bad content.
    ProcessResult r = Run({"--content", MinimalContent(dir), "--frames", "1", "--dump",
                           (dir / "no/such/dir/dump.json").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Cannot write the dump"), std::string::npos) << r.err;
}

// Shift+S starts the level, Shift+W wins it, then the run quits. The splash has loaded
// Game well before frame 10.
constexpr const char* kStartThenWin =
    "# start the level\n"
    "10 key-down LeftShift\n"
    "10 key-down S\n"
    "11 key-up S\n"
    "# win it\n"
    "20 key-down W\n"
    "21 key-up W\n"
    "21 key-up LeftShift\n"
    "40 quit\n";

TEST_F(HeadlessRunTest, BootSplashGameStartWinQuit) {
    // No --frames is given: the script's quit at frame 40 ends the run. Shift goes down once at
    // frame 10 and stays held until 21, so it covers both S and W.
    auto script = dir.Write("run.input", kStartThenWin);
    ProcessResult r = Run({"--input", script.string(), "--dump", (dir / "dump.json").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The spine's lines, in this order, each once.
    const std::vector<std::string> expected = {
        "[info] On Scene Loaded <color=White>Splash</color> load mode => Single",
        "[info] New State => <color=White>PreGame</Color> Old State => <color=White>None</Color>",
        "[info] On Scene Loaded <color=White>Game</color> load mode => Single",
        "[info] New State => <color=White>InGame</Color> Old State => <color=White>PreGame</Color>",
        "[info] Action => <color=White>StartGame</Color>",
        "[info] New State => <color=White>Win</Color> Old State => <color=White>InGame</Color>",
        "[info] Action => <color=White>WinGame</Color>",
        "[info] <color=White>Save</color>",
        "[info] Action => <color=White>Save</Color>",
    };
    const auto lines = Lines(r.err);
    int at = 0;
    for (const auto& line : expected) {
        // Each search begins just after the previous match. If one line is found at index 3, the
        // next is looked for from 4 on, so other log lines may stand between the expected ones but
        // the order has to hold.
        int found = FindLine(lines, line, at);
        ASSERT_GE(found, 0) << "missing, or out of order: " << line << "\n" << r.err;
        // The two save lines are told apart by their text: one has "Action =>" and closes with
        // </Color>, the other has neither, so each is counted once.
        EXPECT_EQ(AppTest::LinesWith(r.err, line).size(), 1u) << line << "\n" << r.err;
        at = found + 1;
    }
    EXPECT_TRUE(AppTest::LinesWith(r.err, "[error]").empty()) << r.err;
    EXPECT_TRUE(AppTest::LinesWith(r.err, "[warning]").empty()) << r.err;

    nlohmann::json dump = Dump();
    EXPECT_EQ(dump["scene"], "Game");
    std::map<std::string, nlohmann::json> objects;
    // The key joins path and scene, as in "GameManager@Game", so objects with the same path in
    // different scenes do not overwrite each other, and the checks below can ask for the scene as
    // well.
    for (const auto& o : dump["objects"])
        objects[o["path"].get<std::string>() + "@" + o["scene"].get<std::string>()] = o;
    // The count comes before any use of operator[], which would insert a null entry for a missing
    // key instead of failing.
    ASSERT_TRUE(objects.count("GameManager@Game")) << dump.dump(1);
    EXPECT_EQ(objects["GameManager@Game"]["components"], nlohmann::json::array({"GameManager"}));
    ASSERT_TRUE(objects.count("Tessel@DontDestroyOnLoad")) << dump.dump(1);
    EXPECT_EQ(objects["Tessel@DontDestroyOnLoad"]["components"][0], "TesselManager");
    for (const auto& [path, o] : objects)
        EXPECT_EQ(path.find("@Splash"), std::string::npos) << "the splash scene is gone: " << path;

    // Winning the first level moved the progression on, and the quit save kept it.
    auto kv = AppTest::StoreValues(dump);
    // The data folder was new, so the run played level 1, and the win moved the stored level from
    // 1 to 2.
    EXPECT_EQ(kv["CurrentLevelKey"], 2) << dump["store"].dump(1);
}

TEST_F(HeadlessRunTest, TheNextRunContinuesFromTheSavedData) {
    auto script = dir.Write("run.input", kStartThenWin);
    // This run is here for the store it leaves in the shared data folder: a win on level 1, saved
    // as level 2.
    ASSERT_EQ(Run({"--input", script.string()}).exitCode, 0);

    ProcessResult again = Run({"--input", script.string(), "--dump", (dir / "dump.json").string()});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // The same script now starts and wins level 2, so the stored level goes from 2 to 3. A run
    // that ignored the saved data would start level 1 and store 2 again.
    EXPECT_EQ(AppTest::LinesWith(again.err, "Start Level Level 2").size(), 1u) << again.err;
    EXPECT_EQ(AppTest::StoreValues(Dump())["CurrentLevelKey"], 3);
}

TEST_F(HeadlessRunTest, LosingFocusSavesAtOnce) {
    // Both focus-lost and quit are on frame 20, and events of one frame are delivered in file
    // order, so the focus loss is handled before the run ends.
    auto script = dir.Write("run.input",
                            "10 key-down LeftShift\n10 key-down S\n11 key-up S\n"
                            "11 key-up LeftShift\n20 focus-lost\n20 quit\n");
    ProcessResult r = Run({"--input", script.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.err);
    const int started = FindLine(lines, "Action => <color=White>StartGame</Color>");
    ASSERT_GE(started, 0) << r.err;
    // One save for the focus loss, one for the quit, both after the level started.
    EXPECT_EQ(AppTest::LinesWith(r.err, "<color=White>Save</color>").size(), 2u) << r.err;
    // The search gives the first matching line, so when that one comes after the start of the
    // level, the second save does too.
    EXPECT_GT(FindLine(lines, "<color=White>Save</color>"), started) << r.err;
}

TEST_F(HeadlessRunTest, TheSameInputGivesTheSameRun) {
    auto script = dir.Write("run.input", kStartThenWin);
    // The two runs need separate data folders. With a shared one the second would continue from
    // the first one's save, at level 2, and could not match.
    ProcessResult first = RunCorvane({"--headless", "--data-dir", (dir / "a").string(), "--input",
                                      script.string(), "--dump", (dir / "a.json").string()});
    ProcessResult second = RunCorvane({"--headless", "--data-dir", (dir / "b").string(), "--input",
                                       script.string(), "--dump", (dir / "b.json").string()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // The whole log is compared, so a line with a clock time, a duration or one of the run's own
    // paths (a or b) would break this test.
    EXPECT_EQ(first.err, second.err);
    EXPECT_EQ(Dump("a.json"), Dump("b.json"));
}

TEST_F(HeadlessRunTest, TheDataDirectoryCanComeFromTheEnvironment) {
    // RunCorvane is called directly because Run always passes --data-dir, and here the folder must
    // come from the environment variable alone.
    ProcessResult r = RunCorvane({"--headless", "--frames", "5"},
                                 {{"CORVANE_DATA_DIR", (dir / "env-data").string()}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "env-data" / "corvane.db"));
}

TEST_F(HeadlessRunTest, SceneStartsFromTheNamedScene) {
    ProcessResult r =
        Run({"--scene", "Game", "--frames", "3", "--dump", (dir / "dump.json").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::json dump = Dump();
    EXPECT_EQ(dump["scene"], "Game");
    // Only Game's objects: the framework root comes with the splash scene, never built.
    ASSERT_FALSE(dump["objects"].empty());
    // An empty list would pass this loop without checking anything, which is why the list is first
    // required to have objects.
    for (const auto& o : dump["objects"])
        EXPECT_EQ(o["scene"], "Game") << o["path"];
}

TEST(WindowedRun, NoDisplayIsOneClearErrorAndExitOne) {
    TempDir dir;
    // --headless is left out, so the app has to open a window. Naming a video driver SDL does not
    // have makes that fail on a machine with a display too.
    ProcessResult r = RunCorvane(
        {"--content", MinimalContent(dir), "--frames", "1", "--data-dir", (dir / "data").string()},
        {{"SDL_VIDEODRIVER", "no-such-driver"}});
    EXPECT_EQ(r.exitCode, 1);
    auto errors = AppTest::LinesWith(r.err, "[error]");
    // Exactly one error line is allowed, and the assertion also protects the use of errors[0]
    // below.
    ASSERT_EQ(errors.size(), 1u) << r.err;
    EXPECT_NE(errors[0].find("cannot open a window: "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("run with --headless for a windowless run"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "corvane.db"));
}

TEST(WindowedRun, AnOffscreenWindowPlaysTheScriptAndSavesOnQuit) {
    // The offscreen driver gives a real GL context with no display: the windowed loop
    // with its pacing, scripted input on top of SDL's and the quit save, as on a desktop.
    TempDir dir;
    auto script = dir.Write("run.input", kStartThenWin);
    // As in the headless test, the script's quit ends the run, and the same script has to give the
    // same result: one win, one save and stored level 2.
    ProcessResult r = RunCorvane({"--input", script.string(), "--data-dir", (dir / "data").string(),
                                  "--dump", (dir / "dump.json").string()},
                                 {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(AppTest::LinesWith(r.err, "Action => <color=White>WinGame</Color>").size(), 1u)
        << r.err;
    EXPECT_EQ(AppTest::LinesWith(r.err, "<color=White>Save</color>").size(), 1u) << r.err;
    auto dump = nlohmann::json::parse(AppTest::ReadFile(dir / "dump.json"));
    EXPECT_EQ(dump["scene"], "Game");
    EXPECT_EQ(AppTest::StoreValues(dump)["CurrentLevelKey"], 2);
}

}  // namespace
