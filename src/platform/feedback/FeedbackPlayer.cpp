#include "platform/feedback/FeedbackPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/animation/IAnimatorTriggers.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/camera/ICameraShake.h"
#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/time/Clock.h"
#include "platform/tween/Tweens.h"

namespace Platform {

void FeedbackPlayer::Describe(TypeBuilder<FeedbackPlayer>& t) {
    t.Field("effects", &FeedbackPlayer::effects).Field("realTime", &FeedbackPlayer::realTime);
}

FeedbackPlayer::FeedbackPlayer() = default;
FeedbackPlayer::~FeedbackPlayer() = default;

float FeedbackPlayer::TotalDuration() const {
    double start = 0.0;
    double end = 0.0;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const FeedbackEffect& e = effects[i];
        start += e.delay;
        end = std::max(end, start + e.Length());
        if (e.kind == FeedbackEffectKind::Wait)
            start += e.duration;
    }
    return static_cast<float>(end);
}

void FeedbackPlayer::Play() {
    if (_playing)
        Stop();
    ++_generation;
    _playing = true;
    _elapsed = 0.0;
    _end = 0.0;
    _next = 0;
    _nextStart = effects.empty() ? 0.0 : effects[0].delay;
    _playFrame = Services().Get<Clock>().FrameCount();
    _tweens.reserve(effects.size());
    _particles.reserve(effects.size());
    RunDue();
}

void FeedbackPlayer::Stop() {
    ++_generation;
    _playing = false;
    // Completed, not dropped: a punch or a shake cut short ends at its rest, never halfway.
    for (TweenHandle& t : _tweens) {
        if (t)
            t->Kill(true);
    }
    _tweens.clear();
    for (Ref<ParticleSystem>& p : _particles) {
        if (ParticleSystem* ps = p.Get())
            ps->Stop();
    }
    _particles.clear();
    if (_audio)
        _audio->Stop();
}

void FeedbackPlayer::Update() {
    if (!_playing)
        return;
    const Clock& clock = Services().Get<Clock>();
    // The frame that played the set already ran what was due at 0; its time is not the set's.
    if (clock.FrameCount() == _playFrame)
        return;
    _elapsed += realTime ? clock.UnscaledDeltaTime() : clock.DeltaTime();
    if (!RunDue())
        return;
    if (_next < effects.size() || _elapsed + 1e-6 < _end)
        return;
    _playing = false;
    _tweens.clear();
    _particles.clear();
    OnComplete.Invoke();
}

bool FeedbackPlayer::RunDue() {
    const unsigned generation = _generation;
    // A hair of slack so a delay equal to a sum of frame times is not put off a frame.
    while (_next < effects.size() && _nextStart <= _elapsed + 1e-6) {
        const FeedbackEffect& e = effects[_next];
        const double start = _nextStart;
        _end = std::max(_end, start + e.Length());
        ++_next;
        double following = start + (e.kind == FeedbackEffectKind::Wait ? e.duration : 0.0);
        if (_next < effects.size())
            following += effects[_next].delay;
        _nextStart = following;
        Run(e);
        // The effect may have stopped or restarted this set (a callback it set off), or
        // switched off the player's own object.
        if (_generation != generation || !_playing)
            return false;
    }
    return true;
}

GameObject* FeedbackPlayer::TargetOf(const FeedbackEffect& e) {
    if (e.target.Address() == nullptr)
        return &GetGameObject();
    GameObject* o = e.target.Get();
    if (o && o->LeavingThisFrame())
        return nullptr;
    return o;
}

void FeedbackPlayer::Keep(TweenHandle tween) {
    if (!tween)
        return;
    tween->SetUpdate(realTime);
    std::erase_if(_tweens, [](const TweenHandle& t) { return !t || !t->IsActive(); });
    _tweens.push_back(std::move(tween));
}

void FeedbackPlayer::WarnOnce(FeedbackEffectKind kind, const std::string& text) {
    const unsigned bit = 1u << static_cast<unsigned>(kind);
    if (_warned & bit)
        return;
    _warned |= bit;
    Log::Warning("FeedbackPlayer on \"{}\": {}", GetGameObject().Path(), text);
}

