#pragma once
// AutoPlayer: a program that plays a level as a person would. Before each frame it reads
// the world (WorldView) and sets only what a player's hands set: the joystick deflection
// and the aim button, through the engine's scripted input, the path input scripts take.
// It never moves an object, calls a game operation or touches a timer, and it cannot move
// the crosshair: it walks the hero until the fixed crosshair lies on what it wants.
//
// Each plan picks, in this order: a bomb or a droppable object over enemies; an enemy it
// can strike where no other enemy would see the hero land (the watchers go first); a leap
// to a walk target that brings the hero nearer to what is left; else it waits (a moving
// walk point carries it, a shooter's charge runs out). A plan also says where the hero
// must stand for the aim to mark its target, found by casting the aim's own sphere from
// candidate places; the walk there must keep to the ground, off lasers and out of sight.
// Ties are broken by a seeded random source, so a seed and a frame time give one game.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "autoplay/LevelStats.h"
#include "autoplay/WalkGrid.h"
#include "autoplay/WorldView.h"
#include "platform/random/Random.h"

namespace Corvane::Autoplay {

class AutoPlayer {
public:
    explicit AutoPlayer(std::uint32_t seed);

    // Before a frame of `dt` seconds: reads the world, sets the joystick and the button.
    void BeforeFrame(float dt);
    // The level has been won or lost and its end has been seen for a moment.
    bool Finished() const { return _endFrames > 30 || _stuck; }
    const LevelStats& Stats() const { return _stats; }
    // A level has been there to play (the autoplayer found the hero and a built level).
    bool SawLevel() const { return _sawLevel; }
    // What is wrong with the level as built, found when it was first seen.
    const std::vector<std::string>& Faults() const { return _faults; }

private:
    struct Plan {
        const TargetInfo* target = nullptr;
        glm::vec3 stand{0.0f};
        float cost = 0.0f;
        bool valid = false;
    };

    void Observe();
    void Act(float dt);
    void MakePlan();
    // Where the hero can stand for the aim to mark `t`, walking there safely; false if
    // nowhere near the ideal spot will do.
    bool FindStand(const TargetInfo& t, glm::vec3& stand, float& cost) const;
    bool SeenByAny(const glm::vec3& feet, const TargetInfo* except) const;
    // Whether a gun would fire at the hero walking `walk` metres to stand at `feet`.
    bool ShooterThreat(const glm::vec3& feet, float walk) const;
    bool SafeLanding(const glm::vec3& point, const TargetInfo* except) const;
    // Whether a strike's flight from `from` to `to` passes no loose object lying about.
    bool FlightClear(const glm::vec3& from, const glm::vec3& to) const;
    // The charge of `gun` when the hero presses after walking `walk` metres from here.
    float ChargeAtPress(const TargetInfo& gun, float walk) const;
    // Whether the guns' charges leave time to press for `t` at `stand`, `walk` metres away.
    bool ChargeAllows(const TargetInfo& t, const glm::vec3& stand, float walk) const;
    // Without a plan inside a gun's reach: walk out of it so that its charge starts over.
    bool LeaveGunReach(float dt);
    // Without a plan for a while and not standing on safe ground (half off an edge, on a
    // cell it cannot plan from): walk to the nearest place it may stand, else back to the
    // last one it stood on with a plan, and plan again from there.
    bool Recover(float dt);
    int BlastKills(const TargetInfo& t) const;
    int DropKills(const TargetInfo& t) const;
    float DistanceToWork(const glm::vec3& p) const;
    bool GunFiresDuring(const glm::vec3& end, float seconds, const TargetInfo* except) const;
    bool Dodge(float dt);
    bool Worthwhile(const TargetInfo& t) const;
    void Steer(const glm::vec3& to, float dt);
    void SetJoystick(glm::vec2 j);

    Platform::Random _random;
    WorldView _world;
    WalkGrid _grid;
    LevelStats _stats;
    Plan _plan;
    long _frame = 0;
    long _levelStartFrame = 0;
    long _planFrame = -1000;
    long _planStart = 0;
    bool _pressed = false;  // the aim button is held since the last frame
    long _pressFrame = -1000;
    int _endFrames = 0;
    bool _sawLevel = false;
    bool _stuck = false;
    float _seenTime = 0.0f;  // seconds the idle hero has been in some enemy's sight
    long _lastProgressFrame = 0;
    long _noPlanSince = -1;     // the frame the last plan was lost, -1 while there is one
    glm::vec3 _safeSpot{0.0f};  // where the hero last stood on safe ground with a plan
    bool _hasSafeSpot = false;
    std::vector<std::string> _faults;
    std::vector<const TargetInfo*> _blocked;  // targets given up on for a while
    std::vector<long> _blockedUntil;
    std::vector<int> _visits;  // leaps taken to each target
    std::vector<bool> _wasAlive;
    const TargetInfo* _lastAction = nullptr;
    long _lastActionFrame = -1000;
    float _dt = 1.0f / 60.0f;
};

}  // namespace Corvane::Autoplay
