/*
 * Sets up the framework root once and then reacts to engine events. Awake either claims the
 * process-wide instance and runs Boot, or marks itself a duplicate, and the other callbacks check
 * that mark or an empty token before they touch anything shared. Boot collects the modules beneath
 * the root into two lists, one walked at once for set-up and one walked at each Save. Focus and
 * scene changes are passed on as game actions, and losing focus or quitting also saves.
 */
#include "core/TesselManager.h"

#include "core/events/DebugFlags.h"
#include "core/events/GameEvents.h"
#include "modules/sceneloader/SceneLoader.h"
#include "platform/app/Engine.h"
#include "platform/log/Log.h"
#include "platform/store/Store.h"

namespace Tessel::Core {

namespace {

struct RootStatics {
    Platform::Ref<TesselManager> instance;
};

// A function-local static is built on first use, so a call from another file's static
// initialisation still finds it ready.
RootStatics& Statics() {
    static RootStatics s;
    return s;
}

constexpr const char* kSettingsMissing =
    "Settings Not found in resources folder!, please insure you have the Tessel settings in the "
    "resources folder";

}  // namespace

TesselManager* TesselManager::Instance() {
    return Statics().instance.Get();
}
bool TesselManager::DebugMode() {
    return DebugFlags::DebugMode();
}
bool TesselManager::DebugControl() {
    return DebugFlags::DebugControl();
}

void TesselManager::Describe(Platform::TypeBuilder<TesselManager>& t) {
    t.Field("frameRate", &TesselManager::frameRate)
        .Field("debugMode", &TesselManager::debugMode)
        .Field("debugControl", &TesselManager::debugControl);
}

void TesselManager::Awake() {
    if (Instance() && Instance() != this) {
        // A root placed in a later scene: the first one already owns the modules, so this
        // one leaves with everything beneath it, without touching the buses or statics.
        _isDuplicate = true;
        Platform::Destroy(&GetGameObject());
        return;
    }
    // The instance is set before Boot, so a module can call Instance() from its own Setup.
    Statics().instance.Reset(this);
    Platform::Engine::Scenes().DontDestroyOnLoad(GetGameObject());
    Boot();
}

void TesselManager::Boot() {
    Platform::Engine::Clock().SetTargetFrameRate(frameRate);
    // The flags are set before the modules' set-up, which may already read them.
    DebugFlags::Set(debugMode, debugControl);

    // The buses are emptied before any module's Setup runs; done later, this would throw away the
    // listeners those set-ups add.
    GameStateEvent::Reset();
    GameActionEvent::Reset();

    _settings = Platform::Engine::Assets().Load<TesselSettings>("Settings");
    // A missing asset does not stop the boot; Settings() tries the load again when asked.
    if (!_settings)
        Platform::Log::Error(kSettingsMissing);

    // Inactive objects included: a module parked on a hidden object still owns values
    // that must be loaded and saved.
    _setups.clear();
    _saves.clear();
    for (ISetup* s : GetGameObject().GetComponentsInChildren<ISetup>(true))
        _setups.emplace_back(s);
    for (ISave* s : GetGameObject().GetComponentsInChildren<ISave>(true))
        _saves.emplace_back(s);

    _focusToken = Platform::Engine::App().OnFocusChanged.Add(
        [this](bool hasFocus) { OnFocusChanged(hasFocus); }, this);
    _quitToken = Platform::Engine::App().OnQuit.Add([this] { Save(); }, this);

    // Copied first: a module's set-up may create objects, which must not disturb the walk.
    const auto setups = _setups;
    for (const auto& s : setups) {
        // The handle is checked because an earlier module's set-up may have destroyed this one.
        if (ISetup* module = s.Get())
            module->Setup(this);
    }
}

void TesselManager::OnEnable() {
    // A duplicate must not subscribe, or one scene load would raise SceneLoaded twice.
    if (_isDuplicate)
        return;
    _sceneLoadedToken = Platform::Engine::Scenes().OnSceneLoaded.Add(
        [this](Platform::Scene& scene, Platform::LoadSceneMode mode) {
            OnSceneLoaded(scene, mode);
        },
        this);
}

void TesselManager::OnDisable() {
    // A zero token means nothing was subscribed, which covers a duplicate. It is zeroed again
    // after removal, so disabling and enabling the root leaves exactly one subscription.
    if (_sceneLoadedToken == 0)
        return;
    Platform::Engine::Scenes().OnSceneLoaded.Remove(_sceneLoadedToken);
    _sceneLoadedToken = 0;
}

void TesselManager::OnDestroy() {
    // A duplicate never ran Boot, so it has no subscriptions to remove, and the instance and debug
    // flags belong to the first root.
    if (_isDuplicate)
        return;
    if (_focusToken)
        Platform::Engine::App().OnFocusChanged.Remove(_focusToken);
    if (_quitToken)
        Platform::Engine::App().OnQuit.Remove(_quitToken);
    _focusToken = _quitToken = 0;
    if (Statics().instance.Address() == this) {
        Statics() = RootStatics{};
        DebugFlags::Set(false, false);
    }
}

void TesselManager::OnSceneLoaded(Platform::Scene& scene, Platform::LoadSceneMode mode) {
    if (DebugMode()) {
        Platform::Log::Info("On Scene Loaded <color=White>{}</color> load mode => {}", scene.Name(),
                            Platform::LoadSceneModeName(mode));
    }
    GameActionEvent::Trigger(GameAction::SceneLoaded, false);
}

void TesselManager::OnFocusChanged(bool hasFocus) {
    if (hasFocus) {
        GameActionEvent::Trigger(GameAction::RegainFocus, false);
        return;
    }
    // The action goes out ahead of the save, unlike the Save action, which follows the write.
    GameActionEvent::Trigger(GameAction::LostFocus, false);
    Save();
}

void TesselManager::Update() {
    if (_isDuplicate || !DebugControl())
        return;
    auto& input = Platform::Engine::Input();
    if (input.GetKey("LeftShift") && input.GetKeyDown("R"))
        ReloadCurrentScene();
}

void TesselManager::ReloadCurrentScene() {
    if (auto* loader = Modules::SceneLoaderSystem::SceneLoader::Instance()) {
        loader->ReloadCurrentScene();
    } else {
        Platform::Log::Error("TesselManager: no SceneLoader, the scene is not reloaded");
    }
    GameActionEvent::Trigger(GameAction::ReloadCurrentScene, true);
}

// A found asset is kept and returned from then on. While it is missing, each call tries again,
// logs the error and returns null, so callers must check the result.
TesselSettings* TesselManager::Settings() {
    if (!_settings) {
        _settings = Platform::Engine::Assets().Load<TesselSettings>("Settings");
        if (!_settings)
            Platform::Log::Error(kSettingsMissing);
    }
    return _settings;
}

void TesselManager::Save() {
    if (DebugMode())
        Platform::Log::Info("<color=White>Save</color>");
    {
        // One transaction for the whole pass: a crash mid-save keeps the previous save.
        auto pass = Platform::Engine::Store().BeginSavePass();
        for (const auto& s : _saves) {
            // A module destroyed since set-up leaves an empty handle here and is skipped; the
            // others are still saved.
            if (ISave* module = s.Get())
                module->Save();
        }
    }
    // The block above has ended, and the store pass with it, before listeners hear of the save.
    GameActionEvent::Trigger(GameAction::Save, true);
}

void TesselManager::OpenPrivacyPolicy() {
    TesselSettings* settings = Settings();
    if (!settings)
        return;
    Platform::Engine::App().OpenURL(settings->PrivacyPolicy());
}

}  // namespace Tessel::Core
