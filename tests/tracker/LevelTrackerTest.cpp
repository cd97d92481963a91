/*
 * Checks how a progress bar turns way points, a value or a countdown into a fill from 0 to 1, and
 * how it treats its caps, labels and completion event. The fixture builds the bar outside the
 * scene, the test sets its fields, and Wake moves it in, which starts its life cycle. From then on
 * tests change the tracked input, step frames and read the fill. Tests that build a bar for each
 * case destroy it before the next.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "modules/ModulesTestSupport.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tracker/LevelTracker.h"
#include "tracker/TrackingPoint.h"

namespace {

using namespace Tessel::Tracker;

class LevelTrackerTest : public ModulesTest::EngineTest {
protected:
    // The event is static and the handler holds this, so a handler left behind would be called on
    // a dead fixture. Without CountCompletions the token is still 0 here.
    ~LevelTrackerTest() override { LevelTracker::OnLevelComplete.Remove(_token); }

    // A bar with a filler, two end caps and two level labels, not yet in the scene; the
    // test finishes configuring it and calls Wake.
    LevelTracker& Bar(TrackingType type) {
        // Held in _root so that fields can be set before the bar initializes. The returned
        // reference stays valid after Wake, since moving the unique_ptr leaves the object where it
        // is.
        _root = Platform::GameObject::Create("Bar");
        auto& bar = _root->AddComponent<LevelTracker>();
        bar.trackingType = type;
        bar.fillerGameObject = &_root->AddChild(Platform::GameObject::Create("Filler"));
        auto& caps = _root->AddChild(Platform::GameObject::Create("RightCap"));
        bar.rightCap = &caps.AddComponent<Platform::Image>();
        auto& left = _root->AddChild(Platform::GameObject::Create("LeftCap"));
        bar.leftCap = &left.AddComponent<Platform::Image>();
        auto& cur = _root->AddChild(Platform::GameObject::Create("Current"));
        bar.currentLevelTextObject = &cur.AddComponent<Platform::Text>();
        auto& next = _root->AddChild(Platform::GameObject::Create("Next"));
        bar.nextLevelTextObject = &next.AddComponent<Platform::Text>();
        return bar;
    }
    // Way points at the given depths, facing +z, and a tracked object at the first.
    void Points(LevelTracker& bar, std::initializer_list<float> zs) {
        // The points become children of _root, so this has to come after Bar and before Wake.
        for (float z : zs) {
            auto p = Platform::GameObject::Create("Point");
            p->AddComponent<TrackingPoint>();
            p->GetTransform().SetLocalPosition({0, 0, z});
            bar.trackingPoints.emplace_back(&_root->AddChild(std::move(p)));
        }
        bar.trackedGameObject = &_root->AddChild(Platform::GameObject::Create("Hero"));
    }
    LevelTracker& Wake() {
        // This empties _root, so Wake works once for each call to Bar.
        auto& o = Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(_root));
        return *o.GetComponent<LevelTracker>();
    }
    void MoveHero(LevelTracker& bar, float z) {
        bar.trackedGameObject->GetTransform().SetPosition({0, 0, z});
    }
    void CountCompletions() {
        // Call it once per test: a second call would overwrite the token and leave the first
        // handler registered.
        _token = LevelTracker::OnLevelComplete.Add([this] { ++completions; });
    }

    int completions = 0;

private:
    std::unique_ptr<Platform::GameObject> _root;
    Platform::EventToken _token = 0;
};

TEST_F(LevelTrackerTest, WayPointSharesAndStarts) {
    auto& bar = Bar(TrackingType::Position);
    Points(bar, {0, 2, 8});
    Wake();
    Step();
    EXPECT_FLOAT_EQ(bar.totalDistance, 8.0f);
    // The legs are 2 and 6 of 8 units, giving 0.25 and 0.75; the last point begins no leg and gets
    // 0.
    EXPECT_EQ(bar.percentageSplitArray, (std::vector<float>{0.25f, 0.75f, 0.0f}));
    // The starts are running sums of the shares before each point: 0, 0.25, then 0.25 + 0.75.
    EXPECT_EQ(bar.percentageStartArray, (std::vector<float>{0.0f, 0.25f, 1.0f}));
}

// The hero walks along the chain step by step; the bar follows through both legs, back
// again, and is full at the end.
TEST_F(LevelTrackerTest, PositionFillFollowsTheHeroAlongTheChain) {
    auto& bar = Bar(TrackingType::Position);
    Points(bar, {0, 2, 8});
    Wake();
    Step();
    // At 2.4 the first leg gives its full 0.25 and 0.4 of the second leg's 6 units adds 0.05,
    // making 0.3. The order crosses the point at 2 in both directions.
    struct Case {
        float z;
        float fill;
    } walk[] = {{1, 0.125f}, {2.4f, 0.3f}, {5, 0.625f}, {7, 0.875f},
                {3, 0.375f}, {1, 0.125f},  {5, 0.625f}, {8, 1.0f}};
    for (auto c : walk) {
        SCOPED_TRACE(c.z);
        MoveHero(bar, c.z);
        Step(2);
        EXPECT_NEAR(bar.Fill(), c.fill, 1e-5);
    }
}

TEST_F(LevelTrackerTest, TooFewDistinctWayPointsKeepTheBarEmptyWithOneWarning) {
    // No point, one point or points on one spot leave a chain of length 0, and a share of 0 / 0
    // would be NaN.
    struct Case {
        std::initializer_list<float> zs;
    } cases[] = {{{}}, {{4}}, {{3, 3}}, {{3, 3, 3}}};
    for (auto& c : cases) {
        log.Clear();
        auto& bar = Bar(TrackingType::Position);
        Points(bar, c.zs);
        Wake();
        for (float z : {0.0f, 5.0f, 9.0f}) {
            MoveHero(bar, z);
            Step(3);
            ASSERT_FALSE(std::isnan(bar.Fill()));
            EXPECT_FLOAT_EQ(bar.Fill(), 0.0f) << c.zs.size() << " points";
        }
        // Nine frames with a moving hero still give one warning, so it is not repeated per frame.
        EXPECT_EQ(Warnings(), 1) << c.zs.size() << " points";
        for (float s : bar.percentageSplitArray)
            EXPECT_FALSE(std::isnan(s));
        Platform::Destroy(&bar.GetGameObject());
        Step();
    }
}

TEST_F(LevelTrackerTest, ValueFillIsThePlaceBetweenMinimumAndMaximum) {
    // The fill is (value - min) / (max - min), held to 0..1: 15 in -10..10 gives 1.25 and shows 1,
    // and 5 in the reversed range gives -5 / -20 = 0.25. An empty range cannot be divided by, so
    // it shows 0 and warns.
    struct Case {
        float min, max, value, fill;
        int warnings;
    } cases[] = {
        {-10, 10, 0, 0.5f, 0},   {-10, 10, 15, 1.0f, 0},
        {-10, 10, -20, 0.0f, 0}, {5, 15, 10, 0.5f, 0},  // a positive minimum
        {5, 15, 5, 0.0f, 0},     {0, 0, 0, 0.0f, 1},    // the defaults: no range at all
        {3, 3, 7, 0.0f, 1},      {10, -10, 5, 0.25f, 0},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " value " << c.value);
        log.Clear();
        auto& bar = Bar(TrackingType::Value);
        bar.minValue = c.min;
        bar.maxValue = c.max;
        bar.trackedValue = c.value;
        Wake();
        Step(5);
        EXPECT_FLOAT_EQ(bar.Fill(), c.fill);
        EXPECT_EQ(Warnings(), c.warnings);
        Platform::Destroy(&bar.GetGameObject());
        Step();
    }
}

TEST_F(LevelTrackerTest, CountdownFillsOverItsLengthInGameTime) {
    auto& bar = Bar(TrackingType::Time);
    bar.timeInSeconds = 10.0f;
    Wake();
    // 150 frames are 2.5 of the 10 s. The paused frames add nothing, so the 450 later ones bring
    // the total to exactly 10 s.
    Step(150);
    EXPECT_NEAR(bar.Fill(), 0.25f, 1e-3);
    Platform::Engine::Clock().SetTimeScale(0.0f);
    Step(60);
    EXPECT_NEAR(bar.Fill(), 0.25f, 1e-3) << "a paused game stops the countdown";
    Platform::Engine::Clock().SetTimeScale(1.0f);
    Step(450);
    EXPECT_FLOAT_EQ(bar.Fill(), 1.0f);
    Step(30);
    EXPECT_FLOAT_EQ(bar.Fill(), 1.0f);
}

TEST_F(LevelTrackerTest, CompletionIsRaisedOnceAndAgainAfterDroppingBelow) {
    CountCompletions();
    auto& bar = Bar(TrackingType::Value);
    bar.maxValue = 100.0f;
    Wake();
    Step();
    EXPECT_EQ(bar.rightCap->color, bar.backgroundColor);
    // With a range of 0 to 100 the value is a percentage, and the bar counts as complete from 99.
    // Staying at or above that raises nothing more; the drop to 50 arms the event again, so the
    // last 100 counts as the second completion.
    struct Case {
        float value;
        int completions;
    } steps[] = {{98, 0}, {99, 1}, {100, 1}, {99.5f, 1}, {50, 1}, {100, 2}};
    for (auto s : steps) {
        bar.trackedValue = s.value;
        Step(3);
        EXPECT_EQ(completions, s.completions) << s.value;
        EXPECT_EQ(bar.rightCap->color, s.value >= 99 ? bar.fillerColor : bar.backgroundColor)
            << s.value;
    }
}

TEST_F(LevelTrackerTest, InterpolatedFillerCoversATwentiethOfTheGapEachFrame) {
    auto& bar = Bar(TrackingType::Value);
    bar.maxValue = 1.0f;
    bar.trackedValue = 1.0f;
    bar.interpolateFiller = true;
    Wake();
    // Gives the fill a known start of 0 before the first frame, to match expected.
    bar.SetFillerScale(0.0f, true);
    float expected = 0.0f;
    for (int i = 0; i < 5; ++i) {
        Step();
        // The first frames give 0.05, 0.0975 and 0.142625: the steps shrink with the gap, so the
        // fill nears 1 without jumping there.
        expected += (1.0f - expected) / 20.0f;
        EXPECT_NEAR(bar.Fill(), expected, 1e-5) << "frame " << i;
    }
}

TEST_F(LevelTrackerTest, SetLevelTextShowsTheNextLevelOrRefuses) {
    // An empty next label is worked out as current + 1, which needs a whole number, so "-1" gives
    // "0" while "7.5" is refused. With a next label given, the current text need not be a number.
    struct Case {
        std::string current, next;
        std::string shownCurrent, shownNext;
        bool refused;
    } cases[] = {
        {"7", "", "7", "8", false},
        {"3", "Boss", "3", "Boss", false},
        {"Level 2", "x", "Level 2", "x", false},
        {"-1", "", "-1", "0", false},
        {"seven", "", "1", "2", true},
        {"", "", "1", "2", true},
        {"7.5", "", "1", "2", true},
    };
    auto& bar = Bar(TrackingType::Value);
    Wake();
    for (auto& c : cases) {
        SCOPED_TRACE(c.current);
        // Puts 1 and 2 on the labels, so that a refused call has to leave these and not the
        // previous case's texts.
        LevelTracker::SetLevelText("1", "");
        log.Clear();
        LevelTracker::SetLevelText(c.current, c.next);
        EXPECT_EQ(bar.currentLevelTextObject->text, c.shownCurrent);
        EXPECT_EQ(bar.nextLevelTextObject->text, c.shownNext);
        EXPECT_EQ(Warnings(), c.refused ? 1 : 0);
    }
}

TEST_F(LevelTrackerTest, AMissingFillerIsReportedAtInitialization) {
    auto& bar = Bar(TrackingType::Value);
    // Done before Wake, because the check for the filler runs when the bar initializes.
    bar.fillerGameObject.Reset();
    Wake();
    Step(3);
    EXPECT_TRUE(
        log.Contains("Filler GameObject is not set! Your bar will not fill up unless "
                     "you set the Filler GameObject",
                     Platform::LogLevel::Warning));
    EXPECT_EQ(Warnings(), 2) << "the missing filler and the empty value range";
}

TEST_F(LevelTrackerTest, RefreshPaintsTheGroupsAndTheCapsAndBuildsTheLoop) {
    auto& bar = Bar(TrackingType::Position);
    bar.barCapsSprite = "cap";
    bar.colorGroupBackground = {bar.leftCap};
    bar.colorGroupFiller = {bar.rightCap};
    bar.colorGroupText = {bar.currentLevelTextObject};
    bar.backgroundColor = {0.2f, 0.2f, 0.2f, 1};
    auto parent = Platform::GameObject::Create("Points");
    for (float z : {0.0f, 4.0f})
        parent->AddChild(Platform::GameObject::Create("P"))
            .GetTransform()
            .SetLocalPosition({z, 0, 0});
    auto& parentRef = *parent;
    bar.loop = true;
    bar.trackingPointsParent = &parentRef;
    auto& tracker = Wake();
    // The parent joins the scene after Wake, so UpdateAssets is called by hand to rebuild the list
    // from it.
    tracker.GetGameObject().AddChild(std::move(parent));
    tracker.UpdateAssets();
    EXPECT_EQ(bar.leftCap->sprite, "cap");
    EXPECT_EQ(bar.rightCap->sprite, "cap");
    EXPECT_EQ(bar.leftCap->color, bar.backgroundColor);
    EXPECT_EQ(bar.rightCap->color, bar.fillerColor);
    EXPECT_EQ(bar.currentLevelTextObject->color, bar.textColor);
    // The two children plus the first one again, which closes the loop.
    ASSERT_EQ(bar.trackingPoints.size(), 3u);
    EXPECT_EQ(bar.trackingPoints[2].Get(), parentRef.Child(0));

    // Without a parent the loop appends the first point once, and takes it off again.
    bar.trackingPointsParent.Reset();
    // Takes off the closing point, leaving two; the two refreshes below must then give three, not
    // four.
    bar.trackingPoints.pop_back();
    bar.UpdateAssets();
    bar.UpdateAssets();
    EXPECT_EQ(bar.trackingPoints.size(), 3u);
    EXPECT_TRUE(bar.loopActionExecuted);
    bar.loop = false;
    bar.UpdateAssets();
    EXPECT_EQ(bar.trackingPoints.size(), 2u);
}

TEST_F(LevelTrackerTest, WhenTheBarInitializes) {
    // The first frame's countdown takes off 1/60 s. Awake and Start load the 10 s before it and
    // LateStart after it, so the full 10 remain there; with Update nothing is loaded by then and
    // the count runs from 0 to -1/60.
    struct Case {
        ReloadOn on;
        float afterCreation, afterFirstFrame;  // remainingTime
    } cases[] = {{ReloadOn::Awake, 10, 10 - 1 / 60.0f},
                 {ReloadOn::Start, 0, 10 - 1 / 60.0f},
                 {ReloadOn::LateStart, 0, 10},
                 {ReloadOn::Update, 0, -1 / 60.0f}};
    for (auto c : cases) {
        SCOPED_TRACE(Platform::EnumName(c.on));
        auto& bar = Bar(TrackingType::Time);
        bar.timeInSeconds = 10.0f;
        bar.updateAssetsOn = c.on;
        Wake();
        // No frame has run yet, so of the four settings only Awake shows its 10 s here.
        EXPECT_FLOAT_EQ(bar.remainingTime, c.afterCreation);
        Step();
        EXPECT_NEAR(bar.remainingTime, c.afterFirstFrame, 1e-5);
        Platform::Destroy(&bar.GetGameObject());
        Step();
    }
}

TEST_F(LevelTrackerTest, InFrontOfAPointIsAlongItsForwardDirection) {
    auto p = Platform::GameObject::Create("P");
    p->GetTransform().SetLocalEulerAngles({0, 90, 0});  // facing +x
    auto o = Platform::GameObject::Create("O");
    // What counts is the offset along the forward direction: a place at right angles to it, or the
    // point's own position, has none and is not in front.
    struct Case {
        glm::vec3 at;
        bool inFront;
    } cases[] = {{{1, 0, 0}, true}, {{-1, 0, 0}, false}, {{0, 0, 1}, false}, {{0, 0, 0}, false}};
    for (auto c : cases) {
        o->GetTransform().SetLocalPosition(c.at);
        EXPECT_EQ(LevelTracker::InFrontOfObject(*o, *p), c.inFront) << c.at.x << "," << c.at.z;
    }
}

}  // namespace
