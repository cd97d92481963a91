// The physics wrapper beside the raw Bullet calls it stands on, in one program, so each
// ratio comes from one run on one machine:
//   - all-hits sphere cast among 1,000 colliders vs convexSweepTest with an all-hits
//     callback (target: within 1.5×)
//   - closest ray cast vs rayTest with a closest-hit callback (1.5×)
//   - sphere overlap vs contactTest with a sphere (1.5×)
//   - one step of 500 dynamic boxes vs stepSimulation (1.3×)
// Both sides get the same shapes at the same places (one seeded generator) and the same
// queries in the same order; each reports how many hits it found, so it is plain that
// they do the same work. The ratios are printed after the table.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"

namespace {

using namespace Platform;

// Shape count for both query scenes and both resting-level benchmarks. The "1,000" in the row
// labels of PrintRatios is plain text and has to be changed along with it.
constexpr int kColliders = 1000;
// Length of the query list and of the overlap centre list. The timed loops walk them with i++ %
// size, so a benchmark that runs more than 256 iterations starts again from the first entry.
constexpr int kQueries = 256;
constexpr int kBoxes = 500;
// 100 steps of 0.02 s make 2 s of simulated time per timed run. The same constant divides the
// run's time in the "step" counters and in PrintRatios, so per-step figures follow when it
// changes.
constexpr int kStepsPerRun = 100;
constexpr float kStep = 0.02f;

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

// ---- the query scene: the same 1,000 shapes for both sides -----------------------------------

enum class Kind { Box, Sphere, Capsule };
// `size` holds raw random draws, which both scene builders scale in the same way: a sphere's
// radius is x * 0.5, a capsule's radius x * 0.3 and its height y * 2. A draw of x = 2, y = 1 gives
// a capsule of radius 0.6 and height 2.
struct Shape {
    Kind kind;
    glm::vec3 position;
    glm::vec3 size;  // box: full size; sphere: x = radius; capsule: x = radius, y = height
};

// The generator is seeded afresh on each call, so separate calls return the same list. The wrapper
// and raw benchmarks rely on this, as each calls it for itself.
std::vector<Shape> MakeShapes() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-50.0f, 50.0f), y(0.0f, 20.0f), s(0.5f, 3.0f);
    std::vector<Shape> shapes;
    for (int i = 0; i < kColliders; ++i) {
        // Of every 20 shapes, remainders 0–11 are boxes, 12–16 spheres and 17–19 capsules, so
        // 1,000 shapes split into 600, 250 and 150.
        const Kind kind = i % 20 < 12 ? Kind::Box : (i % 20 < 17 ? Kind::Sphere : Kind::Capsule);
        // Three size draws are taken whatever the kind, though a sphere uses one. The random
        // sequence therefore doesn't depend on the kind, and changing the mix above leaves
        // positions and sizes as they were. The braces also fix the order of the draws, left to
        // right.
        shapes.push_back({kind, {x(rng), y(rng), x(rng)}, {s(rng), s(rng), s(rng)}});
    }
    return shapes;
}

struct Query {
    glm::vec3 origin;
    glm::vec3 direction;
};

std::vector<Query> MakeQueries() {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f), x(-50.0f, 50.0f), y(0.0f, 20.0f);
    std::vector<Query> queries;
    for (int i = 0; i < kQueries; ++i) {
        // From outside one side of the field, across it.
        const glm::vec3 origin(-60.0f, y(rng), x(rng));
        // The target gives a direction and not an end point: casts are 120 m long, which reaches x
        // = 60 when y and z don't change. With a drop of 20 and a sideways run of 100 the line is
        // about 157 m long, and the cast stops near x = 31.
        const glm::vec3 target(60.0f, y(rng), x(rng));
        queries.push_back({origin, glm::normalize(target - origin)});
    }
    return queries;
}

// The wrapper's side: an engine, a scene, one object per collider.
struct WrapperScene {
    // These three members initialise in declaration order, and the order matters: the scene is
    // created once the engine exists, and the world is looked up from that scene. Moving `world`
    // above `scene` would read a reference that isn't bound yet.
    Engine engine{EngineOptions{.contentDir = {}, .openAudioDevice = false, .randomSeed = 1}};
    Scene& scene = Engine::Scenes().CreateScene("Bench");
    PhysicsWorld& world = *PhysicsWorldOf(scene);

