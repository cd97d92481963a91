/*
 * Plays a level through from PreGame to Win or Lose and checks what the manager tells the other
 * modules at each step. The fixture registers two scenes built in code: Splash brings up the
 * framework root with its modules, and Game brings up the manager under test, so Open loads them
 * in that order. Tests then call the manager, press keys or change the application's focus, and
 * compare the recorded states and actions with the level, palette, wallet and sound voices. The
 * parameterized suites run one body over a table of cases.
 */
#include <functional>
#include <memory>

#include "CoreTestSupport.h"
#include "core/GameManager.h"
#include "core/TesselTimeManager.h"
#include "modules/colors/ColorManager.h"
#include "modules/levels/LevelsManager.h"
#include "modules/sceneloader/SceneLoader.h"
#include "modules/scores/ScoreManager.h"
#include "modules/sound/SoundManager.h"
#include "modules/wallets/WalletsManager.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/CanvasGroup.h"

using namespace Tessel::Core;
using Tessel::Modules::ColorSystem::ColorManager;
using Tessel::Modules::ColorSystem::ColorPalette;
using Tessel::Modules::LevelsSystem::LevelsManager;
using Tessel::Modules::SceneLoaderSystem::SceneLoader;
using Tessel::Modules::ScoreSystem::ScoreData;
using Tessel::Modules::ScoreSystem::ScoreManager;
using Tessel::Modules::SoundSystem::SoundData;
using Tessel::Modules::SoundSystem::SoundManager;
using Tessel::Modules::WalletSystem::Wallet;
using Tessel::Modules::WalletSystem::WalletsManager;

namespace {

// Hands the asset to the engine, which owns it from then on, and returns a plain pointer for the
// test to fill in and read. The pointer is taken before the move, because the unique_ptr is null
// afterwards.
template <typename T>
T* AddAsset(const std::string& name) {
    auto a = std::make_unique<T>();
    a->SetName(name);
    T* raw = a.get();
    Platform::Engine::Assets().Add(std::move(a));
    return raw;
}

// Records what the derived manager's overrides see.
class CountingGameManager : public GameManager {
public:
    int wins = 0;
    void WinGame() override {
        ++wins;
        GameManager::WinGame();
    }
};

struct SceneOptions {
    bool debugControl = true;
    bool autoPauseOnLoseFocus = true;
    bool generateRandomColorPalette = true;
    bool derived = false;
};

class GameManagerTest : public CoreTest::EngineTest {
protected:
    // Creates the assets first, because the scene builders hand these same pointers to the
    // modules. The builders run when a scene is loaded, not here, so a test can still change the
    // options or the sound list before it calls Open.
    void SetUp() override {
        money = AddAsset<Wallet>("Money");
        money->walletID = "Money";
        score = AddAsset<ScoreData>("Score");
        score->scoreID = "Score";
        for (const char* n : {"Red", "Blue", "Green"})
            palettes.push_back(AddAsset<ColorPalette>(n));
        for (const char* n : {"Win", "Lose"}) {
            auto* s = AddAsset<SoundData>(std::string("Sound") + n);
            s->soundName = n;
            s->clip = n;
            sounds.push_back(s);
        }
        scenes.Add("Splash", [this](auto& roots) { roots.push_back(Framework()); });
        scenes.Add("Game", [this](auto& roots) { roots.push_back(GameScene()); });
        Platform::Engine::Scenes().SetSource(&scenes);
    }

    std::unique_ptr<Platform::GameObject> Framework() {
        auto root = CoreTest::MakeRoot({.debugMode = true, .debugControl = options.debugControl});
        auto child = [&](const char* name) -> Platform::GameObject& {
            return root->AddChild(Platform::GameObject::Create(name));
        };
        child("Time").AddComponent<TesselTimeManager>();
        auto& loaderObj = child("SceneLoader");
        auto& overlay = loaderObj.AddChild(Platform::GameObject::Create("Overlay"));
        loaderObj.AddComponent<SceneLoader>().canvasGroup =
            &overlay.AddComponent<Platform::CanvasGroup>();
        child("Levels").AddComponent<LevelsManager>().levelsCount = 3;
        child("Wallets").AddComponent<WalletsManager>().wallets = {money};
        child("Scores").AddComponent<ScoreManager>().scores = {score};
        child("Colors").AddComponent<ColorManager>().palettes = palettes;
        auto& soundObj = child("Sound");
        auto& sfx = soundObj.AddComponent<Platform::AudioSource>();
        // The source must not start by itself, since the tests read its voice count as the number
        // of outcome sounds played.
        sfx.playOnAwake = false;
        auto& sound = soundObj.AddComponent<SoundManager>();
        sound.sfxAudioSource = &sfx;
        sound.allSounds = sounds;
        return root;
    }

