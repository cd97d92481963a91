#pragma once
// A debugging dump of a run's end state, as JSON, for tests and content checks:
//
//     {"scene": "<active scene>",
//      "objects": [{"path": "Root/Child", "scene": "Game", "active": true,
//                   "position": [x, y, z], "rotation": [x, y, z], "components": ["Type", ...]},
//                  ...],
//      "store": [{"store": "kv", "key": "CurrentLevelKey", "type": "int", "value": 2}, ...]}
//
// Objects of every loaded scene in load order, then those of the scene that survives
// loads ("DontDestroyOnLoad"), each tree depth-first in sibling order, inactive ones
// included. Position and rotation are world values (rotation as Euler degrees), rounded
// to 1e-5. Store values keep their type: bool as true/false, int as an integer, float
// as a number. Text that is not valid UTF-8 is written with U+FFFD in place of the bad
// bytes.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform {

class SceneManager;
class Store;

// A section of its own that the layer running the engine adds to the dump (the game's
// state): written as the top-level key `name`, after the engine's own keys, from what
// `write` returns at the time of the dump.
struct DumpSection {
    std::string name;
    std::function<nlohmann::json()> write;
};

nlohmann::json SceneDump(SceneManager& scenes, Store& store,
                         const std::vector<DumpSection>& sections = {});

// Writes SceneDump to `file`; false (and one error line) when it cannot be written. Never
// throws.
bool WriteSceneDump(const std::filesystem::path& file, SceneManager& scenes, Store& store,
                    const std::vector<DumpSection>& sections = {});

}  // namespace Platform
