// The shipped game as a player sees it: offscreen screenshots of real runs on both
// contexts, checked by properties of the picture (colours where things stand, a label
// inside its button), not against golden images.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/CorvaneProcess.h"
#include "platform/render/ImageFile.h"
#include "platform/store/Store.h"

namespace {

using AppTest::ProcessResult;
using AppTest::RunCorvane;
using AppTest::TempDir;

const std::map<std::string, std::string> kOffscreen = {{"SDL_VIDEODRIVER", "offscreen"},
                                                       {"SDL_AUDIODRIVER", "dummy"}};

// Shift+S at frame 100: the level starts (the splash has long loaded it by then).
const std::string kStart =
    "100 key-down LeftShift\n100 key-down S\n101 key-up S\n101 key-up LeftShift\n";

struct Rect {
    int x, y, w, h;  // pixels, origin bottom-left
};

class GameScreenshotTest : public ::testing::TestWithParam<bool> {
protected:
    // Runs the game on its shipped content with `script`; false (the test skipped) where
    // there is no window or GL context.
    bool Run(const std::string& script, std::vector<std::string> extra = {}) {
        auto file = dir.Write("run.input", script);
        std::vector<std::string> args = {
            "--input", file.string(), "--data-dir", (dir / "data").string(), "--dt", "0.0166667"};
        args.insert(args.end(), extra.begin(), extra.end());
        if (GetParam())
            args.push_back("--gles");
        result = RunCorvane(args, kOffscreen);
        if (result.exitCode == 1 && result.err.find("cannot") != std::string::npos)
            return false;
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.exitCode == 0;
    }
    Platform::ImageData Shot(const std::string& name) {
        Platform::ImageData image;
        std::string error;
        EXPECT_TRUE(Platform::ReadImageFile(dir / name, image, error)) << error;
        EXPECT_EQ(image.size, glm::ivec2(720, 1280));
        return image;
    }
    std::string ShotPath(const std::string& name) { return (dir / name).string(); }

    static glm::vec3 At(const Platform::ImageData& image, int x, int y) {
        const std::uint8_t* p =
            &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.size.x) +
                         static_cast<std::size_t>(x)) *
                        4];
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    static int Count(const Platform::ImageData& image, Rect r,
                     const std::function<bool(glm::vec3)>& match) {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                n += match(At(image, x, y)) ? 1 : 0;
        return n;
    }
    static glm::vec3 Mean(const Platform::ImageData& image, Rect r) {
        glm::vec3 sum(0.0f);
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                sum += At(image, x, y);
        return sum / static_cast<float>(r.w * r.h);
    }

    TempDir dir;
    ProcessResult result;
};

// Where the camera rig keeps the hero standing at its start, and a patch of plain
// background below the start floor of Level 1.
constexpr Rect kHero{320, 610, 80, 115};
constexpr Rect kBackground{340, 330, 40, 40};

TEST_P(GameScreenshotTest, ThePaletteColoursTheHeroAndTheBackgroundAndMovesOnAfterAWin) {
    // From the third palette (a blue hero on a pale sky) to the fourth (an amber hero on
    // a dark slate) with the win.
    std::filesystem::create_directories(dir / "data");
    Platform::Store(dir / "data" / "corvane.db").SaveInt("CurrentPaletteIndexKey", 2);
    const std::string script =
        kStart + "125 screenshot " + ShotPath("before.png") +
        "\n130 key-down LeftShift\n130 key-down W\n131 key-up W\n131 key-up LeftShift\n"
        "145 screenshot " +
        ShotPath("after.png") + "\n146 quit\n";
    if (!Run(script))
        GTEST_SKIP() << "no window or GL context here: " << result.err;
    const Platform::ImageData before = Shot("before.png");
    const Platform::ImageData after = Shot("after.png");

    auto blue = [](glm::vec3 c) { return c.b > c.r + 0.25f && c.b > 0.45f; };
    auto amber = [](glm::vec3 c) { return c.r > c.b + 0.35f && c.g > c.b; };
    EXPECT_GT(Count(before, kHero, blue), 400) << "the hero wears the third palette's blue";
    EXPECT_LT(Count(before, kHero, amber), 20);
    EXPECT_GT(Count(after, kHero, amber), 400) << "and the fourth palette's amber after the win";
    EXPECT_LT(Count(after, kHero, blue), 20);

    const glm::vec3 sky = Mean(before, kBackground);
    const glm::vec3 slate = Mean(after, kBackground);
    EXPECT_GT(sky.b, 0.55f) << "pale sky background";
    EXPECT_GE(sky.b, sky.r);
    EXPECT_LT(slate.b, 0.4f) << "dark slate background";
    EXPECT_GT(slate.b, slate.r);
}

