#pragma once
// SoundManager: the framework's sound module. Effects play one-shot on a shared player,
// the ambient track loops on a second one, and each player is muted by its saved on/off
// setting. A third, saved float setting is the master volume of everything the mixer plays.
// Sounds are played by name.

#include <string>
#include <unordered_map>
#include <vector>

#include "core/events/ModuleContracts.h"
#include "modules/sound/SoundData.h"
#include "platform/audio/AudioSource.h"
#include "platform/event/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Tessel::Modules::SaveValueSystem {
class SaveValueBool;
class SaveValueFloat;
}  // namespace Tessel::Modules::SaveValueSystem

namespace Tessel::Modules::SoundSystem {

class SoundManager : public Platform::Component, public Core::ISetup {
public:
    Platform::Ref<Platform::AudioSource> sfxAudioSource;
    Platform::Ref<Platform::AudioSource> ambientAudioSource;
    SoundData* click = nullptr;
    std::vector<SoundData*> allSounds;
    SaveValueSystem::SaveValueBool* ambientSettings = nullptr;
    SaveValueSystem::SaveValueBool* sfxSoundSettings = nullptr;
    // Optional: its share of its range (min silent, max full) is the mixer's master volume.
    SaveValueSystem::SaveValueFloat* volumeSettings = nullptr;

    // Set by Setup; empty again once the module is destroyed.
    static SoundManager* Instance();

    void Setup(Core::TesselManager* tesselManager) override;
    // An unknown name plays nothing and logs nothing.
    void TryPlay(const std::string& soundName);
    void PlaySound(SoundData* soundData);
    void Click();

    // The sound registered under a name, or null.
    SoundData* FindSound(const std::string& soundName) const;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Describe(Platform::TypeBuilder<SoundManager>& t);

private:
    void OnAmbientSettingsChanged(bool value);
    void OnSfxSettingsChanged(bool value);
    void OnVolumeSettingsChanged(float value);
    void Unsubscribe();

    std::unordered_map<std::string, SoundData*> _sounds;
    Platform::EventToken _ambientToken = 0;
    Platform::EventToken _sfxToken = 0;
    Platform::EventToken _volumeToken = 0;
    bool _warnedVolumeRange = false;
};

}  // namespace Tessel::Modules::SoundSystem
