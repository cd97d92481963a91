/*
 * Plays one clip on an audio source, with an optional random pitch. Play() finds the shared
 * effects player through SoundManager and hands it to PlayOneShot, which does the checks and the
 * loading.
 */
#include "modules/sound/SoundData.h"

#include "core/events/ModuleContracts.h"
#include "modules/sound/SoundManager.h"
#include "platform/app/Engine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/TypeRegistry.h"

namespace Tessel::Modules::SoundSystem {

void SoundData::Describe(Platform::TypeBuilder<SoundData>& t) {
    t.Field("soundName", &SoundData::soundName)
        .Field("clip", &SoundData::clip)
        .Field("volume", &SoundData::volume)
        .Field("pitchOffset", &SoundData::pitchOffset)
        .Field("randomPitch", &SoundData::randomPitch)
        .Field("isActive", &SoundData::isActive);
}

void SoundData::PlayOneShot(Platform::AudioSource* audioSource) {
    // Tested before the clip is loaded, so an inactive sound costs no load. The null test also
    // covers a manager whose effects player is unset.
    if (!isActive || !audioSource || clip.empty())
        return;
    auto clipData = Platform::Engine::Audio().LoadClip(clip);
    if (!clipData)
        return;  // the mixer already reported the missing file
    // With the default pitchOffset of 0.25 the pitch is drawn between 0.75 and 1.25.
    if (randomPitch)
        audioSource->SetPitch(1.0f + Platform::Engine::Random().Range(-pitchOffset, pitchOffset));
    audioSource->PlayOneShot(std::move(clipData), volume);
}

void SoundData::Play() {
    SoundManager* manager = SoundManager::Instance();
    if (!manager) {
        Core::WarnMissingModule("SoundData", "SoundManager", "no sound is played");
        return;
    }
    PlayOneShot(manager->sfxAudioSource.Get());
}

}  // namespace Tessel::Modules::SoundSystem
