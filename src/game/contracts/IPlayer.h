#pragma once
// IPlayer: the hero as the world objects, the enemies, the level flow and the screens see
// it. PlayerController implements it; everything below the player folder holds the hero
// through this contract (weakly, as a Ref<IPlayer>), never through the controller.

#include <string_view>

#include <glm/glm.hpp>

namespace Platform {
class Component;
class GameObject;
}  // namespace Platform

namespace Corvane::Core {

class AimResult;

class IPlayer {
public:
    virtual ~IPlayer() = default;

    // The hero's root object and its world position.
    virtual Platform::GameObject& PlayerObject() const = 0;
    virtual glm::vec3 Position() const = 0;
    // The child whose position enemies aim and shoot at; null when unset.
    virtual Platform::GameObject* AimPoint() const = 0;

    // False from the moment the lose state is entered, for good.
    virtual bool IsAlive() const = 0;
    virtual bool IsGrounded() const = 0;
    // The idle state is current: the only one in which enemies can detect the hero and
    // the aim button acts.
    virtual bool IsIdle() const = 0;
    // The jump-to-point state is active (a leap to a walk target is under way).
    virtual bool IsLeaping() const = 0;
    // The current state's class name ("PlayerIdleState", ...); empty with no state.
    virtual std::string_view CurrentStateName() const = 0;
    // The slow-motion factor: 0.1 while idle, 1 otherwise. Only enemy shot charging,
    // enemy projectiles and the vignette multiply by it.
    virtual float CurrentTimeScale() const = 0;
    // The object of the walk path beneath the hero, refreshed every frame; null for none.
    virtual Platform::GameObject* CurrentWalkPathObject() const = 0;
    // The aim's record of this frame.
    virtual const AimResult& CurrentAim() const = 0;

    // Places the hero on a spawn point's position and rotation at once.
    virtual void SetStartPos(Platform::GameObject& playerSpawnPoint) = 0;
    // Lethal hits: the first one enters the lose state and loses the level; any later one
    // does nothing.
    virtual void DieFromLaser(Platform::Component& laser) = 0;
    virtual void KillByProjectile(Platform::Component& enemyProjectile) = 0;
};

}  // namespace Corvane::Core
