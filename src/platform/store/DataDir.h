#pragma once
// Where the player's data lives on this machine.

#include <filesystem>

namespace Platform {

// $XDG_DATA_HOME/corvane, else $HOME/.local/share/corvane, else the current directory. An empty
// or relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask.
std::filesystem::path DefaultDataDir();

// DefaultDataDir() / "corvane.db": the store's file.
std::filesystem::path DefaultStoreFile();

}  // namespace Platform