    std::unique_ptr<Platform::GameObject> GameScene() {
        auto obj = Platform::GameObject::Create("GameManager");
        GameManager& gm = options.derived ? obj->AddComponent<CountingGameManager>()
                                          : obj->AddComponent<GameManager>();
        gm.autoPauseOnLoseFocus = options.autoPauseOnLoseFocus;
        gm.generateRandomColorPalette = options.generateRandomColorPalette;
        return obj;
    }

    // Boots the framework, then opens the level scene.
    GameManager& Open(SceneOptions o = {}) {
        // Stored before either load, since Framework and GameScene read it while they build.
        options = o;
        EXPECT_TRUE(Platform::Engine::Scenes().LoadScene("Splash"));
        // Booting a root drops the action listeners registered before it, so the action recorder
        // has to come after Splash. The state recorder must be in place before Game to catch the
        // level's PreGame broadcast, which is why states.calls begins with that entry.
        GameStateEvent::AddListener(&states);
        EXPECT_TRUE(Platform::Engine::Scenes().LoadScene("Game"));
        GameActionEvent::AddListener(&actions);  // after the scene-loaded report
        return *GameManager::Instance();
    }
    // The recorders are members of the fixture while the event buses outlive it, so both are taken
    // off before they are destroyed. Tests that skip Open come through here too, so removing a
    // listener that was not added has to be accepted.
    void TearDown() override {
        GameActionEvent::RemoveListener(&actions);
        GameStateEvent::RemoveListener(&states);
    }

    int SfxVoices() const {
        return SoundManager::Instance()->sfxAudioSource->Player().ActiveVoiceCount();
    }
    // Plays one full Shift chord over two steps. Shift goes down first so that the key's own press
    // happens while it is held, and the closing step lets the release be seen, so the same key can
    // count as a new press next time.
    void ShiftKey(const std::string& key) {
        Press("LeftShift");
        Press(key);
        Step();
        Release(key);
        Release("LeftShift");
        Step();
    }

    SceneOptions options;
    CoreTest::CodeScenes scenes;
    CoreTest::ActionRecorder actions;
    CoreTest::StateRecorder states;
    Wallet* money = nullptr;
    ScoreData* score = nullptr;
    std::vector<ColorPalette*> palettes;
    std::vector<SoundData*> sounds;
};

TEST_F(GameManagerTest, CreationResetsScoresAndCurrentGameAmountsAndBroadcastsPreGame) {
    ASSERT_TRUE(Platform::Engine::Scenes().LoadScene("Splash"));
    money->Add(5);
    score->Add(7);
    ASSERT_EQ(money->CurrentGameAmount(), 5);
    GameStateEvent::AddListener(&states);
    ASSERT_TRUE(Platform::Engine::Scenes().LoadScene("Game"));

    auto* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->CurrentState(), GameState::PreGame);
    // The total was 10 and Add(5) made it 15, with 5 as the game's share; creating the level sets
    // the share to 0 and leaves the 15.
    EXPECT_EQ(money->CurrentGameAmount(), 0);
    EXPECT_EQ(money->CurrentAmount(), 15);  // only the current game's share goes
    EXPECT_EQ(score->CurrentScore(), 0);
    using P = std::pair<GameState, GameState>;
    EXPECT_EQ(states.calls, std::vector<P>{P(GameState::PreGame, GameState::None)});
    EXPECT_TRUE(
        log.Contains("New State => <color=White>PreGame</Color> Old State => "
                     "<color=White>None</Color>"));
}

// Notes, while the Win broadcast runs, what the other modules have been told so far.
class WinProbe : public IGameStateListener {
public:
    // May be left empty: the listener tests it first, because calling an empty std::function
    // throws.
    std::function<void()> onWin;
    void OnGameStateChanged(GameState newState, GameState) override {
        if (newState == GameState::Win && onWin)
            onWin();
    }
};

