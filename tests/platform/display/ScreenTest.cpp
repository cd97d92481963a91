#include "platform/display/Screen.h"

#include <gtest/gtest.h>

#include "platform/app/Engine.h"
#include "platform/camera/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"

namespace Platform {
namespace {

// The cameras and the canvases measure in the engine's one screen: a size set there (as
// the window runner does before each frame) reaches both, and a minimised window's empty
// size leaves the last one in place.
TEST(ScreenTest, OneSizeReachesCamerasAndCanvasesAndAnEmptyOneIsIgnored) {
    Engine engine{EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
    Scene& scene = engine.Services().Get<SceneManager>().CreateScene("Test");
    Camera& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    Canvas& canvas = scene.CreateObject("Canvas").AddComponent<Canvas>();
    Screen& screen = engine.Services().Get<Screen>();

    EXPECT_EQ(screen.Size(), glm::ivec2(720, 1280)) << "the headless default";
    EXPECT_EQ(canvas.ScreenSize(), glm::vec2(720, 1280));
    EXPECT_EQ(camera.PixelWidth(), 720);

    screen.SetSize({1080, 1920});
    EXPECT_EQ(canvas.ScreenSize(), glm::vec2(1080, 1920));
    EXPECT_EQ(camera.PixelWidth(), 1080);
    EXPECT_EQ(camera.PixelHeight(), 1920);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.5f);

    for (glm::ivec2 empty : {glm::ivec2(0, 0), glm::ivec2(0, 1920), glm::ivec2(1080, -1)}) {
        screen.SetSize(empty);
        EXPECT_EQ(screen.Size(), glm::ivec2(1080, 1920));
    }
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.5f);
}

}  // namespace
}  // namespace Platform