    explicit WrapperScene(const std::vector<Shape>& shapes) {
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            const Shape& s = shapes[i];
            GameObject& o = scene.CreateObject("C" + std::to_string(i));
            o.GetTransform().SetLocalPosition(s.position);
            switch (s.kind) {
                case Kind::Box:
                    o.AddComponent<BoxCollider>().SetSize(s.size);
                    break;
                case Kind::Sphere:
                    // The scale factors here and in the capsule case are repeated in RawWorld's
                    // list constructor. Change both together, or the two sides query different
                    // geometry.
                    o.AddComponent<SphereCollider>().SetRadius(s.size.x * 0.5f);
                    break;
                case Kind::Capsule: {
                    auto& c = o.AddComponent<CapsuleCollider>();
                    c.SetRadius(s.size.x * 0.3f);
                    c.SetHeight(s.size.y * 2.0f);
                    break;
                }
            }
        }
        engine.Frame(kStep);  // everything built and stepped once
    }
};

// The raw side: a Bullet world with the same shapes in it. By default it is set up the way
// the wrapper sets up its own (static objects asleep, their bounds not recomputed every
// step), so a ratio measures the wrapper and not a setting; `bulletDefaults` keeps Bullet's
// own defaults instead, for comparison.
struct RawWorld {
    // The world keeps pointers to the four objects declared above it, so they must be built before
    // it and destroyed after it, which this order gives. The owning vectors come after the world
    // and are thus freed first; the destructor deals with that.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    bool bulletDefaults = false;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    explicit RawWorld(bool defaults = false) : bulletDefaults(defaults) {
        world.setGravity(btVector3(0, -9.81f, 0));
        if (!bulletDefaults)
            world.setForceUpdateAllAabbs(false);
    }
    // Everything is taken out of the world before the vectors free it. Bullet's world destructor
    // walks the objects still registered, and by then those objects would be gone. Members are
    // destroyed in reverse order, so bodies and objects also go before the shapes they point to.
    ~RawWorld() {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }

    // The shape is borrowed, not owned: the caller keeps it in `shapes` for as long as the world
    // lives. A plain btCollisionObject counts as static in Bullet, so no mass or body is needed.
    void AddStatic(btCollisionShape* shape, const glm::vec3& position) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        // Placed before it is added, because Bullet computes the object's bounds on insertion.
        // With the sleeping state set below, later steps don't refresh them.
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(position)));
        o->setFriction(0.6f);
        // Goes together with setForceUpdateAllAabbs(false) in the constructor: Bullet then skips
        // the bounds of inactive objects only, and a new collision object starts out active. With
        // one setting and not the other, the bounds would still be redone each step.
        if (!bulletDefaults)
            o->forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(o.get());
        objects.push_back(std::move(o));
    }

    static std::unique_ptr<btBoxShape> MakeBox(const glm::vec3& size) {
        // btBoxShape takes half extents, while callers pass full sizes.
        const glm::vec3 half = size * 0.5f;
        auto box = std::make_unique<btBoxShape>(Bt(half));
        // The margin is 0.04 unless the box is thin, when it shrinks to a quarter of the smallest
        // half extent. The smallest random side, 0.5, has a half of 0.25 and a quarter of that is
        // 0.0625, so 0.04 stands; a side of 0.1 would get 0.0125.
        box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
        return box;
    }

    // Delegates to the bool constructor first, so gravity and the bounds setting are in place
    // before the first shape is added.
    explicit RawWorld(const std::vector<Shape>& list) : RawWorld(false) {
        for (const Shape& s : list) {
            switch (s.kind) {
                case Kind::Box:
                    shapes.push_back(MakeBox(s.size));
                    break;
                case Kind::Sphere:
                    shapes.push_back(std::make_unique<btSphereShape>(s.size.x * 0.5f));
                    break;
                case Kind::Capsule: {
                    // btCapsuleShape wants the distance between the cap centres, so both radii
                    // come off the total height. With x = 3 and y = 0.5 the radius is 0.9 and 1.0
                    // - 1.8 is negative; the clamp to 0 leaves a plain sphere of radius 0.9.
                    const float r = s.size.x * 0.3f;
                    shapes.push_back(std::make_unique<btCapsuleShape>(
                        r, std::max(s.size.y * 2.0f - 2 * r, 0.0f)));
                    break;
                }
            }
            // Relies on each case above having pushed exactly one shape. The raw pointer stays
            // good as the vector grows, since the shape itself lives on the heap.
            AddStatic(shapes.back().get(), s.position);
        }
        // With zero substeps allowed, Bullet takes one step of exactly the time given instead of
        // saving time up for fixed steps. The wrapper's scene likewise runs one frame before any
        // query.
        world.stepSimulation(kStep, 0, kStep);
    }
};

