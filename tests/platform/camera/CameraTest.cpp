#include <gtest/gtest.h>

#include <cmath>

#include "platform/app/Engine.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/display/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

using namespace Platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class CameraTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
    Scene& scene = engine.Services().Get<SceneManager>().CreateScene("Test");

    Camera& MakeCamera(const char* name, glm::vec3 position, glm::vec3 euler) {
        GameObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerAngles(euler);
        return o.AddComponent<Camera>();
    }
};

// Where a point lands, worked out from the field of view by hand: at depth d, the top of
// a 60-degree view is d * tan(30) above the axis and the right edge aspect times that.
TEST_F(CameraTest, PointsProjectToTheExpectedPixels) {
    const float t = std::tan(glm::radians(30.0f));
    const float aspect = 720.0f / 1280.0f;
    struct Case {
        const char* what;
        glm::vec3 position, euler, point, expected;
    } cases[] = {
        {"centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {360, 640, 10}},
        {"top edge", {0, 0, 0}, {0, 0, 0}, {0, 10 * t, 10}, {360, 1280, 10}},
        {"right edge", {0, 0, 0}, {0, 0, 0}, {10 * t * aspect, 0, 10}, {720, 640, 10}},
        {"bottom-left quarter",
         {0, 0, 0},
         {0, 0, 0},
         {-5 * t * aspect, -5 * t, 10},
         {180, 320, 10}},
        {"moved camera", {3, 2, -5}, {0, 0, 0}, {3, 2 + 2 * t, -1}, {360, 960, 4}},
        // Turned to look along +X: its right is -Z.
        {"yawed right", {0, 0, 0}, {0, 90, 0}, {8, 0, -8 * t * aspect}, {720, 640, 8}},
        // Pitched down 90 degrees: looks along -Y, and its top points along +Z.
        {"looking down", {0, 10, 0}, {90, 0, 0}, {0, 0, 10 * t}, {360, 1280, 10}},
        // Behind the camera the depth is negative.
        {"behind", {0, 0, 0}, {0, 0, 0}, {0, 0, -4}, {360, 640, -4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Camera& camera = MakeCamera(c.what, c.position, c.euler);
        glm::vec3 screen = camera.WorldToScreenPoint(c.point);
        EXPECT_NEAR(screen.x, c.expected.x, 0.05f);
        EXPECT_NEAR(screen.y, c.expected.y, 0.05f);
        EXPECT_NEAR(screen.z, c.expected.z, 1e-4f);
    }
}

TEST_F(CameraTest, TheRayThroughAPointsPixelPassesThroughThePoint) {
    Camera& camera = MakeCamera("camera", {1, 6, -9}, {25, -30, 0});
    camera.fieldOfView = 45;
    const glm::vec3 points[] = {{0, 0, 0}, {-3, 1, 4}, {5, -2, 10}, {2, 6, -2}, {-8, 0, 20}};
    Transform& eye = camera.GetTransform();
    for (glm::vec3 p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
        glm::vec3 screen = camera.WorldToScreenPoint(p);
        ASSERT_GT(screen.z, 0.0f);
        Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The ray starts on the near plane, in front of the camera.
        EXPECT_NEAR(glm::dot(ray.origin - eye.Position(), eye.Forward()), camera.nearClipPlane,
                    1e-3f);
        float along = glm::dot(p - ray.origin, ray.direction);
        EXPECT_GT(along, 0.0f);
        EXPECT_NEAR(glm::length(ray.GetPoint(along) - p), 0.0f, 2e-3f);
        // And back from the pixel at the point's depth.
        EXPECT_NEAR(glm::length(camera.ScreenToWorldPoint(screen) - p), 0.0f, 2e-3f);
    }
}

TEST_F(CameraTest, ProjectionsUseTheEnginesScreen) {
    Camera& camera = MakeCamera("camera", {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(camera.PixelWidth(), 720);
    EXPECT_EQ(camera.PixelHeight(), 1280);

    engine.Services().Get<Screen>().SetSize({1280, 720});
    const float t = std::tan(glm::radians(30.0f));
    // A landscape screen: the same point at the top edge, now with a wider view.
    glm::vec3 top = camera.WorldToScreenPoint({0, 10 * t, 10});
    EXPECT_NEAR(top.x, 640, 0.05f);
    EXPECT_NEAR(top.y, 720, 0.05f);
    glm::vec3 right = camera.WorldToScreenPoint({10 * t * 1280.0f / 720.0f, 0, 10});
    EXPECT_NEAR(right.x, 1280, 0.05f);

    // A camera that belongs to no scene yet keeps the default size.
    auto loose = GameObject::Create("loose");
    Camera& dormant = loose->AddComponent<Camera>();
    EXPECT_EQ(dormant.PixelWidth(), 720);
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraThatIsLive) {
    Camera& first = MakeCamera("first", {0, 0, 0}, {0, 0, 0});
    Camera& tagged = MakeCamera("tagged", {0, 0, 0}, {0, 0, 0});
    tagged.GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(engine.Services()), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine.Services()), &first);
    first.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(engine.Services()), nullptr);
}

// Scenes made from services without an engine (no camera registry) find their cameras by
// walking the scenes, with the same answers.
TEST(CameraWithoutEngineTest, MainAndTheFollowWalkTheScenes) {
    ServiceRegistry services;
    Clock clock;
    LifeCycle life;
    RoutineScheduler routines{clock};
    services.Provide(clock);
    services.Provide(life);
    services.Provide(routines);
    SceneManager scenes{services};
    services.Provide(scenes);
    Scene& scene = scenes.ActiveScene();

    auto& first = scene.CreateObject("first").AddComponent<Camera>();
    auto& tagged = scene.CreateObject("tagged").AddComponent<Camera>();
    tagged.GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(services), &tagged);
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(services), &first);

    GameObject& rig = scene.CreateObject("rig");
    rig.GetTransform().SetPosition({4, 5, 6});
    auto& low = scene.CreateObject("low").AddComponent<VirtualCamera>();
    low.priority = 1;
    rig.AddComponent<VirtualCamera>().priority = 3;
    EXPECT_EQ(VirtualCamera::Live(services), rig.GetComponent<VirtualCamera>());
    Camera::FollowVirtualCameras(services);
    EXPECT_EQ(first.GetTransform().Position(), glm::vec3(4, 5, 6));
    EXPECT_NE(tagged.GetTransform().Position(), glm::vec3(4, 5, 6));  // switched off
    scenes.ActiveScene().DestroyAll();
}

