/*
 * Drives the static state and action broadcasts with recording, relaying, list-changing and
 * throwing listeners. The listener lists and the old state are shared by the whole process, so the
 * fixture resets them around each test. A broadcast calls the listeners in the order they were
 * added, over a snapshot of the list; once they have returned, the state event moves its old state
 * on and a log line may be written. The nested, switching and throwing tests pin down that order.
 * Tests that look for log lines boot a root first, since debug mode comes from it.
 */
#include <stdexcept>

#include "core/CoreTestSupport.h"

using namespace Tessel::Core;
using CoreTest::ActionRecorder;
using CoreTest::StateRecorder;

namespace {

class GameEventsTest : public CoreTest::EngineTest {
protected:
    void SetUp() override {
        GameStateEvent::Reset();
        GameActionEvent::Reset();
    }
    // The recorders are locals of the test body and are registered by address, so the lists must
    // be emptied here, before a later broadcast could call through a dead pointer.
    void TearDown() override {
        GameStateEvent::Reset();
        GameActionEvent::Reset();
    }
};

TEST_F(GameEventsTest, DuplicateListenerIsCalledOnceAndOneRemovalRemovesIt) {
    StateRecorder s;
    ActionRecorder a;
    GameStateEvent::AddListener(&s);
    GameStateEvent::AddListener(&s);
    GameActionEvent::AddListener(&a);
    GameActionEvent::AddListener(&a);

    GameStateEvent::Trigger(GameState::PreGame, false);
    GameActionEvent::Trigger(GameAction::Pause, false);
    EXPECT_EQ(s.calls.size(), 1u);
    EXPECT_EQ(a.actions.size(), 1u);

    GameStateEvent::RemoveListener(&s);
    GameActionEvent::RemoveListener(&a);
    GameStateEvent::RemoveListener(&s);  // absent now: silent
    EXPECT_FALSE(GameStateEvent::HasListener(&s));
    EXPECT_FALSE(GameActionEvent::HasListener(&a));
    GameStateEvent::Trigger(GameState::InGame, false);
    GameActionEvent::Trigger(GameAction::UnPause, false);
    // Still 1: neither recorder heard the second broadcast, although each had been added twice and
    // removed once before it.
    EXPECT_EQ(s.calls.size(), 1u);
    EXPECT_EQ(a.actions.size(), 1u);
}

TEST_F(GameEventsTest, OldStateFollowsTheBroadcastsAndRepeatsAreNotSuppressed) {
    StateRecorder first, second;
    GameStateEvent::AddListener(&first);
    GameStateEvent::AddListener(&second);

    GameStateEvent::Trigger(GameState::PreGame, false);
    GameStateEvent::Trigger(GameState::InGame, false);
    GameStateEvent::Trigger(GameState::InGame, false);

    using P = std::pair<GameState, GameState>;
    // Pairs are new state, then old state. The third broadcast repeats InGame and is delivered
    // anyway, with InGame as its own old state.
    const std::vector<P> expected = {{GameState::PreGame, GameState::None},
                                     {GameState::InGame, GameState::PreGame},
                                     {GameState::InGame, GameState::InGame}};
    EXPECT_EQ(first.calls, expected);
    // The second listener gets the same old state as the first, so the value must not move on
    // until the whole list has been called.
    EXPECT_EQ(second.calls, expected);
    EXPECT_EQ(GameStateEvent::OldState(), GameState::InGame);

    GameStateEvent::Reset();
    EXPECT_EQ(GameStateEvent::OldState(), GameState::None);
}

TEST_F(GameEventsTest, ListenersAddedBeforeResetHearNothing) {
    StateRecorder s;
    ActionRecorder a;
    GameStateEvent::AddListener(&s);
    GameActionEvent::AddListener(&a);
    GameStateEvent::Reset();
    GameActionEvent::Reset();
    GameStateEvent::Trigger(GameState::Win, false);
    GameActionEvent::Trigger(GameAction::WinGame, false);
    EXPECT_TRUE(s.calls.empty());
    EXPECT_TRUE(a.actions.empty());
}

// DebugMode only exists through a root, so each case boots one.
struct LogCase {
    bool debugMode;
    bool useDebug;
    // Expected outcome: true just when the other two are both true.
    bool logs;
};

class GameEventsLogTest : public GameEventsTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(GameEventsLogTest, LinesNeedBothUseDebugAndDebugMode) {
    const LogCase c = GetParam();
    CoreTest::BootRoot({.debugMode = c.debugMode});
    // Drops what booting wrote, so that the count at the end covers the three triggers alone.
    log.Clear();

    GameStateEvent::Trigger(GameState::PreGame, c.useDebug);
    GameStateEvent::Trigger(GameState::InGame, c.useDebug);
    GameActionEvent::Trigger(GameAction::StartGame, c.useDebug);

