#include "app/App.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "app/LevelCheck.h"
#include "app/OverlaySections.h"
#include "autoplay/AutoPlayer.h"
#include "core/TesselManager.h"
#include "corvane/CorvaneDump.h"
#include "game/LevelManager.h"
#include "modules/levels/LevelsManager.h"
#include "platform/app/Engine.h"
#include "platform/app/GameWindow.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/app/InputScript.h"
#include "platform/app/SceneDump.h"
#include "platform/app/WindowRunner.h"
#include "platform/audio/AudioMixer.h"
#include "platform/data/ContentLibrary.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiRenderer.h"
#include "platform/store/Store.h"

namespace Corvane::App {

namespace {

using Platform::Log;

std::string SceneList(const Platform::ContentLibrary& library) {
    std::string list;
    for (int i = 0; i < library.SceneCount(); ++i) {
        if (!list.empty())
            list += ", ";
        list += library.NameAt(i);
    }
    return list.empty() ? std::string("none") : list;
}

// The first scene's build index, or -1 after saying why there is none.
int FirstScene(const AppOptions& options, const Platform::ContentLibrary& library,
               const std::filesystem::path& contentDir) {
    if (options.scene) {
        int index = library.BuildIndexOf(*options.scene);
        if (index < 0) {
            Log::Error("There is no scene \"{}\" in {} (scenes: {})", *options.scene,
                       (contentDir / "manifest.json").string(), SceneList(library));
        }
        return index;
    }
    if (library.SceneCount() == 0) {
        Log::Error("{} lists no scenes; there is nothing to start",
                   (contentDir / "manifest.json").string());
        return -1;
    }
    return 0;
}

// What makes `dir` unusable for saved data, or empty. A folder that does not exist yet is
// fine when it can be made (the store makes it), so nothing is created before the run
// starts.
std::string DataDirProblem(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::path existing = dir;
    while (!std::filesystem::exists(existing, ec)) {
        if (ec)
            return "cannot be looked at (" + ec.message() + ")";
        if (!existing.has_parent_path() || existing.parent_path() == existing)
            return {};
        existing = existing.parent_path();
    }
    if (ec)
        return "cannot be looked at (" + ec.message() + ")";
    if (!std::filesystem::is_directory(existing, ec))
        return existing == dir ? "is not a folder"
                               : "is inside " + existing.string() + ", which is not a folder";
    return {};
}

// What the mixer plays at: the player's volume and sound switches as they reached it.
nlohmann::json AudioDumpSection() {
    Platform::AudioMixer& mixer = Platform::Engine::Audio();
    return {{"masterVolume", mixer.MasterVolume()},
            {"effectsMuted", mixer.GroupMute(Platform::MixerGroup::Effects)},
            {"ambientMuted", mixer.GroupMute(Platform::MixerGroup::Ambient)}};
}

}  // namespace

int Run(const AppOptions& options) {
    if (options.checkLevels)
        return CheckLevels(options);
    return RunGame(options, nullptr);
}

int RunGame(const AppOptions& options, AutoplayReport* report) {
    const ResolvedPaths paths = ResolvePaths(options, ProcessEnvironment());

    // Told where to keep the player's progress, a run that could not keep it there must
    // not start and quietly lose it.
    if (options.dataDir) {
        if (std::string problem = DataDirProblem(*options.dataDir); !problem.empty()) {
            Log::Error("--data-dir {} {}; the run did not start", options.dataDir->string(),
                       problem);
            return kExitBadInput;
        }
    }

    std::optional<Platform::InputScript> script;
    if (options.inputScript) {
        std::string error;
        script = Platform::InputScript::Load(*options.inputScript, error);
        if (!script) {
            Log::Error("{}", error);
            Log::Error("The input script has an error; the run did not start");
            return kExitBadInput;
        }
        if (options.headless && script->TakesScreenshots()) {
            Log::Error(
                "{}: screenshots need a window, and --headless runs have none "
                "(SDL_VIDEODRIVER=offscreen gives one without a display); the run did not "
                "start",
                options.inputScript->string());
            return kExitBadInput;
        }
    }

    // The window outlives the engine, so objects that let go of GL resources in their
    // OnDestroy still have a context.
    std::unique_ptr<Platform::GameWindow> window;
    std::unique_ptr<Platform::Renderer> renderer;     // goes before the window's context
    std::unique_ptr<Platform::UiRenderer> interface;  // and this before the renderer
    std::unique_ptr<Platform::DevOverlay> overlay;    // and this before the interface

    Platform::EngineOptions engineOptions;
    engineOptions.contentDir = paths.contentDir;
    // Headless runs are often many at once on a machine with no sound, and nobody listens:
    // no device at all, not even SDL's dummy one, whose close alone waits tens of
    // milliseconds. Sounds still start, keep time and end as they would.
    engineOptions.openAudioDevice = !options.headless;
    engineOptions.randomSeed = options.seed.value_or(options.headless ? kDefaultHeadlessSeed : 0u);
    Platform::Engine engine(engineOptions);

    Platform::ContentLibrary library(paths.contentDir);
    std::vector<Platform::ContentError> errors;
    // Every scene of the manifest is checked, not only the first: a broken later scene would
    // otherwise be found only when the game asks for it, and be refused with the game left
    // where it was.
    if (!library.Load(Platform::Engine::Assets(), errors) || !library.CheckAll(errors)) {
        Log::Error("The content in {} has {} error{}; the run did not start",
                   paths.contentDir.string(), errors.size(), errors.size() == 1 ? "" : "s");
        return kExitBadInput;
    }
    const int firstScene = FirstScene(options, library, paths.contentDir);
    if (firstScene < 0)
        return kExitBadInput;
    if (options.autoplay && Corvane::Core::CountLevelsIn(library) < 0) {
        Log::Error(
            "--autoplay needs a level scene (a scene with a LevelManager), and no scene of {} "
            "has one; there is nothing to play",
            (paths.contentDir / "manifest.json").string());
        return kExitBadInput;
    }
    if (options.level) {
        const int templates = Corvane::Core::CountLevelsIn(library);
        if (*options.level > templates) {
            if (templates < 0)
                Log::Error("--level {}: no scene of {} has a LevelManager; the run did not start",
                           *options.level, paths.contentDir.string());
            else
                Log::Error("--level {}: the content has {} level template{}; the run did not start",
                           *options.level, templates, templates == 1 ? "" : "s");
            return kExitBadInput;
        }
    }

    if (!options.headless) {
        std::string error;
        Platform::WindowOptions windowOptions;
        windowOptions.gles = options.gles;
        window = Platform::GameWindow::Open(windowOptions, error);
        if (!window) {
            Log::Error("{}", error);
            return kExitPlatformFailure;
        }
        renderer = Platform::Renderer::Create(paths.contentDir, error);
        if (!renderer) {
            Log::Error("cannot draw in this window: {}", error);
            return kExitPlatformFailure;
        }
        interface = Platform::UiRenderer::Create(renderer->GL(), paths.contentDir, error);
        if (!interface) {
            Log::Error("cannot draw in this window: {}", error);
            return kExitPlatformFailure;
        }
        renderer->drawInterface = [ui = interface.get()](const Platform::FrameContext& frame) {
            ui->Draw(frame);
        };
        overlay = std::make_unique<Platform::DevOverlay>(window->Handle(), window->Context(),
                                                         window->Gles());
        overlay->debugControl = &Tessel::Core::TesselManager::DebugControl;
        overlay->sections = OverlaySections();
    }

    engine.SetStore(std::make_unique<Platform::Store>(paths.dataDir / "corvane.db"));
    if (options.level) {
        // Before the framework's set-up reads them, as if the player had got this far.
        using Tessel::Modules::LevelsSystem::LevelsManager;
        Platform::Engine::Store().SaveInt(LevelsManager::CurrentLevelKey, *options.level);
        Platform::Engine::Store().SaveInt(LevelsManager::CurrentContinuesLevelKey, *options.level);
    }

    Platform::SceneManager& scenes = Platform::Engine::Scenes();
    scenes.SetSource(&library);
    if (!scenes.LoadScene(firstScene)) {
        Log::Error("The scene \"{}\" was refused; the run did not start",
                   library.NameAt(firstScene));
        scenes.UnloadAll();
        scenes.SetSource(nullptr);
        return kExitBadInput;
    }

    Platform::RunSettings settings;
    settings.frames = options.frames;
    settings.frameTime = options.frameTime;
    settings.script = script ? &*script : nullptr;
    std::optional<Autoplay::AutoPlayer> autoplayer;
    const double autoplayDt = options.frameTime.value_or(kDefaultHeadlessFrameTime);
    if (options.autoplay) {
        autoplayer.emplace(options.seed.value_or(kDefaultHeadlessSeed));
        settings.beforeFrame = [&](long) {
            autoplayer->BeforeFrame(static_cast<float>(autoplayDt));
        };
        settings.finished = [&] { return autoplayer->Finished(); };
        // A level that is neither won nor lost in this time counts as not won.
        if (!settings.frames)
            settings.frames = static_cast<long>(kAutoplaySeconds / autoplayDt);
    }
    Platform::RunResult result;
    if (options.headless)
        result = Platform::HeadlessRunner::Run(engine, settings);
    else
        result = Platform::WindowRunner::Run(engine, *window, *renderer, settings, overlay.get());

    int status = result.screenshotFailed ? kExitPlatformFailure : kExitCompleted;
    if (autoplayer) {
        if (report) {
            report->stats = autoplayer->Stats();
            report->faults = autoplayer->Faults();
            report->sawLevel = autoplayer->SawLevel();
        }
        const Autoplay::LevelStats& stats = autoplayer->Stats();
        if (!autoplayer->SawLevel()) {
            Log::Error("--autoplay: no level scene was loaded in {} frames; nothing was played",
                       result.frames);
            status = kExitBadInput;
        } else if (!report) {
            for (const std::string& fault : autoplayer->Faults())
                Log::Error("{}", fault);
            std::fputs(FormatStatsLine(stats).c_str(), stdout);
            if (!stats.won && status == kExitCompleted)
                status = kExitPlatformFailure;
        }
    }
    if (options.dumpFile &&
        !Platform::WriteSceneDump(
            *options.dumpFile, scenes, Platform::Engine::Store(),
            {{"game", &Corvane::CorvaneDumpSection}, {"audio", &AudioDumpSection}}))
        status = kExitPlatformFailure;

    // Objects go while the library that built them and every engine service still exist.
    scenes.UnloadAll();
    scenes.SetSource(nullptr);
    return status;
}

int Main(const std::vector<std::string_view>& args) {
    ParseResult parsed = ParseCommandLine(args);
    if (parsed.help) {
        std::fputs(Usage().c_str(), stdout);
        return kExitCompleted;
    }
    if (!parsed.Ok()) {
        std::fprintf(stderr, "corvane: %s\nRun 'corvane --help' for the options.\n",
                     parsed.error.c_str());
        return kExitBadInput;
    }
    return Run(parsed.options);
}

}  // namespace Corvane::App