// ---- queries -------------------------------------------------------------------------------

void BM_SphereCastAll_Wrapper(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    WrapperScene w(MakeShapes());
    const auto queries = MakeQueries();
    // Room for 64 hits, the same as in RawAllSweep, so neither side has space for more results
    // than the other.
    std::array<RaycastHit, 64> hits;
    std::size_t i = 0;
    long found = 0;
    for (auto _ : state) {
        const Query& q = queries[i++ % queries.size()];
        found += w.world.SphereCastNonAlloc(q.origin, 0.5f, q.direction, hits, 120.0f);
        benchmark::DoNotOptimize(hits.data());
    }
    // Compare this with the raw side's figure to see that both did the same work. The library
    // picks the iteration count for each benchmark, so a last, partial pass over the 256 queries
    // can shift the average slightly.
    state.counters["hits_per_cast"] =
        static_cast<double>(found) / static_cast<double>(state.iterations());
}

// Collects hits in the order Bullet reports them, which is not sorted by distance. Entries of
// `hits` from `count` on are uninitialised.
struct RawAllSweep : btCollisionWorld::ConvexResultCallback {
    struct Hit {
        const btCollisionObject* object;
        btScalar fraction;
        btVector3 normal, point;
    };
    std::array<Hit, 64> hits;
    int count = 0;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        // Once the array is full, further hits are dropped, so `count` stops at 64 while the sweep
        // itself runs on.
        if (count < static_cast<int>(hits.size()))
            hits[static_cast<std::size_t>(count++)] = {r.m_hitCollisionObject, r.m_hitFraction,
                                                       r.m_hitNormalLocal, r.m_hitPointLocal};
        return m_closestHitFraction;  // kept at 1, or Bullet drops every farther hit
    }
};

void BM_SphereCastAll_Raw(benchmark::State& state) {
    RawWorld raw(MakeShapes());
    const auto queries = MakeQueries();
    btSphereShape sphere(0.5f);
    std::size_t i = 0;
    long found = 0;
    for (auto _ : state) {
        const Query& q = queries[i++ % queries.size()];
        // A new callback for each cast, since `count` starts at zero only on construction; its
        // setup is part of the timed work.
        RawAllSweep cb;
        const btTransform from(btQuaternion::getIdentity(), Bt(q.origin));
        const btTransform to(btQuaternion::getIdentity(), Bt(q.origin + q.direction * 120.0f));
        raw.world.convexSweepTest(&sphere, from, to, cb);
        found += cb.count;
        benchmark::DoNotOptimize(cb.hits.data());
    }
    state.counters["hits_per_cast"] =
        static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_RaycastClosest_Wrapper(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    WrapperScene w(MakeShapes());
    const auto queries = MakeQueries();
    std::size_t i = 0;
    long found = 0;
    for (auto _ : state) {
        const Query& q = queries[i++ % queries.size()];
        RaycastHit hit;
        // The bool adds 0 or 1, so `found` counts the rays that hit something and the counter
        // below is a rate between 0 and 1.
        found += w.world.Raycast(q.origin, q.direction, hit, 120.0f);
        benchmark::DoNotOptimize(hit.distance);
    }
    state.counters["hit_rate"] =
        static_cast<double>(found) / static_cast<double>(state.iterations());
}

void BM_RaycastClosest_Raw(benchmark::State& state) {
    RawWorld raw(MakeShapes());
    const auto queries = MakeQueries();
    std::size_t i = 0;
    long found = 0;
    for (auto _ : state) {
        const Query& q = queries[i++ % queries.size()];
        const btVector3 from = Bt(q.origin), to = Bt(q.origin + q.direction * 120.0f);
        // This callback lowers its closest fraction with each nearer hit, which lets Bullet
        // discard farther ones, unlike the all-hits sweep above. It carries the result of one ray,
        // so it is rebuilt for each query.
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        raw.world.rayTest(from, to, cb);
        found += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
    state.counters["hit_rate"] =
        static_cast<double>(found) / static_cast<double>(state.iterations());
}

// Overlaps: spheres of 4 m about points inside the field.
std::vector<glm::vec3> MakeCentres() {
    // A fixed seed again, so the wrapper and raw benchmarks test the same centres in the same
    // order.
    std::mt19937 rng(13);
    std::uniform_real_distribution<float> x(-50.0f, 50.0f), y(0.0f, 20.0f);
    std::vector<glm::vec3> centres;
    for (int i = 0; i < kQueries; ++i)
        centres.push_back({x(rng), y(rng), x(rng)});
    return centres;
}
constexpr float kOverlapRadius = 4.0f;

void BM_OverlapSphere_Wrapper(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    WrapperScene w(MakeShapes());
    const auto centres = MakeCentres();
    std::array<Collider*, 64> found;
    std::size_t i = 0;
    long total = 0;
    for (auto _ : state) {
        total +=
            w.world.OverlapSphereNonAlloc(centres[i++ % centres.size()], kOverlapRadius, found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found_per_query"] =
        static_cast<double>(total) / static_cast<double>(state.iterations());
}

// Bullet's contact test reports contact points, not objects, so one collider can arrive several
// times. This callback turns them into a list of distinct objects, as the wrapper returns distinct
// colliders to compare with.
struct RawOverlap : btCollisionWorld::ContactResultCallback {
    std::array<const btCollisionObject*, 64> found;
    int count = 0;
    btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* other, int, int) override {
        // Bullet also reports shapes a little apart; an overlap is what touches.
        if (pt.getDistance() >= 0)
            return 0;
        const btCollisionObject* o = other->getCollisionObject();
        // The search covers the first `count` entries, the rest being uninitialised. A box
        // touching the probe at four points is stored at the first and found again at the other
        // three, so it counts once.
        if (count < static_cast<int>(found.size()) &&
            std::find(found.begin(), found.begin() + count, o) == found.begin() + count)
            found[static_cast<std::size_t>(count++)] = o;
        return 0;
    }
};

void BM_OverlapSphere_Raw(benchmark::State& state) {
    RawWorld raw(MakeShapes());
    const auto centres = MakeCentres();
    btSphereShape sphere(kOverlapRadius);
    // The probe is never added to the world; contactTest takes it from outside. One object serves
    // all queries, with its transform changed before each, and it borrows the sphere declared
    // above it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    std::size_t i = 0;
    long total = 0;
    for (auto _ : state) {
        probe.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), Bt(centres[i++ % centres.size()])));
        RawOverlap cb;
        raw.world.contactTest(&probe, cb);
        total += cb.count;
        benchmark::DoNotOptimize(cb.found.data());
    }
    state.counters["found_per_query"] =
        static_cast<double>(total) / static_cast<double>(state.iterations());
}

