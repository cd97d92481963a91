#pragma once
// A headless engine with one scene and its physics world, stepped one fixed step per frame.

#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>

#include "platform/app/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"

namespace PhysicsTest {

using namespace Platform;

constexpr float kStep = 0.02f;  // the engine's default fixed step

class PhysicsScene : public ::testing::Test {
protected:
    // Frames of exactly one fixed step each.
    void Steps(int count = 1) {
        for (int i = 0; i < count; ++i)
            engine.Frame(kStep);
    }
    void Seconds(float seconds) { Steps(static_cast<int>(seconds / kStep + 0.5f)); }

    GameObject& Make(const std::string& name, const glm::vec3& position = glm::vec3(0.0f),
                     int layer = 0) {
        GameObject& o = scene.CreateObject(name);
        o.GetTransform().SetLocalPosition(position);
        o.SetLayer(layer);
        return o;
    }
    BoxCollider& Box(const std::string& name, const glm::vec3& position,
                     const glm::vec3& size = glm::vec3(1.0f), int layer = 0) {
        BoxCollider& b = Make(name, position, layer).AddComponent<BoxCollider>();
        b.SetSize(size);
        return b;
    }
    SphereCollider& Sphere(const std::string& name, const glm::vec3& position, float radius = 0.5f,
                           int layer = 0) {
        SphereCollider& s = Make(name, position, layer).AddComponent<SphereCollider>();
        s.SetRadius(radius);
        return s;
    }
    // A static floor whose top is at y = 0.
    BoxCollider& Floor(int layer = 0) {
        return Box("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}, layer);
    }

    Engine engine{EngineOptions{.contentDir = {}, .openAudioDevice = false, .randomSeed = 1}};
    Scene& scene = Engine::Scenes().CreateScene("Physics");
    PhysicsWorld& world = *PhysicsWorldOf(scene);
};

}  // namespace PhysicsTest
