// The autoplayer and the level check through the corvane executable: faults of broken
// level templates (small fixtures standing in for Level 1 of a copy of the shipped
// content), a drop the hero must walk off, --autoplay without a level scene, and the
// same game for the same seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/CorvaneProcess.h"

namespace {

using AppTest::ProcessResult;
using AppTest::RunCorvane;
using AppTest::TempDir;

// Every test gets its own temporary folder, with the content copy and the saves side by side in
// it, so the shipped content is never changed.
class LevelCheckTest : public ::testing::Test {
protected:
    // The shipped content with its Level 1 replaced by the fixture `name`.
    std::string ContentWithLevel1(const std::string& name) {
        const std::filesystem::path content = dir / "content";
        // A recursive copy without an overwrite option fails on files that already exist, so
        // "content" must be gone before this is called again in the same test.
        std::filesystem::copy(CORVANE_CONTENT_DIR, content,
                              std::filesystem::copy_options::recursive);
        // The copy already holds the shipped Level 1, so the fixture has to be allowed to
        // overwrite it.
        std::filesystem::copy_file(
            std::filesystem::path(CORVANE_TEST_DIR) / "autoplay" / "fixtures" / (name + ".json"),
            content / "templates" / "Level 1.json",
            std::filesystem::copy_options::overwrite_existing);
        return content.string();
    }
    ProcessResult CheckLevel1(const std::string& fixture) {
        return RunCorvane({"--check-levels", "--level", "1", "--content",
                           ContentWithLevel1(fixture), "--data-dir", (dir / "data").string()},
                          {{"SDL_AUDIODRIVER", "dummy"}});
    }

    TempDir dir;
};

TEST_F(LevelCheckTest, EachStaticFaultIsReportedByLevelAndObjectPath) {
    struct Case {
        std::string fixture;
        std::string report;
    };
    // A report reads as level, object path, fault. The missing-template entry stops after the
    // path, because the test below checks that the template is named.
    const std::vector<Case> cases = {
        {"missing-template", "Level 1: Level 1/Ghost Guard: "},
        {"no-spawn", "Level 1: Level 1: no spawn point"},
        {"spawn-in-wall", "Level 1: Level 1/Spawn: the spawn point is inside Level 1/Pillar"},
        {"spawn-in-sight",
         "Level 1: Level 1/Spawn: the spawn point is in the sight of Level 1/Lookout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const ProcessResult r = CheckLevel1(c.fixture);
        EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
        EXPECT_NE(r.out.find(c.report), std::string::npos) << r.out << r.err;
        // Makes room for the next fixture's copy of the content.
        std::filesystem::remove_all(dir / "content");
    }
}

TEST_F(LevelCheckTest, TheMissingTemplateIsNamed) {
    const ProcessResult r = CheckLevel1("missing-template");
    EXPECT_NE(r.out.find("\"Ghost\""), std::string::npos) << r.out;
    // The fault itself goes to stdout, while stderr notes that nothing was played: a level with a
    // static fault is not handed to the autoplayer.
    EXPECT_NE(r.err.find("no level was played"), std::string::npos) << r.err;
}

TEST_F(LevelCheckTest, AShippedLevelIsWonAtBothFrameTimes) {
    // No --content is passed, so this plays the default content rather than a fixture.
    const ProcessResult r =
        RunCorvane({"--check-levels", "--level", "5", "--data-dir", (dir / "data").string()},
                   {{"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // The level has to be won at 60 and at 20 frames a second, since longer steps can change how
    // movement and hits work out.
    EXPECT_NE(r.out.find("1/60  won"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1/20  won"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("all won: 1 level checked"), std::string::npos) << r.out;
    // The folder may be missing or empty, but must hold nothing. The order matters: is_empty
    // throws on a path that does not exist, so exists is asked first.
    EXPECT_FALSE(std::filesystem::exists(dir / "data") && !std::filesystem::is_empty(dir / "data"))
        << "the check's throwaway saves are left behind";
}

TEST_F(LevelCheckTest, AnEnemyBelowAHighLedgeIsReachedByWalkingOffIt) {
    // The only place to aim from lies on the floor 3.5 m below the spawn ledge.
    const ProcessResult r = CheckLevel1("drop-to-enemy");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("1/60  won"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1/20  won"), std::string::npos) << r.out;
}

TEST_F(LevelCheckTest, AutoplayWithoutALevelSceneIsExitTwo) {
    // A valid but minimal content folder: its one scene loads, yet holds no level for the
    // autoplayer.
    dir.Write("content/manifest.json", "{\"scenes\": [\"Probe\"]}");
    dir.Write("content/scenes/Probe.json", "{\"objects\": [{\"name\": \"Probe\"}]}");
    const ProcessResult r =
        RunCorvane({"--headless", "--autoplay", "--content", (dir / "content").string(),
                    "--data-dir", (dir / "data").string()});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("--autoplay needs a level scene"), std::string::npos) << r.err;
    // The refusal comes before any save database is created.
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "corvane.db"));
}

TEST_F(LevelCheckTest, TheSameSeedAndFrameTimePlayTheSameGame) {
    std::vector<std::string> lines;
    for (int run = 0; run < 2; ++run) {
        // Each run has its own data folder, so the second cannot start from what the first saved.
        // Seed and frame time are the same for both.
        const ProcessResult r =
            RunCorvane({"--headless", "--autoplay", "--level", "10", "--seed", "7", "--dt", "0.05",
                        "--data-dir", (dir / ("data" + std::to_string(run))).string()},
                       {{"SDL_AUDIODRIVER", "dummy"}});
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        lines.push_back(r.out);
    }
    // Two outputs without a win could be equal too, so the win is looked for before the whole
    // texts are compared.
    EXPECT_NE(lines[0].find("won in "), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0], lines[1]);
}

}  // namespace