// ---- the step ---------------------------------------------------------------------------------

// 500 boxes in a 10 × 5 × 10 block over a floor: they fall, land and stack.
glm::vec3 BoxStart(int i) {
    // The units digit of i sets x, the tens digit z and the hundreds the layer. Box 347 starts at
    // (3.5, 4.6, -1). One-metre cubes are thus 0.5 m apart sideways and 0.2 m apart in height,
    // with the lowest layer's undersides 0.5 m above the floor's top at y = 0.
    return {1.5f * static_cast<float>(i % 10) - 7.0f, 1.0f + 1.2f * static_cast<float>(i / 100),
            1.5f * static_cast<float>((i / 10) % 10) - 7.0f};
}

// One timed run: kStepsPerRun steps from a fresh drop. Building the scene is not timed.
void BM_Step500_Wrapper(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    long awake = 0;
    for (auto _ : state) {
        // Timing is already running when an iteration begins, so it is stopped before anything is
        // built. The inner block makes the engine and its scene go out of scope before timing
        // resumes at the end, which keeps teardown out of the result too.
        state.PauseTiming();
        {
            Engine engine{
                EngineOptions{.contentDir = {}, .openAudioDevice = false, .randomSeed = 1}};
            Scene& scene = Engine::Scenes().CreateScene("Bench");
            PhysicsWorld& world = *PhysicsWorldOf(scene);
            GameObject& floor = scene.CreateObject("Floor");
            floor.GetTransform().SetLocalPosition({0, -0.5f, 0});
            floor.AddComponent<BoxCollider>().SetSize({60, 1, 60});
            std::vector<RigidBody*> bodies;
            for (int i = 0; i < kBoxes; ++i) {
                GameObject& o = scene.CreateObject("Box" + std::to_string(i));
                o.GetTransform().SetLocalPosition(BoxStart(i));
                o.AddComponent<BoxCollider>();
                auto& body = o.AddComponent<RigidBody>();
                // Matches the raw bodies, whose construction info leaves angular damping at
                // Bullet's default of 0. A different value would let the two piles settle
                // differently and change the work per step.
                body.SetAngularDrag(0.0f);
                bodies.push_back(&body);
            }
            // Called before the clock starts, so whatever it does for the 500 new objects isn't
            // charged to the first timed step.
            world.Flush();
            state.ResumeTiming();
            for (int s = 0; s < kStepsPerRun; ++s)
                world.Step(kStep);
            state.PauseTiming();
            // Counted after the clock stops. The average at the end, out of 500, should be close
            // on both sides: a pile that has gone to sleep is much cheaper to step.
            for (RigidBody* b : bodies)
                awake += !b->IsSleeping();
        }
        state.ResumeTiming();
    }
    // The two flags together turn this into time per step: the rate is steps per second over all
    // iterations, and the inversion makes it seconds per step. A run taking 50 ms for 100 steps
    // shows as 500 µs.
    state.counters["step"] = benchmark::Counter(
        static_cast<double>(kStepsPerRun),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["awake_at_end"] =
        static_cast<double>(awake) / static_cast<double>(state.iterations());
}

// The raw counterpart of BM_Step500_Wrapper, with the same floor, box positions, step count and
// pausing of the clock. Changes to one need to be made in the other for the ratio to mean
// anything.
void StepRaw(benchmark::State& state, bool bulletDefaults) {
    long awake = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            RawWorld raw(bulletDefaults);
            raw.shapes.push_back(RawWorld::MakeBox({60, 1, 60}));
            raw.AddStatic(raw.shapes.back().get(), {0, -0.5f, 0});
            // One cube shape is shared by all 500 bodies, and `raw.shapes` owns it.
            raw.shapes.push_back(RawWorld::MakeBox(glm::vec3(1.0f)));
            btCollisionShape* box = raw.shapes.back().get();
            btVector3 inertia(0, 0, 0);
            // For mass 1 and a 1 m cube this gives 1/6 about each axis. Left at zero, Bullet would
            // treat the boxes as unable to rotate.
            box->calculateLocalInertia(1.0f, inertia);
            for (int i = 0; i < kBoxes; ++i) {
                // No motion state is given, so Bullet takes the start position from
                // m_startWorldTransform. Friction and position must be set before the body is
                // made, because its constructor copies them out of `info`.
                btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, box, inertia);
                info.m_friction = 0.6f;
                info.m_startWorldTransform.setOrigin(Bt(BoxStart(i)));
                raw.bodies.push_back(std::make_unique<btRigidBody>(info));
                raw.world.addRigidBody(raw.bodies.back().get());
            }
            state.ResumeTiming();
            for (int s = 0; s < kStepsPerRun; ++s)
                raw.world.stepSimulation(kStep, 0, kStep);
            state.PauseTiming();
            // isActive is true until Bullet puts the body to sleep, so this counts the same thing
            // as !IsSleeping on the wrapper's side.
            for (auto& b : raw.bodies)
                awake += b->isActive();
        }
        state.ResumeTiming();
    }
    state.counters["step"] = benchmark::Counter(
        static_cast<double>(kStepsPerRun),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["awake_at_end"] =
        static_cast<double>(awake) / static_cast<double>(state.iterations());
}

