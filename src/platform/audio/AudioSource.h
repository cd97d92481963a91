#pragma once
// AudioSource: the scene's face of an AudioPlayer. Its fields are scene data (the clip by
// name under content/sounds, volume, pitch, loop, mute, play on awake); setting them
// through the setters reaches the player at once, also while it plays.
//
// The player is made on first use rather than at Awake, so a module set up before this
// component wakes (a parent's Awake runs first) can already configure and start it.

#include <memory>
#include <string>

#include "platform/audio/AudioPlayer.h"
#include "platform/data/EnumNames.h"
#include "platform/scene/Component.h"

namespace Platform {

class AudioMixer;
template <typename T>
class TypeBuilder;

class AudioSource : public Component {
public:
    std::string clip;  // empty = none
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    MixerGroup group = MixerGroup::Effects;

    AudioSource();
    ~AudioSource() override;

    // Restarts the clip as the main voice. Without a clip (or one that failed to load),
    // nothing plays.
    void Play();
    void Stop();
    bool IsPlaying();
    // An extra voice on top of whatever plays; a missing clip is refused with a warning.
    void PlayOneShot(const std::string& clipName, float volumeScale = 1.0f);
    void PlayOneShot(std::shared_ptr<AudioClip> clipData, float volumeScale = 1.0f);

    void SetClip(std::string clipName);
    void SetVolume(float v);
    void SetPitch(float p);
    void SetLoop(bool l);
    void SetMute(bool m);
    void SetPlayOnAwake(bool p);
    void SetGroup(MixerGroup g);
    // The values the player really holds (clamped by it).
    float Volume();
    float Pitch();
    bool Loop() const { return loop; }
    bool Mute() const { return mute; }
    bool PlayOnAwake() const { return playOnAwake; }

    AudioPlayer& Player();

    // Plays when playOnAwake is set, unless something (a module's set-up) already started it.
    void Start() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<AudioSource>& t);

private:
    void ApplyClip();
    AudioMixer& Mixer() const;

    std::unique_ptr<AudioPlayer> _player;
    std::string _loadedClip;
};

}  // namespace Platform

PLATFORM_ENUM_NAMES(Platform::MixerGroup, "Effects", "Ambient");
