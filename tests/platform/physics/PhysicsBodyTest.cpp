// Rigid bodies and colliders kept in step with their objects: falling and resting, forces,
// drag, kinematic and static colliders following their transforms, scale, parent changes,
// activation and destruction.
#include <cmath>
#include <string>

#include "PhysicsTestSupport.h"
#include "platform/log/Log.h"
#include "platform/physics/Joint.h"
#include "platform/scene/Instantiate.h"

using namespace Platform;
using namespace PhysicsTest;

namespace {

// Checks that rigid bodies and colliders stay in step with the transforms of their objects. A test
// places colliders in the shared scene, turns some into dynamic bodies through this helper,
// advances the fixed 0.02 s step, and compares transform, body and raycast results with values
// worked out by hand. Data runs both ways: the simulation writes poses into transforms, and edits
// to transforms, parents, layers or activation reach the physics world. Several edits are checked
// after a further step, so the order of edit, step and check matters.
RigidBody& Dynamic(GameObject& o, float mass = 1.0f) {
    auto& body = o.AddComponent<RigidBody>();
    body.SetMass(mass);
    return body;
}

TEST_F(PhysicsScene, ADynamicBodyFallsByTheFixedStepAndComesToRestOnTheFloor) {
    Floor();
    BoxCollider& box = Box("Crate", {0, 5, 0});
    RigidBody& body = Dynamic(box.GetGameObject());
    const Transform& t = box.GetTransform();

    // Half a second falls 9.81 × 0.0004 × 325 ≈ 1.275 m, so the crate, whose underside starts at
    // 4.5, is still in free flight. A longer run would reach the floor, where the formula no
    // longer holds.
    Steps(25);
    // Bullet integrates velocity first, then position: after n steps of dt the fall is
    // g·dt²·n(n+1)/2. The transform has the pose, step by step.
    const float fall = 9.81f * kStep * kStep * 25 * 26 / 2;
    EXPECT_NEAR(t.Position().y, 5.0f - fall, 1e-3f);
    EXPECT_NEAR(body.Velocity().y, -9.81f * kStep * 25, 1e-3f);
    EXPECT_NEAR(body.Position().y, t.Position().y, 1e-6f);

    // The crate lands about half a second into this; the rest is time to settle and fall asleep,
    // which the last check needs.
    Seconds(4.0f);
    EXPECT_NEAR(t.Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(t.Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(body.Velocity()), 0.0f, 0.05f);
    EXPECT_TRUE(body.IsSleeping());
}

struct ForceCase {
    ForceMode mode;
    bool needsStep;  // Force and Acceleration act during the step
    float expected;  // m/s after, for 10 units on a 2 kg body
};

TEST_F(PhysicsScene, EachForceModeChangesTheVelocityByItsOwnRule) {
    // With 10 units, 2 kg and 0.02 s the rows come to 0.1, 0.2, 5 and 10 m/s: Force and Impulse
    // divide by the mass, the other two do not, and the first two also scale with the step.
    const ForceCase cases[] = {
        {ForceMode::Force, true, 10.0f * kStep / 2.0f},
        {ForceMode::Acceleration, true, 10.0f * kStep},
        {ForceMode::Impulse, false, 10.0f / 2.0f},
        {ForceMode::VelocityChange, false, 10.0f},
    };
    int i = 0;
    for (const ForceCase& c : cases) {
        const int n = i++;
        // Earlier bodies keep drifting along X while later cases run, so the 10 m spacing keeps
        // them from touching.
        BoxCollider& box = Box("Body" + std::to_string(n), {10.0f * n, 0, 0});
        RigidBody& body = Dynamic(box.GetGameObject(), 2.0f);
        body.SetUseGravity(false);
        body.AddForce({10, 0, 0}, c.mode);
        if (!c.needsStep)
            EXPECT_NEAR(body.Velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        Steps(1);
        EXPECT_NEAR(body.Velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        Steps(1);  // forces last one step
        EXPECT_NEAR(body.Velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    }
    // Kinematic bodies take no force at all.
    BoxCollider& held = Box("Held", {0, 10, 0});
    RigidBody& kinematic = Dynamic(held.GetGameObject());
    kinematic.SetIsKinematic(true);
    // VelocityChange ignores the mass, so if the call got through, five steps at 100 m/s would
    // lift the box about 10 m.
    kinematic.AddForce({0, 100, 0}, ForceMode::VelocityChange);
    Steps(5);
    EXPECT_EQ(held.GetTransform().Position(), glm::vec3(0, 10, 0));
}

TEST_F(PhysicsScene, DragGravityAndFrozenRotationAreTheBodysOwn) {
    BoxCollider& a = Box("Dragged", {0, 0, 0});
    RigidBody& dragged = Dynamic(a.GetGameObject());
    dragged.SetUseGravity(false);
    dragged.SetDrag(1.0f);
    dragged.SetVelocity({10, 0, 0});
    // Ends near 3.715 m/s. A continuous decay would give 10/e ≈ 3.679, outside the 0.01 tolerance,
    // so the check tells the per-step rule from the exponential one.
    Seconds(1.0f);
    // 1 / (1 + drag·dt) kept per step, 50 steps.
    EXPECT_NEAR(dragged.Velocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 0.01f);

    BoxCollider& b = Box("Floating", {5, 0, 0});
    RigidBody& floating = Dynamic(b.GetGameObject());
    floating.SetUseGravity(false);
    Seconds(1.0f);
    EXPECT_EQ(b.GetTransform().Position(), glm::vec3(5, 0, 0));
    floating.SetUseGravity(true);
    Steps(1);
    EXPECT_LT(b.GetTransform().Position().y, 0.0f);

    BoxCollider& c = Box("Frozen", {10, 0, 0});
    RigidBody& frozen = Dynamic(c.GetGameObject());
    frozen.SetUseGravity(false);
    frozen.SetFreezeRotation(true);
    frozen.AddTorque({0, 50, 0}, ForceMode::Impulse);
    // The control for the frozen box: it takes the same torque, so a torque that did nothing at
    // all would fail here.
    BoxCollider& d = Box("Spinning", {15, 0, 0});
    RigidBody& spinning = Dynamic(d.GetGameObject());
    spinning.SetUseGravity(false);
    spinning.AddTorque({0, 50, 0}, ForceMode::Impulse);
    Steps(10);
    EXPECT_EQ(glm::length(frozen.AngularVelocity()), 0.0f);
    EXPECT_NEAR(glm::dot(c.GetTransform().Rotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-6f);
    EXPECT_GT(spinning.AngularVelocity().y, 1.0f);
    // The dot product is the cosine of half the angle turned, and the absolute value is taken
    // because q and -q are the same rotation. Below 0.999 means a turn of more than about 5
    // degrees.
    EXPECT_LT(std::abs(glm::dot(d.GetTransform().Rotation(), glm::quat(1, 0, 0, 0))), 0.999f);
}

TEST_F(PhysicsScene, AKinematicBodyFollowsItsTransformAndCarriesWhatRestsOnIt) {
    BoxCollider& platform = Box("Platform", {0, 0, 0}, {6, 1, 6});
    RigidBody& kinematic = platform.GetGameObject().AddComponent<RigidBody>();
    kinematic.SetIsKinematic(true);
    BoxCollider& crate = Box("Crate", {0, 1.0f, 0});
    Dynamic(crate.GetGameObject());
    Seconds(1.0f);  // settle
    const float restY = crate.GetTransform().Position().y;
    EXPECT_NEAR(restY, 1.0f, 0.02f);

    // The platform moves 1 m/s along X by its transform; friction takes the crate along.
    for (int i = 1; i <= 50; ++i) {
        // The position is set before the step, which takes it as the pose to reach: 0.02 m in 0.02
        // s gives the body the 1 m/s checked below, though no velocity was set.
        platform.GetTransform().SetLocalPosition({i * kStep, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(kinematic.Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(kinematic.Velocity().x, 1.0f, 1e-3f);
    // Friction (0.6 × 0.6) brings the crate up to speed within a third of a second.
    EXPECT_NEAR(crate.GetTransform().Position().x, 1.0f, 0.2f);
    EXPECT_NEAR(crate.GetTransform().Position().y, restY, 0.02f);
}

TEST_F(PhysicsScene, AStaticColliderFollowsItsTransformAndWakesWhatSleepsOnIt) {
    BoxCollider& shelf = Box("Shelf", {0, 0, 0}, {4, 1, 4});
    BoxCollider& crate = Box("Crate", {0, 1.0f, 0});
    RigidBody& body = Dynamic(crate.GetGameObject());
    Seconds(4.0f);
    // Asserted, not just expected: if the crate were still awake, the wake-up check below would
    // prove nothing.
    ASSERT_TRUE(body.IsSleeping());

    // The shelf's top drops from 0.5 to -2.5, so the crate should end at -2.0. A sleeping body is
    // not simulated, so unless it is woken it would hang in the air at 1.0.
    shelf.GetTransform().SetLocalPosition({0, -3, 0});
    Steps(1);
    EXPECT_FALSE(body.IsSleeping());
    Seconds(2.0f);
    EXPECT_NEAR(crate.GetTransform().Position().y, -2.0f, 0.05f);
    // The shelf is where its transform says, for queries too.
    RaycastHit hit;
    // Cast from below to meet the shelf's underside first, at -3 - 0.5 = -3.5; from above the
    // crate would be in the way.
    ASSERT_TRUE(world.Raycast({0, -10, 0}, {0, 1, 0}, hit));
    EXPECT_EQ(hit.collider.Get(), &shelf);
    EXPECT_NEAR(hit.point.y, -3.5f, 1e-3f);
}

TEST_F(PhysicsScene, MovingADynamicBodysTransformPlacesIt) {
    BoxCollider& box = Box("Thrown", {0, 5, 0});
    RigidBody& body = Dynamic(box.GetGameObject());
    // Ten steps build up about -1.96 m/s. If placing the body cleared its velocity, one more step
    // would leave just -0.2 and the last check would fail.
    Steps(10);
    box.GetTransform().SetLocalPosition({20, 5, 0});
    Steps(1);
    EXPECT_NEAR(body.Position().x, 20.0f, 1e-5f);
    EXPECT_NEAR(box.GetTransform().Position().x, 20.0f, 1e-5f);
    EXPECT_LT(box.GetTransform().Position().y, 5.0f);  // still falling
    EXPECT_LT(body.Velocity().y, -1.0f);               // and its velocity kept
}

TEST_F(PhysicsScene, ScaleStretchesColliders) {
    BoxCollider& box = Box("Box", {0, 0, 10});
    SphereCollider& ball = Sphere("Ball", {5, 0, 10});
    auto& capsule = Make("Capsule", {10, 0, 10}).AddComponent<CapsuleCollider>();
    // The centre offset is scaled along with the size: the centre lies at z 10 - 1 × 2 = 8, and
    // half the depth of 2 puts the near face at 7.
    box.SetCenter({0, 0, -1});
    box.GetTransform().SetLocalScale({1, 1, 2});
    ball.GetTransform().SetLocalScale({1, 3, 2});
    capsule.GetTransform().SetLocalScale({2, 3, 1});

    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 10.0f - 2.0f - 1.0f, 1e-3f);  // centre scaled to -2, half 1
    // A sphere stays a sphere, so the scales 1, 3 and 2 give one radius, 0.5 × 3 = 1.5. The scale
    // along the ray alone would have given 1.0.
    ASSERT_TRUE(world.Raycast({5, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 10.0f - 1.5f, 1e-3f);  // radius × the largest axis
    ASSERT_TRUE(world.Raycast({10, 10, 10}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 10.0f - 3.0f, 1e-3f);  // height 2 × 3 along Y
    ASSERT_TRUE(world.Raycast({10, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 10.0f - 1.0f, 1e-3f);  // radius 0.5 × 2 (X is the wider cross axis)

    // Changing the scale later reshapes it before the next step.
    box.GetTransform().SetLocalScale(glm::vec3(1.0f));
    Steps(1);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 10.0f - 1.0f - 0.5f, 1e-3f);
}

TEST_F(PhysicsScene, ACollidersBodyFollowsParentChanges) {
    BoxCollider& box = Box("Loose", {3, 0, 0});
    GameObject& carrier = Make("Carrier", {0, 0, 0});
    RigidBody& body = carrier.AddComponent<RigidBody>();
    body.SetIsKinematic(true);
    carrier.AddComponent<SphereCollider>();
    Steps(1);
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);

    box.GetGameObject().SetParent(&carrier);
    Steps(1);
    EXPECT_EQ(box.AttachedRigidbody(), &body);
    EXPECT_EQ(&box.HitObject(), &carrier);
    // It moves with the body now.
    carrier.GetTransform().SetLocalPosition({0, 0, 10});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({3, 10, 10}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.Get(), &box);
    EXPECT_EQ(hit.HitObject(), &carrier);

    // Detaching keeps the world pose: the ray at x 3, z 10 must still find the box where the
    // carrier had taken it.
    box.GetGameObject().SetParent(nullptr);
    Steps(1);
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);
    ASSERT_TRUE(world.Raycast({3, 10, 10}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.HitObject(), &box.GetGameObject());
}

TEST_F(PhysicsScene, ABodyAddedOrRemovedTakesOrReleasesTheCollidersBelow) {
    GameObject& crate = Make("Crate", {0, 3, 0});
    auto& box = crate.AddComponent<BoxCollider>();
    Floor();
    Steps(5);
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);
    EXPECT_EQ(crate.GetTransform().Position().y, 3.0f);

    RigidBody& body = crate.AddComponent<RigidBody>();
    Steps(5);
    EXPECT_EQ(box.AttachedRigidbody(), &body);
    EXPECT_LT(crate.GetTransform().Position().y, 3.0f);

    body.SetEnabled(false);
    Steps(1);
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);
    const float y = crate.GetTransform().Position().y;
    Steps(5);
    EXPECT_EQ(crate.GetTransform().Position().y, y) << "static again";
}

TEST_F(PhysicsScene, ActivationAndDestructionLeaveNothingBehindInBullet) {
    Floor();
    ASSERT_EQ(world.BulletObjectCount(), 1);
    GameObject& crate = Make("Crate", {0, 2, 0});
    crate.AddComponent<RigidBody>();
    crate.AddComponent<BoxCollider>();
    // The trigger sits below the crate's body yet gets a Bullet object of its own, while the solid
    // box is part of the body's shape. So three colliders and one body still make three Bullet
    // objects.
    auto child = GameObject::Create("Sensor");
    child->AddComponent<SphereCollider>().SetIsTrigger(true);
    crate.AddChild(std::move(child));
    EXPECT_EQ(world.BulletObjectCount(), 3);  // floor, the crate's body, its trigger
    EXPECT_EQ(world.ColliderCount(), 3u);
    EXPECT_EQ(world.BodyCount(), 1u);

    // The counts are read without a step in between, so switching off has to take the body and
    // both colliders out of Bullet within the call itself.
    crate.SetActive(false);
    EXPECT_EQ(world.BulletObjectCount(), 1);
    EXPECT_EQ(world.ColliderCount(), 1u);
    EXPECT_EQ(world.BodyCount(), 0u);
    crate.SetActive(true);
    EXPECT_EQ(world.BulletObjectCount(), 3);
    Steps(10);

    crate.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(world.BulletObjectCount(), 3) << "the body stays, shapeless";
    EXPECT_EQ(world.ColliderCount(), 2u);
    crate.GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(world.ColliderCount(), 3u);

    Destroy(&crate);
    Steps(1);
    EXPECT_EQ(world.BulletObjectCount(), 1);
    EXPECT_EQ(world.ColliderCount(), 1u);
    EXPECT_EQ(world.BodyCount(), 0u);
    scene.DestroyAll();
    EXPECT_EQ(world.BulletObjectCount(), 0);
}

TEST_F(PhysicsScene, NestedBodiesWriteParentsBeforeChildren) {
    Floor();
    GameObject& parent = Make("Parent", {0, 3, 0});
    parent.AddComponent<BoxCollider>();
    RigidBody& parentBody = Dynamic(parent);
    auto child = GameObject::Create("Child");
    child->GetTransform().SetLocalPosition({2, 0, 0});
    child->AddComponent<BoxCollider>();
    GameObject& c = parent.AddChild(std::move(child));
    RigidBody& childBody = Dynamic(c);
    childBody.AddForce({0, 0, 3}, ForceMode::VelocityChange);
    parentBody.AddTorque({0, 2, 0}, ForceMode::VelocityChange);
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        // The bodies are simulated apart, but the child's transform is relative to its parent.
        // Were the parent written last, it would drag the child's finished pose along: at 2 rad/s
        // a step turns it 0.04 rad, which is 0.08 m at a distance of 2 m, far above the tolerance.
        ASSERT_LT(glm::length(c.GetTransform().Position() - childBody.Position()), 1e-4f)
            << "step " << i;
    }
    EXPECT_GT(childBody.Position().z, 1.0f) << "the child moved on its own";
}

TEST_F(PhysicsScene, NegativeSizesAndMassesSetAtRunTimeAreRefusedOnce) {
    LogCapture log;
    BoxCollider& box = Box("Box", {0, 0, 0});
    RigidBody& body = Dynamic(box.GetGameObject(), 2.0f);
    // One negative component refuses the whole vector, so the size stays at 1 on each axis. The
    // second bad call is refused too but adds no second warning.
    box.SetSize({1, -1, 1});
    box.SetSize({-2, 1, 1});
    body.SetMass(-1.0f);
    // The mass has already used up this body's one warning, so the drag is refused silently and
    // stays at 0.
    body.SetDrag(-3.0f);
    EXPECT_EQ(box.Size(), glm::vec3(1.0f));
    EXPECT_EQ(body.Mass(), 2.0f);
    EXPECT_EQ(body.Drag(), 0.0f);
    EXPECT_EQ(log.Count("a negative size"), 1);
    EXPECT_EQ(log.Count("RigidBody on \"Box\": a negative mass (-1) is refused"), 1);
    EXPECT_EQ(log.Count("a negative drag"), 0) << "one warning per body";
}

TEST_F(PhysicsScene, CopiesOfATemplateCarryTheirPhysicsFieldsAndJoinTheWorld) {
    auto prototype = GameObject::Create("Lamp");
    prototype->SetLayer(6);
    auto& shade = prototype->AddComponent<BoxCollider>();
    shade.SetSize({2, 1, 1});
    shade.SetCenter({0, -0.5f, 0});
    auto& body = prototype->AddComponent<RigidBody>();
    body.SetMass(3.0f);
    body.SetIsKinematic(true);
    auto bulb = GameObject::Create("Bulb");
    bulb->GetTransform().SetLocalPosition({0, -2, 0});
    bulb->SetLayer(6);
    bulb->AddComponent<SphereCollider>().SetRadius(0.25f);
    bulb->AddComponent<RigidBody>();
    auto& cord = bulb->AddComponent<HingeJoint>();
    // A link to another object of the template: a plain field copy would leave each instance's
    // hinge tied to the prototype's body.
    cord.SetConnectedBody(&body);
    cord.SetAnchor({0, 1, 0});
    prototype->AddChild(std::move(bulb));
    EXPECT_EQ(world.ColliderCount(), 0u) << "a dormant template is in no world";

    GameObject& a = Instantiate(*prototype, {0, 10, 0}, glm::quat(1, 0, 0, 0), scene);
    GameObject& b = Instantiate(*prototype, {20, 10, 0}, glm::quat(1, 0, 0, 0), scene);
    Steps(1);
    EXPECT_EQ(world.ColliderCount(), 4u);
    EXPECT_EQ(world.BulletConstraintCount(), 2);
    EXPECT_EQ(b.GetComponent<RigidBody>()->Mass(), 3.0f);
    EXPECT_TRUE(b.GetComponent<RigidBody>()->IsKinematic());
    // Each copy's bulb hangs from its own lamp, not from the template's.
    EXPECT_EQ(b.Find("Bulb")->GetComponent<HingeJoint>()->ConnectedBody(),
              b.GetComponent<RigidBody>());
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({20, 20, 0}, {0, -1, 0}, hit, 20.0f, LayerMask::Of(6)));
    EXPECT_EQ(hit.HitObject(), &b);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);  // the shade's top: centre -0.5, half height 0.5
    // The shade's half width is 1, so x 0.9 lies inside it; a copy that fell back to a width of 1
    // would reach just 0.5.
    ASSERT_TRUE(world.Raycast({0.9f, 20, 0}, {0, -1, 0}, hit, 20.0f, LayerMask::Of(6)));
    EXPECT_EQ(hit.HitObject(), &a) << "2 m wide";
}

TEST_F(PhysicsScene, ALayerChangedAtRunTimeCountsFromTheNextStep) {
    BoxCollider& box = Box("Box", {0, 0, 5}, glm::vec3(1.0f), 1);
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, LayerMask::Of(1)));
    box.GetGameObject().SetLayer(2);
    // The step lets the world take over the new layer. Both masks are then tried, since a collider
    // still answering to the old layer as well would pass the second check alone.
    Steps(1);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, LayerMask::Of(1)));
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, LayerMask::Of(2)));
}

}  // namespace
