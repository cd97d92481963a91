// Clips and graphs as content: a sound clip and graph load with every name resolved, and
// each way a clip or graph can be wrong is refused at load with the file and JSON path.
#include <gtest/gtest.h>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationTestTypes.h"
#include "platform/animation/AnimatorController.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/ContentTestTypes.h"
#include "platform/log/Log.h"

using namespace Platform;

namespace {

// Gives each test its own temporary content folder, registry and error list. The refusal tests
// below derive from it and use the same Load.
class AnimationContentTest : public ::testing::Test {
protected:
    // The test components, behaviours and operations must be registered before Load, which
    // resolves the names in the JSON against them. This runs before each test, so Register has to
    // accept repeated calls in one process.
    void SetUp() override { AnimationTest::Register(); }

    // Loads a content folder holding `assets` as assets/a.json.
    bool Load(const std::string& assetsJson) {
        // An empty scene list is enough for a load, and leaves the asset file as the only content
        // that can be wrong.
        content.Write("manifest.json", R"({"scenes": []})");
        content.Write("assets/a.json", assetsJson);
        // Stays alive until the function returns, so it takes the log lines of a refused load,
        // which many tests here expect.
        LogCapture quiet;
        return library.Load(assets, errors);
    }
    // Joins the errors one to a line, for the message of a failed expectation.
    std::string Errors() const {
        std::string s;
        for (auto& e : errors)
            s += e.ToString() + "\n";
        return s;
    }

    ContentTest::TempContent content;
    // Built from the folder in content, so content must be declared first; it is then also
    // destroyed after the library.
    ContentLibrary library{content.Dir()};
    AssetRegistry assets;
    std::vector<ContentError> errors;
};

// A key is a time and a value, optionally followed by the slope arriving at it and the slope
// leaving it. The second key of the position track gives only the arriving slope [0, 1, 0]; the
// third gives both, with [0, -1, 0] leaving. The two events are listed in the wrong order on
// purpose, and two tracks share the path Body/Arm. The graph test loads this clip too.
constexpr const char* kGoodClip = R"({"type": "AnimationClip", "name": "C", "duration": 1,
  "tracks": [
    {"path": "Body/Arm", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [90, 0, 0]]]},
    {"path": "Body", "property": "position", "interpolation": "linear",
     "keys": [[0, [0, 1, 0]], [0.5, [0, 2, 0], [0, 1, 0]], [1, [0, 1, 0], [0, 0, 0], [0, -1, 0]]]},
    {"path": "Body/Arm", "property": "field", "component": "TestGlow", "name": "intensity",
     "keys": [[0, 0], [1, 1]]},
    {"path": "", "property": "blendShape", "name": "Smile", "keys": [[0.5, 100]]}],
  "events": [{"time": 0.75, "operation": "Tock"}, {"time": 0.25, "operation": "Tick"}]})";

TEST_F(AnimationContentTest, ClipLoadsWithPartsResolvedAndEventsInTimeOrder) {
    ASSERT_TRUE(Load(R"({"assets": [)" + std::string(kGoodClip) + "]}")) << Errors();
    auto* clip = assets.Load<AnimationClip>("C");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->Ready());
    // Each distinct path becomes one part, in the order first met. Tracks 0 and 2 both name
    // Body/Arm and so share part 0, while the empty path is a part of its own.
    EXPECT_EQ(clip->Parts(), (std::vector<std::string>{"Body/Arm", "Body", ""}));
    ASSERT_EQ(clip->tracks.size(), 4u);
    EXPECT_EQ(clip->tracks[0].part, 0u);
    EXPECT_EQ(clip->tracks[1].part, 1u);
    EXPECT_EQ(clip->tracks[2].part, 0u);
    EXPECT_EQ(clip->tracks[3].part, 2u);
    // The component and field names are resolved during the load, so a ready clip holds a field
    // pointer and a component type, not just text.
    ASSERT_NE(clip->tracks[2].field, nullptr);
    EXPECT_EQ(clip->tracks[2].componentType->name, "TestGlow");
    EXPECT_EQ(clip->tracks[1].keys.GetInterpolation(), Interpolation::Linear);
    ASSERT_EQ(clip->events.size(), 2u);
    EXPECT_EQ(clip->events[0].operation, "Tick");  // sorted by time at load
    EXPECT_EQ(clip->events[1].operation, "Tock");
    // The slopes given in the file survive (a dump writes them back).
    EXPECT_FLOAT_EQ(clip->tracks[1].keys.OutSlope(2)[1], -1.0f);
    EXPECT_FLOAT_EQ(clip->tracks[1].keys.InSlope(1)[1], 1.0f);
}

