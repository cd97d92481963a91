// The queries against small headless scenes: masks, triggers, sorted many-hit buffers,
// casts that start inside a collider, hit objects and tags.
#include <array>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/physics/MeshCollider.h"

using namespace Platform;
using namespace PhysicsTest;

namespace {

std::string NameOf(const RaycastHit& h) {
    return h.collider ? h.collider->GetGameObject().Name() : "-";
}

// Along +Z from the origin: a trigger, a box, a sphere and a capsule, each on its own
// layer (the box and the capsule share one).
class QueryScene : public PhysicsScene {
protected:
    void SetUp() override {
        Box("Trigger", {0, 0, 3}, glm::vec3(1.0f), 3).SetIsTrigger(true);
        Box("Box", {0, 0, 6}, glm::vec3(1.0f), 1);
        Sphere("Ball", {0, 0, 10}, 0.5f, 2);
        auto& capsule = Make("Capsule", {0, 0, 15}, 1).AddComponent<CapsuleCollider>();
        capsule.SetRadius(0.5f);
        capsule.SetHeight(2.0f);
        capsule.SetDirection(CapsuleDirection::X);
    }
    const glm::vec3 origin{0.0f};
    const glm::vec3 forward{0.0f, 0.0f, 1.0f};
};

struct RayCase {
    const char* name;
    LayerMask mask;
    QueryTriggerInteraction triggers;
    const char* expected;  // "-": no hit
    float distance;
};

TEST_F(QueryScene, ClosestRayAndLineTakeMaskAndTriggerChoice) {
    const RayCase cases[] = {
        {"everything", LayerMask::All(), QueryTriggerInteraction::UseGlobal, "Trigger", 2.5f},
        {"triggers ignored", LayerMask::All(), QueryTriggerInteraction::Ignore, "Box", 5.5f},
        {"layer 2 only", LayerMask::Of(2), QueryTriggerInteraction::Collide, "Ball", 9.5f},
        {"layers 1 and 2", LayerMask{0b110}, QueryTriggerInteraction::Collide, "Box", 5.5f},
        {"trigger layer, triggers ignored", LayerMask::Of(3), QueryTriggerInteraction::Ignore, "-",
         0.0f},
        {"empty layer", LayerMask::Of(7), QueryTriggerInteraction::Collide, "-", 0.0f},
    };
    for (const RayCase& c : cases) {
        RaycastHit hit;
        const bool found = world.Raycast(origin, forward, hit, 100.0f, c.mask, c.triggers);
        EXPECT_EQ(found, std::string(c.expected) != "-") << c.name;
        EXPECT_EQ(NameOf(hit), c.expected) << c.name;
        if (!found)
            continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f) << c.name;
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f) << c.name;

        // The same segment as a line test finds the same first collider.
        RaycastHit line;
        EXPECT_TRUE(world.Linecast(origin, {0, 0, 100}, line, c.mask, c.triggers)) << c.name;
        EXPECT_EQ(NameOf(line), c.expected) << c.name;
        EXPECT_NEAR(line.distance, c.distance, 1e-3f) << c.name;
    }
    // A ray or line that stops short finds nothing.
    EXPECT_FALSE(world.Raycast(origin, forward, 2.4f));
    EXPECT_FALSE(world.Linecast(origin, {0, 0, 2.4f}));
    EXPECT_TRUE(world.Linecast(origin, {0, 0, 2.6f}));
    // Triggers follow the world's setting when the query does not choose.
    world.SetQueriesHitTriggers(false);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(origin, forward, hit));
    EXPECT_EQ(NameOf(hit), "Box");
}