class VirtualCameraTest : public CameraTest {
protected:
    VirtualCamera& MakeVirtual(const char* name, int priority, glm::vec3 position,
                               glm::vec3 euler) {
        GameObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerAngles(euler);
        auto& v = o.AddComponent<VirtualCamera>();
        v.priority = priority;
        return v;
    }
    static float Distance(const Transform& a, const Transform& b) {
        return glm::length(a.Position() - b.Position());
    }
};

TEST_F(VirtualCameraTest, TheMainCameraTakesThePlaceOfTheLiveVirtualCameraOfHighestPriority) {
    Camera& camera = MakeCamera("camera", {0, 0, 0}, {0, 0, 0});
    VirtualCamera& low = MakeVirtual("low", 5, {1, 2, 3}, {0, 45, 0});
    VirtualCamera& high = MakeVirtual("high", 20, {-4, 8, -6}, {30, 0, 0});

    engine.Frame(kFrame);
    EXPECT_LT(Distance(camera.GetTransform(), high.GetTransform()), 1e-5f);
    EXPECT_NEAR(
        glm::abs(glm::dot(camera.GetTransform().Rotation(), high.GetTransform().Rotation())), 1.0f,
        1e-5f);

    // The rig moves: the camera follows in the same frame.
    high.GetTransform().SetPosition({0, 9, -7});
    engine.Frame(kFrame);
    EXPECT_LT(Distance(camera.GetTransform(), high.GetTransform()), 1e-5f);

    high.GetGameObject().SetActive(false);
    engine.Frame(kFrame);
    EXPECT_LT(Distance(camera.GetTransform(), low.GetTransform()), 1e-5f);
    EXPECT_NEAR(camera.GetTransform().EulerAngles().y, 45.0f, 1e-3f);

    // With no live virtual camera the camera stays where it was left.
    low.SetEnabled(false);
    engine.Frame(kFrame);
    EXPECT_LT(Distance(camera.GetTransform(), low.GetTransform()), 1e-5f);
}