// Loads a clip and a graph from one file and checks that states, parameters, the clip and the
// behaviour type are found by name. State A names B before B is declared, so targets cannot be
// resolved while the states are being read one by one.
TEST_F(AnimationContentTest, GraphLoadsWithNamesResolvedToIndices) {
    ASSERT_TRUE(Load(R"({"assets": [)" + std::string(kGoodClip) + R"(,
      {"type": "AnimatorController", "name": "G", "defaultState": "B",
       "parameters": [{"name": "On", "type": "bool", "default": true},
                      {"name": "Go", "type": "trigger"},
                      {"name": "Level", "type": "int", "default": 3}],
       "states": [{"name": "A", "clip": "C", "speed": 2,
                   "behaviours": [{"type": "TestStateRecorder", "label": "a"}],
                   "transitions": [{"to": "B", "exitTime": 0.5}]},
                  {"name": "B", "transitions": [
                     {"to": "A", "duration": 0, "conditions": [
                       {"parameter": "On", "mode": "false"}, {"parameter": "Go"},
                       {"parameter": "Level", "mode": "notEqual", "value": 2}]}]}],
       "anyState": [{"to": "A", "canTransitionToSelf": true,
                     "conditions": [{"parameter": "Go", "mode": "set"}]}]}]})"))
        << Errors();
    auto* g = assets.Load<AnimatorController>("G");
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->Ready());
    // B is the second state in the list; the default is chosen by name and not by position.
    EXPECT_EQ(g->DefaultState(), 1u);
    EXPECT_EQ(g->states[0].clip, assets.Load<AnimationClip>("C"));
    // A state may leave out its clip and then holds null, so code that plays a state must allow
    // for it.
    EXPECT_EQ(g->states[1].clip, nullptr);
    EXPECT_EQ(g->states[0].transitions[0].target, 1u);
    const auto& c = g->states[1].transitions[0].conditions;
    ASSERT_EQ(c.size(), 3u);
    // The indices point into the graph's parameter list: On is 0, Go is 1 and Level is 2.
    EXPECT_EQ(c[0].index, 0u);
    EXPECT_EQ(c[1].index, 1u);
    EXPECT_EQ(c[1].mode, ConditionMode::Set);  // a trigger's mode may be left out
    EXPECT_EQ(c[2].index, 2u);
    // The finders take a hash of the name and return a signed index, which leaves -1 free to mean
    // that no such name exists.
    EXPECT_EQ(g->FindParameter(AnimatorHash("Level")), 2);
    EXPECT_EQ(g->FindState(AnimatorHash("B")), 1);
    EXPECT_EQ(g->FindState(AnimatorHash("Nope")), -1);
    ASSERT_EQ(g->states[0].behaviours.size(), 1u);
    // The list holds behaviours by their base type, so the cast shows that the type name in the
    // JSON created the matching class before its label is read.
    auto* r = dynamic_cast<AnimationTest::Recorder*>(g->states[0].behaviours[0].get());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->label, "a");
    // One channel per thing animated, over every clip of the graph.
    EXPECT_EQ(g->Channels().size(), 4u);
    // State 0 plays the clip with 4 tracks and gets a channel for each of them. State 1 has no
    // clip, so its list is empty instead of invalid.
    EXPECT_EQ(g->TrackChannels(0).size(), 4u);
    EXPECT_TRUE(g->TrackChannels(1).empty());
}

// One row of the tables below: an asset with a single mistake and the error it must cause.
struct Refusal {
    // Also used as the test's name, so GoogleTest needs it to be unique within its table and made
    // of letters, digits and underscores only.
    const char* name;
    std::string asset;     // one asset entry, placed at /assets/0
    // Written without the leading /assets/0, which the test puts in front.
    std::string path;      // the JSON path the error must give
    const char* fragment;  // part of its message
};

// GoogleTest prints a parameter through this operator when a test is listed or fails; without it
// the output would be the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Refusal& r) {
    return os << r.name;
}