TEST_F(QueryScene, AllHitsComeNearestFirstAndAFullBufferKeepsTheNearest) {
    std::array<RaycastHit, 8> hits;
    bool overflowed = true;
    int n = world.RaycastNonAlloc(origin, forward, hits, 100.0f, LayerMask::All(),
                                  QueryTriggerInteraction::Collide, &overflowed);
    ASSERT_EQ(n, 4);
    EXPECT_FALSE(overflowed);
    const char* order[] = {"Trigger", "Box", "Ball", "Capsule"};
    const float distances[] = {2.5f, 5.5f, 9.5f, 14.5f};
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(NameOf(hits[i]), order[i]);
        EXPECT_NEAR(hits[i].distance, distances[i], 1e-3f);
    }
    for (int i = n; i < 8; ++i)
        EXPECT_FALSE(hits[i].collider) << "entry " << i << " is cleared";

    std::array<RaycastHit, 2> two;
    n = world.RaycastNonAlloc(origin, forward, two, 100.0f, LayerMask::All(),
                              QueryTriggerInteraction::Collide, &overflowed);
    ASSERT_EQ(n, 2);
    EXPECT_TRUE(overflowed);
    EXPECT_EQ(NameOf(two[0]), "Trigger");
    EXPECT_EQ(NameOf(two[1]), "Box");

    // The same for sphere casts, into the aim's ten-entry buffer.
    std::array<RaycastHit, 10> aim;
    n = world.SphereCastNonAlloc(origin, 0.25f, forward, aim, 100.0f, LayerMask{0b110},
                                 QueryTriggerInteraction::Ignore, &overflowed);
    ASSERT_EQ(n, 3);
    EXPECT_FALSE(overflowed);
    EXPECT_EQ(NameOf(aim[0]), "Box");
    EXPECT_NEAR(aim[0].distance, 5.25f, 2e-3f);
    EXPECT_EQ(NameOf(aim[1]), "Ball");
    EXPECT_NEAR(aim[1].distance, 9.25f, 2e-3f);
    EXPECT_EQ(NameOf(aim[2]), "Capsule");
    std::array<RaycastHit, 1> one;
    EXPECT_EQ(world.SphereCastNonAlloc(origin, 0.25f, forward, one, 100.0f, LayerMask::All(),
                                       QueryTriggerInteraction::Collide, &overflowed),
              1);
    EXPECT_TRUE(overflowed);
    EXPECT_EQ(NameOf(one[0]), "Trigger");
    // No room at all: nothing written, the overflow reported.
    EXPECT_EQ(
        world.SphereCastNonAlloc(origin, 0.25f, forward, std::span<RaycastHit>{}, 100.0f,
                                 LayerMask::All(), QueryTriggerInteraction::Collide, &overflowed),
        0);
    EXPECT_TRUE(overflowed);
}

TEST_F(QueryScene, ManyHitsAreSortedWhateverOrderTheCollidersJoined) {
    // Ten boxes in a row joined far to near: the buffer still comes nearest first.
    for (int i = 9; i >= 0; --i)
        Box("Row" + std::to_string(i), {5.0f, 0.0f, 2.0f + 2.0f * i}, glm::vec3(1.0f), 4);
    std::array<RaycastHit, 10> hits;
    const int n =
        world.SphereCastNonAlloc({5, 0, 0}, 0.3f, forward, hits, 100.0f, LayerMask::Of(4));
    ASSERT_EQ(n, 10);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(NameOf(hits[i]), "Row" + std::to_string(i));
        if (i > 0)
            EXPECT_LT(hits[i - 1].distance, hits[i].distance);
    }
}

TEST_F(QueryScene, ASphereCastReachesWhatARayPassesBy) {
    Box("Aside", {1.2f, 0, 20}, glm::vec3(1.0f), 5);
    EXPECT_FALSE(world.Raycast(origin, forward, 100.0f, LayerMask::Of(5)));
    RaycastHit hit;
    ASSERT_TRUE(world.SphereCast(origin, 1.0f, forward, hit, 100.0f, LayerMask::Of(5)));
    EXPECT_EQ(NameOf(hit), "Aside");
    // The sphere meets the box's near vertical edge (x = 0.7, z = 19.5); the box's margin
    // rounds that edge by a few centimetres.
    const float expected = 19.5f - std::sqrt(1.0f - 0.7f * 0.7f);
    EXPECT_NEAR(hit.distance, expected, 0.03f);
    EXPECT_NEAR(hit.point.x, 0.7f, 0.03f);
    EXPECT_NEAR(hit.point.z, 19.5f, 0.03f);
}

