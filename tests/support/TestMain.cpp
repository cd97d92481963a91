#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/scene/TypeRegistry.h"
#if CORVANE_TEST_REGISTERS_CORVANE
#include "corvane/CorvaneTypes.h"
#elif CORVANE_TEST_REGISTERS_TESSEL
#include "ui/actions/ActionTypes.h"
#else
#include "platform/app/PlatformTypes.h"
#endif

// Shared by the test executables of every layer. Each links the engine; the layers above
// it that one links are named by its CORVANE_TEST_REGISTERS_<LAYER> switches
// (CMakeLists.txt), so it registers the types of exactly the layers it has.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
#if CORVANE_TEST_REGISTERS_CORVANE
    Corvane::RegisterAllTypes(Platform::TypeRegistry::Global());
#elif CORVANE_TEST_REGISTERS_TESSEL
    Tessel::RegisterFrameworkTypes(Platform::TypeRegistry::Global());
#else
    Platform::RegisterPlatformTypes(Platform::TypeRegistry::Global());
#endif
    // Tests read the log through captures; echoing every line would bury failures.
    Platform::Log::SetEchoToStderr(std::getenv("CORVANE_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
