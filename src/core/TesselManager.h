#pragma once
// TesselManager: the framework root. It lives on one object of the first scene with
// every framework module beneath it, survives all later scene loads, and at its
// creation makes itself the only instance, applies the frame rate and debug flags,
// empties the two buses, loads the settings and sets up every module beneath it.
// Afterwards it saves all modules when the app loses focus or quits.

#include <vector>

#include "core/ModuleContracts.h"
#include "core/TesselSettings.h"
#include "platform/scene/Component.h"

namespace Tessel::Core {

class TesselManager : public Platform::Component {
public:
    int frameRate = 60;
    bool debugMode = true;
    bool debugControl = true;

    static TesselManager* Instance();
    static bool DebugMode();
    static bool DebugControl();

    TesselSettings* Settings();
    void Save();
    void OpenPrivacyPolicy();

    const std::vector<ISetup*>& Setups() const { return _setups; }
    const std::vector<ISave*>& Saves() const { return _saves; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    static void Describe(Platform::TypeBuilder<TesselManager>& t);

private:
    std::vector<ISetup*> _setups;
    std::vector<ISave*> _saves;
    TesselSettings* _settings = nullptr;
    Platform::EventToken _sceneLoadedToken = 0;
    Platform::EventToken _focusToken = 0;
    Platform::EventToken _quitToken = 0;
};

}  // namespace Tessel::Core
