/*
 * Bodies for the components, mesh and state behaviour that the animation tests drive. Receivers
 * and the recorder append to the one list behind Calls(), which lasts as long as the program, so a
 * test has to clear it before comparing. The Describe functions publish members under the names
 * that JSON clips, tracks and graph entries use, and Register has to run before content naming
 * these types is loaded.
 */
#include "platform/animation/AnimationTestTypes.h"

using namespace Platform;

namespace AnimationTest {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

void FootSteps::Describe(TypeBuilder<FootSteps>& t) {
    t.Operation("LeftFoot", &FootSteps::LeftFoot).Operation("RightFoot", &FootSteps::RightFoot);
}

void Ticker::SwitchOff() {
    Calls().push_back("SwitchOff");
    if (auto* a = GetComponent<Animator>())
        a->SetEnabled(false);
}

void Ticker::Describe(TypeBuilder<Ticker>& t) {
    t.Operation("Tick", &Ticker::Tick)
        .Operation("Tock", &Ticker::Tock)
        .Operation("Last", &Ticker::Last)
        .Operation("SwitchOff", &Ticker::SwitchOff);
}

void Glow::Describe(TypeBuilder<Glow>& t) {
    t.Field("intensity", &Glow::intensity).Field("level", &Glow::level);
}

// Gives the first match if a name occurs twice, and -1 if none does. The two functions below
// accept that -1: reading gives 0 and writing does nothing.
int Mesh::BlendShapeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (shapes[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

float Mesh::BlendShapeWeight(int index) const {
    return index >= 0 && index < static_cast<int>(weights.size())
               ? weights[static_cast<std::size_t>(index)]
               : 0.0f;
}

void Mesh::SetBlendShapeWeight(int index, float weight) {
    if (index >= 0 && index < static_cast<int>(weights.size()))
        weights[static_cast<std::size_t>(index)] = weight;
}

void Recorder::OnStateEnter(Animator&, const AnimatorStateInfo& s) {
    Calls().push_back(label + " enter " + std::string(s.name));
}
void Recorder::OnStateUpdate(Animator&, const AnimatorStateInfo&) {
    ++updates;
}
void Recorder::OnStateExit(Animator&, const AnimatorStateInfo& s) {
    Calls().push_back(label + " exit " + std::string(s.name));
}
void Recorder::Describe(TypeBuilder<Recorder>& t) {
    t.Field("label", &Recorder::label);
}

void Jumper::Describe(TypeBuilder<Jumper>& t) {
    t.Field("jumpCurve", &Jumper::jumpCurve);
}

void Register() {
    // A function-local static runs its initialiser once, so every test's SetUp may call Register
    // without registering a type twice.
    static const bool registered = [] {
        TypeRegistry& r = TypeRegistry::Global();
        r.Register<FootSteps>("TestFootSteps");
        r.Register<Ticker>("TestTicker");
        r.Register<Glow>("TestGlow");
        r.Register<Mesh>("TestMesh");
        r.Register<Recorder>("TestStateRecorder");
        r.Register<NotABehaviour>("TestNotABehaviour");
        r.Register<Jumper>("TestJumper");
        return true;
    }();
    (void)registered;
}

std::filesystem::path FixtureDir() {
    return std::filesystem::path(CORVANE_TEST_DIR) / "platform" / "animation" / "fixtures" /
           "content";
}

}  // namespace AnimationTest
