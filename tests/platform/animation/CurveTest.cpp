// Keyframe evaluation (constant, linear and cubic Hermite, given and smooth slopes, the
// clamping outside the keys) and AnimationCurve as a tuning field read from content.
#include <gtest/gtest.h>

#include "platform/animation/AnimationCurve.h"
#include "platform/animation/AnimationTestTypes.h"
#include "platform/app/Engine.h"
#include "platform/data/ContentTestTypes.h"
#include "platform/log/Log.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Scene.h"

using namespace Platform;

namespace {

// The curve is held by value, so a row can build its own in place, as the rows without keys and
// with one key do.
struct CurveCase {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
};

TEST(AnimationCurveTest, EvaluatesEachInterpolationBetweenAndOutsideItsKeys) {
    // Each inner pair is a key's time and value. The keys are unevenly high, so at 1.25 the line
    // gives 2 + 0.25 * 3 = 2.75, which the first segment's slope of 1 would not.
    const AnimationCurve steps({{0, 1}, {1, 2}, {2, 5}}, Interpolation::Constant);
    const AnimationCurve lines({{0, 1}, {1, 2}, {2, 5}}, Interpolation::Linear);
    // Smooth slopes: flat at both ends, so two keys make an ease in and out.
    const AnimationCurve ease({{0, 0}, {1, 1}});
    // The middle key is a peak: flat there, so the curve never rises above it.
    const AnimationCurve jump({{0, 0}, {0.5f, 1}, {1, 0}});
    // The middle key is on a slope: smooth is the slope between its neighbours, 1.5.
    const AnimationCurve rise({{0, 0}, {1, 1}, {2, 3}});
    // Given slopes of 1 on both keys of a line make the cubic that line.
    const AnimationCurve straight({{0, 0, 1, 1}, {2, 2, 1, 1}});
    // The cubic rows can be checked by hand. With flat ends the ease is 3t² - 2t³, so t = 0.25
    // gives 0.1875 - 0.03125 = 0.15625. In the rise row the first key is flat and the middle one
    // has slope (3 - 0) / (2 - 0) = 1.5; at t = 0.5 that slope weighs -0.125, so the value is 0.5
    // - 0.1875 = 0.3125.
    const CurveCase cases[] = {
        {"constant holds the key", steps, 0.99f, 1.0f},
        {"constant takes the next key at its time", steps, 1.0f, 2.0f},
        {"linear between keys", lines, 1.25f, 2.75f},
        {"before the first key", lines, -3.0f, 1.0f},
        {"after the last key", lines, 9.0f, 5.0f},
        {"smooth ends ease in", ease, 0.25f, 0.15625f},
        {"smooth ends ease out", ease, 0.75f, 0.84375f},
        {"a peak is reached", jump, 0.5f, 1.0f},
        {"a peak is flat", jump, 0.25f, 0.5f},
        {"smooth on a slope", rise, 0.5f, 0.3125f},
        {"given slopes", straight, 0.7f, 0.7f},
        {"a curve without keys", AnimationCurve(), 0.5f, 0.0f},
        {"one key", AnimationCurve({{3, 7}}), 0.0f, 7.0f},
    };
    for (const CurveCase& c : cases)
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;

    // Step 50 samples exactly 0.5, the time of the peak, so the highest value must be 1 itself: an
    // overshoot and a peak that is missed both fail.
    float highest = 0.0f;
    for (int i = 0; i <= 100; ++i)
        highest = std::max(highest, jump.Evaluate(static_cast<float>(i) / 100.0f));
    EXPECT_FLOAT_EQ(highest, 1.0f) << "a smooth curve overshoots its peak";
}

TEST(AnimationCurveTest, VectorKeysShareTheirTimesAndEachComponentItsSlopes) {
    Keyframes k(3, Interpolation::Cubic);
    const float a[] = {0, 10, -1};
    const float b[] = {1, 20, -3};
    // Passed as both the incoming and the outgoing slope of each key, so only the first component
    // leaves and arrives at slope 1.
    const float slope[] = {1, 0, 0};
    ASSERT_TRUE(k.Append(0.0f, a, slope, slope));
    ASSERT_TRUE(k.Append(1.0f, b, slope, slope));
    float out[3];
    k.Evaluate(0.5f, out);
    EXPECT_NEAR(out[0], 0.5f, 1e-6f);   // slopes of 1 along a rise of 1: a straight line
    EXPECT_NEAR(out[1], 15.0f, 1e-5f);  // flat slopes: the ease, half way
    EXPECT_NEAR(out[2], -2.0f, 1e-5f);
    EXPECT_FALSE(k.Append(1.0f, a)) << "a key at the time of the last one";
    EXPECT_FALSE(k.Append(0.5f, a)) << "a key before the last one";
    // A refused key leaves nothing behind: the count is still that of the two good appends.
    EXPECT_EQ(k.Count(), 2u);
}

TEST(AnimationCurveTest, CodeGivesKeysOutOfOrderOneWarningAndTheCurveKeepsTheRest) {
    // The capture must exist before the curve, because the warning is logged while the constructor
    // runs.
    LogCapture log;
    const AnimationCurve c({{0, 0}, {1, 1}, {0.5f, 9}}, Interpolation::Linear);
    EXPECT_EQ(c.KeyCount(), 2u);
    EXPECT_EQ(log.Count("AnimationCurve: key at 0.5 s dropped"), 1);
    // With the late key gone, the line from 0 to 1 passes 0.5 here; had the key been kept, its
    // value of 9 would show.
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
}

class CurveFieldTest : public ::testing::Test {
protected:
    void SetUp() override { AnimationTest::Register(); }
    // Writes a manifest and a scene whose single object carries the given component JSON, then
    // loads both. The scene is not built if the library fails to load. On failure the tests read
    // the reasons from errors; on success the object is in roots.
    bool Build(const std::string& component) {
        content.Write("manifest.json", R"({"scenes": ["S"]})");
        content.Write("scenes/S.json",
                      R"({"objects": [{"name": "Hero", "components": [)" + component + "]}]}");
        LogCapture quiet;
        return library.Load(assets, errors) &&
               library.BuildSceneFile(library.ScenePath("S"), roots, errors);
    }
    // Declared before the library, whose initializer uses its directory. The objects in roots come
    // last and so are destroyed first, while the registry and library still exist.
    ContentTest::TempContent content;
    ContentLibrary library{content.Dir()};
    AssetRegistry assets;
    std::vector<ContentError> errors;
    std::vector<std::unique_ptr<GameObject>> roots;
};

TEST_F(CurveFieldTest, ReadsCopiesAndWritesBackAsTheSameCurve) {
    // The keys have two, three and four numbers, so each accepted length is read once. In the
    // longest form the third number is the incoming slope and the fourth the outgoing one.
    ASSERT_TRUE(Build(R"({"type": "TestJumper", "jumpCurve": {"keys": [[0, 0], [0.5, 1.2, 0],
                          [1, 0, -4, 0]]}})"));
    auto* jumper = roots[0]->GetComponent<AnimationTest::Jumper>();
    ASSERT_NE(jumper, nullptr);
    const AnimationCurve& curve = jumper->jumpCurve;
    EXPECT_EQ(curve.KeyCount(), 3u);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.2f);
    EXPECT_FLOAT_EQ(curve.Key(2).inSlope, -4.0f);
    EXPECT_FLOAT_EQ(curve.Key(2).outSlope, 0.0f);

    auto copy = CloneTree(*roots[0]);
    EXPECT_EQ(copy->GetComponent<AnimationTest::Jumper>()->jumpCurve, curve);

    // What a dump writes reads back as the same curve.
    const TypeInfo* type = TypeRegistry::Global().Find<AnimationTest::Jumper>();
    const Json written = WriteFields(*jumper, *type);
    AnimationCurve reread;
    std::vector<ContentError> rereadErrors;
    ReadContext ctx("dump", rereadErrors, nullptr);
    // Calls the field's codec directly on the written JSON, so the comparison covers the text form
    // alone, without a scene around it.
    ASSERT_TRUE(FieldCodec<AnimationCurve>::Read(written["jumpCurve"], reread, ctx));
    EXPECT_EQ(reread, curve);
}

