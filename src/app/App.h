#pragma once
// The corvane executable's start-up and shut-down, around one run of the game:
//
//   input script → engine → content (manifest and data assets) → window (unless
//   headless) → the player's store → the first scene → frames → quit (the framework
//   root saves) → dump → shut-down.
//
// Everything that can be wrong with what the user gave (arguments and the paths they
// name, the input script, content with every scene of the manifest, the first scene) is
// found before the first frame and ends the process with status 2; nothing of the
// player's data is touched by a run that does not start.

#include <string_view>
#include <vector>

#include "app/CommandLine.h"

namespace Corvane::App {

inline constexpr int kExitCompleted = 0;
inline constexpr int kExitPlatformFailure = 1;  // no window, no GL context, dump not written
inline constexpr int kExitBadInput = 2;         // arguments, input script or content

struct AutoplayReport;

// One run with parsed options; returns the exit status. With --autoplay the status is 0
// when the autoplayer won the level and 1 when it did not; --check-levels runs
// CheckLevels (app/LevelCheck.h) instead.
int Run(const AppOptions& options);

// One run of the game; with --autoplay and a `report`, the autoplayer's figures go there
// instead of being printed.
int RunGame(const AppOptions& options, AutoplayReport* report);

// How long an autoplayed run may take at most, in seconds of game time.
inline constexpr double kAutoplaySeconds = 150.0;

// The whole program: parses `args` (without the program name), prints help or the
// argument error, then runs.
int Main(const std::vector<std::string_view>& args);

}  // namespace Corvane::App