namespace {

// A value in [-1, 1] for knot `i` of a shake, the same for the same seed and knot.
float Knot(std::uint32_t seed, std::uint32_t i, std::uint32_t axis) {
    std::uint32_t h = seed ^ (i * 0x9E3779B9u) ^ (axis * 0x85EBCA6Bu);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return static_cast<float>(h) / 2147483647.5f - 1.0f;
}

// Offset of a shake at progress 0..1: random knots `vibrato` times a second, blended,
// under an envelope that falls to zero so the shake ends exactly at rest.
glm::vec3 ShakeOffset(const glm::vec3& strength, float progress, int vibrato, float duration,
                      std::uint32_t seed) {
    if (progress >= 1.0f)
        return glm::vec3(0.0f);
    const float knots = std::max(1.0f, static_cast<float>(vibrato) * duration);
    const float x = progress * knots;
    const auto i = static_cast<std::uint32_t>(x);
    const float f = x - static_cast<float>(i);
    glm::vec3 v;
    for (std::uint32_t a = 0; a < 3; ++a) {
        // Knot 0 is the rest, so the shake starts where the object stands.
        const float k0 = i == 0 ? 0.0f : Knot(seed, i, a);
        const float k1 = Knot(seed, i + 1, a);
        v[static_cast<int>(a)] = k0 + (k1 - k0) * f;
    }
    return v * strength * (1.0f - progress);
}

}  // namespace

void FeedbackPlayer::Run(const FeedbackEffect& e) {
    switch (e.kind) {
        case FeedbackEffectKind::Wait:
            return;
        case FeedbackEffectKind::Sound: {
            // Through the effects group of the engine's mixer, so the sound settings that
            // mute that group silence the set as well.
            AudioMixer& mixer = Services().Get<AudioMixer>();
            if (!_audio) {
                _audio = std::make_unique<AudioPlayer>(mixer);
                _audio->SetGroup(MixerGroup::Effects);
            }
            if (auto clip = mixer.LoadClip(e.clip))  // a missing clip logs its own error
                _audio->PlayOneShot(std::move(clip), e.volume);
            return;
        }
        default:
            break;
    }

    GameObject* target = TargetOf(e);
    if (!target)
        return;  // destroyed since the set was made: nothing to act on
    switch (e.kind) {
        case FeedbackEffectKind::Particles: {
            auto* ps = target->GetComponentInChildren<ParticleSystem>();
            if (!ps) {
                WarnOnce(e.kind, "no ParticleSystem on \"" + target->Path() + "\"");
                return;
            }
            ps->Play();
            _particles.emplace_back(ps);
            return;
        }
        case FeedbackEffectKind::ScalePunch:
            Keep(Tweens::PunchScale(target->GetTransform(), e.strength, e.duration, e.vibrato,
                                    e.elasticity));
            return;
        case FeedbackEffectKind::PositionShake: {
            const auto seed =
                static_cast<std::uint32_t>(Services().Get<Random>().Range(0, 0x7fffffff));
            Ref<GameObject> ref(target);
            const glm::vec3 rest = target->GetTransform().LocalPosition();
            const glm::vec3 strength = e.strength;
            const int vibrato = e.vibrato;
            const float duration = e.duration;
            auto tween = Tweens::Along<glm::vec3>(
                Services().Get<TweenEngine>(),
                [ref, rest] {
                    GameObject* o = ref.Get();
                    return o ? o->GetTransform().LocalPosition() : rest;
                },
                [ref](const glm::vec3& v) {
                    if (GameObject* o = ref.Get())
                        o->GetTransform().SetLocalPosition(v);
                },
                rest, duration,
                [strength, vibrato, duration, seed](const glm::vec3& start, const glm::vec3&,
                                                    float progress, Ease) {
                    return start + ShakeOffset(strength, progress, vibrato, duration, seed);
                });
            tween->SetTarget(target);
            Keep(std::move(tween));
            return;
        }
        case FeedbackEffectKind::CameraShake: {
            ICameraShake* camera = nullptr;
            if (e.target.Address() != nullptr)
                camera = target->GetComponentInChildren<ICameraShake>();
            else if (Scene* scene = GetGameObject().GetScene())
                camera = scene->FindFirst<ICameraShake>();
            if (!camera) {
                WarnOnce(e.kind, "no camera to shake");
                return;
            }
            camera->Shake(e.amplitude, e.duration);
            return;
        }
        case FeedbackEffectKind::SetActive:
            target->SetActive(e.active);
            return;
        case FeedbackEffectKind::AnimatorTrigger: {
            auto* animator = target->GetComponentInChildren<IAnimatorTriggers>();
            if (!animator) {
                WarnOnce(e.kind, "no animator on \"" + target->Path() + "\" for trigger \"" +
                                     e.trigger + "\"");
                return;
            }
            animator->SetTrigger(e.trigger);
            return;
        }
        default:
            return;
    }
}

void FeedbackPlayer::OnDisable() {
    if (_playing)
        Stop();
}

void FeedbackPlayer::OnDestroy() {
    Stop();
    _audio.reset();
}

}  // namespace Platform
