#pragma once
// Types the animation tests animate and call: a receiver of the example model's foot
// events, a component with float fields, a stand-in mesh with blend shapes, and a state
// behaviour that records what it is told. Register() runs once per test program.

#include <string>
#include <vector>

#include "platform/animation/AnimationCurve.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorStateBehaviour.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/FieldCodec.h"
#include "platform/mesh/IBlendShapeTarget.h"
#include "platform/scene/Component.h"

namespace AnimationTest {

void Register();

// Everything the receivers and behaviours below were told, in order.
std::vector<std::string>& Calls();

class FootSteps : public Platform::Component {
public:
    int left = 0;
    int right = 0;
    void LeftFoot() {
        ++left;
        Calls().push_back("LeftFoot");
    }
    void RightFoot() {
        ++right;
        Calls().push_back("RightFoot");
    }
    static void Describe(Platform::TypeBuilder<FootSteps>& t);
};

// Receives the events of the tests' own clips by name ("Tick", "Tock", "Last") and, on
// "SwitchOff", switches off the first animator of its object.
class Ticker : public Platform::Component {
public:
    void Tick() { Calls().push_back("Tick"); }
    void Tock() { Calls().push_back("Tock"); }
    void Last() { Calls().push_back("Last"); }
    void SwitchOff();
    static void Describe(Platform::TypeBuilder<Ticker>& t);
};

class Glow : public Platform::Component {
public:
    float intensity = 0.5f;
    int level = 0;  // not a float: cannot be animated
    static void Describe(Platform::TypeBuilder<Glow>& t);
};

class Mesh : public Platform::Component, public Platform::IBlendShapeTarget {
public:
    std::vector<std::string> shapes{"Smile", "Dead"};
    std::vector<float> weights{0.0f, 0.0f};
    int BlendShapeIndex(std::string_view name) const override;
    float BlendShapeWeight(int index) const override;
    void SetBlendShapeWeight(int index, float weight) override;
};

class Recorder : public Platform::AnimatorStateBehaviour {
public:
    std::string label = "unnamed";
    int updates = 0;
    void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo& s) override;
    void OnStateUpdate(Platform::Animator& animator, const Platform::AnimatorStateInfo& s) override;
    void OnStateExit(Platform::Animator& animator, const Platform::AnimatorStateInfo& s) override;
    static void Describe(Platform::TypeBuilder<Recorder>& t);
};

// A curve as a tuning field, as the hero's jump states hold theirs.
class Jumper : public Platform::Component {
public:
    Platform::AnimationCurve jumpCurve;
    static void Describe(Platform::TypeBuilder<Jumper>& t);
};

// A component type that is no behaviour, for the refusal of one named as a behaviour.
class NotABehaviour : public Platform::DataAsset {};

std::filesystem::path FixtureDir();

}  // namespace AnimationTest
