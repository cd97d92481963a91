#pragma once
// The JSON value the engine reads content into and writes dumps from (nlohmann's).

#include <nlohmann/json.hpp>

namespace Platform {

using Json = nlohmann::json;

}  // namespace Platform
