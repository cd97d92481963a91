#include <gtest/gtest.h>

#include "platform/data/TypeRegistry.h"
#include "platform/log/Log.h"
#if CORVANE_TEST_REGISTERS_TESSEL
#include "core/TesselTypes.h"
#endif

// Shared by the test executables of every layer; each is built with the
// CORVANE_TEST_REGISTERS_<LAYER> switches of the layers it links (CMakeLists.txt).
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests read the log through captures; echoing every line would bury failures.
    Platform::Log::SetEchoToStderr(std::getenv("CORVANE_TEST_LOG") != nullptr);
#if CORVANE_TEST_REGISTERS_TESSEL
    Tessel::RegisterTesselTypes(Platform::TypeRegistry::Global());
#endif
    return RUN_ALL_TESTS();
}