void BM_Step500_Raw(benchmark::State& state) {
    StepRaw(state, false);
}
// The same with Bullet's defaults, where the floor's bounds are redone every step.
void BM_Step500_RawBulletDefaults(benchmark::State& state) {
    StepRaw(state, true);
}

// A level at rest: 1,000 static colliders and nothing moving. The wrapper still looks at
// every transform each step (that is how a moved collider is seen); Bullet alone has
// nothing to do. For information: no target.
void BM_StepIdleLevel_Wrapper(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    WrapperScene w(MakeShapes());
    // Steps the physics world directly instead of calling engine.Frame, so the rest of a frame
    // isn't measured.
    for (auto _ : state)
        w.world.Step(kStep);
}

void BM_StepIdleLevel_Raw(benchmark::State& state) {
    RawWorld raw(MakeShapes());
    for (auto _ : state)
        raw.world.stepSimulation(kStep, 0, kStep);
}

// The function names registered here are also the lookup keys in PrintRatios. Renaming one without
// the other makes its row vanish from the ratios with no error.
BENCHMARK(BM_SphereCastAll_Wrapper)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SphereCastAll_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastClosest_Wrapper)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastClosest_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlapSphere_Wrapper)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlapSphere_Raw)->Unit(benchmark::kMicrosecond);
// The iteration count is fixed for the three drop benchmarks. Paused setup doesn't count towards
// the library's minimum running time, so an automatic count could spend long on building scenes.
// Each side gets 20 runs of 100 steps.
BENCHMARK(BM_Step500_Wrapper)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Step500_Raw)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Step500_RawBulletDefaults)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StepIdleLevel_Wrapper)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepIdleLevel_Raw)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration (the median over --benchmark_repetitions), to
// print wrapper / raw after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Called by the library as results come in. The base class prints the usual table first, then
    // the times are stored for PrintRatios.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // The adjusted time is per iteration in the benchmark's own unit; dividing by the
            // multiplier brings microseconds and milliseconds to seconds, so 250 µs becomes 250 /
            // 1e6 = 0.00025.
            const double seconds =
                r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            // The bare function name, not the printed one: a fixed iteration count adds a suffix
            // to the latter, and the lookups by name would then miss.
            const std::string& name = r.run_name.function_name;
            if (r.run_type == Run::RT_Iteration)
                _runs[name].push_back(seconds);
            else if (r.aggregate_name == "median")
                _medians[name] = seconds;
        }
    }
    // Call it after the benchmarks have run, as it reads what ReportRuns stored.
    void PrintRatios() const {
        struct Pair {
            const char* what;
            const char* wrapper;
            const char* raw;
            double target;  // 0: for information
            double per;     // timed operations per iteration
        } pairs[] = {
            {"all-hits sphere cast, 1,000 colliders", "BM_SphereCastAll_Wrapper",
             "BM_SphereCastAll_Raw", 1.5, 1},
            {"closest ray cast, 1,000 colliders", "BM_RaycastClosest_Wrapper",
             "BM_RaycastClosest_Raw", 1.5, 1},
            {"sphere overlap, 1,000 colliders", "BM_OverlapSphere_Wrapper", "BM_OverlapSphere_Raw",
             1.5, 1},
            {"step of 500 dynamic boxes (per step)", "BM_Step500_Wrapper", "BM_Step500_Raw", 1.3,
             kStepsPerRun},
            {"  the same, raw with Bullet's defaults", "BM_Step500_Wrapper",
             "BM_Step500_RawBulletDefaults", 0, kStepsPerRun},
            {"step of a resting 1,000-collider level", "BM_StepIdleLevel_Wrapper",
             "BM_StepIdleLevel_Raw", 0, 1},
        };
        std::printf("\nwrapper / raw Bullet (same program, same run; medians):\n");
        for (const Pair& p : pairs) {
            const double w = Median(p.wrapper), r = Median(p.raw);
            // Median returns 0 for a benchmark that didn't run, for example one left out by a
            // filter. Its row is skipped, which also avoids dividing by zero.
            if (w <= 0.0 || r <= 0.0)
                continue;
            const double ratio = w / r;
            // `per` scales the printed times but cancels out of the ratio. A drop run of 0.05 s is
            // shown as 0.05 * 1e6 / 100 = 500 µs per step.
            std::printf("  %-40s %9.2f us vs %9.2f us   ratio %.2f", p.what, w * 1e6 / p.per,
                        r * 1e6 / p.per, ratio);
            if (p.target > 0)
                std::printf(" (target <= %.1f) %s", p.target, ratio <= p.target ? "ok" : "OVER");
            std::printf("\n");
        }
    }

private:
    // Prefers the library's own median, which it reports when a benchmark is repeated, and
    // otherwise works one out from the stored runs. Returns 0 when there is nothing for that name.
    double Median(const std::string& name) const {
        if (auto m = _medians.find(name); m != _medians.end())
            return m->second;
        auto it = _runs.find(name);
        if (it == _runs.end() || it->second.empty())
            return 0.0;
        // Sorts a copy, as the method is const. For an even count this takes the upper of the two
        // middle values: of four runs, the third smallest.
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    // Seconds per iteration, one entry for each repetition, keyed by function name.
    std::map<std::string, std::vector<double>> _runs;
    std::map<std::string, double> _medians;
};

}  // namespace

int main(int argc, char** argv) {
    // Initialize removes the flags it knows from argv, so whatever remains is unrecognised and
    // ends the program with 1 before anything runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    // Passing the reporter puts it in place of the library's default console output, which is why
    // this program has its own main instead of BENCHMARK_MAIN.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    // A ratio marked "OVER" doesn't change the exit code; targets show up in the printed text
    // alone.
    return 0;
}