// The body follows a comma, so it must hold at least one member. The duration of 1 is the limit
// that the key and event times in the table are measured against.
std::string Clip(const std::string& body) {
    return R"({"type": "AnimationClip", "name": "C", "duration": 1, )" + body + "}";
}
// Puts a sound position track of part A in front, so the track under test is /tracks/1. A body
// that animates the position of A again therefore collides with it, which is what the
// SameThingTwice row uses; rows about other mistakes pick another part or property.
std::string Track(const std::string& body) {
    return Clip(R"("tracks": [{"path": "A", "property": "position", "keys": [[0, [0, 0, 0]]]}, )" +
                body + "]");
}
// A graph with bool B, float F, int I, trigger T and states S0 and S1; `body` adds
// members (a state list replaces the default one).
std::string Graph(const std::string& body,
                  const std::string& states = R"([{"name": "S0"}, {"name": "S1"}])") {
    // The comma is added only when there is a body, since a trailing one would break the JSON. The
    // parameters are fixed here, so rows about faulty parameters write out the whole asset.
    return R"({"type": "AnimatorController", "name": "G", "parameters": [
        {"name": "B", "type": "bool"}, {"name": "F", "type": "float"},
        {"name": "I", "type": "int"}, {"name": "T", "type": "trigger"}],
        "states": )" +
           states + (body.empty() ? "" : ", " + body) + "}";
}
// Places the condition at /anyState/0/conditions/0. The target S1 is one of the default states, so
// the condition is the only thing that can be refused.
std::string Condition(const std::string& condition) {
    return Graph(R"("anyState": [{"to": "S1", "conditions": [)" + condition + "]}]");
}

// Joins the fixture with a table row as parameter. The test below runs once for each row of both
// tables.
class AnimationRefusalTest : public AnimationContentTest,
                             public ::testing::WithParamInterface<Refusal> {};

TEST_P(AnimationRefusalTest, IsAContentErrorAtItsPath) {
    const Refusal& r = GetParam();
    // The load as a whole must fail, besides reporting the expected error.
    EXPECT_FALSE(Load(R"({"assets": [)" + r.asset + "]}"));
    bool found = false;
    // Looks through the whole list, so further errors caused by the same mistake do not fail the
    // test.
    for (const ContentError& e : errors) {
        // File, path and message must match within one error; three errors that each match in part
        // do not count. Only the end of the file name is compared, because the front may hold the
        // temporary folder. The path must match exactly, so an error reported one level too high
        // or too low is not accepted.
        if (e.file.ends_with("assets/a.json") && e.path == "/assets/0" + r.path &&
            e.message.find(r.fragment) != std::string::npos)
            found = true;
    }
    // Lists the errors that did come, which shows whether the path or the wording differs.
    EXPECT_TRUE(found) << "wanted " << r.path << ": ..." << r.fragment << "...\ngot:\n" << Errors();
}