    EXPECT_EQ(log.Contains("New State => <color=White>InGame</Color> Old State => "
                           "<color=White>PreGame</Color>",
                           Platform::LogLevel::Info),
              c.logs);
    EXPECT_EQ(log.Contains("Action => <color=White>StartGame</Color>", Platform::LogLevel::Info),
              c.logs);
    // Two state lines and one action line, or none.
    EXPECT_EQ(InfoLines(), c.logs ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(Gating, GameEventsLogTest,
                         ::testing::Values(LogCase{true, true, true}, LogCase{true, false, false},
                                           LogCase{false, true, false},
                                           LogCase{false, false, false}));

// Raises another action from inside a broadcast.
class Relay : public IGameActionListener {
public:
    void OnGameAction(GameAction action) override {
        // Save comes back to this relay too; the test for WinGame stops it there instead of
        // letting it recurse without end.
        if (action == GameAction::WinGame)
            GameActionEvent::Trigger(GameAction::Save, true);
    }
};

TEST_F(GameEventsTest, NestedBroadcastLogsBeforeItsCaller) {
    CoreTest::BootRoot();
    Relay relay;
    GameActionEvent::AddListener(&relay);
    log.Clear();

    GameActionEvent::Trigger(GameAction::WinGame, true);

    // The Save broadcast runs in full inside the WinGame one, and a line is written after the
    // listeners have returned, so the inner line comes first.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "Action => <color=White>Save</Color>");
    EXPECT_EQ(log.Lines()[1].text, "Action => <color=White>WinGame</Color>");
}

// During a broadcast, hides a screen (its listener leaves) and shows another (its
// listener joins). The one that leaves stays alive so that a call it should not get is
// seen instead of landing in freed memory.
class Switcher : public IGameStateListener {
public:
    StateRecorder* hidden = nullptr;
    StateRecorder shown;
    // Runs at each broadcast: the second time the removal finds nothing and the addition is a
    // duplicate, so the list stays as it is.
    void OnGameStateChanged(GameState, GameState) override {
        GameStateEvent::RemoveListener(hidden);
        GameStateEvent::AddListener(&shown);
    }
};

TEST_F(GameEventsTest, ListenersJoiningAndLeavingDuringABroadcastAreSafe) {
    StateRecorder leaving, last;
    Switcher switcher;
    switcher.hidden = &leaving;
    // The switcher has to be added first, so that it acts while the other two are still waiting
    // for their turn.
    GameStateEvent::AddListener(&switcher);
    GameStateEvent::AddListener(&leaving);
    GameStateEvent::AddListener(&last);

    GameStateEvent::Trigger(GameState::PreGame, false);
    EXPECT_TRUE(leaving.calls.empty());         // removed before its turn came
    EXPECT_EQ(last.calls.size(), 1u);           // the ones after it are still reached
    EXPECT_TRUE(switcher.shown.calls.empty());  // joined after the snapshot

    GameStateEvent::Trigger(GameState::InGame, false);
    EXPECT_TRUE(leaving.calls.empty());
    ASSERT_EQ(switcher.shown.calls.size(), 1u);
    EXPECT_EQ(switcher.shown.calls[0].second, GameState::PreGame);
    EXPECT_EQ(last.calls.size(), 2u);
}

class Thrower : public IGameStateListener, public IGameActionListener {
public:
    void OnGameStateChanged(GameState, GameState) override { throw std::runtime_error("state"); }
    void OnGameAction(GameAction) override { throw std::runtime_error("action"); }
};

TEST_F(GameEventsTest, AFailingListenerEndsTheBroadcastAndReachesTheCaller) {
    CoreTest::BootRoot();
    StateRecorder before, after;
    ActionRecorder actionAfter;
    Thrower thrower;
    GameStateEvent::AddListener(&before);
    GameStateEvent::AddListener(&thrower);
    GameStateEvent::AddListener(&after);
    GameActionEvent::AddListener(&thrower);
    GameActionEvent::AddListener(&actionAfter);
    log.Clear();

    EXPECT_THROW(GameStateEvent::Trigger(GameState::PreGame, true), std::runtime_error);
    EXPECT_THROW(GameStateEvent::Trigger(GameState::InGame, true), std::runtime_error);
    EXPECT_THROW(GameActionEvent::Trigger(GameAction::StartGame, true), std::runtime_error);

    // This recorder stands ahead of the thrower and hears both state broadcasts; the recorders
    // behind the thrower are not reached.
    EXPECT_EQ(before.calls.size(), 2u);
    EXPECT_TRUE(after.calls.empty());
    EXPECT_TRUE(actionAfter.actions.empty());
    // Both failed broadcasts left before the old state was updated and before a line was logged,
    // though useDebug was true.
    EXPECT_EQ(GameStateEvent::OldState(), GameState::None);
    EXPECT_TRUE(log.Lines().empty());

    // The lists survive the unwinding: removing the culprit lets broadcasts through.
    GameStateEvent::RemoveListener(&thrower);
    GameStateEvent::Trigger(GameState::InGame, false);
    ASSERT_EQ(after.calls.size(), 1u);
    // The old state is still None, not PreGame or InGame, because the two failed broadcasts never
    // moved it.
    EXPECT_EQ(after.calls[0].second, GameState::None);
}

}  // namespace