TEST_F(CurveFieldTest, KeysOutOfOrderAreAContentErrorAtTheKey) {
    EXPECT_FALSE(Build(R"({"type": "TestJumper", "jumpCurve": {"keys": [[0, 0], [0.6, 1],
                           [0.4, 0]]}})"));
    ASSERT_EQ(errors.size(), 1u);
    // The index counts from zero and names the key that steps back, 0.4, not the 0.6 before it.
    EXPECT_EQ(errors[0].path, "/objects/0/components/0/jumpCurve/keys/2");
    EXPECT_NE(errors[0].message.find("strictly ascending"), std::string::npos)
        << errors[0].ToString();
}

TEST_F(CurveFieldTest, ABadInterpolationOrKeyIsAContentError) {
    EXPECT_FALSE(Build(R"({"type": "TestJumper", "jumpCurve": {"interpolation": "smooth",
                           "keys": [[0, 0, 1, 2, 3]]}})"));
    std::vector<std::string> paths;
    for (auto& e : errors)
        paths.push_back(e.path);
    // Both faults come from one load, so a bad interpolation does not stop the keys from being
    // checked. The comparison also fixes their order. Five numbers are one more than the longest
    // key form.
    EXPECT_EQ(paths, (std::vector<std::string>{"/objects/0/components/0/jumpCurve/interpolation",
                                               "/objects/0/components/0/jumpCurve/keys/0"}));
}

}  // namespace