// The path leads to the smallest faulty piece. Key times 0, 0.6, 0.4 fail at key 2, the first that
// does not rise, and 0.5 twice fails at key 1, so equal times are refused too. In
// /tracks/1/keys/0/1 the last number is the slot inside the key: 1 is the value, 2 the arriving
// slope. A missing member has no place of its own, so the path stops at its owner, as in /events/0
// for an event without a time. The misspelt "intensty" must bring up the real field name as a
// suggestion.
INSTANTIATE_TEST_SUITE_P(
    Clips, AnimationRefusalTest,
    ::testing::Values(
        Refusal{"KeysOutOfOrder", Track(R"({"path": "A", "property": "scale",
                          "keys": [[0, [1, 1, 1]], [0.6, [2, 2, 2]], [0.4, [1, 1, 1]]]})"),
                "/tracks/1/keys/2", "strictly ascending"},
        Refusal{"KeysAtOneTime",
                Track(R"({"path": "B", "property": "position", "keys": [[0.5, [0, 0, 0]],
                          [0.5, [1, 1, 1]]]})"),
                "/tracks/1/keys/1", "strictly ascending"},
        Refusal{"KeyPastTheEnd",
                Track(R"({"path": "B", "property": "position", "keys": [[0, [0, 0, 0]],
                          [1.5, [1, 1, 1]]]})"),
                "/tracks/1/keys/1", "outside the clip"},
        Refusal{"NegativeKeyTime",
                Track(R"({"path": "B", "property": "position", "keys": [[-0.1, [0, 0, 0]]]})"),
                "/tracks/1/keys/0", "outside the clip"},
        Refusal{"ZeroDuration", R"({"type": "AnimationClip", "name": "C", "duration": 0})",
                "/duration", "above 0"},
        Refusal{"KeyOfTheWrongSize",
                Track(R"({"path": "B", "property": "rotation", "keys": [[0, 5]]})"),
                "/tracks/1/keys/0/1", "array of 3 numbers"},
        Refusal{"SlopeOfTheWrongSize", Track(R"({"path": "B", "property": "position",
                          "keys": [[0, [0, 0, 0], [1, 1]]]})"),
                "/tracks/1/keys/0/2", "array of 3 numbers"},
        Refusal{"EmptyKeys", Track(R"({"path": "B", "property": "position", "keys": []})"),
                "/tracks/1/keys", "at least one key"},
        Refusal{"UnknownProperty",
                Track(R"({"path": "B", "property": "colour", "keys": [[0, 1]]})"),
                "/tracks/1/property", "unknown value \"colour\""},
        Refusal{"SameThingTwice",
                Track(R"({"path": "A", "property": "position", "keys": [[0, [1, 1, 1]]]})"),
                "/tracks/1", "same position of part \"A\""},
        Refusal{"FieldOfUnknownType",
                Track(R"({"path": "A", "property": "field", "component": "Glo",
                          "name": "intensity", "keys": [[0, 1]]})"),
                "/tracks/1/component", "unknown component type \"Glo\""},
        Refusal{"FieldOfADataAsset",
                Track(R"({"path": "A", "property": "field", "component": "AnimationClip",
                          "name": "duration", "keys": [[0, 1]]})"),
                "/tracks/1/component", "not a component"},
        Refusal{"UnknownField", Track(R"({"path": "A", "property": "field", "component": "TestGlow",
                          "name": "intensty", "keys": [[0, 1]]})"),
                "/tracks/1/name", "did you mean \"intensity\""},
        Refusal{"FieldNotAFloat",
                Track(R"({"path": "A", "property": "field", "component": "TestGlow",
                          "name": "level", "keys": [[0, 1]]})"),
                "/tracks/1/name", "not a float"},
        Refusal{"BlendShapeWithoutName",
                Track(R"({"path": "A", "property": "blendShape", "keys": [[0, 1]]})"), "/tracks/1",
                "needs \"name\""},
        Refusal{"NameOnAPlacement", Track(R"({"path": "B", "property": "scale", "name": "x",
                          "keys": [[0, [1, 1, 1]]]})"),
                "/tracks/1/name", "only field and blend-shape"},
        Refusal{"EventNamingNoOperation", Clip(R"("events": [{"time": 0.5, "operation": "Tick"},
                                   {"time": 0.5, "operation": "RightFot"}])"),
                "/events/1/operation", "no registered type has an operation \"RightFot\""},
        Refusal{"EventAfterTheEnd", Clip(R"("events": [{"time": 1.25, "operation": "Tick"}])"),
                "/events/0/time", "outside the clip"},
        Refusal{"EventWithoutTime", Clip(R"("events": [{"operation": "Tick"}])"), "/events/0",
                "missing \"time\""}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// A mistake in a name or value is reported at that member, a missing "mode", "value" or "exitTime"
