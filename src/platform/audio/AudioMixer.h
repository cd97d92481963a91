#pragma once
// Audio: the engine's sound service. It owns the SDL audio device, the clips loaded by name
// from content/sounds and the list of players, and mixes every player's voices in the SDL
// audio callback. Without a device the game runs on in silence: players keep their state and
// Update moves their voices on with the frame clock, so sounds still end when they should.
//
// The callback takes the same lock as the main thread and never allocates or logs: the clips
// it reads were converted on the main thread when their voices started. Without a device
// the owner may call Mix itself (tests, offline rendering), and nothing is converted unless
// it does: a run that only keeps time with Update never converts a clip.

#include <array>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SDL_audio.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioPlayer.h"

namespace Platform {

struct AudioMixerOptions {
    // False: no device is opened; the owner drives Mix (tests, offline rendering).
    bool openDevice = true;
    // LoadClip reads <contentDir>/sounds/<name>.wav.
    std::filesystem::path contentDir;
    // Device buffer in frames: the latency of a change to reach the speakers.
    int bufferFrames = 1024;
};

class AudioMixer {
public:
    using Options = AudioMixerOptions;
    static constexpr int kSampleRate = AudioClip::kSampleRate;
    static constexpr int kChannels = AudioClip::kChannels;

    // Opens the device when asked; SDL picks the driver (SDL_AUDIODRIVER chooses one, e.g.
    // "dummy" for headless runs). Failure is one warning, never an error.
    explicit AudioMixer(Options options = {});
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // True while an SDL device is open and its callback mixes.
    bool DeviceOpen() const { return _device != 0; }

    // Writes `frames` frames of interleaved stereo float32 to `out` (2 * frames floats),
    // advancing every voice. Output is clamped to [-1, 1]. For an owner that mixes on its
    // own thread (a mixer without a device): clips that have not been converted yet are
    // converted here first.
    void Mix(float* out, int frames);

    // Called once per frame with the real frame time. With no device running, moves every
    // voice on by that much in silence; with a device it does nothing (the callback does it).
    void Update(float realDeltaSeconds);

    // The clip <contentDir>/sounds/<name>.wav, read on first use and shared afterwards; its
    // samples are converted when they are first mixed (see AudioClip::Prepare). The name
    // follows the content folder's file-name rule (ValidContentName): an absolute path or a
    // ".." part is refused, so content cannot read a file outside the content folder. A bad
    // name, a missing or a bad file logs one error naming it and yields null (also
    // remembered).
    std::shared_ptr<AudioClip> LoadClip(std::string_view name);

    int PlayerCount() const;

    // A group's mute and linear volume (clamped to [0, 1]) multiply into every player of it,
    // also into voices already sounding. Muted voices advance in silence, as a muted player's do.
    void SetGroupMute(MixerGroup group, bool mute);
    bool GroupMute(MixerGroup group) const;
    void SetGroupVolume(MixerGroup group, float volume);
    float GroupVolume(MixerGroup group) const;
    // The master volume (linear, clamped to [0, 1]; NaN is 0) multiplies into every group,
    // voices already sounding included.
    void SetMasterVolume(float volume);
    float MasterVolume() const;

private:
    friend class AudioPlayer;

    static void SDLCALL Callback(void* self, Uint8* stream, int length);
    // Mixer lock held; the voices' clips are prepared.
    void MixLocked(float* out, int frames);
    // Mixer lock held.
    float GroupGainLocked(MixerGroup group) const {
        const Group& g = _groups[static_cast<int>(group)];
        return g.mute ? 0.0f : g.volume * _masterVolume;
    }
    void Register(AudioPlayer* player);
    void Unregister(AudioPlayer* player);

    Options _options;
    SDL_AudioDeviceID _device = 0;
    bool _subsystemStarted = false;
    mutable std::mutex _mutex;  // guards _players and every player's voices
    std::vector<AudioPlayer*> _players;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> _clips;
    struct Group {
        float volume = 1.0f;
        bool mute = false;
    };
    std::array<Group, kMixerGroupCount> _groups{};
    float _masterVolume = 1.0f;
    double _pendingFrames = 0.0;  // fractions of a frame left over by Update
};

}  // namespace Platform
