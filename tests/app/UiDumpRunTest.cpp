// A headless run of the real executable on an interface scene: the dump tells where each
// button is on the screen and whether a tap there would reach it, which is how scripts
// and tests find buttons.

#include <gtest/gtest.h>

#include <map>

#include "app/CorvaneProcess.h"

namespace {

using AppTest::RunCorvane;
using AppTest::TempDir;

TEST(UiDumpRunTest, TheDumpPlacesButtonsOnTheHeadlessScreen) {
    TempDir dir;
    dir.Write("content/manifest.json", R"({"scenes": ["Menu"]})");
    // Each object covers one placement case: centred by default anchors, pinned to the top right
    // corner, inside a disabled group, stretched over the bottom quarter with a fully transparent
    // image, and a canvas that lives in the world instead of on the screen.
    dir.Write("content/scenes/Menu.json", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
       "children": [
         {"name": "Start", "components": [
            {"type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [200, 80]},
            {"type": "Image"}, {"type": "Button"}]},
         {"name": "Corner", "components": [
            {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
             "pivot": [1, 1], "anchoredPosition": [-20, -20], "sizeDelta": [100, 100]},
            {"type": "Image"}, {"type": "Button"}]},
         {"name": "Locked", "components": [
            {"type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [200, 80]},
            {"type": "CanvasGroup", "interactable": false},
            {"type": "Image"}, {"type": "Button"}]},
         {"name": "Overlay", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.25],
             "sizeDelta": [0, 0]},
            {"type": "Image", "color": [0, 0, 0, 0]}]}
       ]},
      {"name": "Hud", "components": [
         {"type": "RectTransform", "sizeDelta": [2, 1]},
         {"type": "Canvas", "renderMode": "WorldSpace"}]}
    ]})");
    const auto r = RunCorvane({"--headless", "--data-dir", (dir / "data").string(), "--content",
                               (dir / "content").string(), "--frames", "2", "--dump",
                               (dir / "dump.json").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto dump = nlohmann::json::parse(AppTest::ReadFile(dir / "dump.json"));
    std::map<std::string, nlohmann::json> byPath;
    // Paths are unique in this scene; with siblings of the same name the later one would replace
    // the earlier.
    for (const auto& o : dump["objects"])
        byPath[o["path"].get<std::string>()] = o;

    using J = nlohmann::json;
    // A screenRect is x, y, width and height in pixels, with y counted up from the bottom of the
    // 720 x 1280 screen.
    EXPECT_EQ(byPath["Canvas"]["screenRect"], J::array({0.0, 0.0, 720.0, 1280.0}));
    // The centre is at (360, 640); taking off half of 200 x 80 gives the lower left corner (260,
    // 600).
    EXPECT_EQ(byPath["Canvas/Start"]["screenRect"], J::array({260.0, 600.0, 200.0, 80.0}));
    EXPECT_EQ(byPath["Canvas/Start"]["hitTestable"], true);
    EXPECT_EQ(byPath["Canvas/Start"]["position"], J::array({360.0, 640.0, 0.0}))
        << "interface objects' world positions read in pixels";
    // The pivot is the button's own top right corner, 20 pixels in from the screen's: (700, 1260).
    // Less the size of 100 x 100, that leaves (600, 1160).
    EXPECT_EQ(byPath["Canvas/Corner"]["screenRect"], J::array({600.0, 1160.0, 100.0, 100.0}));
    // Its centre is at y 640 - 300 = 340, above the overlay's top edge at 320, so the overlay does
    // not cover the centre and the group accounts for the refusal.
    EXPECT_EQ(byPath["Canvas/Locked"]["hitTestable"], false) << "its group is not interactable";
    // The anchors span the full width and a quarter of the height, 1280 * 0.25 = 320, and a zero
    // sizeDelta adds nothing to that.
    EXPECT_EQ(byPath["Canvas/Overlay"]["screenRect"], J::array({0.0, 0.0, 720.0, 320.0}));
    EXPECT_EQ(byPath["Canvas/Overlay"]["hitTestable"], true) << "invisible, but it blocks";
    // A path absent from the dump would read as null here as well; the next check, which wants a
    // real false, shows that Hud was dumped.
    EXPECT_TRUE(byPath["Hud"]["screenRect"].is_null());
    EXPECT_EQ(byPath["Hud"]["hitTestable"], false);
}

}  // namespace
