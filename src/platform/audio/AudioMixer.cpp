/*
 * Sums the voices of the registered players into one stereo float stream and caches clips by name.
 * With a device open, the SDL callback pulls blocks through MixLocked; without one, the owner
 * calls Mix for samples or Update to move the voices on in silence. One mutex guards the player
 * list, the voices and the gains; the clip cache stays outside it, since the callback never looks
 * a clip up.
 */
#include "platform/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/data/ContentName.h"
#include "platform/log/Log.h"

namespace Platform {

AudioMixer::AudioMixer(Options options) : _options(std::move(options)) {
    _players.reserve(64);
    if (!_options.openDevice)
        return;

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("Audio: no audio device ({}); the game continues without sound",
                     SDL_GetError());
        return;
    }
    _subsystemStarted = true;

    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kChannels;
    want.samples = static_cast<Uint16>(std::clamp(_options.bufferFrames, 64, 8192));
    want.callback = &AudioMixer::Callback;
    want.userdata = this;
    // No allowed changes: SDL converts to whatever the hardware wants, so Mix always produces
    // the clips' own format.
    SDL_AudioSpec have{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        Log::Warning("Audio: no audio device ({}); the game continues without sound",
                     SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystemStarted = false;
        return;
    }
    // SDL opens a device paused; the callback starts running only from here, once the members it
    // uses are set up.
    SDL_PauseAudioDevice(_device, 0);
}

AudioMixer::~AudioMixer() {
    // Closing waits for a running callback, so nothing mixes once the players are let go.
    if (_device != 0)
        SDL_CloseAudioDevice(_device);
    if (_subsystemStarted)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::lock_guard lock(_mutex);
    // Players that outlive the mixer see null here and skip both the lock and Unregister, which
    // would otherwise touch a destroyed object.
    for (AudioPlayer* p : _players)
        p->_mixer = nullptr;
}

void SDLCALL AudioMixer::Callback(void* self, Uint8* stream, int length) {
    // SDL gives the length in bytes, and a stereo float frame takes 8, so 8192 bytes are 1024
    // frames.
    const int frames = length / static_cast<int>(sizeof(float) * kChannels);
    auto* mixer = static_cast<AudioMixer*>(self);
    std::lock_guard lock(mixer->_mutex);
    mixer->MixLocked(reinterpret_cast<float*>(stream), frames);
}

void AudioMixer::Mix(float* out, int frames) {
    std::lock_guard lock(_mutex);
    // MixVoice takes a clip without samples for a failed conversion and passes over it in silence,
    // so converting has to come before mixing.
    for (AudioPlayer* p : _players)
        p->PrepareVoices();
    MixLocked(out, frames);
}

void AudioMixer::MixLocked(float* out, int frames) {
    if (frames <= 0)
        return;
    const size_t count = static_cast<size_t>(frames) * kChannels;
    std::fill(out, out + count, 0.0f);
    for (AudioPlayer* p : _players)
        p->MixInto(out, frames);
    // Clamping waits until every voice is summed: 0.8 + 0.7 - 0.6 gives 0.9, while clamping after
    // each voice would give 0.4.
    for (size_t i = 0; i < count; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Update(float realDeltaSeconds) {
    // Written as a negated comparison so that a NaN time is turned away along with zero and
    // negative ones.
    if (DeviceOpen() || !(realDeltaSeconds > 0.0f))
        return;
    // Voices move by whole frames and the fraction is carried over, so time does not drift: 0.0167
    // s is 801.6 frames, which advances 801 and leaves 0.6 for the next call.
    _pendingFrames += static_cast<double>(realDeltaSeconds) * kSampleRate;
    const double whole = std::floor(_pendingFrames);
    _pendingFrames -= whole;
    std::lock_guard lock(_mutex);
    for (AudioPlayer* p : _players)
        p->Advance(static_cast<int64_t>(whole));
}

std::shared_ptr<AudioClip> AudioMixer::LoadClip(std::string_view name) {
    const std::string key(name);
    if (auto it = _clips.find(key); it != _clips.end())
        return it->second;

    std::shared_ptr<AudioClip> clip;
    if (!ValidContentName(key)) {
        Log::Error(
            "Audio: \"{}\" is not a valid clip name (a path under {} without the "
            "\".wav\", with no \"..\", \".\" or empty parts and no leading \"/\")",
            key, (_options.contentDir / "sounds").string());
    } else {
        std::string error;
        clip = AudioClip::Load(_options.contentDir / "sounds" / (key + ".wav"), &error);
        if (!clip)
            Log::Error(error);
    }
    // A failed load is stored as null too, so asking again neither reads the disk nor logs a
    // second time.
    _clips.emplace(key, clip);
    return clip;
}

int AudioMixer::PlayerCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(_players.size());
}

void AudioMixer::SetGroupMute(MixerGroup group, bool mute) {
    std::lock_guard lock(_mutex);
    _groups[static_cast<int>(group)].mute = mute;
}

bool AudioMixer::GroupMute(MixerGroup group) const {
    std::lock_guard lock(_mutex);
    return _groups[static_cast<int>(group)].mute;
}

void AudioMixer::SetGroupVolume(MixerGroup group, float volume) {
    std::lock_guard lock(_mutex);
    // NaN needs its own test because std::clamp would hand it back unchanged, and it would then
    // spread into every sample of the group.
    _groups[static_cast<int>(group)].volume =
        std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::GroupVolume(MixerGroup group) const {
    std::lock_guard lock(_mutex);
    return _groups[static_cast<int>(group)].volume;
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(_mutex);
    _masterVolume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::MasterVolume() const {
    std::lock_guard lock(_mutex);
    return _masterVolume;
}

void AudioMixer::Register(AudioPlayer* player) {
    std::lock_guard lock(_mutex);
    _players.push_back(player);
}

// Waits for a block being mixed to finish; after it returns the callback can no longer reach the
// player, which may then be destroyed.
void AudioMixer::Unregister(AudioPlayer* player) {
    std::lock_guard lock(_mutex);
    std::erase(_players, player);
}

}  // namespace Platform
