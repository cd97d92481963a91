#pragma once
// Particles: a particle effect is a component of its own that emits, moves and ages its
// particles headless, as plain data; the renderer only reads Particles(). It is played
// directly (a foot's dust, a muzzle flash) or by a feedback set.
//
// Emission is exact in time: particle n of a play is born at n / rateOverTime seconds
// after Play (the burst at 0), and a particle born inside a frame starts that frame
// already aged by the part of the frame it lived. So how many particles are alive, and
// how old each is, depends on the time played, not on the frame times that led there.
//
// Storage: maxParticles slots are allocated when the effect first wakes (or when the
// field changes before a play); the live particles are packed at the front, so a frame
// allocates nothing. When every slot is taken, new particles are not born.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/data/Bounded.h"
#include "platform/scene/Component.h"

namespace Platform {

template <typename T>
class TypeBuilder;

struct Particle {
    glm::vec3 position{0.0f};  // world space
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    glm::vec4 color{1.0f};  // of its age: startColor blended to endColor over its life
    float size = 1.0f;      // of its age: startSize blended to endSize over its life
};

class ParticleSystem : public Component {
public:
    // Upper bound on maxParticles, so a slip in content cannot ask for gigabytes.
    static constexpr int kMaxParticlesLimit = 100000;

    NotNegative<float> duration = 1.0f;  // seconds of emission per play (per loop)
    bool loop = false;                   // emission starts over after each duration
    bool playOnAwake = false;
    bool realTime = false;  // ages by real time instead of game time (works while paused)
    NotNegative<float> rateOverTime = 10.0f;  // particles per second
    NotNegative<int> burstCount = 0;          // particles born at once when a play starts
    NotNegative<float> startLifetime = 1.0f;  // seconds
    NotNegative<float> startSpeed = 1.0f;     // world units per second
    NotNegative<float> startSize = 1.0f;
    NotNegative<float> endSize = 1.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    float gravity = 0.0f;                   // downward acceleration, world units / s²
    NotNegative<float> spreadAngle = 0.0f;  // full cone angle in degrees around the object's up
    NotNegative<int> maxParticles = 100;

    ParticleSystem();
    ~ParticleSystem() override;

    // Starts emitting from the object's current position, from the start of the duration
    // (a running play starts over; living particles go on).
    void Play();
    // Stops emitting; living particles go on to the end of their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear();
    // Births `count` particles now (up to the free slots), playing or not.
    void Emit(int count);

    bool IsEmitting() const { return _emitting; }
    // Emitting, or particles still alive.
    bool IsPlaying() const { return _emitting || _count > 0; }
    int ParticleCount() const { return _count; }
    int Capacity() const { return static_cast<int>(_slots.size()); }
    std::span<const Particle> Particles() const { return {_slots.data(), std::size_t(_count)}; }
    // Moves the effect on by `dt` seconds; Update does this with the frame time of its clock.
    void Simulate(float dt);

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Describe(TypeBuilder<ParticleSystem>& t);

private:
    void Allocate();
    // Births one particle that has already lived `age` seconds.
    void Birth(float age);

    std::vector<Particle> _slots;
    int _count = 0;
    bool _emitting = false;
    double _emitTime = 0.0;         // seconds since Play
    std::int64_t _timedBirths = 0;  // timed births so far in this play
    std::int64_t _loops = 0;        // loops completed in this play
    std::uint32_t _noise = 1;       // the spread's directions: a cheap generator seeded per play
};

}  // namespace Platform