TEST_P(GameScreenshotTest, TheStartButtonsLabelIsDrawnInsideItsScreenRectangle) {
    const std::string script = "100 screenshot " + ShotPath("start.png") + "\n101 quit\n";
    if (!Run(script, {"--dump", (dir / "dump.json").string()}))
        GTEST_SKIP() << "no window or GL context here: " << result.err;
    const auto dump = nlohmann::json::parse(AppTest::ReadFile(dir / "dump.json"));
    Rect button{};
    for (const auto& o : dump.at("objects")) {
        if (o.at("path") == "Canvas/Start/PlayButton") {
            const auto& r = o.at("screenRect");
            button = {r[0].get<int>(), r[1].get<int>(), r[2].get<int>(), r[3].get<int>()};
        }
    }
    ASSERT_GT(button.w, 0) << "the start screen has its play button";
    const Platform::ImageData image = Shot("start.png");

    auto white = [](glm::vec3 c) { return glm::min(c.r, glm::min(c.g, c.b)) > 0.9f; };
    auto green = [](glm::vec3 c) { return c.g > c.r + 0.25f && c.g > c.b + 0.2f; };
    EXPECT_GT(Count(image, button, green), button.w * button.h / 2) << "the button's own colour";
    // The label's letters: white pixels inside the button, centred in it.
    int n = 0;
    glm::ivec2 low(100000), high(-1);
    for (int y = button.y; y < button.y + button.h; ++y)
        for (int x = button.x; x < button.x + button.w; ++x)
            if (white(At(image, x, y))) {
                ++n;
                low = glm::min(low, glm::ivec2(x, y));
                high = glm::max(high, glm::ivec2(x, y));
            }
    ASSERT_GT(n, 500) << "the label's letters";
    const glm::vec2 centre = glm::vec2(low + high) * 0.5f;
    EXPECT_NEAR(centre.x, button.x + button.w * 0.5f, 12.0f);
    EXPECT_NEAR(centre.y, button.y + button.h * 0.5f, 12.0f);
    EXPECT_GT(low.x, button.x + 8);
    EXPECT_LT(high.x, button.x + button.w - 8);
}

TEST_P(GameScreenshotTest, TheVignetteDarkensTheCornersWhileTheHeroIsIdleAndNotInALeap) {
    // Level 1: walk up to the first landing point (the hero is idle while it walks), then
    // leap to it.
    const std::string script = "100 joystick 0 1\n160 screenshot " + ShotPath("idle.png") +
                               "\n170 joystick 0 0\n172 aim-down\n173 aim-up\n"
                               "192 screenshot " +
                               ShotPath("leap.png") + "\n193 quit\n";
    if (!Run(script, {"--dump", (dir / "dump.json").string()}))
        GTEST_SKIP() << "no window or GL context here: " << result.err;
    const auto dump = nlohmann::json::parse(AppTest::ReadFile(dir / "dump.json"));
    ASSERT_EQ(dump.at("game").at("player").at("state"), "PlayerJumpToPointState")
        << "the script's leap is under way at its second picture";
    // A bottom corner against the middle of the same bottom rows: the vignette's share.
    auto cornerShare = [](const Platform::ImageData& image) {
        const glm::vec3 corner = Mean(image, {0, 0, 24, 24});
        const glm::vec3 middle = Mean(image, {348, 0, 24, 24});
        return (corner.r + corner.g + corner.b) / (middle.r + middle.g + middle.b);
    };
    const float idle = cornerShare(Shot("idle.png"));
    const float leap = cornerShare(Shot("leap.png"));
    EXPECT_LT(idle, 0.6f) << "dark corners while idle";
    EXPECT_GT(leap, 0.8f) << "none in a leap";
}

TEST_P(GameScreenshotTest, AnEnemysVisionConeTintsTheGroundInFrontOfIt) {
    // Level 6: the hero walks up towards the shooter, whose cone then spreads on the floor
    // between them; a patch of the same floor beside the cone is the reference.
    const std::string script = "100 joystick 0 1\n200 joystick 0 0\n230 screenshot " +
                               ShotPath("cone.png") + "\n231 quit\n";
    if (!Run(script, {"--level", "6"}))
        GTEST_SKIP() << "no window or GL context here: " << result.err;
    const Platform::ImageData image = Shot("cone.png");
    const glm::vec3 cone = Mean(image, {340, 880, 40, 40});
    const glm::vec3 floor = Mean(image, {40, 880, 40, 40});
    EXPECT_GT(cone.r - cone.b, floor.r - floor.b + 0.08f) << "a warm tint inside the cone";
    EXPECT_GT(cone.r + cone.g + cone.b, floor.r + floor.g + floor.b) << "and lighter";
}

INSTANTIATE_TEST_SUITE_P(Contexts, GameScreenshotTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "GLES" : "Core"; });

}  // namespace
