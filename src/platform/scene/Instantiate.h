#pragma once
// Copies of object trees. Every registered field of every component is copied; a
// reference that points inside the original tree is remapped to the copy, one that
// points outside keeps its target.

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform {

class GameObject;
class Scene;

// A dormant copy (not in any scene yet; no life-cycle hook has run).
std::unique_ptr<GameObject> CloneTree(const GameObject& original);

// A live copy under `parent`, or, when parent is null, as a root of the active scene of
// the engine the original runs under. A dormant original (a template) runs under no
// engine: give its copy a parent or a scene (a failed check otherwise).
GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
GameObject& Instantiate(const GameObject& original, const glm::vec3& position,
                        const glm::quat& rotation, GameObject* parent = nullptr);
// A live copy as the last root of `scene`.
GameObject& Instantiate(const GameObject& original, Scene& scene);
GameObject& Instantiate(const GameObject& original, const glm::vec3& position,
                        const glm::quat& rotation, Scene& scene);

}  // namespace Platform
