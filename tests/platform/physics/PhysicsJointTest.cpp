// Hinge and cone-twist joints: limits hold, joints follow their bodies in and out of the
// world, and a ragdoll held kinematic falls when let go and comes to rest in one piece.
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/physics/Joint.h"

using namespace Platform;
using namespace PhysicsTest;

namespace {

// Rotation about Y of a rotation that is (nearly) only about Y, in degrees.
float YawOf(const glm::quat& q) {
    return glm::degrees(2.0f * std::atan2(q.y, q.w));
}

TEST_F(PhysicsScene, AHingeSwingsAboutItsAxisAndStopsAtItsLimit) {
    // A 2 m bar held at its left end, free to swing in the XY plane; gravity pulls the far
    // end down until the limit stops it at 30°.
    BoxCollider& bar = Box("Bar", {1, 5, 0}, {2.0f, 0.2f, 0.2f});
    RigidBody& body = bar.GetGameObject().AddComponent<RigidBody>();
    auto& hinge = bar.GetGameObject().AddComponent<HingeJoint>();
    hinge.SetAnchor({-1, 0, 0});
    hinge.SetAxis({0, 0, 1});
    hinge.SetUseLimits(true);
    hinge.SetLimits(-30.0f, 30.0f);
    Seconds(3.0f);
    ASSERT_TRUE(hinge.IsBuilt());
    const glm::vec3 pivot = bar.GetTransform().TransformPoint({-1, 0, 0});
    const glm::vec3 tip = bar.GetTransform().TransformPoint({1, 0, 0});
    EXPECT_LT(glm::length(pivot - glm::vec3(0, 5, 0)), 0.02f) << "the anchor stays put";
    EXPECT_NEAR(tip.y, 5.0f - 2.0f * std::sin(glm::radians(30.0f)), 0.08f);
    EXPECT_NEAR(tip.z, 0.0f, 1e-3f) << "no swing out of the hinge's plane";
    EXPECT_NEAR(std::abs(hinge.Angle()), 30.0f, 2.0f);
    EXPECT_LT(glm::length(body.AngularVelocity()), 0.05f);

    // Without limits it swings through the bottom.
    hinge.SetUseLimits(false);
    float lowest = 10.0f;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        lowest = std::min(lowest, bar.GetTransform().TransformPoint({1, 0, 0}).y);
    }
    EXPECT_LT(lowest, 3.1f);
}

TEST_F(PhysicsScene, AConeTwistJointKeepsItsTwistInsideItsOwnRange) {
    // Twist about world up within [-10°, 60°], spun hard one way, then the other.
    float ends[2] = {0.0f, 0.0f};
    for (int run = 0; run < 2; ++run) {
        BoxCollider& box =
            Box("Spinner" + std::to_string(run), {10.0f * run, 5, 0}, {0.5f, 1, 0.5f});
        RigidBody& body = box.GetGameObject().AddComponent<RigidBody>();
        body.SetUseGravity(false);
        auto& joint = box.GetGameObject().AddComponent<ConeTwistJoint>();
        joint.SetAxis({0, 1, 0});
        joint.SetSwingAxis({1, 0, 0});
        joint.SetTwistLimits(-10.0f, 60.0f);
        joint.SetSwingLimits(20.0f, 20.0f);
        Steps(1);
        body.SetAngularVelocity({0, run == 0 ? 3.0f : -3.0f, 0});
        // The furthest it turns (a limit bounces back a little).
        for (int i = 0; i < 100; ++i) {
            Steps(1);
            const float yaw = YawOf(box.GetTransform().Rotation());
            ends[run] = run == 0 ? std::max(ends[run], yaw) : std::min(ends[run], yaw);
        }
    }
    EXPECT_NEAR(ends[0], 60.0f, 5.0f) << "turning left stops at the high limit";
    EXPECT_NEAR(ends[1], -10.0f, 5.0f) << "turning right stops at the low limit";
}

TEST_F(PhysicsScene, AJointExistsWhileBothBodiesAreInTheWorld) {
    BoxCollider& a = Box("A", {0, 5, 0});
    BoxCollider& b = Box("B", {0, 3.5f, 0});
    RigidBody& bodyA = a.GetGameObject().AddComponent<RigidBody>();
    bodyA.SetIsKinematic(true);
    RigidBody& bodyB = b.GetGameObject().AddComponent<RigidBody>();
    auto& joint = b.GetGameObject().AddComponent<ConeTwistJoint>();
    joint.SetAnchor({0, 0.75f, 0});
    joint.SetConnectedBody(&bodyA);
    EXPECT_EQ(world.BulletConstraintCount(), 1);

    a.GetGameObject().SetActive(false);
    EXPECT_EQ(world.BulletConstraintCount(), 0);
    EXPECT_FALSE(joint.IsBuilt());
    a.GetGameObject().SetActive(true);
    EXPECT_EQ(world.BulletConstraintCount(), 1);

    // Hanging from A, B stays 1.5 m below it.
    Seconds(2.0f);
    EXPECT_NEAR(b.GetTransform().Position().y, 3.5f, 0.05f);
    // Turned loose, A takes B along.
    bodyA.SetIsKinematic(false);
    bodyB.WakeUp();
    Seconds(0.5f);
    EXPECT_EQ(world.BulletConstraintCount(), 1);
    EXPECT_LT(a.GetTransform().Position().y, 4.0f);
    EXPECT_NEAR(glm::length(a.GetTransform().Position() - b.GetTransform().Position()), 1.5f,
                0.05f);

    joint.SetEnabled(false);
    EXPECT_EQ(world.BulletConstraintCount(), 0);
    joint.SetEnabled(true);
    Destroy(&a.GetGameObject());
    Steps(1);
    EXPECT_EQ(world.BulletConstraintCount(), 0) << "its connected body is gone";
    EXPECT_EQ(world.JointCount(), 1u);
}

