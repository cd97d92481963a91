/*
 * Connects saved settings to the mixer and to two audio sources, and plays sounds looked up by
 * name. Setup builds the name table, subscribes to the settings and starts the ambient track;
 * Start then pushes the current values through the same handlers that later changes use. Playing
 * by name, by asset or by click ends in SoundData::PlayOneShot on the effects source. The event
 * tokens tie Setup to Unsubscribe, which runs before a new subscription and again on disable and
 * destroy.
 */
#include "modules/sound/SoundManager.h"

#include "modules/savevalues/SaveValues.h"
#include "platform/audio/AudioMixer.h"
#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"
#include "platform/object/ServiceRegistry.h"
#include "platform/scene/InstanceSlot.h"

namespace Tessel::Modules::SoundSystem {

SoundManager* SoundManager::Instance() {
    return Platform::InstanceSlot<SoundManager>::Get();
}

void SoundManager::Describe(Platform::TypeBuilder<SoundManager>& t) {
    t.Field("sfxAudioSource", &SoundManager::sfxAudioSource)
        .Field("ambientAudioSource", &SoundManager::ambientAudioSource)
        .Field("click", &SoundManager::click)
        .Field("allSounds", &SoundManager::allSounds)
        .Field("ambientSettings", &SoundManager::ambientSettings)
        .Field("sfxSoundSettings", &SoundManager::sfxSoundSettings)
        .Field("volumeSettings", &SoundManager::volumeSettings);
}

void SoundManager::Setup(Core::TesselManager*) {
    Platform::InstanceSlot<SoundManager>::Set(this);
    // Drops the handlers of an earlier Setup first. Without this the tokens below would be
    // overwritten, the old handlers could no longer be removed, and one change would be handled
    // twice.
    Unsubscribe();
    _sounds.clear();
    for (SoundData* s : allSounds) {
        if (!s)
            continue;
        // Names must be unique; a repeated one would silently swap which sound plays.
        if (!_sounds.try_emplace(s->soundName, s).second)
            Platform::Log::Warning(
                "SoundManager: sound name \"{}\" is used twice; \"{}\" keeps it, \"{}\" is "
                "ignored",
                s->soundName, _sounds[s->soundName]->Name(), s->Name());
    }
    // Subscribing does not apply the current value here; Start does that by calling the handlers
    // directly.
    if (ambientSettings)
        _ambientToken = ambientSettings->OnValueChanged.Add(
            [this](bool v) { OnAmbientSettingsChanged(v); }, this);
    if (sfxSoundSettings)
        _sfxToken =
            sfxSoundSettings->OnValueChanged.Add([this](bool v) { OnSfxSettingsChanged(v); }, this);
    if (volumeSettings)
        _volumeToken = volumeSettings->OnValueChanged.Add(
            [this](float v) { OnVolumeSettingsChanged(v); }, this);
    // The ambient track is started whatever its setting says. The setting acts through mute, in
    // OnAmbientSettingsChanged, and does not stop or start playback.
    if (Platform::AudioSource* ambient = ambientAudioSource.Get()) {
        ambient->SetGroup(Platform::MixerGroup::Ambient);
        ambient->SetLoop(true);
        ambient->SetPlayOnAwake(true);
        ambient->Play();
    }
}

void SoundManager::Start() {
    if (ambientSettings)
        OnAmbientSettingsChanged(ambientSettings->CurrentValue());
    if (sfxSoundSettings)
        OnSfxSettingsChanged(sfxSoundSettings->CurrentValue());
    if (volumeSettings)
        OnVolumeSettingsChanged(volumeSettings->CurrentValue());
}

// The settings mute mixer groups, not only the module's own players, so engine pieces that
// play on a group (feedback sets, clip events) follow the player's choice too.
void SoundManager::OnAmbientSettingsChanged(bool value) {
    // The setting means "on" and the mixer expects "muted", hence the negation. The group is muted
    // even when no ambient source is assigned.
    Services().Get<Platform::AudioMixer>().SetGroupMute(Platform::MixerGroup::Ambient, !value);
    if (Platform::AudioSource* ambient = ambientAudioSource.Get())
        ambient->SetMute(!value);
}

void SoundManager::OnSfxSettingsChanged(bool value) {
    Services().Get<Platform::AudioMixer>().SetGroupMute(Platform::MixerGroup::Effects, !value);
    if (Platform::AudioSource* sfx = sfxAudioSource.Get())
        sfx->SetMute(!value);
}

// Turns the setting into a share of its own range. volumeSettings is used without a null test
// because both callers, Start and the subscription made in Setup, exist only when it is set.
void SoundManager::OnVolumeSettingsChanged(float value) {
    const float lo = volumeSettings->MinValue(), hi = volumeSettings->MaxValue();
    float share = 1.0f;
    if (hi > lo) {
        // For a range of 0 to 10 a value of 4 gives 0.4; for a range of -10 to 10 a value of 0
        // gives 0.5.
        share = (value - lo) / (hi - lo);
    } else if (!_warnedVolumeRange) {
        // Nothing to take a share of: play at full volume rather than divide by zero.
        _warnedVolumeRange = true;
        // Logged once per manager, as the flag is not cleared again; later changes still set full
        // volume, but silently.
        Platform::Log::Warning(
            "SoundManager: the volume setting \"{}\" has no range (min {}, max {}); the "
            "master volume stays at full",
            volumeSettings->Name(), lo, hi);
    }
    Services().Get<Platform::AudioMixer>().SetMasterVolume(share);
}

SoundData* SoundManager::FindSound(const std::string& soundName) const {
    auto it = _sounds.find(soundName);
    return it == _sounds.end() ? nullptr : it->second;
}

void SoundManager::TryPlay(const std::string& soundName) {
    // The effects source may be unset here; PlayOneShot accepts null and plays nothing.
    if (SoundData* s = FindSound(soundName))
        s->PlayOneShot(sfxAudioSource.Get());
}

void SoundManager::PlaySound(SoundData* soundData) {
    if (soundData)
        soundData->PlayOneShot(sfxAudioSource.Get());
}

void SoundManager::Click() {
    PlaySound(click);
}

// May be called repeatedly: a token of 0 means "not subscribed", so a call from OnDestroy after
// one from OnDisable removes nothing twice.
void SoundManager::Unsubscribe() {
    if (ambientSettings && _ambientToken)
        ambientSettings->OnValueChanged.Remove(_ambientToken);
    if (sfxSoundSettings && _sfxToken)
        sfxSoundSettings->OnValueChanged.Remove(_sfxToken);
    if (volumeSettings && _volumeToken)
        volumeSettings->OnValueChanged.Remove(_volumeToken);
    // Zeroed even when a setting is null, so that no old token is used against a setting assigned
    // later.
    _ambientToken = 0;
    _sfxToken = 0;
    _volumeToken = 0;
}

void SoundManager::OnDisable() {
    Unsubscribe();
}

void SoundManager::OnDestroy() {
    Unsubscribe();
    Platform::InstanceSlot<SoundManager>::Clear(this);
}

}  // namespace Tessel::Modules::SoundSystem
