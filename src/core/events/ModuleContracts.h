#pragma once
// The two contracts by which the framework root finds the modules it sets up and
// saves.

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

}  // namespace Tessel::Core
