#pragma once
// TesselManager: the framework root. It lives on one object of the first scene with
// every framework module beneath it, survives all later scene loads, and at its
// creation makes itself the only instance, applies the frame rate and debug flags,
// empties the two buses, loads the settings and sets up every module beneath it.
// Afterwards it saves all modules when the app loses focus or quits.

#include <vector>

#include "core/TesselSettings.h"
#include "core/events/ModuleContracts.h"
#include "platform/event/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneManager.h"

namespace Tessel::Core {

class TesselManager : public Platform::Component {
public:
    int frameRate = 60;
    bool debugMode = true;
    bool debugControl = true;

    // Process-wide; absent/false until a root has set itself up, cleared again when
    // that root is destroyed. The flags are held by DebugFlags, where the modules
    // beneath the root read them.
    static TesselManager* Instance();
    static bool DebugMode();
    static bool DebugControl();

    // The settings asset; loaded on first use when the set-up could not find it.
    TesselSettings* Settings();
    // Writes every module's values in one store transaction, then raises the Save action.
    void Save();
    void OpenPrivacyPolicy();

    // Fixed at set-up, in hierarchy order. Handles, because a module may be destroyed
    // on its own while the root lives on.
    const std::vector<Platform::Ref<ISetup>>& Setups() const { return _setups; }
    const std::vector<Platform::Ref<ISave>>& Saves() const { return _saves; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    static void Describe(Platform::TypeBuilder<TesselManager>& t);

private:
    void Boot();
    void OnSceneLoaded(Platform::Scene& scene, Platform::LoadSceneMode mode);
    void OnFocusChanged(bool hasFocus);
    void ReloadCurrentScene();

    std::vector<Platform::Ref<ISetup>> _setups;
    std::vector<Platform::Ref<ISave>> _saves;
    TesselSettings* _settings = nullptr;
    bool _isDuplicate = false;
    Platform::EventToken _sceneLoadedToken = 0;
    Platform::EventToken _focusToken = 0;
    Platform::EventToken _quitToken = 0;
};

}  // namespace Tessel::Core
