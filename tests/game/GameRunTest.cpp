// Headless runs of the real game on the real content: the level flow as the dump shows it.

#include <gtest/gtest.h>

#include "app/CorvaneProcess.h"

namespace {

using AppTest::ProcessResult;
using AppTest::RunCorvane;
using AppTest::TempDir;

// Every run gets its data directory and dump file from the fixture's own temporary directory. Runs
// inside one test therefore share the saved store and write to the same dump path.
class GameRunTest : public ::testing::Test {
protected:
    ProcessResult Run(std::vector<std::string> args) {
        std::vector<std::string> all = {"--headless", "--data-dir", (dir / "data").string(),
                                        "--dump", (dir / "dump.json").string()};
        all.insert(all.end(), args.begin(), args.end());
        return RunCorvane(all);
    }
    nlohmann::json Dump() { return nlohmann::json::parse(AppTest::ReadFile(dir / "dump.json")); }
    // The result points into the dump passed in, so that json value must outlive it; a temporary
    // would leave it dangling.
    static const nlohmann::json* Object(const nlohmann::json& dump, const std::string& path) {
        for (const auto& o : dump["objects"]) {
            if (o["path"] == path)
                return &o;
        }
        return nullptr;
    }
    // A missing key gives -1, which cannot be mistaken for one of the levels 1 to 10 that the
    // caller compares against.
    static int StoredInt(const nlohmann::json& dump, const std::string& key) {
        for (const auto& e : dump["store"]) {
            if (e["key"] == key)
                return e["value"].get<int>();
        }
        return -1;
    }

    TempDir dir;
};

TEST_F(GameRunTest, EachLevelTemplateIsBuiltAtTheOriginForItsIndexAndSavedAsProgress) {
    // The data directory is shared by all ten runs. The run for level 4 starts with the 3 saved by
    // the run before, so the stored value also shows that --level replaces older progress.
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        ProcessResult r = Run({"--frames", "30", "--level", std::to_string(level)});
        // A failed run must end the test here, because the dump of the previous level may still
        // lie at the same path and would be read as this one's.
        ASSERT_EQ(r.exitCode, 0) << r.err;
        nlohmann::json dump = Dump();
        ASSERT_EQ(dump["scene"], "Game");
        const nlohmann::json& game = dump["game"];
        EXPECT_EQ(game["state"], "PreGame");
        EXPECT_EQ(game["level"]["index"], level);
        const std::string name = "Level " + std::to_string(level);
        EXPECT_EQ(game["level"]["template"], name);
        const nlohmann::json* built = Object(dump, name);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ((*built)["position"], nlohmann::json::array({0, 0, 0}));
        EXPECT_TRUE((*built)["active"].get<bool>());
        EXPECT_EQ(StoredInt(dump, "CurrentLevelKey"), level);
        bool money = false;
        for (const auto& w : game["wallets"])
            money = money || w["id"] == "Money";
        EXPECT_TRUE(money);
        EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
    }
}

TEST_F(GameRunTest, ALevelPastTheTemplatesIsABadArgumentAndNothingIsSaved) {
    // One past the last of the 30 templates. On the command line such a number is refused and not
    // wrapped, and the refusal comes before the database file is created.
    ProcessResult r = Run({"--frames", "5", "--level", "31"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--level 31: the content has 30 level templates"), std::string::npos)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "corvane.db"));
    // Zero fails for another reason, as its message shows: level numbers start at 1, so it is no
    // level number at all.
    r = Run({"--level", "0"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("expects a level number"), std::string::npos) << r.err;
}

TEST_F(GameRunTest, WalkingIntoTheFirstBeamOfLevelThreeLosesTheLevel) {
    // The single entry pushes the stick to (0, 1) and nothing releases it, so the hero keeps
    // walking until the beam stops him.
    auto script = dir.Write("walk.input", "0 joystick 0 1\n");
    ProcessResult r = Run({"--frames", "400", "--level", "3", "--input", script.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json game = Dump()["game"];
    EXPECT_EQ(game["state"], "Lose");
    EXPECT_EQ(game["level"]["template"], "Level 3");
    EXPECT_EQ(game["player"]["alive"], false);
    EXPECT_EQ(game["player"]["state"], "PlayerLoseState");
    EXPECT_LT(game["player"]["position"][2].get<double>(), 6.0) << "stopped at the beam";
    // A repeated loss request would be logged with this text, so its absence shows that the beam
    // ended the level only once.
    EXPECT_EQ(r.err.find("Can't Lose"), std::string::npos) << r.err;
}

}  // namespace
