/*
 * Keeps one main voice and a fixed pool of one-shots, each a clip with a fractional position that
 * moves on by the pitch per output frame. The control calls change voices under the mixer's lock.
 * The mixer calls PrepareVoices, MixInto and Advance with that lock already held, so these must
 * not take it again. Starting a voice fills its slot and sets it active; reaching the end of the
 * clip only clears that flag.
 */
#include "platform/audio/AudioPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/log/Log.h"

namespace Platform {

// Empty when the mixer is gone: then no other thread can see the voices.
std::unique_lock<std::mutex> AudioPlayer::Lock() const {
    return _mixer != nullptr ? std::unique_lock<std::mutex>(_mixer->_mutex)
                             : std::unique_lock<std::mutex>();
}

AudioPlayer::AudioPlayer(AudioMixer& mixer) : _mixer(&mixer) {
    mixer.Register(this);
}

AudioPlayer::~AudioPlayer() {
    if (_mixer != nullptr)
        _mixer->Unregister(this);
}

void AudioPlayer::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the clip already in place leaves a running main voice alone.
    if (clip == _clip)
        return;
    auto lock = Lock();
    _clip = std::move(clip);
    _main = {};
}

// The audio thread must find a voice's samples ready: with a device running, a clip is
// converted here, before its voice is published under the lock. Without a device nothing
// converts until an owner's Mix needs the samples (see AudioMixer::Mix).
void AudioPlayer::PrepareForDevice(AudioClip* clip) const {
    if (clip != nullptr && _mixer != nullptr && _mixer->DeviceOpen())
        clip->Prepare();
}

void AudioPlayer::PrepareVoices() {
    if (_main.active)
        _main.clip->Prepare();
    for (Voice& v : _oneShots) {
        if (v.active)
            v.clip->Prepare();
    }
}

void AudioPlayer::Play() {
    // Converting can take long, so it is done before the lock is taken; inside it, the audio
    // callback would have to wait.
    PrepareForDevice(_clip.get());
    auto lock = Lock();
    // Resetting the whole voice puts the position back to 0 and also ends the old sound when there
    // is nothing to play.
    _main = {};
    // Empty clips never become voices, so the code that wraps a loop with fmod can rely on a
    // length above zero.
    if (!_clip || _clip->Frames() == 0)
        return;
    _main.clip = _clip;
    _main.serial = ++_serial;
    _main.active = true;
}

void AudioPlayer::Stop() {
    auto lock = Lock();
    _main = {};
    // Also drops the clips that finished one-shots still hold, here on the main thread.
    _oneShots.fill({});
}

void AudioPlayer::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Warning("Audio: PlayOneShot was called without a clip");
        return;
    }
    if (clip->Frames() == 0)
        return;
    PrepareForDevice(clip.get());
    auto lock = Lock();
    auto slot =
        std::find_if(_oneShots.begin(), _oneShots.end(), [](const Voice& v) { return !v.active; });
    if (slot == _oneShots.end()) {
        // With no free slot, the lowest serial marks the one-shot started longest ago; its slot is
        // overwritten and that sound breaks off.
        slot = std::min_element(_oneShots.begin(), _oneShots.end(),
                                [](const Voice& a, const Voice& b) { return a.serial < b.serial; });
    }
    // The slot may still hold the clip of an earlier sound; replacing it here releases that
    // reference on the main thread.
    slot->clip = std::move(clip);
    slot->position = 0.0;
    slot->volumeScale = volumeScale > 0.0f ? volumeScale : 0.0f;  // NaN counts as silent
    slot->serial = ++_serial;
    slot->active = true;
}

void AudioPlayer::SetPitch(float pitch) {
    auto lock = Lock();
    // The lower limit is above zero, so a position always moves forward and a voice that does not
    // loop does reach its end.
    _pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, kMinPitch, kMaxPitch);
}

