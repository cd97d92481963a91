#pragma once
// The level check (--check-levels): every level of the content, or the one of --level,
// played headless by the autoplayer at 1/60 s and at 1/20 s frame time, each run in a
// data folder of its own that is removed afterwards (the player's saves are never
// touched). Prints a table (level, frame time, won or lost, frames to the win, kills by
// kind, money, closest detection) and every fault found, by level and object path:
// content errors in a level template (a template naming a missing template, ...), no
// spawn point, a spawn point inside geometry or in an enemy's sight. Exit 0 when every
// level was won at both frame times without a fault, else 1; 2 for bad arguments or
// content without a level scene.

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "autoplay/LevelStats.h"

namespace Corvane::App {

struct AutoplayReport {
    Autoplay::LevelStats stats;
    std::vector<std::string> faults;
    bool sawLevel = false;
};

// The frame times every level is checked at.
inline constexpr double kCheckFrameTimes[] = {1.0 / 60.0, 1.0 / 20.0};

int CheckLevels(const AppOptions& options);

// One line that sums up an autoplayed level, ending in a newline.
std::string FormatStatsLine(const Autoplay::LevelStats& stats);

}  // namespace Corvane::App