TEST_F(QueryScene, CastsStartingInsideReportThatColliderAtDistanceZero) {
    const glm::vec3 inBox{0, 0, 6};
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(inBox, forward, hit, 100.0f, LayerMask::All()));
    EXPECT_EQ(NameOf(hit), "Box");
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(hit.point, inBox);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-6f);

    ASSERT_TRUE(world.Linecast(inBox, {0, 0, 20}, hit));
    EXPECT_EQ(NameOf(hit), "Box");
    EXPECT_EQ(hit.distance, 0.0f);

    // A sphere that already overlaps the box at its start (its centre outside the box).
    const glm::vec3 touching{0, 0, 5.2f};
    ASSERT_TRUE(world.SphereCast(touching, 0.5f, forward, hit, 100.0f, LayerMask::Of(1)));
    EXPECT_EQ(NameOf(hit), "Box");
    EXPECT_EQ(hit.distance, 0.0f);

    // In the all-hits casts the overlapped collider comes first, the rest after it.
    std::array<RaycastHit, 10> hits;
    int n = world.SphereCastNonAlloc(touching, 0.5f, forward, hits, 100.0f, LayerMask::All(),
                                     QueryTriggerInteraction::Ignore);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(NameOf(hits[0]), "Box");
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(NameOf(hits[1]), "Ball");
    EXPECT_NEAR(hits[1].distance, 10.0f - 0.5f - 5.2f - 0.5f, 2e-3f);
    EXPECT_EQ(NameOf(hits[2]), "Capsule");
    n = world.RaycastNonAlloc(inBox, forward, hits, 100.0f);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(NameOf(hits[0]), "Box");
    EXPECT_EQ(hits[0].distance, 0.0f);

    // A zero-length cast, or one with no direction, reports only what it starts in.
    EXPECT_TRUE(world.SphereCast(touching, 0.5f, forward, hit, 0.0f));
    EXPECT_EQ(NameOf(hit), "Box");
    EXPECT_TRUE(world.Raycast(inBox, glm::vec3(0.0f), hit));
    EXPECT_EQ(NameOf(hit), "Box");
    EXPECT_FALSE(world.Raycast(origin, glm::vec3(0.0f), hit));
    EXPECT_EQ(world.SphereCastNonAlloc({0, 0, 8}, 0.5f, forward, hits, 0.0f), 0);
}

// An upright capsule (end centres 0.5 above and below its middle, radius 0.3) along +Z.
TEST_F(QueryScene, CapsuleCastsSweepTheWholeCapsule) {
    const glm::vec3 low{0, -0.5f, 0}, high{0, 0.5f, 0};
    RaycastHit hit;
    ASSERT_TRUE(world.CapsuleCast(low, high, 0.3f, forward, hit, 100.0f));
    EXPECT_EQ(NameOf(hit), "Trigger");
    EXPECT_NEAR(hit.distance, 2.2f, 2e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    ASSERT_TRUE(world.CapsuleCast(low, high, 0.3f, forward, hit, 100.0f, LayerMask::All(),
                                  QueryTriggerInteraction::Ignore));
    EXPECT_EQ(NameOf(hit), "Box");
    EXPECT_NEAR(hit.distance, 5.2f, 2e-3f);
    EXPECT_FALSE(world.CapsuleCast(low, high, 0.3f, forward, hit, 5.0f, LayerMask::Of(1)))
        << "the box is out of reach";

    // A box above a sphere's path: the capsule's top cap meets its lower near edge
    // (y = 0.7, z = 19.5).
    Box("Above", {0, 1.2f, 20}, glm::vec3(1.0f), 5);
    EXPECT_FALSE(world.SphereCast(origin, 0.3f, forward, hit, 100.0f, LayerMask::Of(5)));
    ASSERT_TRUE(world.CapsuleCast(low, high, 0.3f, forward, hit, 100.0f, LayerMask::Of(5)));
    EXPECT_EQ(NameOf(hit), "Above");
    EXPECT_NEAR(hit.distance, 19.5f - std::sqrt(0.3f * 0.3f - 0.2f * 0.2f), 0.03f);
    EXPECT_NEAR(hit.point.y, 0.7f, 0.03f);

    std::array<RaycastHit, 10> hits;
    bool overflowed = true;
    int n = world.CapsuleCastNonAlloc(low, high, 0.3f, forward, hits, 100.0f, LayerMask::All(),
                                      QueryTriggerInteraction::Collide, &overflowed);
    ASSERT_EQ(n, 5);
    EXPECT_FALSE(overflowed);
    const char* order[] = {"Trigger", "Box", "Ball", "Capsule", "Above"};
    const float distance[] = {2.2f, 5.2f, 9.2f, 14.2f, 19.28f};
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(NameOf(hits[static_cast<std::size_t>(i)]), order[i]) << i;
        EXPECT_NEAR(hits[static_cast<std::size_t>(i)].distance, distance[i], 0.03f) << i;
    }
    std::array<RaycastHit, 2> two;
    n = world.CapsuleCastNonAlloc(low, high, 0.3f, forward, two, 100.0f, LayerMask::All(),
                                  QueryTriggerInteraction::Collide, &overflowed);
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(overflowed);
    EXPECT_EQ(NameOf(two[1]), "Box");
}