// A rig that places itself in LateUpdate (it follows the hero after the hero moved).
class LateRig : public Component {
public:
    glm::vec3 next{0.0f};
    void LateUpdate() override { GetTransform().SetPosition(next); }
};

TEST_F(VirtualCameraTest, ARigMovedInLateUpdateIsFollowedInTheSameFrame) {
    // The camera is made first, so any LateUpdate of its own would run before the rig's.
    Camera& camera = MakeCamera("camera", {0, 0, 0}, {0, 0, 0});
    VirtualCamera& rig = MakeVirtual("rig", 10, {0, 0, 0}, {0, 0, 0});
    auto& mover = rig.GetGameObject().AddComponent<LateRig>();
    for (int i = 1; i <= 3; ++i) {
        mover.next = glm::vec3(i, 0, -5);
        engine.Frame(kFrame);
        EXPECT_LT(Distance(camera.GetTransform(), rig.GetTransform()), 1e-5f) << "frame " << i;
    }
}

TEST_F(VirtualCameraTest, AShakeMovesTheCameraNotTheRigAndFadesOut) {
    Camera& camera = MakeCamera("camera", {0, 0, 0}, {0, 0, 0});
    VirtualCamera& rig = MakeVirtual("rig", 10, {0, 5, -10}, {0, 0, 0});
    const glm::vec3 rest = rig.GetTransform().Position();

    rig.Shake(0.5f, 0.5f, 20.0f);
    EXPECT_TRUE(rig.IsShaking());
    float largest = 0.0f;
    for (int i = 0; i < 24; ++i) {  // 0.4 s
        engine.Frame(kFrame);
        EXPECT_EQ(rig.GetTransform().Position(), rest);
        float off = glm::length(camera.GetTransform().Position() - rest);
        EXPECT_LE(off, 0.5f + 1e-4f);
        largest = std::max(largest, off);
    }
    EXPECT_GT(largest, 0.1f);
    EXPECT_TRUE(rig.IsShaking());
    // A weaker shake does not cut a stronger one short...
    rig.Shake(0.001f, 5.0f);
    for (int i = 0; i < 7; ++i)
        engine.Frame(kFrame);
    EXPECT_FALSE(rig.IsShaking());
    EXPECT_LT(glm::length(camera.GetTransform().Position() - rest), 1e-6f);

    // ...and a stopped one leaves the camera at rest at once.
    rig.Shake(1.0f, 2.0f);
    engine.Frame(kFrame);
    EXPECT_GT(glm::length(camera.GetTransform().Position() - rest), 1e-3f);
    rig.StopShake();
    engine.Frame(kFrame);
    EXPECT_LT(glm::length(camera.GetTransform().Position() - rest), 1e-6f);
}

TEST_F(VirtualCameraTest, AShakeRunsOnGameTime) {
    VirtualCamera& rig = MakeVirtual("rig", 10, {0, 0, 0}, {0, 0, 0});
    engine.Services().Get<Clock>().SetTimeScale(0.0f);
    rig.Shake(1.0f, 0.1f);
    for (int i = 0; i < 30; ++i)
        engine.Frame(kFrame);
    EXPECT_TRUE(rig.IsShaking());
    engine.Services().Get<Clock>().SetTimeScale(1.0f);
    for (int i = 0; i < 7; ++i)
        engine.Frame(kFrame);
    EXPECT_FALSE(rig.IsShaking());
}

}  // namespace
