#pragma once
// One sound source, as a scene's audio source sees it: a main voice that Play restarts and
// Stop ends, plus one-shots that overlap it and each other. Volume, pitch and mute are read by
// the mixer on every block, so they also change voices that are already playing.
//
// Threading: call everything from the main thread. The mixer reads and advances the voices
// on its audio thread; both sides go through the mixer's lock. A player may outlive its mixer:
// it then keeps its settings and stops sounding.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/audio/AudioClip.h"

namespace Platform {

class AudioMixer;

// The mixer group a player sounds through. A group's mute and volume apply to every player
// in it, so one setting silences a whole kind of sound wherever it is played from (the
// effects of a feedback set as well as the sound module's own player).
enum class MixerGroup : unsigned char { Effects, Ambient };
inline constexpr int kMixerGroupCount = 2;

class AudioPlayer {
public:
    // Playback rate limits: below 0.1 a sound is a rumble that never ends, above 4 a chirp.
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 4.0f;
    // One-shots live in a fixed pool so the audio thread never allocates; when all are busy
    // the oldest one gives way to the new sound.
    static constexpr int kMaxOneShots = 16;

    explicit AudioPlayer(AudioMixer& mixer);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // Changing the clip ends the main voice (it belonged to the old clip); one-shots go on.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }

    // Restarts the clip from its beginning as the main voice. Without a clip, nothing plays.
    void Play();
    // Ends the main voice and every one-shot of this player.
    void Stop();
    // Adds an independent voice at volumeScale (0..) times the player's volume; the main voice
    // and earlier one-shots keep playing. A null clip is refused with a warning.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    // Playback rate of all this player's voices (2 = twice as fast and an octave up), clamped
    // to [kMinPitch, kMaxPitch].
    void SetPitch(float pitch);
    float Pitch() const { return _pitch; }
    // Linear gain, clamped to [0, 1].
    void SetVolume(float volume);
    float Volume() const { return _volume; }
    // Muted voices go on advancing in silence, so unmuting resumes where the sound is by now.
    void SetMute(bool mute);
    bool Mute() const { return _mute; }
    // Applies to the main voice only, including a running one.
    void SetLoop(bool loop);
    bool Loop() const { return _loop; }
    // The group whose mute and volume also apply to this player's voices (Effects at first).
    void SetGroup(MixerGroup group);
    MixerGroup Group() const { return _group; }
    // Whether the owner should call Play when it wakes; the player itself never reads it.
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }
    bool PlayOnAwake() const { return _playOnAwake; }

    // Whether the main voice is playing (one-shots do not count, as in the usual engines).
    bool IsPlaying() const;
    // Position of the main voice in its clip, in seconds; 0 when it is not playing.
    float Time() const;
    // Main voice plus one-shots still sounding.
    int ActiveVoiceCount() const;

private:
    friend class AudioMixer;

    struct Voice {
        std::shared_ptr<AudioClip> clip;  // released on the main thread only
        double position = 0.0;            // in clip frames
        float volumeScale = 1.0f;
        uint64_t serial = 0;  // start order, to pick the oldest one-shot
        bool active = false;
    };

    std::unique_lock<std::mutex> Lock() const;
    void PrepareForDevice(AudioClip* clip) const;
    // Main thread, mixer lock held: converts the clips of the voices that sound.
    void PrepareVoices();
    // Audio thread, mixer lock held. Adds this player's voices to `out` (interleaved stereo).
    void MixInto(float* out, int frames);
    // Mixer lock held. Moves every voice on by `frames` output frames without sounding.
    void Advance(int64_t frames);
    void MixVoice(Voice& voice, bool loop, float gain, float* out, int frames) const;
    void AdvanceVoice(Voice& voice, bool loop, int64_t frames) const;

    AudioMixer* _mixer;
    std::shared_ptr<AudioClip> _clip;
    Voice _main;
    std::array<Voice, kMaxOneShots> _oneShots;
    uint64_t _serial = 0;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _mute = false;
    bool _loop = false;
    MixerGroup _group = MixerGroup::Effects;
    bool _playOnAwake = true;
};

}  // namespace Platform
