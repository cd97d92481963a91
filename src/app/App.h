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

// One run with parsed options; returns the exit status.
int Run(const AppOptions& options);

// The whole program: parses `args` (without the program name), prints help or the
// argument error, then runs.
int Main(const std::vector<std::string_view>& args);

}  // namespace Corvane::App
