#include <gtest/gtest.h>

#include "platform/app/PlatformTypes.h"
#include "platform/log/Log.h"
#include "platform/scene/TypeRegistry.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Platform::RegisterPlatformTypes(Platform::TypeRegistry::Global());
    // Tests read the log through captures; echoing every line would bury failures.
    Platform::Log::SetEchoToStderr(std::getenv("CORVANE_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
