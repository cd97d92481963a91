#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/random/Random.h"
#include "platform/time/Clock.h"

namespace Platform {

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
    t.Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("realTime", &ParticleSystem::realTime)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("maxParticles", &ParticleSystem::maxParticles);
}

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Allocate() {
    int wanted = maxParticles;
    if (wanted > kMaxParticlesLimit) {
        Log::Warning("ParticleSystem on \"{}\": maxParticles {} is above {}; {} are kept",
                     GetGameObject().Name(), wanted, kMaxParticlesLimit, kMaxParticlesLimit);
        wanted = kMaxParticlesLimit;
        maxParticles = wanted;
    }
    if (static_cast<int>(_slots.size()) == wanted)
        return;
    _slots.resize(static_cast<std::size_t>(wanted));
    _slots.shrink_to_fit();
    _count = std::min(_count, wanted);
}

void ParticleSystem::Awake() {
    Allocate();
}

void ParticleSystem::Start() {
    if (playOnAwake && !_emitting)
        Play();
}

void ParticleSystem::Play() {
    Allocate();
    // The spread's directions follow the engine's seeded random numbers, so a headless run
    // with the same seed emits the same particles.
    if (Random* random = Services().Find<Random>())
        _noise = static_cast<std::uint32_t>(random->Range(1, 0x7fffffff));
    _emitting = true;
    _emitTime = 0.0;
    _timedBirths = 0;
    _loops = 0;
    Emit(burstCount);
    // The timed birth at 0 belongs to this frame as well.
    Simulate(0.0f);
}

void ParticleSystem::Stop(bool clear) {
    _emitting = false;
    if (clear)
        Clear();
}

void ParticleSystem::Clear() {
    _count = 0;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && _count < Capacity(); ++i)
        Birth(0.0f);
}

void ParticleSystem::Birth(float age) {
    const float life = startLifetime;
    if (_count >= Capacity() || age >= life)
        return;
    Transform& t = GetTransform();
    glm::vec3 dir = t.Up();
    if (spreadAngle > 0.0f) {
        // A direction uniform over the cap of the cone around the object's up.
        auto next = [this] {
            _noise ^= _noise << 13;
            _noise ^= _noise >> 17;
            _noise ^= _noise << 5;
            return static_cast<float>(_noise) / 4294967296.0f;
        };
        const float half = glm::radians(std::min(spreadAngle.value, 360.0f) * 0.5f);
        const float cosHalf = std::cos(std::min(half, glm::pi<float>()));
        const float z = 1.0f - next() * (1.0f - cosHalf);
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const float phi = next() * glm::two_pi<float>();
        const glm::vec3 local(r * std::cos(phi), z, r * std::sin(phi));
        dir = t.Rotation() * local;
    }
    Particle& p = _slots[static_cast<std::size_t>(_count++)];
    const glm::vec3 down(0.0f, -gravity, 0.0f);
    p.velocity = dir * startSpeed.value + down * age;
    p.position = t.Position() + dir * (startSpeed.value * age) + 0.5f * down * (age * age);
    p.age = age;
    p.lifetime = life;
    const float k = life > 0.0f ? age / life : 1.0f;
    p.color = glm::mix(startColor, endColor, k);
    p.size = startSize + (endSize - startSize) * k;
}

void ParticleSystem::Update() {
    const Clock& clock = Services().Get<Clock>();
    Simulate(realTime ? clock.UnscaledDeltaTime() : clock.DeltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.0f)
        dt = 0.0f;
    // Age and move the living, dropping the ones whose life ends this frame; the last
    // living particle fills each hole so the front stays packed.
    const glm::vec3 down(0.0f, -gravity, 0.0f);
    for (int i = 0; i < _count;) {
        Particle& p = _slots[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = _slots[static_cast<std::size_t>(--_count)];
            continue;
        }
        p.position += p.velocity * dt + 0.5f * down * (dt * dt);
        p.velocity += down * dt;
        const float k = p.age / p.lifetime;
        p.color = glm::mix(startColor, endColor, k);
        p.size = startSize + (endSize - startSize) * k;
        ++i;
    }
    if (!_emitting)
        return;

    // Timed births between the old and the new emission time, each aged by what is left
    // of the frame after it. Birth n is at n * interval exactly (no sum of frame times).
    const double end = _emitTime + dt;
    const double length = duration;
    const double interval = rateOverTime > 0.0f ? 1.0 / rateOverTime : 0.0;
    if (interval > 0.0) {
        for (double at = static_cast<double>(_timedBirths) * interval;
             at <= end && (loop || at < length);
             at = static_cast<double>(++_timedBirths) * interval)
            Birth(static_cast<float>(end - at));
    }
    if (loop && length > 0.0) {
        // Each loop opens with its burst.
        while (static_cast<double>(_loops + 1) * length <= end) {
            ++_loops;
            const double at = static_cast<double>(_loops) * length;
            for (int i = 0; i < burstCount; ++i)
                Birth(static_cast<float>(end - at));
        }
    }
    _emitTime = end;
    if (!loop && end >= length)
        _emitting = false;
}

}  // namespace Platform
