#pragma once
// SoundData: a short sound played by name through the sound module's effects player.

#include <string>

#include "platform/data/DataAsset.h"

namespace Platform {
template <typename T>
class TypeBuilder;
class AudioSource;
}  // namespace Platform

namespace Tessel::Modules::SoundSystem {

class SoundData : public Platform::DataAsset {
public:
    std::string soundName = "Name";
    std::string clip;  // clip name under content/sounds; empty = none
    float volume = 1.0f;
    float pitchOffset = 0.25f;
    bool randomPitch = true;
    bool isActive = true;

    const std::string& SoundName() const { return soundName; }

    // The random pitch is left on the shared player on purpose: a later sound without
    // randomPitch plays at whatever pitch the last random one set.
    void PlayOneShot(Platform::AudioSource* audioSource);
    void Play();

    static void Describe(Platform::TypeBuilder<SoundData>& t);
};

}  // namespace Tessel::Modules::SoundSystem