// A small ragdoll: pelvis, torso and head on cone-twist joints, legs on hinges at the
// knees, each bone a child of the one it hangs from, all kinematic until let go.
class Ragdoll : public PhysicsScene {
protected:
    struct Bone {
        GameObject* object;
        RigidBody* body;
        Joint* joint;
        glm::vec3 anchorInParent{0.0f};  // the joint's anchor, in the connected bone's frame
    };

    GameObject& AddBone(GameObject& parent, const std::string& name, const glm::vec3& local,
                        const glm::vec3& size) {
        auto bone = GameObject::Create(name);
        bone->GetTransform().SetLocalPosition(local);
        bone->AddComponent<BoxCollider>().SetSize(size);
        auto& body = bone->AddComponent<RigidBody>();
        body.SetIsKinematic(true);
        return parent.AddChild(std::move(bone));
    }
    template <typename J>
    J& Tie(GameObject& bone, GameObject& to, const glm::vec3& anchor) {
        J& j = bone.AddComponent<J>();
        j.SetAnchor(anchor);
        j.SetConnectedBody(to.GetComponent<RigidBody>());
        bones.push_back(
            {&bone, bone.GetComponent<RigidBody>(), &j,
             to.GetTransform().InverseTransformPoint(bone.GetTransform().TransformPoint(anchor))});
        return j;
    }

    void SetUp() override {
        Floor();
        GameObject& model = Make("Model", {0, 1.5f, 0});
        pelvis = &AddBone(model, "Pelvis", {0, 0, 0}, {0.4f, 0.25f, 0.25f});
        GameObject& torso = AddBone(*pelvis, "Torso", {0, 0.45f, 0}, {0.45f, 0.55f, 0.25f});
        auto& waist = Tie<ConeTwistJoint>(torso, *pelvis, {0, -0.3f, 0});
        waist.SetAxis({0, 1, 0});
        waist.SetSwingAxis({1, 0, 0});
        GameObject& head = AddBone(torso, "Head", {0, 0.45f, 0}, glm::vec3(0.25f));
        auto& neck = Tie<ConeTwistJoint>(head, torso, {0, -0.15f, 0});
        neck.SetAxis({0, 1, 0});
        for (float side : {-0.12f, 0.12f}) {
            const std::string s = side < 0 ? "Left" : "Right";
            GameObject& thigh =
                AddBone(*pelvis, s + "Thigh", {side, -0.4f, 0}, {0.15f, 0.45f, 0.15f});
            auto& hip = Tie<ConeTwistJoint>(thigh, *pelvis, {0, 0.25f, 0});
            hip.SetAxis({0, -1, 0});
            GameObject& shin = AddBone(thigh, s + "Shin", {0, -0.5f, 0}, {0.13f, 0.45f, 0.13f});
            auto& knee = Tie<HingeJoint>(shin, thigh, {0, 0.25f, 0});
            knee.SetAxis({1, 0, 0});
            knee.SetUseLimits(true);
            knee.SetLimits(-120.0f, 0.0f);
        }
    }

    GameObject* pelvis = nullptr;
    std::vector<Bone> bones;
};

TEST_F(Ragdoll, HeldKinematicItStandsThenFallsAndComesToRestInOnePiece) {
    Seconds(1.0f);
    EXPECT_EQ(pelvis->GetTransform().Position(), glm::vec3(0, 1.5f, 0)) << "held while alive";
    ASSERT_EQ(world.BulletConstraintCount(), 6);

    // Let go, as the hero's body does on death: every body loose, gravity on, a nudge up.
    std::vector<RigidBody*> bodies;
    pelvis->GetComponentsInChildren(bodies);
    ASSERT_EQ(bodies.size(), 7u);
    for (RigidBody* b : bodies) {
        b->SetIsKinematic(false);
        b->SetUseGravity(true);
        b->AddForce({0, 1, 0});
    }
    pelvis->Find("Torso")->GetComponent<RigidBody>()->AddForce({0, 0, 3}, ForceMode::Impulse);
    Seconds(1.0f);
    EXPECT_LT(pelvis->GetTransform().Position().y, 1.0f) << "it fell";

    Seconds(7.0f);
    float fastest = 0.0f;
    for (RigidBody* b : bodies) {
        fastest = std::max(fastest, glm::length(b->Velocity()));
        EXPECT_GT(b->Position().y, 0.0f) << b->GetGameObject().Name() << " stays above the floor";
        EXPECT_LT(b->Position().y, 0.6f) << b->GetGameObject().Name() << " lies on it";
    }
    EXPECT_LT(fastest, 0.05f) << "at rest";
    EXPECT_EQ(world.BulletConstraintCount(), 6);
    // Each joint still ties its bone to the same point of the bone it hangs from.
    for (const Bone& bone : bones) {
        const Transform& parent = bone.joint->ConnectedBody()->GetTransform();
        const glm::vec3 anchor = bone.object->GetTransform().TransformPoint(bone.joint->Anchor());
        EXPECT_LT(glm::length(parent.TransformPoint(bone.anchorInParent) - anchor), 0.05f)
            << bone.object->Name();
    }
    // The knees bent no further than their hinges allow.
    for (const Bone& bone : bones) {
        if (auto* knee = dynamic_cast<HingeJoint*>(bone.joint)) {
            EXPECT_GE(knee->Angle(), -125.0f);
            EXPECT_LE(knee->Angle(), 5.0f);
        }
    }
}

}  // namespace
