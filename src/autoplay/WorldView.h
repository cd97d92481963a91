#pragma once
// WorldView: what the autoplayer reads of the running level, gathered once when the level
// is there and refreshed every frame: the hero and its aim, the enemies with their sight
// and guns, bombs, droppable objects, walk targets, lasers and enemy shots in flight. It
// only reads; the questions it answers (would this enemy see the hero standing here, is
// there ground here, would the aim mark that target from there) use the same physics
// queries the game does.

#include <vector>

#include <glm/glm.hpp>

#include "platform/math/Ray.h"
#include "platform/physics/PhysicsWorld.h"

namespace Platform {
class GameObject;
}

namespace Corvane::Core {
class IAimTarget;
class Level;
}  // namespace Corvane::Core

namespace Corvane::EnemySystem {
class Enemy;
class EnemyAttacker;
class EnemyProjectile;
}  // namespace Corvane::EnemySystem

namespace Corvane::World {
class Bomb;
class FallObjectAimTarget;
class Laser;
class MoneyBill;
}  // namespace Corvane::World

namespace Corvane::Player {
class PlayerAim;
class PlayerController;
}  // namespace Corvane::Player

namespace Corvane::Autoplay {

// What pressing the aim button at a target leads to.
enum class TargetKind { Enemy, Bomb, Drop, WalkPoint, WalkPointMoving, WalkPath, Money };

struct TargetInfo {
    TargetKind kind = TargetKind::WalkPoint;
    Platform::GameObject* object = nullptr;  // the object that carries the aim contract
    Core::IAimTarget* target = nullptr;
    EnemySystem::Enemy* enemy = nullptr;             // kind Enemy
    EnemySystem::EnemyAttacker* attacker = nullptr;  // kind Enemy with a gun
    World::Bomb* bomb = nullptr;                     // kind Bomb
    World::FallObjectAimTarget* drop = nullptr;      // kind Drop
    World::MoneyBill* bill = nullptr;                // kind Money
    Platform::GameObject* dropLoad = nullptr;        // kind Drop: the object that falls
};

struct LaserInfo {
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
};

class WorldView {
public:
    // Finds the hero and the level's objects; false while there is no level to play.
    bool Gather();
    // Refreshes what moves: the hero's place, the aim ray, the lasers and shots in flight.
    void Refresh();

    Player::PlayerController* hero = nullptr;
    Player::PlayerAim* aim = nullptr;
    Platform::PhysicsWorld* physics = nullptr;
    Core::Level* level = nullptr;
    Platform::GameObject* levelRoot = nullptr;
    glm::vec3 heroPos{0.0f};
    // From the camera through the crosshair, this frame, with the camera at its rig's rest
    // place (without the offset of a shake under way).
    Platform::Ray aimRay;
    bool hasAimRay = false;
    bool cameraShaking = false;            // the camera is off its rest place this frame
    glm::vec3 camRight{1.0f, 0.0f, 0.0f};  // the joystick's axes on the ground
    glm::vec3 camForward{0.0f, 0.0f, 1.0f};

    std::vector<TargetInfo> targets;
    std::vector<LaserInfo> lasers;
    std::vector<World::Laser*> laserComponents;
    std::vector<EnemySystem::EnemyProjectile*> projectiles;

    // The target now usable: its object is active, an enemy is alive, a bomb not yet shot.
    bool IsLive(const TargetInfo& t) const;
    bool IsLiveEnemy(const TargetInfo& t) const;
    // The point where the aim leaps, strikes or shoots for this target, seen from `from`.
    glm::vec3 InteractPoint(const TargetInfo& t) const;

    // Whether `enemy` would see the hero standing at `feet` (its vision's own rules).
    bool EnemySees(const TargetInfo& enemy, const glm::vec3& feet) const;
    // The ground under `p` within `drop` below and `rise` above it; its height in `y`.
    bool GroundAt(const glm::vec3& p, float rise, float drop, float& y) const;
    // The aim's choice if the hero stood at `feet`: the same cast the aim makes from the
    // camera moved along with the hero.
    Core::IAimTarget* PredictAim(const glm::vec3& feet) const;
    // The aim contract the aim marks this frame, or null.
    Core::IAimTarget* MarkedTarget() const;
    // Whether the segment from `p` to `q` (the hero's feet) crosses a laser beam.
    bool CrossesLaser(const glm::vec3& p, const glm::vec3& q, float margin) const;
    // Whether an enemy shot in flight is within `margin` of the segment from `p` to `q`.
    bool ShotNear(const glm::vec3& p, const glm::vec3& q, float margin) const;
    // Whether an enemy shot in flight passes within `margin` of the hero at `feet` soon.
    bool InShotPath(const glm::vec3& feet, float margin) const;

private:
    Platform::GameObject* _gatheredRoot = nullptr;
};

}  // namespace Corvane::Autoplay
