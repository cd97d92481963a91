#pragma once
// PhysicsSettings: a scene's physics set-up, as scene data. While it is enabled the
// physics world uses its gravity, its layer-collision matrix and its query default; when
// it goes (the scene unloads) the world returns to the defaults: gravity (0, -9.81, 0),
// every layer colliding with every layer, queries hitting triggers. With several
// enabled, the last one enabled applies.
//
//     {"type": "PhysicsSettings", "gravity": [0, -9.81, 0],
//      "ignoreLayerCollisions": [[8, 9], [10, 10]], "queriesHitTriggers": true}
//
// The matrix is symmetric: [8, 9] keeps layer 8 from colliding with layer 9 and 9 with 8.
// It decides which colliders collide and report contacts and triggers; queries take their
// own layer mask and ignore it.

#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/PhysicsFields.h"
#include "platform/scene/Component.h"

namespace Platform {

class PhysicsWorld;
template <typename T>
class TypeBuilder;

class PhysicsSettings : public Component {
public:
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<LayerPair> ignoreLayerCollisions;
    bool queriesHitTriggers = true;

    // Applies the fields to the world now (after changing them at run time).
    void Apply();

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<PhysicsSettings>& t);

private:
    PhysicsWorld* _world = nullptr;
};

}  // namespace Platform
