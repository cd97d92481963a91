/*
 * Verifies the framework root: how it boots, saves, reacts to focus and quit, reports scene loads
 * and turns away a second root. The fixture builds a tree whose recording modules write into a
 * shared journal, so the order of set-up and save calls can be compared as plain lists of strings.
 * Boot decides which modules later saves will visit, and it drops action listeners registered
 * earlier, so tests that need a listener attach it afterwards. Modules are set up when the tree
 * enters a scene, not when it is built.
 */
#include <memory>

#include "CoreTestSupport.h"
#include "core/TesselSettings.h"
#include "core/TesselTimeManager.h"
#include "platform/store/Store.h"

using namespace Tessel::Core;
using CoreTest::ActionRecorder;
using CoreTest::RecordingModule;

namespace {

// A module that writes a value, so a save can be seen in the store.
class CounterModule : public Platform::Component, public ISave {
public:
    int value = 0;
    void Save() override { Platform::Engine::Store().SaveInt("counter", value); }
};

class TesselManagerTest : public CoreTest::EngineTest {
protected:
    void SetUp() override { Platform::Engine::Scenes().SetSource(&scenes); }

    // Not called by SetUp, so tests that skip it run with missing settings.
    void AddSettings(std::string privacy = "https://corvane.example/privacy") {
        auto s = std::make_unique<TesselSettings>();
        s->SetName("Settings");
        s->privacyPolicy = std::move(privacy);
        Platform::Engine::Assets().Add(std::move(s));
    }

    // A root with modules "a" (child), "b" (grandchild under an inactive child), "c"
    // (second child) and one on the root object itself.
    std::unique_ptr<Platform::GameObject> RootWithModules(CoreTest::RootOptions o = {},
                                                          const std::string& prefix = "") {
        auto root = CoreTest::MakeRoot(o);
        // Label and journal are filled in while the tree is still outside any scene, so they are
        // ready when the root sets the modules up. The prefix tells a second root's entries from
        // the first's.
        auto module = [&](Platform::GameObject& on, const std::string& label) {
            auto& m = on.AddComponent<RecordingModule>();
            m.label = prefix + label;
            m.journal = &journal;
        };
        module(*root, "root");
        auto a = Platform::GameObject::Create("A");
        module(*a, "a");
        auto hidden = Platform::GameObject::Create("Hidden");
        // Switched off so that b sits under an inactive parent: set-up and save must still reach
        // it.
        hidden->SetActive(false);
        auto b = Platform::GameObject::Create("B");
        module(*b, "b");
        hidden->AddChild(std::move(b));
        a->AddChild(std::move(hidden));
        auto c = Platform::GameObject::Create("C");
        module(*c, "c1");
        // Two modules on one object, to pin down that components are visited in the order they
        // were added.
        module(*c, "c2");
        root->AddChild(std::move(a));
        root->AddChild(std::move(c));
        return root;
    }

