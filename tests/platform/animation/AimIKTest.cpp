/*
 * Checks that an aim solver turns an arm toward a target by as much as its weight allows. The
 * fixture places the arm at height 1, hanging down, and the target 5 units ahead at the same
 * height. A test sets the pose, the weight or the controller's state, runs one Frame and reads the
 * result through Pointing.
 */
#include <gtest/gtest.h>

#include "platform/animation/AimController.h"
#include "platform/animation/AimIK.h"
#include "platform/app/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

using namespace Platform;

namespace {

class AimIKTest : public ::testing::Test {
protected:
    AimIKTest() {
        GameObject& arm = scene.CreateObject("Arm");
        arm.GetTransform().SetPosition({0, 1, 0});
        ik = &arm.AddComponent<AimIK>();
        ik->axis = {0, -1, 0};  // the arm hangs down
        controller = &arm.AddComponent<AimController>();
        GameObject& t = scene.CreateObject("Target");
        t.GetTransform().SetPosition({0, 1, 5});
        target = &t;
        controller->target.Reset(target);
    }
    // Rotates the same local axis that the constructor gave the solver; the two must stay equal.
    glm::vec3 Pointing() const { return ik->GetTransform().Rotation() * glm::vec3(0, -1, 0); }
    void Frame() { engine.Frame(1.0f / 60.0f); }

    // Members are initialised in the order declared, so engine must stay above scene, whose
    // initialiser calls into it.
    Engine engine{EngineOptions{.openAudioDevice = false, .randomSeed = 1}};
    Scene& scene = engine.Services().Get<SceneManager>().CreateScene("Test");
    AimIK* ik = nullptr;
    AimController* controller = nullptr;
    GameObject* target = nullptr;
};

TEST_F(AimIKTest, TheWeightBlendsFromTheAnimatedPoseToFullyAimed) {
    struct Case {
        float weight;
        glm::vec3 pointing;
    };
    // Halfway between straight down and straight ahead is 45 degrees, so both components have the
    // length sqrt(0.5), about 0.707.
    const float half = std::sqrt(0.5f);
    const Case cases[] = {{0.0f, {0, -1, 0}}, {1.0f, {0, 0, 1}}, {0.5f, {0, -half, half}}};
    for (const Case& c : cases) {
        // The solver turns the transform itself, so without this the 0.5 case would start from the
        // fully aimed pose of the case before it.
        ik->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));  // the pose the animation left
        ik->positionWeight = c.weight;
        Frame();
        const glm::vec3 p = Pointing();
        EXPECT_NEAR(p.x, c.pointing.x, 1e-4f) << c.weight;
        EXPECT_NEAR(p.y, c.pointing.y, 1e-4f) << c.weight;
        EXPECT_NEAR(p.z, c.pointing.z, 1e-4f) << c.weight;
    }
}

TEST_F(AimIKTest, ASwitchedOffControllerOrNoTargetLeavesThePose) {
    // At full weight, an unchanged pose can only come from the disabled controller or the missing
    // target.
    ik->positionWeight = 1.0f;
    controller->SetEnabled(false);
    Frame();
    EXPECT_NEAR(Pointing().y, -1.0f, 1e-5f);
    controller->SetEnabled(true);
    controller->target.Reset();
    Frame();
    EXPECT_NEAR(Pointing().y, -1.0f, 1e-5f);
}

}  // namespace
