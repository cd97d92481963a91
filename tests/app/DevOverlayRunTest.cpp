// The developer overlay in real windowed runs of the shipped content: F1 shows it over
// the game and F1 again hides it, on either context; content with debug control off never
// shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <glm/glm.hpp>

#include "app/CorvaneProcess.h"
#include "platform/render/ImageFile.h"

namespace {

using AppTest::LinesWith;
using AppTest::ProcessResult;
using AppTest::RunCorvane;
using AppTest::TempDir;

const std::map<std::string, std::string> kOffscreen = {{"SDL_VIDEODRIVER", "offscreen"},
                                                       {"SDL_AUDIODRIVER", "dummy"}};

// F1 at frame 30 and again at 41, a picture while it shows and one after.
std::string Script(const TempDir& dir) {
    return "30 key-down F1\n31 key-up F1\n40 screenshot " + (dir / "on.png").string() +
           "\n41 key-down F1\n42 key-up F1\n50 screenshot " + (dir / "off.png").string() +
           "\n51 quit\n";
}

// The mean brightness of a patch of the picture (pixels, origin bottom-left).
float Brightness(const Platform::ImageData& image, int x0, int y0, int w, int h) {
    double sum = 0.0;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            const std::uint8_t* p =
                &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.size.x) +
                             static_cast<std::size_t>(x)) *
                            4];
            sum += (p[0] + p[1] + p[2]) / (3.0 * 255.0);
        }
    }
    return static_cast<float>(sum / (w * h));
}

// Inside the overlay window, which opens at the top left of the default 720x1280 window,
// where the start screen shows the pale floor of the level left of the hero; and a patch
// at the bottom right that the overlay never covers.
float UnderTheOverlay(const Platform::ImageData& image) {
    return Brightness(image, 100, 1280 - 620, 200, 140);
}
float BesideTheOverlay(const Platform::ImageData& image) {
    return Brightness(image, 600, 100, 100, 100);
}

Platform::ImageData Read(const std::filesystem::path& file) {
    Platform::ImageData image;
    std::string error;
    EXPECT_TRUE(Platform::ReadImageFile(file, image, error)) << error;
    EXPECT_EQ(image.size, glm::ivec2(720, 1280));
    return image;
}

TEST(DevOverlayRun, F1ShowsTheOverlayOverTheGameAndHidesItAgainOnEitherContext) {
    for (bool gles : {false, true}) {
        SCOPED_TRACE(gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core");
        TempDir dir;
        auto script = dir.Write("run.input", Script(dir));
        std::vector<std::string> args = {
            "--input", script.string(), "--data-dir", (dir / "data").string(), "--dt", "0.0166667"};
        if (gles)
            args.push_back("--gles");
        ProcessResult r = RunCorvane(args, kOffscreen);
        if (r.exitCode == 1 && r.err.find("cannot") != std::string::npos)
            GTEST_SKIP() << "no window or GL context here: " << r.err;
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(LinesWith(r.err, "Developer overlay shown").size(), 1u) << r.err;
        EXPECT_EQ(LinesWith(r.err, "Developer overlay hidden").size(), 1u) << r.err;
        const Platform::ImageData on = Read(dir / "on.png");
        const Platform::ImageData off = Read(dir / "off.png");
        // Its dark window covers the pale background while it shows, and only there.
        EXPECT_LT(UnderTheOverlay(on), 0.3f);
        EXPECT_GT(UnderTheOverlay(off), 0.45f);
        EXPECT_NEAR(BesideTheOverlay(on), BesideTheOverlay(off), 0.02f);
        // No file of its own is left behind (Dear ImGui writes imgui.ini by default).
        EXPECT_FALSE(std::filesystem::exists("imgui.ini"));
    }
}

TEST(DevOverlayRun, ContentWithDebugControlOffNeverShowsIt) {
    TempDir dir;
    const std::filesystem::path content = dir / "content";
    std::filesystem::copy(CORVANE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    const std::filesystem::path splash = content / "scenes" / "Splash.json";
    std::string text = AppTest::ReadFile(splash);
    const std::string on = "\"debugControl\": true";
    const auto at = text.find(on);
    ASSERT_NE(at, std::string::npos) << "the shipped root turns debug control on";
    text.replace(at, on.size(), "\"debugControl\": false");
    std::ofstream(splash) << text;

    auto script = dir.Write("run.input", Script(dir));
    ProcessResult r = RunCorvane({"--content", content.string(), "--input", script.string(),
                                  "--data-dir", (dir / "data").string(), "--dt", "0.0166667"},
                                 kOffscreen);
    if (r.exitCode == 1 && r.err.find("cannot") != std::string::npos)
        GTEST_SKIP() << "no window or GL context here: " << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(LinesWith(r.err, "Developer overlay").empty()) << r.err;
    EXPECT_GT(UnderTheOverlay(Read(dir / "on.png")), 0.45f);
}

}  // namespace