// Takes two readings, one from inside the Win broadcast and one after WinGame returns; a value
// that differs between them was changed after the broadcast.
TEST_F(GameManagerTest, StartThenWinTellsEveryModuleInOrder) {
    auto& gm = Open();
    const int level = LevelsManager::Instance()->CurrentLevelIndex();
    const int palette = ColorManager::Instance()->CurrentPaletteIndex();
    money->Add(4);  // left over from before the start: not part of this game

    gm.StartGame();
    EXPECT_EQ(gm.CurrentState(), GameState::InGame);
    EXPECT_EQ(money->CurrentGameAmount(), 0);

    // The level is already won when the state goes out; the action, the sound and the
    // palette follow it.
    int levelSeen = -1, paletteSeen = -1, voicesSeen = -1;
    // If the probe did not run, this 0 and the -1 values above would not match the expected 1,
    // level + 1, palette and 0, so the test would fail rather than pass by accident.
    std::size_t actionsSeen = 0;
    WinProbe probe;
    probe.onWin = [&] {
        levelSeen = LevelsManager::Instance()->CurrentLevelIndex();
        paletteSeen = ColorManager::Instance()->CurrentPaletteIndex();
        voicesSeen = SfxVoices();
        actionsSeen = actions.actions.size();
    };
    GameStateEvent::AddListener(&probe);
    gm.WinGame();
    // The probe lives on this function's stack, so it has to leave the bus before the test
    // returns.
    GameStateEvent::RemoveListener(&probe);

    EXPECT_EQ(levelSeen, level + 1);
    EXPECT_EQ(paletteSeen, palette);
    EXPECT_EQ(voicesSeen, 0);
    EXPECT_EQ(actionsSeen, 1u);  // only StartGame so far

    EXPECT_EQ(gm.CurrentState(), GameState::Win);
    EXPECT_EQ(LevelsManager::Instance()->CurrentLevelIndex(), level + 1);
    EXPECT_EQ(ColorManager::Instance()->CurrentPaletteIndex(), palette + 1);
    EXPECT_EQ(SfxVoices(), 1);
    const std::vector<GameAction> expected = {GameAction::StartGame, GameAction::WinGame};
    EXPECT_EQ(actions.actions, expected);
    ASSERT_EQ(states.calls.size(), 3u);  // PreGame, InGame, Win
    EXPECT_EQ(states.calls[2], std::make_pair(GameState::Win, GameState::InGame));
}

TEST_F(GameManagerTest, WinWithoutRandomPaletteKeepsThePalette) {
    auto& gm = Open({.generateRandomColorPalette = false});
    const int palette = ColorManager::Instance()->CurrentPaletteIndex();
    gm.StartGame();
    gm.WinGame();
    EXPECT_EQ(ColorManager::Instance()->CurrentPaletteIndex(), palette);
}

TEST_F(GameManagerTest, LoseKeepsTheLevel) {
    auto& gm = Open();
    const int level = LevelsManager::Instance()->CurrentLevelIndex();
    gm.StartGame();
    gm.Lose();
    EXPECT_EQ(gm.CurrentState(), GameState::Lose);
    EXPECT_EQ(LevelsManager::Instance()->CurrentLevelIndex(), level);
    EXPECT_EQ(actions.actions.back(), GameAction::LoseGame);
}

// Only one of the two sounds is known to the sound module, so a voice shows which name
// the outcome asked for.
struct OutcomeSoundCase {
    const char* name;
    bool win;
    const char* known;
    int voices;
};

class GameManagerSoundTest : public GameManagerTest,
                             public ::testing::WithParamInterface<OutcomeSoundCase> {};

TEST_P(GameManagerSoundTest, EachOutcomePlaysItsOwnSound) {
    const OutcomeSoundCase& c = GetParam();
    // Must happen before Open, because Framework passes this list to the SoundManager while the
    // scene loads. In LoseIgnoresWin just Win is left, so Lose() asks for a name that is not there
    // and the count stays 0.
    std::erase_if(sounds, [&](SoundData* s) { return s->soundName != c.known; });
    ASSERT_EQ(sounds.size(), 1u);
    auto& gm = Open();
    gm.StartGame();
    ASSERT_EQ(SfxVoices(), 0);
    c.win ? gm.WinGame() : gm.Lose();
    EXPECT_EQ(SfxVoices(), c.voices);
}

