// Scripted screenshots: written by windowed runs once their frame is drawn, refused up
// front by headless runs, and a file that cannot be written fails the run.
#include <gtest/gtest.h>

#include "app/CorvaneProcess.h"
#include "platform/render/ImageFile.h"

namespace {

using AppTest::LinesWith;
using AppTest::ProcessResult;
using AppTest::RunCorvane;
using AppTest::TempDir;

// The runs are given the test tree's own small content folder instead of the default content, so
// the picture checked below comes from a fixed scene.
const std::string kContent = std::string(CORVANE_TEST_DIR) + "/platform/render/content";
// SDL's offscreen driver gives a windowed run a drawable surface without a display, and the dummy
// audio driver needs no sound card.
const std::map<std::string, std::string> kOffscreen = {{"SDL_VIDEODRIVER", "offscreen"},
                                                       {"SDL_AUDIODRIVER", "dummy"}};

TEST(ScreenshotRun, AWindowedRunWritesThePictureOfTheFrameOnEitherContext) {
    for (bool gles : {false, true}) {
        SCOPED_TRACE(gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core");
        TempDir dir;
        const auto shot = dir / "world.png";
        // Each script line starts with its frame number. The quit comes one frame after the
        // screenshot, and it is what ends the run, since no frame count is passed.
        auto script = dir.Write("run.input", "2 screenshot " + shot.string() + "\n3 quit\n");
        std::vector<std::string> args = {"--content",     kContent,     "--input",
                                         script.string(), "--data-dir", (dir / "data").string()};
        if (gles)
            args.push_back("--gles");
        ProcessResult r = RunCorvane(args, kOffscreen);
        // A machine that cannot open a window or a GL context exits with 1 and says "cannot" on
        // stderr; that skips the test. Other non-zero exits go on to the assert below and fail.
        if (r.exitCode == 1 && r.err.find("cannot") != std::string::npos)
            GTEST_SKIP() << "no window or GL context here: " << r.err;
        ASSERT_EQ(r.exitCode, 0) << r.err;
        Platform::ImageData image;
        std::string error;
        ASSERT_TRUE(Platform::ReadImageFile(shot, image, error)) << error;
        EXPECT_EQ(image.size, glm::ivec2(720, 1280));
        // Rows from the bottom: the top row is the last, and it shows the sky-blue
        // background, not the window's old dark clear colour.
        const std::uint8_t* top = &image.rgba[(static_cast<std::size_t>(1279) * 720 + 360) * 4];
        // A pixel takes four bytes, so top[0] is red and top[2] is blue of pixel 1279 * 720 + 360
        // = 921240, halfway along the top row. Blue must be both bright and stronger than red, so
        // neither a dark nor a grey picture passes.
        EXPECT_GT(top[2], 150);
        EXPECT_GT(top[2], top[0]);
    }
}

TEST(ScreenshotRun, AHeadlessRunRefusesAScriptThatTakesScreenshots) {
    TempDir dir;
    auto script = dir.Write("run.input", "0 screenshot out.png\n");
    ProcessResult r = RunCorvane({"--headless", "--content", kContent, "--input", script.string(),
                                  "--data-dir", (dir / "data").string()});
    // Exit code 2 marks a run refused before it starts, as opposed to 1 for a run that failed.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(LinesWith(r.err, "screenshots need a window").size(), 1u) << r.err;
    EXPECT_NE(r.err.find("SDL_VIDEODRIVER=offscreen"), std::string::npos);
    // The refusal has to come before the save database is created, so a refused run leaves no
    // trace in the data folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "corvane.db"));
}

TEST(ScreenshotRun, AScreenshotThatCannotBeWrittenFailsTheRun) {
    TempDir dir;
    // The folder is never created, so there is nowhere to write the file.
    const auto shot = dir / "missing-folder" / "world.png";
    auto script = dir.Write("run.input", "1 screenshot " + shot.string() + "\n2 quit\n");
    ProcessResult r = RunCorvane(
        {"--content", kContent, "--input", script.string(), "--data-dir", (dir / "data").string()},
        kOffscreen);
    // The expected failure exits with 1 too, so the exit code alone cannot tell it from a missing
    // GL context. Only stderr without a word about a screenshot counts as the latter.
    if (r.exitCode == 1 && LinesWith(r.err, "screenshot").empty())
        GTEST_SKIP() << "no window or GL context here: " << r.err;
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(LinesWith(r.err, shot.string()).size(), 1u) << r.err;
}

}  // namespace
