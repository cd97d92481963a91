/*
 * Logs a missing module once, whichever caller meets it first.
 */
#include "core/events/ModuleContracts.h"

#include "platform/app/Engine.h"
#include "platform/log/Log.h"

namespace Tessel::Core {

void WarnMissingModule(std::string_view caller, std::string_view moduleName,
                       std::string_view consequence) {
    // The key holds the module name alone, so another caller with a different consequence stays
    // quiet.
    if (Platform::Engine::FirstNotice(std::string("missing module ").append(moduleName)))
        Platform::Log::Warning("{}: no {} in the scene, {} (said once)", caller, moduleName,
                               consequence);
}

}  // namespace Tessel::Core