// Crosses both outcomes with both known sounds: a matching name gives one voice and a mismatch
// gives none, so swapped names would fail all four cases.
INSTANTIATE_TEST_SUITE_P(Outcomes, GameManagerSoundTest,
                         ::testing::Values(OutcomeSoundCase{"WinPlaysWin", true, "Win", 1},
                                           OutcomeSoundCase{"WinIgnoresLose", true, "Lose", 0},
                                           OutcomeSoundCase{"LosePlaysLose", false, "Lose", 1},
                                           OutcomeSoundCase{"LoseIgnoresWin", false, "Win", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each case drives the level to a state, then makes a call that must be refused.
enum class Op { Start, Win, Lose };
struct RefusalCase {
    const char* name;
    std::vector<Op> before;
    Op refused;
    GameState state;
    const char* warning;
};

constexpr const char* kCantStart = "Can't Start, the game has already been started || Lost || Won";
constexpr const char* kCantWin = "Can't Win, the game hasn't started yet || Lost";
constexpr const char* kCantLose = "Can't Lose, the game hasn't started yet || Won";

class GameManagerRefusalTest : public GameManagerTest,
                               public ::testing::WithParamInterface<RefusalCase> {};

// Notes the values an accepted call could change, makes the refused call and compares. The
// readings are relative because earlier steps leave their own traces: after a win, for instance,
// one voice is already playing.
TEST_P(GameManagerRefusalTest, IsAWarningThatChangesNothing) {
    const RefusalCase& c = GetParam();
    auto& gm = Open();
    auto run = [&](Op op) {
        switch (op) {
            case Op::Start:
                gm.StartGame();
                break;
            case Op::Win:
                gm.WinGame();
                break;
            case Op::Lose:
                gm.Lose();
                break;
        }
    };
    for (Op op : c.before)
        run(op);
    ASSERT_EQ(gm.CurrentState(), c.state);
    const int level = LevelsManager::Instance()->CurrentLevelIndex();
    const int palette = ColorManager::Instance()->CurrentPaletteIndex();
    const int voices = SfxVoices();
    // The level reset the wallet's game amount to 0, so this makes it 3. A start that went through
    // by mistake would clear it again, as StartGame does in ordinary play.
    money->Add(3);
    const auto actionCount = actions.actions.size();
    const auto stateCount = states.calls.size();

    run(c.refused);

    // The steps before were all legal ones, so the warning can only come from the refused call.
    EXPECT_TRUE(log.Contains(c.warning, Platform::LogLevel::Warning));
    EXPECT_EQ(gm.CurrentState(), c.state);
    EXPECT_EQ(actions.actions.size(), actionCount);
    EXPECT_EQ(states.calls.size(), stateCount);
    EXPECT_EQ(LevelsManager::Instance()->CurrentLevelIndex(), level);
    EXPECT_EQ(ColorManager::Instance()->CurrentPaletteIndex(), palette);
    EXPECT_EQ(SfxVoices(), voices);
    EXPECT_EQ(money->CurrentGameAmount(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    States, GameManagerRefusalTest,
    ::testing::Values(
        RefusalCase{"WinInPreGame", {}, Op::Win, GameState::PreGame, kCantWin},
        RefusalCase{"LoseInPreGame", {}, Op::Lose, GameState::PreGame, kCantLose},
        RefusalCase{"StartInGame", {Op::Start}, Op::Start, GameState::InGame, kCantStart},
        RefusalCase{"StartAfterWin", {Op::Start, Op::Win}, Op::Start, GameState::Win, kCantStart},
        RefusalCase{"LoseAfterWin", {Op::Start, Op::Win}, Op::Lose, GameState::Win, kCantLose},
        RefusalCase{
            "StartAfterLose", {Op::Start, Op::Lose}, Op::Start, GameState::Lose, kCantStart},
        RefusalCase{"WinAfterLose", {Op::Start, Op::Lose}, Op::Win, GameState::Lose, kCantWin}),
    [](const auto& info) { return std::string(info.param.name); });

// SetPause acts on a change of value, not on each call. Two calls with true give one Pause entry,
// and UnPause then adds the second and last one.
TEST_F(GameManagerTest, PauseIsRaisedOncePerRealChange) {
    auto& gm = Open();
    gm.SetPause(false);  // not paused: nothing
    EXPECT_TRUE(actions.actions.empty());

    gm.SetPause(true);
    gm.SetPause(true);
    EXPECT_TRUE(gm.IsPaused());
    EXPECT_EQ(Platform::Engine::Clock().TimeScale(), 0.0f);
    EXPECT_EQ(actions.actions, std::vector<GameAction>{GameAction::Pause});

    gm.UnPause();
    EXPECT_FALSE(gm.IsPaused());
    EXPECT_EQ(Platform::Engine::Clock().TimeScale(), 1.0f);
    EXPECT_EQ(actions.actions.back(), GameAction::UnPause);
    EXPECT_EQ(actions.actions.size(), 2u);
}

// Key handling has to work at a time scale of 0, since the win arrives through Shift+W while the
// level is paused. Winning ends the level without lifting the pause.
TEST_F(GameManagerTest, PausedThenWonStaysPaused) {
    auto& gm = Open();
    gm.StartGame();
    gm.Pause();
    ShiftKey("W");
    EXPECT_EQ(gm.CurrentState(), GameState::Win);
    EXPECT_TRUE(gm.IsPaused());
    EXPECT_EQ(Platform::Engine::Clock().TimeScale(), 0.0f);
}

struct FocusCase {
    const char* name;
    std::vector<Op> before;
    bool autoPause;
    bool pauses;
};

class GameManagerFocusTest : public GameManagerTest,
                             public ::testing::WithParamInterface<FocusCase> {};

// A pause needs both the option and a level in play. InGame with autoPause off stays at time scale
// 1, and so do PreGame, Win and Lose with it on. Regaining focus must leave the result as it was.
TEST_P(GameManagerFocusTest, OnlyPlayIsPausedByALossOfFocus) {
    const FocusCase& c = GetParam();
    auto& gm = Open({.autoPauseOnLoseFocus = c.autoPause});
    for (Op op : c.before)
        op == Op::Start ? gm.StartGame() : op == Op::Win ? gm.WinGame() : gm.Lose();

    Platform::Engine::App().SetFocus(false);
    EXPECT_EQ(gm.IsPaused(), c.pauses);
    EXPECT_EQ(Platform::Engine::Clock().TimeScale(), c.pauses ? 0.0f : 1.0f);

    Platform::Engine::App().SetFocus(true);  // never resumes by itself
    EXPECT_EQ(gm.IsPaused(), c.pauses);
}

INSTANTIATE_TEST_SUITE_P(States, GameManagerFocusTest,
                         ::testing::Values(FocusCase{"InGame", {Op::Start}, true, true},
                                           FocusCase{
                                               "InGameWithoutAutoPause", {Op::Start}, false, false},
                                           FocusCase{"PreGame", {}, true, false},
                                           FocusCase{"Win", {Op::Start, Op::Win}, true, false},
                                           FocusCase{"Lose", {Op::Start, Op::Lose}, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, RestartWhilePausedResumesThenReloadsIntoANewPreGame) {
    auto& gm = Open();
    gm.StartGame();
    gm.Pause();
    const int level = LevelsManager::Instance()->CurrentLevelIndex();
    gm.RestartGame();
    // No step has run yet: the restart lifts the pause at once and raises UnPause, while the fade
    // and the reload follow over later frames.
    EXPECT_EQ(Platform::Engine::Clock().TimeScale(), 1.0f);
    EXPECT_FALSE(gm.IsPaused());
    EXPECT_EQ(actions.actions.back(), GameAction::UnPause);
    EXPECT_TRUE(SceneLoader::Instance()->InTransition());

    Step(90);  // 0.5 s cover, the load, 0.5 s uncover
    // Fetched again because the reload replaced the manager that gm refers to; nothing may be
    // called through gm from here on.
    auto* fresh = GameManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, &gm);  // (the old one is gone; only its address is compared)
    EXPECT_EQ(fresh->CurrentState(), GameState::PreGame);
    // The old state is InGame although this manager is new, so the last state carries over from
    // one manager to the next. The recorder is still attached because Splash was not loaded again.
    EXPECT_EQ(states.calls.back(), std::make_pair(GameState::PreGame, GameState::InGame));
    EXPECT_EQ(LevelsManager::Instance()->CurrentLevelIndex(), level);
    EXPECT_FALSE(SceneLoader::Instance()->InTransition());
}

struct ShortcutCase {
    const char* name;
    bool debugControl;
    std::vector<std::string> keys;
    GameState state;
};

class GameManagerShortcutTest : public GameManagerTest,
                                public ::testing::WithParamInterface<ShortcutCase> {};

// Debug control is set on the root, not on the manager, so the option takes effect through
// Framework. With it off, Shift+S leaves the level in PreGame.
TEST_P(GameManagerShortcutTest, ShiftKeysDriveTheLevelOnlyUnderDebugControl) {
    const ShortcutCase& c = GetParam();
    auto& gm = Open({.debugControl = c.debugControl});
    for (const auto& k : c.keys)
        ShiftKey(k);
    EXPECT_EQ(gm.CurrentState(), c.state);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GameManagerShortcutTest,
    ::testing::Values(ShortcutCase{"Start", true, {"S"}, GameState::InGame},
                      ShortcutCase{"StartWin", true, {"S", "W"}, GameState::Win},
                      ShortcutCase{"StartLose", true, {"S", "L"}, GameState::Lose},
                      ShortcutCase{"WinThenLoseRefused", true, {"S", "W", "L"}, GameState::Win},
                      ShortcutCase{"LoseThenWinRefused", true, {"S", "L", "W"}, GameState::Lose},
                      ShortcutCase{"Off", false, {"S"}, GameState::PreGame}),
    [](const auto& info) { return std::string(info.param.name); });

// What counts is the key going down while Shift is held, so S is pressed first and kept down when
// Shift joins it.
TEST_F(GameManagerTest, KeysWithoutShiftDoNothing) {
    auto& gm = Open();
    Press("S");
    Step();
    EXPECT_EQ(gm.CurrentState(), GameState::PreGame);
    Press("LeftShift");  // S already held: it did not go down with Shift held
    Step();
    EXPECT_EQ(gm.CurrentState(), GameState::PreGame);
}

// Runs without debug control, so Escape is shown not to depend on it. One key does both jobs: it
// pauses a running level and resumes a paused one, even at time scale 0.
TEST_F(GameManagerTest, EscapePausesAndResumesALevelInPlayOnly) {
    auto& gm = Open({.debugControl = false});
    // The release and its step matter, because the next call must look like a new press for the
    // toggle to work.
    auto escape = [&] {
        Press("Escape");
        Step();
        Release("Escape");
        Step();
    };
    escape();
    EXPECT_FALSE(gm.IsPaused()) << "before play there is nothing to pause";
    gm.StartGame();
    escape();
    EXPECT_TRUE(gm.IsPaused());
    EXPECT_EQ(Platform::Engine::Clock().TimeScale(), 0.0f);
    escape();
    EXPECT_FALSE(gm.IsPaused());
    EXPECT_EQ(Platform::Engine::Clock().TimeScale(), 1.0f);
    gm.WinGame();
    escape();
    EXPECT_FALSE(gm.IsPaused()) << "a level that has ended is not paused";
}

// Checks that the key handler calls WinGame virtually: the override counts one win, and its call
// to the base brings about the Win state.
TEST_F(GameManagerTest, ShortcutsGoThroughADerivedManagersOverrides) {
    auto& gm = Open({.derived = true});
    // Casting to a reference throws std::bad_cast if the scene was built with the plain manager,
    // so the test fails here instead of using a wrong object.
    auto& counting = dynamic_cast<CountingGameManager&>(gm);
    ShiftKey("S");
    ShiftKey("W");
    EXPECT_EQ(counting.wins, 1);
    EXPECT_EQ(gm.CurrentState(), GameState::Win);
}

// Puts a manager straight into the active scene with no root or modules around it. Each call has
// to complete and log an error for a module it could not reach, and the state still gets from
// PreGame to Win.
TEST_F(GameManagerTest, WithoutTheFrameworkTheLevelStillRunsAndNamesWhatIsMissing) {
    GameStateEvent::Reset();
    auto& obj = Platform::Engine::Scenes().ActiveScene().CreateObject("GameManager");
    auto& gm = obj.AddComponent<GameManager>();
    gm.StartGame();
    gm.Pause();
    gm.WinGame();
    gm.RestartGame();
    EXPECT_EQ(gm.CurrentState(), GameState::Win);
    for (const char* module : {"GameManager: no ScoreManager", "GameManager: no WalletsManager",
                               "GameManager: no LevelsManager", "GameManager: no SoundManager",
                               "GameManager: no ColorManager", "GameManager: no TesselTimeManager",
                               "GameManager: no SceneLoader"}) {
        EXPECT_TRUE(log.Contains(module, Platform::LogLevel::Error)) << module;
    }
}

}  // namespace
