// The autoplayer's planning cost per frame (goal: median under 0.2 ms at the last
// level). The real content is loaded as a run loads it (framework root from "Splash",
// then "Game" at the level under test); the autoplayer then plays the level to its end
// at 1/60 s frames, and only its own work before each frame is timed: reading the world,
// planning (the walk grid, the aim's casts from candidate places) and setting the
// input. The frames themselves are not counted.
//
//   game_autoplay_bench [--level N] [--repeat R] [--content DIR]
//
// Without --level it times the content's last level; --content reads another content
// folder than the source tree's. Prints the median, the 90th
// percentile and the slowest frame over every planned frame of R plays (3 by default).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "autoplay/AutoPlayer.h"
#include "core/GameManager.h"
#include "core/TesselTypes.h"
#include "corvane/CorvaneTypes.h"
#include "game/LevelManager.h"
#include "modules/levels/LevelsManager.h"
#include "platform/app/Engine.h"
#include "platform/app/PlatformTypes.h"
#include "platform/data/ContentLibrary.h"
#include "platform/log/Log.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/store/Store.h"
#include "ui/actions/ActionTypes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
std::string contentDir = CORVANE_CONTENT_DIR;

// One play of `level`; appends the time of each autoplayer step in microseconds.
bool Play(int level, std::vector<double>& micros, bool& won) {
    const auto dataDir = std::filesystem::temp_directory_path() / "corvane-autoplay-bench";
    std::filesystem::remove_all(dataDir);
    bool ok = true;
    {
        Platform::Engine engine{Platform::EngineOptions{
            .contentDir = contentDir, .openAudioDevice = false, .randomSeed = 1}};
        Platform::ContentLibrary library(contentDir);
        std::vector<Platform::ContentError> errors;
        if (!library.Load(Platform::Engine::Assets(), errors))
            return false;
        engine.SetStore(std::make_unique<Platform::Store>(dataDir / "corvane.db"));
        using Tessel::Modules::LevelsSystem::LevelsManager;
        Platform::Engine::Store().SaveInt(LevelsManager::CurrentLevelKey, level);
        auto& scenes = Platform::Engine::Scenes();
        scenes.SetSource(&library);
        scenes.LoadScene("Splash");
        Corvane::Autoplay::AutoPlayer player(1);
        const long limit = static_cast<long>(150.0f / kFrame);
        for (long frame = 0; frame < limit && !player.Finished(); ++frame) {
            const auto start = std::chrono::steady_clock::now();
            player.BeforeFrame(kFrame);
            const auto end = std::chrono::steady_clock::now();
            if (player.SawLevel())
                micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            engine.Frame(kFrame);
        }
        won = player.Stats().won;
        ok = player.SawLevel();
        scenes.UnloadAll();
        scenes.SetSource(nullptr);
    }
    std::filesystem::remove_all(dataDir);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Platform::RegisterPlatformTypes(Platform::TypeRegistry::Global());
    Tessel::RegisterTesselTypes(Platform::TypeRegistry::Global());
    Tessel::UI::RegisterActionTypes(Platform::TypeRegistry::Global());
    Corvane::RegisterCorvaneTypes(Platform::TypeRegistry::Global());
    Platform::Log::SetEchoToStderr(false);

    int level = 0;
    int repeat = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc)
            level = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc)
            contentDir = argv[++i];
        else if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc)
            repeat = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr,
                         "usage: game_autoplay_bench [--level N] [--repeat R] [--content DIR]\n");
            return 2;
        }
    }
    if (level <= 0) {
        Platform::Engine engine{Platform::EngineOptions{
            .contentDir = contentDir, .openAudioDevice = false, .randomSeed = 1}};
        Platform::ContentLibrary library(contentDir);
        std::vector<Platform::ContentError> errors;
        if (!library.Load(Platform::Engine::Assets(), errors) ||
            (level = Corvane::Core::CountLevelsIn(library)) <= 0) {
            std::fprintf(stderr, "the content has no levels\n");
            return 1;
        }
    }
    std::vector<double> micros;
    int wins = 0;
    for (int r = 0; r < repeat; ++r) {
        bool won = false;
        if (!Play(level, micros, won)) {
            std::fprintf(stderr, "level %d could not be played\n", level);
            return 1;
        }
        wins += won ? 1 : 0;
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros.empty() ? 0.0
                              : micros[std::min(micros.size() - 1,
                                                static_cast<std::size_t>(q * micros.size()))];
    };
    std::printf("autoplayer planning per frame, level %d, %d play%s (%d won), %zu frames\n", level,
                repeat, repeat == 1 ? "" : "s", wins, micros.size());
    std::printf("  median %.1f us%s, 90th percentile %.1f us, slowest %.1f us\n", at(0.5),
                at(0.5) < 200.0 ? "" : "  (goal of 200 us NOT met)", at(0.9),
                micros.empty() ? 0.0 : micros.back());
    return 0;
}
