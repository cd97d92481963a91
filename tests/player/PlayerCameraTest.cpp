// The camera rig: the virtual camera is drawn in before an obstacle between the hero and
// its rest place, within the limits, and follows the hero without lag.
#include "HeroTestSupport.h"
#include "platform/camera/VirtualCamera.h"
#include "player/PlayerCameraController.h"

namespace HeroTest {
namespace {

TEST_F(HeroScene, TheCameraIsDrawnInBeforeAnObstacle) {
    MakeHero();
    // The rig half a unit above the hero, unrotated; the camera 10 units behind it.
    GameObject& rigObject = Make("Rig", {0.0f, 0.5f, 0.0f}, 0, &player->GetGameObject());
    rigObject.SetActive(false);
    auto& rig = rigObject.AddComponent<Player::PlayerCameraController>();
    GameObject& cameraObject = Make("VirtualCamera", {0.0f, 0.0f, -10.0f}, 0, &rigObject);
    rig.virtualCamera.Reset(&cameraObject.AddComponent<VirtualCamera>());
    rig.playerController.Reset(player);
    rig.obstacleLayer = LayerMask::Of(kObstacleLayer);
    rig.maxDistance = -8.0f;
    rig.minDistance = -2.0f;
    rigObject.SetActive(true);
    EXPECT_EQ(rigObject.Parent(), nullptr) << "the rig leaves the hero, keeping its place";

    struct Case {
        float hitDistance;  // where the swept sphere (radius 0.2) touches the wall
        float depth;
    } cases[] = {{3.0f, -3.0f}, {1.0f, -2.0f}, {9.0f, -8.0f}, {-1.0f, -8.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitDistance);
        GameObject* wall = nullptr;
        if (c.hitDistance > 0.0f) {
            wall = &Make("Wall", {0.0f, 0.5f, -(c.hitDistance + 0.2f + 0.05f)}, kObstacleLayer);
            wall->AddComponent<BoxCollider>().SetSize({4.0f, 4.0f, 0.1f});
        }
        Frames(2, 0.05f);  // 0.05 s at the default rate: the camera jumps to its depth
        EXPECT_NEAR(rig.TargetDistance(), c.depth, 0.02f);
        EXPECT_NEAR(cameraObject.GetTransform().LocalPosition().z, c.depth, 0.02f);
        if (wall)
            Destroy(wall);
        Frames(1, 0.05f);
    }

    // The rig follows the hero at once; only the depth is smoothed.
    Steer({0.0f, 1.0f});
    Frames(30);
    EXPECT_NEAR(rigObject.GetTransform().Position().z, HeroPosition().z, 1e-4f);
    EXPECT_NEAR(rigObject.GetTransform().Position().y, HeroPosition().y + 0.5f, 1e-4f);
}

}  // namespace
}  // namespace HeroTest
