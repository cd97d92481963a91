/*
 * Keeps plain scene fields and a lazily built audio player in step. Playing, stopping and reading
 * back volume or pitch go through Player(), which builds the player when there is none and then
 * has ApplyClip compare the wanted clip name with the loaded one. The setters write the field
 * first and touch the player only if it exists, because a later build copies the fields anyway.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioMixer.h"
#include "platform/data/FieldCodec.h"
#include "platform/log/Log.h"
#include "platform/object/ServiceRegistry.h"

namespace Platform {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("group", &AudioSource::group);
}

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

// The mixer of the engine this source's scene runs under.
AudioMixer& AudioSource::Mixer() const {
    return Services().Get<AudioMixer>();
}

AudioPlayer& AudioSource::Player() {
    // Volume, pitch and the other settings are copied from the fields only at this point;
    // afterwards a change reaches the player through its setter. The clip name is compared on
    // every call instead.
    if (!_player) {
        _player = std::make_unique<AudioPlayer>(Mixer());
        _player->SetVolume(volume);
        _player->SetPitch(pitch);
        _player->SetLoop(loop);
        _player->SetMute(mute);
        _player->SetPlayOnAwake(playOnAwake);
        _player->SetGroup(group);
    }
    ApplyClip();
    return *_player;
}

// Scene data may set `clip` directly; the player catches up the next time it is used.
void AudioSource::ApplyClip() {
    // An unchanged name is still loaded again while the player holds no clip, so a failed load is
    // retried at the next use. This needs _player to be set, and uses it directly because Player()
    // would call back into here.
    if (_loadedClip == clip && (_player->Clip() || clip.empty()))
        return;
    _loadedClip = clip;
    _player->SetClip(clip.empty() ? nullptr : Mixer().LoadClip(clip));
}

void AudioSource::Play() {
    Player().Play();
}

void AudioSource::Stop() {
    Player().Stop();
}

// Asks without building a player, since one that was never made cannot be playing.
bool AudioSource::IsPlaying() {
    return _player && _player->IsPlaying();
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
    if (clipName.empty()) {
        Log::Warning("AudioSource on {}: PlayOneShot without a clip", GetGameObject().Name());
        return;
    }
    Player().PlayOneShot(Mixer().LoadClip(clipName), volumeScale);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clipData, float volumeScale) {
    Player().PlayOneShot(std::move(clipData), volumeScale);
}

void AudioSource::SetClip(std::string clipName) {
    clip = std::move(clipName);
    if (_player)
        ApplyClip();
}

void AudioSource::SetVolume(float v) {
    volume = v;
    if (_player)
        _player->SetVolume(v);
}

void AudioSource::SetPitch(float p) {
    pitch = p;
    if (_player)
        _player->SetPitch(p);
}

void AudioSource::SetLoop(bool l) {
    loop = l;
    if (_player)
        _player->SetLoop(l);
}

void AudioSource::SetMute(bool m) {
    mute = m;
    if (_player)
        _player->SetMute(m);
}

void AudioSource::SetPlayOnAwake(bool p) {
    playOnAwake = p;
    if (_player)
        _player->SetPlayOnAwake(p);
}

void AudioSource::SetGroup(MixerGroup g) {
    group = g;
    if (_player)
        _player->SetGroup(g);
}

float AudioSource::Volume() {
    return Player().Volume();
}

float AudioSource::Pitch() {
    return Player().Pitch();
}

void AudioSource::Start() {
    if (playOnAwake && !IsPlaying())
        Play();
}

void AudioSource::OnDestroy() {
    // Going through Stop() here would build a player just to silence it.
    if (_player)
        _player->Stop();
}

}  // namespace Platform
