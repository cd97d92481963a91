#pragma once
// The two contracts by which the framework root finds the modules it sets up and
// saves, and how a call that needs an absent module says so.

#include <string_view>

namespace Tessel::Core {

class TesselManager;

class ISetup {
public:
    virtual ~ISetup() = default;
    // Called once by the framework root during its set-up, with the root itself.
    virtual void Setup(TesselManager* tesselManager) = 0;
};

class ISave {
public:
    virtual ~ISave() = default;
    // Writes the module's values to the key-value store; called on every framework save.
    virtual void Save() = 0;
};

// A call that needs a module which is not in the scene goes on without it. The first such
// call for a module name warns, with what is lost; later ones stay quiet, so a scene run
// without the framework still says what is missing without one line per frame.
void WarnMissingModule(std::string_view caller, std::string_view moduleName,
                       std::string_view consequence);

}  // namespace Tessel::Core
