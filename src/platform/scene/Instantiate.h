#pragma once
// Copies of object trees. Every registered field of every component is copied; a
// reference that points inside the original tree is remapped to the copy, one that
// points outside keeps its target.

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform {

class GameObject;

// A dormant copy (not in any scene yet; no life-cycle hook has run).
std::unique_ptr<GameObject> CloneTree(const GameObject& original);

// A live copy under `parent`, or as a root of the active scene when parent is null.
GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
GameObject& Instantiate(const GameObject& original, const glm::vec3& position,
                        const glm::quat& rotation, GameObject* parent = nullptr);

}  // namespace Platform