// at the object that needs it. The mode must suit the parameter's type: a float has no "equals", a
// bool takes no value, and an int cannot be compared with 0.5. A transition with neither condition
// nor exit time is refused because it would be taken each frame. TestGlow is registered, but as a
// component, so being registered is not enough for a behaviour. The closing lambda turns each
// row's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Graphs, AnimationRefusalTest,
    ::testing::Values(
        Refusal{"TransitionToAMissingState",
                Graph("", R"([{"name": "Idle"}, {"name": "Walk", "transitions": [
                    {"to": "Idel", "conditions": [{"parameter": "B", "mode": "true"}]}]}])"),
                "/states/1/transitions/0/to", "no state \"Idel\""},
        Refusal{"AnyStateToAMissingState",
                Graph(R"("anyState": [{"to": "Dead", "conditions": [{"parameter": "T"}]}])"),
                "/anyState/0/to", "no state \"Dead\""},
        Refusal{"DefaultStateMissing", Graph(R"("defaultState": "S2")"), "/defaultState",
                "no state \"S2\""},
        Refusal{"NoStates", Graph("", "[]"), "/states", "at least one state"},
        Refusal{"TwoStatesOfOneName", Graph("", R"([{"name": "S0"}, {"name": "S0"}])"),
                "/states/1/name", "a second state \"S0\""},
        Refusal{"UnknownParameter", Condition(R"({"parameter": "Sped", "mode": "greater",
                                                  "value": 1})"),
                "/anyState/0/conditions/0/parameter", "no parameter \"Sped\""},
        Refusal{"GreaterOnABool", Condition(R"({"parameter": "B", "mode": "greater",
                                                "value": 1})"),
                "/anyState/0/conditions/0/mode", "\"greater\" does not fit bool parameter \"B\""},
        Refusal{"TriggerTestOnAFloat", Condition(R"({"parameter": "F"})"),
                "/anyState/0/conditions/0", "missing \"mode\" for float parameter \"F\""},
        Refusal{"EqualsOnAFloat", Condition(R"({"parameter": "F", "mode": "equals",
                                                "value": 1})"),
                "/anyState/0/conditions/0/mode", "does not fit float parameter"},
        Refusal{"IntComparedWithAFraction", Condition(R"({"parameter": "I", "mode": "equals",
                                                          "value": 0.5})"),
                "/anyState/0/conditions/0/value", "compared with an integer"},
        Refusal{"FloatWithoutThreshold", Condition(R"({"parameter": "F", "mode": "less"})"),
                "/anyState/0/conditions/0", "missing \"value\""},
        Refusal{"BoolWithAValue", Condition(R"({"parameter": "B", "mode": "true",
                                                "value": 1})"),
                "/anyState/0/conditions/0/value", "takes no value"},
        Refusal{"UnknownMode", Condition(R"({"parameter": "B", "mode": "yes"})"),
                "/anyState/0/conditions/0/mode", "unknown value \"yes\""},
        Refusal{"TransitionTakenEveryFrame",
                Graph("", R"([{"name": "S0", "transitions": [{"to": "S0"}]}])"),
                "/states/0/transitions/0", "needs an \"exitTime\""},
        Refusal{"NegativeDuration", Graph(R"("anyState": [{"to": "S1", "duration": -1,
                                       "conditions": [{"parameter": "T"}]}])"),
                "/anyState/0/duration", "must not be negative"},
        Refusal{"DefaultOfTheWrongKind",
                R"({"type": "AnimatorController", "name": "G", "states": [{"name": "S"}],
                    "parameters": [{"name": "N", "type": "int", "default": true}]})",
                "/parameters/0/default", "expected an integer"},
        Refusal{"TriggerWithADefault",
                R"({"type": "AnimatorController", "name": "G", "states": [{"name": "S"}],
                    "parameters": [{"name": "N", "type": "trigger", "default": true}]})",
                "/parameters/0/default", "a trigger has no default"},
        Refusal{"TwoParametersOfOneName",
                R"({"type": "AnimatorController", "name": "G", "states": [{"name": "S"}],
                    "parameters": [{"name": "N", "type": "int"}, {"name": "N", "type": "bool"}]})",
                "/parameters/1/name", "a second parameter \"N\""},
        Refusal{"StateOfAMissingClip", Graph("", R"([{"name": "S", "clip": "Nope"}])"),
                "/states/0/clip", "no data asset \"Nope\""},
        Refusal{"NegativeSpeed", Graph("", R"([{"name": "S", "speed": -1}])"), "/states/0/speed",
                "must not be negative, got -1"},
        Refusal{"BehaviourOfATypeThatIsNone",
                Graph("", R"([{"name": "S", "behaviours": [{"type": "TestNotABehaviour"}]}])"),
                "/states/0/behaviours/0/type", "not a state behaviour type"},
        Refusal{"BehaviourOfAComponentType",
                Graph("", R"([{"name": "S", "behaviours": [{"type": "TestGlow"}]}])"),
                "/states/0/behaviours/0/type", "not a state behaviour type"},
        Refusal{"BehaviourWithAnUnknownField",
                Graph("", R"([{"name": "S", "behaviours": [{"type": "TestStateRecorder",
                                                             "lable": "x"}]}])"),
                "/states/0/behaviours/0/lable", "unknown field \"lable\""}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
