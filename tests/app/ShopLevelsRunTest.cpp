// The shop and the levels screens of the shipped game, played headless with the pointer
// at the places the dump reports: buying, its persistence to the next run, swiping the
// shop's pages, and replaying a level from the levels menu.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/CorvaneProcess.h"

namespace {

using AppTest::RunCorvane;
using J = nlohmann::json;

class ShopLevelsRunTest : public ::testing::Test {
protected:
    // A headless run on the test's data: `script` as input, `frames` frames, the dump kept.
    AppTest::ProcessResult Run(const std::string& script, int frames) {
        dir.Write("input.txt", script);
        auto r = RunCorvane({"--headless", "--data-dir", (dir / "data").string(), "--input",
                             (dir / "input.txt").string(), "--frames", std::to_string(frames),
                             "--dump", (dir / "dump.json").string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        dump = J::parse(AppTest::ReadFile(dir / "dump.json"));
        return r;
    }
    // The dumped object whose path ends with `suffix` (and starts with `under`: the level
    // slots share their names with the level being played).
    const J& Object(const std::string& suffix, const std::string& under = "") {
        for (const auto& o : dump["objects"]) {
            const auto path = o["path"].get<std::string>();
            if (path.rfind(under, 0) == 0 && path.size() >= suffix.size() &&
                path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
                return o;
        }
        ADD_FAILURE() << "no object " << suffix;
        static const J none;
        return none;
    }
    // A script line pair tapping the centre of `suffix` (as the last dump placed it).
    std::string Tap(int frame, const std::string& suffix, const std::string& under = "") {
        const J& rect = Object(suffix, under)["screenRect"];
        EXPECT_TRUE(rect.is_array()) << suffix;
        if (!rect.is_array())
            return "";
        const std::string at = std::to_string(rect[0].get<float>() + rect[2].get<float>() / 2) +
                               " " +
                               std::to_string(rect[1].get<float>() + rect[3].get<float>() / 2);
        return std::to_string(frame) + " pointer-down " + at + "\n" + std::to_string(frame + 1) +
               " pointer-up " + at + "\n";
    }
    std::map<std::string, J> Store() { return AppTest::StoreValues(dump); }

    static constexpr const char* kLevels = "Canvas/Levels/";
    static constexpr const char* kShop = "Canvas/Shop/Panel/Content/ShopScreen/Viewport/Strip";

    AppTest::TempDir dir;
    J dump;
};

TEST_F(ShopLevelsRunTest, BuyingIsRefusedWithoutMoneyAndWithEnoughItPersistsToTheNextRun) {
    Run("", 10);
    std::string opened = Tap(5, "Canvas/Start/ShopButton");
    Run(opened, 40);  // where the shop's slots are, once it is open
    ASSERT_EQ(Object("/HeroRed")["hitTestable"], true);

    // F2 opens the debug panel (hidden from players) before its money taps.
    std::string script = opened + Tap(30, "/HeroRed") + Tap(40, "Canvas/Shop/Panel/CloseButton") +
                         "50 key-down F2\n51 key-up F2\n" + Tap(60, "Canvas/Debug/Panel/AddMoney") +
                         Tap(70, "Canvas/Debug/Panel/AddMoney");
    script += Tap(90, "Canvas/Start/ShopButton") + Tap(120, "/HeroRed");
    std::filesystem::remove_all(dir / "data");
    auto r = Run(script, 150);
    const std::string log = r.err + r.out;
    EXPECT_EQ(AppTest::LinesWith(log, "Notification => <color=White>No Money</color>").size(), 1u)
        << "the first tap, with 0 money, is refused with the message\n"
        << log;
    auto store = Store();
    EXPECT_EQ(store["ItemOpenHeroRed"], true);
    EXPECT_EQ(store["SelectedItemHeroColors"], 1);
    EXPECT_EQ(store["CurrentWalletValueMoney"], 0) << "20 earned, 20 spent";

    Run(opened, 40);  // the next run: the shop opens with the bought item selected
    EXPECT_EQ(Object("/HeroRed/Selected")["active"], true);
    EXPECT_EQ(Object("/HeroRed/Owned")["active"], true);
    EXPECT_EQ(Object("/HeroGreen/Selected")["active"], false);
    EXPECT_EQ(Store()["ItemOpenHeroRed"], true);
}

TEST_F(ShopLevelsRunTest, ASwipeTurnsTheShopsPage) {
    Run("", 10);
    const std::string opened = Tap(5, "Canvas/Start/ShopButton");
    Run(opened, 40);
    const J& red = Object("/HeroRed")["screenRect"];
    const float x = red[0].get<float>() + 85, y = red[1].get<float>() + 150;
    std::string script =
        opened + "30 pointer-down " + std::to_string(x) + " " + std::to_string(y) + "\n";
    for (int i = 1; i <= 10; ++i)
        script += std::to_string(30 + i) + " pointer-move " + std::to_string(x - 40.0f * i) + " " +
                  std::to_string(y) + "\n";
    script += "41 pointer-up " + std::to_string(x - 400) + " " + std::to_string(y) + "\n";
    Run(script, 200);
    // Page 1's strip stands at x 50; one page is 620 wide.
    EXPECT_NEAR(Object(kShop)["position"][0].get<float>(), 50.0f - 620.0f, 1.0f);
    EXPECT_NEAR(Object("/HeroPurple")["screenRect"][0].get<float>(), 245.0f, 1.0f)
        << "page 2's middle slot where page 1's was";
    EXPECT_EQ(Store().count("SelectedItemHeroColors"), 0u) << "a swipe selects nothing";
}

TEST_F(ShopLevelsRunTest, ATapOnAReachedLevelSlotReplaysThatLevel) {
    // Win level 1, so level 2 is current and level 1 can be replayed.
    Run("5 key-down LeftShift\n6 key-down S\n7 key-up S\n8 key-down W\n9 key-up W\n"
        "10 key-up LeftShift\n",
        30);
    ASSERT_EQ(Store()["CurrentLevelKey"], 2);
    const std::string opened = Tap(5, "Canvas/Start/LevelsButton");
    Run(opened, 40);
    EXPECT_EQ(Object("/Level 1", kLevels)["hitTestable"], true);
    EXPECT_EQ(Object("/Level 2/Current", kLevels)["active"], true);
    EXPECT_EQ(Object("/Level 3", kLevels)["hitTestable"], false) << "not reached";

    auto r = Run(opened + Tap(30, "/Level 3", kLevels) + Tap(40, "/Level 1", kLevels) +
                     "150 key-down LeftShift\n151 key-down S\n152 key-up S\n"
                     "153 key-up LeftShift\n",
                 170);
    const std::string log = r.err + r.out;
    EXPECT_TRUE(AppTest::LinesWith(log, "Clicked On Slot Level 3").empty());
    const int clicked = AppTest::FindLine(AppTest::Lines(log), "Clicked On Slot Level 1");
    const int started = AppTest::FindLine(AppTest::Lines(log), "Start Level Level 1");
    ASSERT_GE(clicked, 0) << log;
    EXPECT_GT(started, clicked) << "the reloaded scene plays level 1\n" << log;
    EXPECT_EQ(Store()["CurrentLevelKey"], 2) << "a replay does not move the progression";
}

}  // namespace
