// The vignette follows the slow-motion factor: its target and its glide.
#include "HeroTestSupport.h"
#include "platform/effects/PostProcessVolume.h"
#include "player/PlayerCameraVignette.h"

namespace HeroTest {
namespace {

TEST_F(HeroScene, TheVignetteHeadsForItsTargetAndJumpsThereOnLongFrames) {
    MakeHero();
    GameObject& volumeObject = Make("PostProcess");
    auto& volume = volumeObject.AddComponent<PostProcessVolume>();
    volume.vignette.SetIntensity(0.1f);
    auto& vignette = volumeObject.AddComponent<Player::PlayerCameraVignette>();

    struct Case {
        float factor;
        float target;
    } targets[] = {{0.1f, 0.91f}, {1.0f, 0.1f}, {1.5f, 0.1f}, {0.0f, 1.0f}, {-1.0f, 1.0f}};
    for (const Case& c : targets)
        EXPECT_NEAR(vignette.TargetFor(c.factor), c.target, 1e-5f) << c.factor;

    // Idle: the factor is 0.1, the target 0.91. At 1/60 s the glide takes a twelfth of
    // the gap; a frame of 0.2 s lands on the target.
    Frames(1);
    EXPECT_FLOAT_EQ(timeScale->CurrentTimeScale(), 0.1f);
    const float before = volume.vignette.intensity;
    Frames(1);
    const float after = volume.vignette.intensity;
    EXPECT_NEAR(after - before, (0.91f - before) * 5.0f / 60.0f, 1e-4f);
    Frames(1, 0.2f);
    EXPECT_NEAR(volume.vignette.intensity, 0.91f, 1e-5f);
}

}  // namespace
}  // namespace HeroTest