void AudioPlayer::SetVolume(float volume) {
    auto lock = Lock();
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioPlayer::SetMute(bool mute) {
    auto lock = Lock();
    _mute = mute;
}

void AudioPlayer::SetGroup(MixerGroup group) {
    auto lock = Lock();
    _group = group;
}

void AudioPlayer::SetLoop(bool loop) {
    auto lock = Lock();
    _loop = loop;
}

bool AudioPlayer::IsPlaying() const {
    auto lock = Lock();
    return _main.active;
}

float AudioPlayer::Time() const {
    auto lock = Lock();
    return _main.active ? static_cast<float>(_main.position / AudioClip::kSampleRate) : 0.0f;
}

int AudioPlayer::ActiveVoiceCount() const {
    auto lock = Lock();
    return (_main.active ? 1 : 0) +
           static_cast<int>(std::count_if(_oneShots.begin(), _oneShots.end(),
                                          [](const Voice& v) { return v.active; }));
}

// --- audio thread --------------------------------------------------------------------------

void AudioPlayer::MixInto(float* out, int frames) {
    const float groupGain = _mixer ? _mixer->GroupGainLocked(_group) : 1.0f;
    // Volume, group and master gain multiply, and a one-shot adds its own scale: 0.5 * 0.8 * 1
    // with a scale of 0.5 gives 0.2. A mute at either level makes this exactly 0, which MixVoice
    // takes as its cue to advance without mixing.
    const float gain = _mute ? 0.0f : _volume * groupGain;
    if (_main.active)
        MixVoice(_main, _loop, gain, out, frames);
    for (Voice& v : _oneShots) {
        if (v.active)
            MixVoice(v, false, gain * v.volumeScale, out, frames);
    }
}

void AudioPlayer::Advance(int64_t frames) {
    if (_main.active)
        AdvanceVoice(_main, _loop, frames);
    for (Voice& v : _oneShots) {
        if (v.active)
            AdvanceVoice(v, false, frames);
    }
}

void AudioPlayer::MixVoice(Voice& voice, bool loop, float gain, float* out, int frames) const {
    const int64_t n = voice.clip->Frames();
    const std::span<const float> samples = voice.clip->Samples();
    // A clip whose conversion failed keeps time in silence.
    if (gain == 0.0f || samples.size() < static_cast<size_t>(n) * AudioClip::kChannels) {
        AdvanceVoice(voice, loop, frames);
        return;
    }
    const float* s = samples.data();
    const double step = _pitch;
    double pos = voice.position;
    for (int i = 0; i < frames; ++i) {
        // Tested before the samples are read, because the previous step, or the previous block,
        // may have left the position at or past the end. The fmod keeps the overshoot, so a loop
        // stays in time: with 100 frames, 101.5 goes on at 1.5.
        if (pos >= static_cast<double>(n)) {
            if (!loop)
                break;
            pos = std::fmod(pos, static_cast<double>(n));
        }
        // Linear interpolation between neighbouring frames; a loop reads across its seam, a
        // one-time sound holds its last frame rather than inventing a sample after it.
        const auto i0 = static_cast<int64_t>(pos);
        const int64_t i1 = i0 + 1 < n ? i0 + 1 : (loop ? 0 : n - 1);
        // Position 2.25 reads frames 2 and 3 with t = 0.25, three quarters of the first and one
        // quarter of the second.
        const auto t = static_cast<float>(pos - static_cast<double>(i0));
        const float* a = s + i0 * AudioClip::kChannels;
        const float* b = s + i1 * AudioClip::kChannels;
        out[2 * i] += gain * (a[0] + (b[0] - a[0]) * t);
        out[2 * i + 1] += gain * (a[1] + (b[1] - a[1]) * t);
        pos += step;
    }
    voice.position = pos;
    // Only the flag is cleared and the clip stays in the slot, since dropping the last reference
    // here would free memory on the audio thread.
    if (!loop && pos >= static_cast<double>(n))
        voice.active = false;
}

// Reaches the position in one step, by the same pitch that MixVoice adds frame by frame. From
// 47900 in a clip of 48000 frames, 300 frames at pitch 2 lead to 48500: a loop goes on at 500, any
// other voice ends.
void AudioPlayer::AdvanceVoice(Voice& voice, bool loop, int64_t frames) const {
    const auto n = static_cast<double>(voice.clip->Frames());
    voice.position += static_cast<double>(frames) * _pitch;
    if (voice.position < n)
        return;
    if (loop) {
        voice.position = std::fmod(voice.position, n);
    } else {
        voice.active = false;
    }
}

}  // namespace Platform