TEST_F(QueryScene, CapsuleCastsStartingInsideReportThatColliderAtDistanceZero) {
    // Lying along +Z with its front tip at 5.7, inside the box's near face (5.5); a sphere
    // of the same radius at its middle would be clear of the box.
    const glm::vec3 back{0, 0, 4.4f}, front{0, 0, 5.4f};
    ASSERT_FALSE(world.CheckSphere((back + front) * 0.5f, 0.3f, LayerMask::Of(1)));
    RaycastHit hit;
    ASSERT_TRUE(world.CapsuleCast(back, front, 0.3f, forward, hit, 100.0f, LayerMask::Of(1)));
    EXPECT_EQ(NameOf(hit), "Box");
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-6f);

    std::array<RaycastHit, 10> hits;
    int n = world.CapsuleCastNonAlloc(back, front, 0.3f, forward, hits, 100.0f, LayerMask::All(),
                                      QueryTriggerInteraction::Ignore);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(NameOf(hits[0]), "Box");
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(NameOf(hits[1]), "Ball");

    // Pulled back 0.3 it is clear of the box and reaches it after 0.1.
    const glm::vec3 pull{0, 0, -0.3f};
    ASSERT_TRUE(
        world.CapsuleCast(back + pull, front + pull, 0.3f, forward, hit, 100.0f, LayerMask::Of(1)));
    EXPECT_NEAR(hit.distance, 0.1f, 2e-3f);

    // Without length, only what it starts in.
    EXPECT_TRUE(world.CapsuleCast(back, front, 0.3f, forward, hit, 0.0f));
    EXPECT_EQ(NameOf(hit), "Box");
    EXPECT_EQ(world.CapsuleCastNonAlloc(back + pull, front + pull, 0.3f, forward, hits, 0.0f), 0);

    // A mesh has no inside: a capsule standing through a plane overlaps it, one that only
    // rests a little above it does not.
    auto& ground = Make("Ground", {0, -20, 0}).AddComponent<MeshCollider>();
    ground.SetMesh(ProceduralMesh::Plane);
    EXPECT_TRUE(world.CapsuleCast({0, -20.5f, 0}, {0, -19.5f, 0}, 0.3f, forward, hit, 0.0f));
    EXPECT_EQ(NameOf(hit), "Ground");
    EXPECT_FALSE(world.CapsuleCast({0, -19.65f, 0}, {0, -18.65f, 0}, 0.3f, forward, hit, 0.0f));
    ASSERT_TRUE(world.CapsuleCast({0, -17, 0}, {0, -16, 0}, 0.3f, {0, -1, 0}, hit));
    EXPECT_EQ(NameOf(hit), "Ground");
    EXPECT_NEAR(hit.distance, 2.7f, 2e-3f);
}