    CoreTest::CodeScenes scenes;
    std::vector<std::string> journal;
};

TEST_F(TesselManagerTest, BootAppliesSettingsAndSetsUpModulesInHierarchyOrder) {
    AddSettings();
    // Registered before the boot to show that the root clears the action listeners. That is also
    // why this local recorder needs no removal at the end.
    ActionRecorder early;
    GameActionEvent::AddListener(&early);

    auto& rootObj = Platform::Engine::Scenes().ActiveScene().AddRoot(
        RootWithModules({.debugMode = true, .debugControl = false, .frameRate = 30}));
    auto* root = rootObj.GetComponent<TesselManager>();

    EXPECT_EQ(TesselManager::Instance(), root);
    EXPECT_TRUE(TesselManager::DebugMode());
    EXPECT_FALSE(TesselManager::DebugControl());
    EXPECT_EQ(Platform::Engine::Clock().TargetFrameRate(), 30);
    // The root moves itself out of the active scene, which is what lets it outlive later scene
    // loads.
    EXPECT_EQ(rootObj.GetScene(), &Platform::Engine::Scenes().PersistentScene());
    EXPECT_FALSE(GameActionEvent::HasListener(&early));
    ASSERT_NE(root->Settings(), nullptr);
    EXPECT_EQ(root->Settings()->GameName(), "Game Name");

    const std::vector<std::string> order = {"root.Setup", "a.Setup", "b.Setup", "c1.Setup",
                                            "c2.Setup"};
    EXPECT_EQ(journal, order);
    // Five modules were set up, root, a, b, c1 and c2, and each is on the save list once.
    EXPECT_EQ(root->Saves().size(), 5u);
    auto* inactive = rootObj.Find("A/Hidden/B")->GetComponent<RecordingModule>();
    EXPECT_EQ(inactive->setupWith, root);

    journal.clear();
    root->Save();
    const std::vector<std::string> saves = {"root.Save", "a.Save", "b.Save", "c1.Save", "c2.Save"};
    EXPECT_EQ(journal, saves);
    EXPECT_FALSE(log.Contains("Settings Not found", Platform::LogLevel::Error));
}

TEST_F(TesselManagerTest, ASecondRootInALoadedSceneLeavesAndTheFirstStays) {
    scenes.Add("Splash", [&](auto& roots) { roots.push_back(RootWithModules()); });
    scenes.Add("Game", [&](auto& roots) { roots.push_back(RootWithModules({}, "second.")); });
    ASSERT_TRUE(Platform::Engine::Scenes().LoadScene("Splash"));
    auto* first = TesselManager::Instance();
    ASSERT_NE(first, nullptr);
    // Attached after Splash, since the first boot would have dropped it. A second boot would drop
    // it as well, so finding it still attached below shows that the duplicate did not reset the
    // bus.
    ActionRecorder listener;
    GameActionEvent::AddListener(&listener);
    journal.clear();

    Platform::Engine::Scenes().LoadSceneAsync("Game");
    Step(3);

    EXPECT_EQ(TesselManager::Instance(), first);
    // The front of the journal is streamed only on failure, when there is an entry to show, so an
    // empty journal is not read here.
    EXPECT_TRUE(journal.empty()) << journal.front();       // nobody set up twice
    EXPECT_TRUE(GameActionEvent::HasListener(&listener));  // no second reset
    EXPECT_EQ(listener.actions, std::vector<GameAction>{GameAction::SceneLoaded});
    EXPECT_EQ(Platform::Engine::Scenes().ActiveScene().Name(), "Game");
    EXPECT_TRUE(Platform::Engine::Scenes().ActiveScene().Roots().empty());
    EXPECT_TRUE(TesselManager::DebugMode());

    journal.clear();
    first->Save();
    EXPECT_EQ(journal.size(), 5u);  // the first root's modules, still alive
    GameActionEvent::RemoveListener(&listener);
}

TEST_F(TesselManagerTest, SceneLoadsAreReportedWithoutAnActionLine) {
    scenes.Add("Splash", [&](auto& roots) { roots.push_back(CoreTest::MakeRoot()); });
    scenes.Add("Game", [](auto&) {});
    ASSERT_TRUE(Platform::Engine::Scenes().LoadScene("Splash"));
    EXPECT_TRUE(log.Contains("On Scene Loaded <color=White>Splash</color> load mode => Single",
                             Platform::LogLevel::Info));
    log.Clear();

    Platform::Engine::Scenes().LoadSceneAsync("Game");
    Step(2);
    EXPECT_TRUE(log.Contains("On Scene Loaded <color=White>Game</color> load mode => Single",
                             Platform::LogLevel::Info));
    // The load is passed on as a SceneLoaded action, yet without the usual action line in the log.
    EXPECT_FALSE(log.Contains("Action =>"));

    // Disabled, the root no longer follows scene loads.
    TesselManager::Instance()->SetEnabled(false);
    log.Clear();
    // Splash brings a root of its own, but that is a duplicate which leaves, so it must not report
    // the load either.
    Platform::Engine::Scenes().LoadSceneAsync("Splash");
    Step(2);
    EXPECT_FALSE(log.Contains("On Scene Loaded"));
}

TEST_F(TesselManagerTest, LosingFocusRaisesLostFocusThenSavesEverything) {
    auto& root = *Platform::Engine::Scenes()
                      .ActiveScene()
                      .AddRoot(RootWithModules())
                      .GetComponent<TesselManager>();
    auto& counter = root.GetGameObject().AddComponent<CounterModule>();  // after set-up: not saved
    counter.value = 7;
    ActionRecorder listener;
    listener.journal = &journal;
    GameActionEvent::AddListener(&listener);
    journal.clear();

    Platform::Engine::App().SetFocus(false);
    // Listeners hear of the lost focus first, then the five modules save in hierarchy order, and
    // the Save action closes the run, so a listener to Save can count on the modules having saved.
    const std::vector<std::string> lost = {"action.LostFocus", "root.Save", "a.Save",     "b.Save",
                                           "c1.Save",          "c2.Save",   "action.Save"};
    EXPECT_EQ(journal, lost);
    EXPECT_FALSE(Platform::Engine::Store().HasKey("counter"));
    EXPECT_TRUE(log.Contains("<color=White>Save</color>", Platform::LogLevel::Info));
    EXPECT_TRUE(log.Contains("Action => <color=White>Save</Color>", Platform::LogLevel::Info));
    EXPECT_FALSE(log.Contains("Action => <color=White>LostFocus</Color>"));

    journal.clear();
    log.Clear();
    Platform::Engine::App().SetFocus(true);
    EXPECT_EQ(journal, std::vector<std::string>{"action.RegainFocus"});
    EXPECT_FALSE(log.Contains("Action =>"));  // focus actions never log, even in debug mode

    journal.clear();
    // Quitting saves without a focus action: five module saves plus the closing Save action make 6
    // entries.
    Platform::Engine::App().OnQuit.Invoke();
    EXPECT_EQ(journal.size(), 6u);
    EXPECT_EQ(journal.back(), "action.Save");
}

TEST_F(TesselManagerTest, ModuleWritesOfASaveReachTheStore) {
    auto root = CoreTest::MakeRoot();
    // Added before the root enters the scene, so set-up finds it and the save writes its 3. The
    // previous test adds the same module too late and nothing is stored.
    auto& counter = root->AddComponent<CounterModule>();
    counter.value = 3;
    auto& r = *Platform::Engine::Scenes()
                   .ActiveScene()
                   .AddRoot(std::move(root))
                   .GetComponent<TesselManager>();
    r.Save();
    EXPECT_EQ(Platform::Engine::Store().LoadInt("counter", 0), 3);
}

TEST_F(TesselManagerTest, MissingSettingsAreReportedAtSetUpAndAtEveryAccess) {
    constexpr const char* kError =
        "Settings Not found in resources folder!, please insure you have the Tessel settings in "
        "the resources folder";
    std::vector<std::string> opened;
    Platform::Engine::App().urlOpener = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    auto& root = CoreTest::BootRoot({.debugMode = false});
    EXPECT_EQ(log.Count(kError), 1);
    EXPECT_EQ(root.Settings(), nullptr);
    root.OpenPrivacyPolicy();
    // One error came from set-up, one from the Settings() call and one from OpenPrivacyPolicy,
    // which looks the asset up again: 1 + 1 + 1 = 3.
    EXPECT_EQ(log.Count(kError), 3);
    EXPECT_TRUE(opened.empty());

    // Once the asset exists, it is found on the next access and opened.
    AddSettings("https://corvane.example/privacy");
    root.OpenPrivacyPolicy();
    EXPECT_EQ(opened, std::vector<std::string>{"https://corvane.example/privacy"});
    EXPECT_EQ(log.Count(kError), 3);
}

// The same boot, scene load, focus changes, broadcasts and save, with the root's debug
// mode on and off: on, each writes its information line; off, none does, while the error
// of the missing settings is written either way.
TEST_F(TesselManagerTest, DebugModeDecidesTheInformationLinesButNotTheErrors) {
    const char* lines[] = {"On Scene Loaded <color=White>Game</color>", "<color=White>Save</color>",
                           "New State => <color=White>PreGame",
                           "Action => <color=White>Pause</Color>"};
    for (bool debugMode : {true, false}) {
        SCOPED_TRACE(debugMode ? "debug mode on" : "debug mode off");
        log.Clear();
        // The builder refers to the loop's debugMode, so the scene must be loaded in the same pass
        // that registers it.
        scenes.Add("Splash", [&](auto& roots) {
            roots.push_back(RootWithModules({.debugMode = debugMode}));
        });
        scenes.Add("Game", [](auto&) {});
        ASSERT_TRUE(Platform::Engine::Scenes().LoadScene("Splash"));
        Platform::Engine::Scenes().LoadSceneAsync("Game");
        Step(2);
        Platform::Engine::App().SetFocus(false);
        Platform::Engine::App().SetFocus(true);
        GameStateEvent::Trigger(GameState::PreGame, true);
        GameActionEvent::Trigger(GameAction::Pause, true);
        TesselManager::Instance()->Save();

        for (const char* line : lines)
            EXPECT_EQ(log.Contains(line, Platform::LogLevel::Info), debugMode) << line;
        if (!debugMode) {
            EXPECT_EQ(InfoLines(), 0);
        }
        EXPECT_TRUE(log.Contains("Settings Not found", Platform::LogLevel::Error));
        // The root survives scene loads, so it has to be destroyed here; otherwise the next pass
        // would add a duplicate and keep testing the first debug mode. The step lets the
        // destruction take effect.
        Platform::Destroy(&TesselManager::Instance()->GetGameObject());
        Step();
    }
}

TEST_F(TesselManagerTest, TimeManagerIsSetUpBeneathTheRootAndWritesTheTimeScale) {
    auto root = CoreTest::MakeRoot();
    auto child = Platform::GameObject::Create("Time");
    child->AddComponent<TesselTimeManager>();
    root->AddChild(std::move(child));
    // Adding the component is not enough: the instance appears when the root enters the scene and
    // sets up what is beneath it.
    EXPECT_EQ(TesselTimeManager::Instance(), nullptr);
    Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(root));
    ASSERT_NE(TesselTimeManager::Instance(), nullptr);
    TesselTimeManager::Instance()->SetTimeScale(0.0f);
    EXPECT_EQ(Platform::Engine::Clock().TimeScale(), 0.0f);
    TesselTimeManager::Instance()->SetTimeScale(1.0f);
    EXPECT_EQ(Platform::Engine::Clock().TimeScale(), 1.0f);
}

}  // namespace

