/*
 * Boots a root with each mix of debug flags that has at least one flag on, and checks that both
 * flags can be read from a component's Setup, from outside while the root lives, and through
 * TesselManager as well. Once the root is destroyed, both must read false again.
 */
#include "core/CoreTestSupport.h"
#include "core/events/DebugFlags.h"

using Tessel::Core::DebugFlags;
using Tessel::Core::TesselManager;

namespace {

// Reads the flags while the root sets it up, as a module that logs from Setup would.
class FlagReader : public Platform::Component, public Tessel::Core::ISetup {
public:
    bool modeAtSetup = false;
    bool controlAtSetup = false;
    void Setup(TesselManager*) override {
        modeAtSetup = DebugFlags::DebugMode();
        controlAtSetup = DebugFlags::DebugControl();
    }
};

class DebugFlagsTest : public CoreTest::EngineTest {};

TEST_F(DebugFlagsTest, ModulesReadTheRootsFlagsFromTheirSetUpUntilTheRootIsDestroyed) {
    struct Case {
        bool debugMode;
        bool debugControl;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message()
                     << "debugMode " << c.debugMode << ", debugControl " << c.debugControl);
        auto rootObj =
            CoreTest::MakeRoot({.debugMode = c.debugMode, .debugControl = c.debugControl});
        // Attached before AddRoot below, so that Setup runs as part of the root's own set-up and
        // records what the flags are at that moment.
        auto& reader = rootObj->AddComponent<FlagReader>();
        auto& root = Platform::Engine::Scenes().ActiveScene().AddRoot(std::move(rootObj));

        EXPECT_EQ(reader.modeAtSetup, c.debugMode);
        EXPECT_EQ(reader.controlAtSetup, c.debugControl);
        EXPECT_EQ(DebugFlags::DebugMode(), c.debugMode);
        EXPECT_EQ(DebugFlags::DebugControl(), c.debugControl);
        EXPECT_EQ(TesselManager::DebugMode(), c.debugMode);
        EXPECT_EQ(TesselManager::DebugControl(), c.debugControl);

        // The next pass boots another root, so the manager instance and both flags have to be
        // cleared by the end of this frame.
        Platform::Destroy(&root);
        Step();
        EXPECT_EQ(TesselManager::Instance(), nullptr);
        EXPECT_FALSE(DebugFlags::DebugMode());
        EXPECT_FALSE(DebugFlags::DebugControl());
    }
}

}  // namespace