TEST_F(QueryScene, OverlapsListTheCollidersTouchingTheSphereNearestFirst) {
    std::array<Collider*, 8> found;
    bool overflowed = true;
    // Between the trigger (its surface 1.1 away) and the box (0.9 away): the box first,
    // though the trigger joined the world before it.
    const glm::vec3 between{0, 0, 4.6f};
    int n = world.OverlapSphereNonAlloc(between, 1.2f, found, LayerMask::All(),
                                        QueryTriggerInteraction::Collide, &overflowed);
    ASSERT_EQ(n, 2);
    EXPECT_FALSE(overflowed);
    EXPECT_EQ(found[0]->GetGameObject().Name(), "Box");
    EXPECT_EQ(found[1]->GetGameObject().Name(), "Trigger");
    EXPECT_EQ(found[2], nullptr);
    EXPECT_EQ(world.OverlapSphereNonAlloc(between, 1.0f, found), 1)
        << "the trigger is out of reach";

    n = world.OverlapSphereNonAlloc(between, 1.2f, found, LayerMask::All(),
                                    QueryTriggerInteraction::Ignore);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(found[0]->GetGameObject().Name(), "Box");

    std::array<Collider*, 1> one;
    n = world.OverlapSphereNonAlloc(between, 1.2f, one, LayerMask::All(),
                                    QueryTriggerInteraction::Collide, &overflowed);
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(overflowed);
    EXPECT_EQ(one[0]->GetGameObject().Name(), "Box");

    // Just short of the capsule's cap (its end at x = 1), then just touching it.
    EXPECT_FALSE(world.CheckSphere({1.6f, 0, 15}, 0.55f));
    EXPECT_TRUE(world.CheckSphere({1.6f, 0, 15}, 0.65f));
    EXPECT_FALSE(world.CheckSphere({1.6f, 0, 15}, 0.65f, LayerMask::Of(2)));
    EXPECT_TRUE(world.CheckSphere({0, 0, 3}, 0.1f));
    EXPECT_FALSE(
        world.CheckSphere({0, 0, 3}, 0.1f, LayerMask::All(), QueryTriggerInteraction::Ignore));
}

TEST_F(PhysicsScene, AHitNamesTheRigidBodysObjectAndCarriesTheCollidersTag) {
    GameObject& enemy = Make("Enemy", {0, 0, 5}, 9);
    enemy.SetTag("Enemy");
    auto& body = enemy.AddComponent<RigidBody>();
    body.SetIsKinematic(true);
    auto head = GameObject::Create("Head");
    head->GetTransform().SetLocalPosition({0, 1.5f, 0});
    head->SetLayer(9);
    head->SetTag("Head");
    head->AddComponent<SphereCollider>().SetRadius(0.4f);
    GameObject& h = enemy.AddChild(std::move(head));
    Box("Wall", {0, 1.5f, -5}, glm::vec3(1.0f), 9).GetGameObject().SetTag("Wall");

    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 1.5f, 0}, {0, 0, 1}, hit, 100.0f, LayerMask::Of(9)));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Head");
    EXPECT_EQ(hit.collider->Tag(), "Head");
    EXPECT_EQ(hit.HitObject(), &enemy);
    EXPECT_TRUE(hit.HitObject()->CompareTag("Enemy"));
    EXPECT_EQ(hit.Rigidbody(), &body);
    EXPECT_NEAR(hit.distance, 4.6f, 1e-3f);

    RaycastHit wall;
    ASSERT_TRUE(world.Raycast({0, 1.5f, 0}, {0, 0, -1}, wall, 100.0f, LayerMask::Of(9)));
    EXPECT_EQ(wall.HitObject()->Name(), "Wall");  // no body: the collider's own object
    EXPECT_EQ(wall.Rigidbody(), nullptr);
    EXPECT_TRUE(wall.collider->CompareTag("Wall"));

    // A hit kept past the collider's life reads as empty.
    Destroy(&h);
    Steps(1);
    EXPECT_FALSE(hit.collider);
    EXPECT_EQ(hit.HitObject(), nullptr);
}