namespace {

// Writes its waking hooks into a journal, as a module that starts work in Awake or
// OnEnable would (takes an Instance, subscribes to a bus).
class WakingModule : public Platform::Component {
public:
    std::string label;
    // Must be set before the object enters a scene, because the hooks use it without checking for
    // null.
    std::vector<std::string>* journal = nullptr;
    void Awake() override { journal->push_back(label + ".Awake"); }
    void OnEnable() override { journal->push_back(label + ".OnEnable"); }
    void OnDestroy() override { journal->push_back(label + ".OnDestroy"); }
};

// A duplicate root leaves before anything beneath it starts, and leaves what the first
// root set up as it was: its flags, its set-up modules, its listeners.
TEST_F(TesselManagerTest, ADuplicateRootStartsNothingBeneathItAndKeepsTheFirstRootsState) {
    scenes.Add("Splash", [&](auto& roots) {
        roots.push_back(
            RootWithModules({.debugMode = true, .debugControl = true, .frameRate = 30}));
    });
    scenes.Add("Again", [&](auto& roots) {
        auto dup =
            RootWithModules({.debugMode = false, .debugControl = false, .frameRate = 10}, "dup.");
        // The empty path finds the root itself, so the waking modules sit on the duplicate root
        // and on two of its children, labelled dup, dup.A and dup.C. If one of them woke, its
        // label would appear in the journal.
        for (const char* path : {"", "A", "C"}) {
            auto& m = dup->Find(path)->AddComponent<WakingModule>();
            m.label = std::string("dup") + (*path ? std::string(".") + path : std::string());
            m.journal = &journal;
        }
        roots.push_back(std::move(dup));
    });
    ASSERT_TRUE(Platform::Engine::Scenes().LoadScene("Splash"));
    auto* first = TesselManager::Instance();
    ASSERT_NE(first, nullptr);
    journal.clear();

    Platform::Engine::Scenes().LoadSceneAsync("Again");
    Step(3);

    EXPECT_TRUE(journal.empty()) << "woke beneath the duplicate: " << journal.front();
    EXPECT_EQ(TesselManager::Instance(), first);
    EXPECT_TRUE(TesselManager::DebugMode());
    EXPECT_TRUE(TesselManager::DebugControl());
    // Still the first root's 30; had the duplicate applied its options, this would read 10 and
    // both flags would be false.
    EXPECT_EQ(Platform::Engine::Clock().TargetFrameRate(), 30);
    EXPECT_TRUE(Platform::Engine::Scenes().ActiveScene().Roots().empty());

    // The first root still follows scene loads and still saves its own modules.
    log.Clear();
    // This load brings yet another root, again a duplicate, so the same refusal is exercised while
    // the first root reports the scene.
    Platform::Engine::Scenes().LoadSceneAsync("Splash");
    Step(3);
    EXPECT_TRUE(
        log.Contains("On Scene Loaded <color=White>Splash</color>", Platform::LogLevel::Info));
    journal.clear();
    first->Save();
    // Five again: neither duplicate put its modules on the first root's save list.
    EXPECT_EQ(journal.size(), 5u);
}

}  // namespace
