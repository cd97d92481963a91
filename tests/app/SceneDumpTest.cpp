/*
 * Builds small scenes in a real engine and checks the JSON that the scene dump makes of them: the
 * object tree with world placement, interface rectangles with their hit tests, and the saved
 * values. The first tests read the returned JSON directly, while the file tests write it to disk
 * and parse it back, which also covers text encoding and a failed write. The scenes and the store
 * are reached through the engine's static accessors, so the fixture's engine has to exist before a
 * test body runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/app/Engine.h"
#include "platform/app/SceneDump.h"
#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Store.h"
#include "platform/ui/UI.h"

namespace {

// Has no behaviour; it is there so that the component list has a type name to show.
class Marker : public Platform::Component {};

class SceneDumpTest : public ::testing::Test {
protected:
    Platform::Engine engine{Platform::EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
};

TEST_F(SceneDumpTest, ListsEveryObjectDepthFirstWithWorldPlacementAndTheStore) {
    auto& scenes = Platform::Engine::Scenes();
    Platform::Scene& level = scenes.CreateScene("Level", 1);
    // The dump's "scene" is the name of the active scene, so Level has to be made active.
    scenes.SetActiveScene(level);

    auto& root = level.CreateObject("Root");
    root.GetTransform().SetLocalPosition({1, 2, 3});
    root.GetTransform().SetLocalEulerAngles({0, 90, 0});
    auto child = Platform::GameObject::Create("Arm");
    child->GetTransform().SetLocalPosition({0, 0, 1});  // world: rotated onto +x
    child->AddComponent<Marker>();
    auto leaf = Platform::GameObject::Create("Hand");
    // An inactive object is still listed, with "active" false.
    leaf->SetActive(false);
    // AddChild takes ownership, so the local pointer is empty afterwards; the tree is therefore
    // built and configured from the leaf upwards.
    child->AddChild(std::move(leaf));
    root.AddChild(std::move(child));
    level.CreateObject("Second");

    auto& keeper = level.CreateObject("Keeper");
    // Moves Keeper out of Level, so it is listed under the other scene's name, after Level's own
    // objects.
    scenes.DontDestroyOnLoad(keeper);

    auto& store = Platform::Engine::Store();
    store.SaveInt("CurrentLevelKey", 2);
    store.SaveBool("Sound", false);
    store.SaveFloat("Volume", 0.5f);
    store.SetPrefInt("Level1Stars", 3);

    nlohmann::json dump = Platform::SceneDump(scenes, store);
    EXPECT_EQ(dump["scene"], "Level");

    std::vector<std::string> paths;
    for (auto& o : dump["objects"])
        paths.push_back(o["path"].get<std::string>() + "@" + o["scene"].get<std::string>());
    // The "Untitled" scene that exists before any load is empty and so adds nothing.
    EXPECT_EQ(paths,
              (std::vector<std::string>{"Root@Level", "Root/Arm@Level", "Root/Arm/Hand@Level",
                                        "Second@Level", "Keeper@DontDestroyOnLoad"}));

    const auto& arm = dump["objects"][1];
    // A quarter turn about y takes the local (0, 0, 1) to (1, 0, 0); adding Root's (1, 2, 3) gives
    // (2, 2, 3). Arm has no rotation of its own, so the 90 degrees are Root's.
    EXPECT_EQ(arm["position"], nlohmann::json::array({2.0, 2.0, 3.0}));
    EXPECT_EQ(arm["rotation"], nlohmann::json::array({0.0, 90.0, 0.0}));
    EXPECT_EQ(arm["active"], true);
    ASSERT_EQ(arm["components"].size(), 1u);
    // Only part of the name is matched, so a namespace around it does not matter.
    EXPECT_NE(arm["components"][0].get<std::string>().find("Marker"), std::string::npos);
    EXPECT_EQ(dump["objects"][2]["active"], false);

    // Both stores are merged and sorted by key, not kept in the order of saving: Level1Stars was
    // saved last but stands second. 0.5 is exact as a float, so it can be compared for equality.
    nlohmann::json expectedStore = nlohmann::json::array({
        {{"store", "kv"}, {"key", "CurrentLevelKey"}, {"type", "int"}, {"value", 2}},
        {{"store", "prefs"}, {"key", "Level1Stars"}, {"type", "int"}, {"value", 3}},
        {{"store", "kv"}, {"key", "Sound"}, {"type", "bool"}, {"value", false}},
        {{"store", "kv"}, {"key", "Volume"}, {"type", "float"}, {"value", 0.5}},
    });
    EXPECT_EQ(dump["store"], expectedStore);
}

TEST_F(SceneDumpTest, InterfaceRectanglesTellTheirScreenRectAndWhetherATapReachesThem) {
    using namespace Platform;
    auto& scenes = Engine::Scenes();
    Scene& level = scenes.CreateScene("Level", 1);
    scenes.SetActiveScene(level);
    Engine::Get().Services().Get<Screen>().SetSize({1440, 2560});  // twice the design size
    auto& canvas = level.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    auto add = [](GameObject& parent, const char* name, glm::vec2 at) -> GameObject& {
        GameObject& o = parent.AddChild(GameObject::Create(name));
        auto& r = o.AddComponent<RectTransform>();
        // With anchors and pivot at zero, anchoredPosition is the plain offset between the
        // parent's corner and this rectangle's corner.
        r.anchorMin = r.anchorMax = r.pivot = glm::vec2(0.0f);
        r.anchoredPosition = at;
        r.sizeDelta = {100, 50};
        o.AddComponent<Image>();
        o.AddComponent<Button>();
        return o;
    };
    add(canvas, "Play", {10, 20});
    add(canvas, "Covered", {300, 300});
    // Same place and size as Covered but added later, so it lies on top and takes the taps.
    GameObject& cover = add(canvas, "Cover", {300, 300});
    (void)cover;
    add(canvas, "Off", {500, 500}).GetComponent<Button>()->interactable = false;
    level.CreateObject("Plain");
    auto& panel = level.CreateObject("Panel");
    panel.AddComponent<RectTransform>();
    // A world-space canvas has no place on the screen, so its rectangle is expected to be null.
    panel.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;

    nlohmann::json dump = SceneDump(scenes, Engine::Store());
    std::map<std::string, nlohmann::json> byPath;
    for (auto& o : dump["objects"])
        byPath[o["path"].get<std::string>()] = o;
    // x, y, width and height in screen pixels: the position (10, 20) and size 100 by 50 are
    // doubled by the canvas scale.
    EXPECT_EQ(byPath["Canvas/Play"]["screenRect"],
              nlohmann::json::array({20.0, 40.0, 200.0, 100.0}));
    EXPECT_EQ(byPath["Canvas/Play"]["hitTestable"], true);
    EXPECT_EQ(byPath["Canvas/Covered"]["hitTestable"], false) << "a later sibling covers it";
    EXPECT_EQ(byPath["Canvas/Cover"]["hitTestable"], true);
    EXPECT_EQ(byPath["Canvas/Off"]["hitTestable"], false) << "not interactable";
    EXPECT_EQ(byPath["Canvas"]["screenRect"], nlohmann::json::array({0.0, 0.0, 1440.0, 2560.0}));
    EXPECT_FALSE(byPath["Plain"].contains("screenRect")) << "no interface rectangle";
    EXPECT_TRUE(byPath["Panel"]["screenRect"].is_null()) << "a world panel has none";
    EXPECT_EQ(byPath["Panel"]["hitTestable"], false);
}

TEST_F(SceneDumpTest, AnUnwritableFileIsOneErrorAndFalse) {
    Platform::LogCapture log;
    // The folder does not exist, so the file cannot be opened. The log capture is already in place
    // to catch the error line, which must name the path.
    EXPECT_FALSE(Platform::WriteSceneDump("/nonexistent/dir/dump.json", Platform::Engine::Scenes(),
                                          Platform::Engine::Store()));
    EXPECT_EQ(log.Count("/nonexistent/dir/dump.json"), 1);
}

class SceneDumpFileTest : public SceneDumpTest {
protected:
    // Runs after a failed test too. Removing a file that was never written is not an error.
    ~SceneDumpFileTest() override { std::filesystem::remove(file); }
    nlohmann::json WriteAndReadBack() {
        EXPECT_TRUE(
            Platform::WriteSceneDump(file, Platform::Engine::Scenes(), Platform::Engine::Store()));
        std::ifstream in(file);
        return nlohmann::json::parse(in);
    }
    // The process id keeps test processes running at the same time from sharing a file.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("corvane-dump-" + std::to_string(::getpid()) + ".json");
};

TEST_F(SceneDumpFileTest, WritesParseableJson) {
    Platform::Engine::Scenes().ActiveScene().CreateObject("Only");
    nlohmann::json back = WriteAndReadBack();
    EXPECT_EQ(back["objects"][0]["path"], "Only");
}

// A damaged or foreign save can hold keys that are not UTF-8, and code can name an object
// with any bytes: the dump still gets written, with U+FFFD where the bytes were.
TEST_F(SceneDumpFileTest, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    Platform::LogCapture log;
    // 0xC3 opens a two-byte UTF-8 sequence, which the end of the name cuts short.
    Platform::Engine::Scenes().ActiveScene().CreateObject("Crate\xC3");
    // 0xFF and 0xFE occur nowhere in valid UTF-8. The hex escape stops at L because L is not a hex
    // digit.
    Platform::Engine::Store().SaveInt("Stars\xFF\xFELevel", 3);
    nlohmann::json back = WriteAndReadBack();
    // U+FFFD encoded as UTF-8.
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(back["objects"][0]["path"], "Crate" + replacement);
    ASSERT_EQ(back["store"].size(), 1u);
    const std::string key = back["store"][0]["key"];
    // Checking only the start and the end leaves open whether the two bad bytes become one
    // replacement character or two.
    EXPECT_TRUE(key.starts_with("Stars" + replacement)) << key;
    EXPECT_TRUE(key.ends_with(replacement + "Level")) << key;
    EXPECT_EQ(back["store"][0]["value"], 3);
    // Replacing bad bytes is not reported: the log must stay empty.
    EXPECT_EQ(log.Lines().size(), 0u);
}

}  // namespace