TEST_F(PhysicsScene, SeveralCollidersOfOneBodyAreHitOneByOne) {
    GameObject& crate = Make("Crate", {0, 0, 0});
    crate.AddComponent<RigidBody>().SetIsKinematic(true);
    crate.AddComponent<BoxCollider>();  // 1 m box at the origin
    auto lid = GameObject::Create("Lid");
    lid->GetTransform().SetLocalPosition({0, 0, 3});
    lid->AddComponent<BoxCollider>();
    crate.AddChild(std::move(lid));

    std::array<RaycastHit, 4> hits;
    const int n = world.RaycastNonAlloc({0, 0, -5}, {0, 0, 1}, hits, 20.0f);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(NameOf(hits[0]), "Crate");
    EXPECT_NEAR(hits[0].distance, 4.5f, 1e-3f);
    EXPECT_EQ(NameOf(hits[1]), "Lid");
    EXPECT_NEAR(hits[1].distance, 7.5f, 1e-3f);
    EXPECT_EQ(hits[1].HitObject(), &crate);

    std::array<Collider*, 4> found;
    EXPECT_EQ(world.OverlapSphereNonAlloc({0, 0, 3}, 0.2f, found), 1);
    EXPECT_EQ(found[0]->GetGameObject().Name(), "Lid");
    // Starting inside the lid: the lid at 0, the crate's box behind.
    EXPECT_EQ(world.RaycastNonAlloc({0, 0, 3}, {0, 0, -1}, hits, 20.0f), 2);
    EXPECT_EQ(NameOf(hits[0]), "Lid");
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(NameOf(hits[1]), "Crate");
}

TEST_F(PhysicsScene, MeshCollidersAreHitOnTheirTrianglesAndHaveNoInside) {
    auto& floor = Make("Ground", {0, 0, 0}).AddComponent<MeshCollider>();
    floor.SetMesh(ProceduralMesh::Plane);
    auto& ramp = Make("Ramp", {10, 0, 0}).AddComponent<MeshCollider>();
    ramp.SetMesh(ProceduralMesh::Ramp);
    ramp.GetTransform().SetLocalScale(glm::vec3(4.0f));

    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({1.3f, 5, 2.1f}, {0, -1, 0}, hit));
    EXPECT_EQ(NameOf(hit), "Ground");
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    // From below, the normal still faces the ray.
    ASSERT_TRUE(world.Raycast({1.3f, -5, 2.1f}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-3f);
    // Off the plane's 10 × 10 metres there is nothing.
    EXPECT_FALSE(world.Raycast({5.5f, 5, 0}, {0, -1, 0}));

    // The scaled ramp (4 m, 45°): straight down onto its middle hits the slope at y = 0.
    ASSERT_TRUE(world.Raycast({10, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(NameOf(hit), "Ramp");
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(hit.normal.z, -std::sqrt(0.5f), 1e-3f);
    // A sphere resting on the plane overlaps it; one inside the ramp's volume, clear of
    // its faces, does not (a mesh is only its surface).
    EXPECT_TRUE(world.CheckSphere({0, 0.3f, 0}, 0.35f));
    EXPECT_FALSE(world.CheckSphere({10, -1.0f, 1.0f}, 0.3f));
    EXPECT_TRUE(world.SphereCast({0, 3, 0}, 0.5f, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 2e-3f);
}

TEST_F(PhysicsScene, QueriesSeeAMovedStaticColliderAfterTheStep) {
    BoxCollider& box = Box("Box", {0, 0, 5});
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}));
    box.GetTransform().SetLocalPosition({3, 0, 5});
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1})) << "as of the last step";
    world.SyncTransforms();
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}));
    box.GetTransform().SetLocalPosition({0, 0, 5});
    Steps(1);
    EXPECT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}));
}

}  // namespace
