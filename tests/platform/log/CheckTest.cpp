/*
 * Checks that a false condition logs its text, message and place before ending the process, and
 * that a true one is evaluated just once.
 */
#include "platform/log/Check.h"

#include <gtest/gtest.h>

namespace {

TEST(CheckDeathTest, FailedCheckLogsConditionMessageAndPlaceThenAborts) {
    const int depth = 3;
    EXPECT_DEATH(PLATFORM_CHECK(depth < 2, "depth {} too deep", depth),
                 "check failed: depth < 2 \\(depth 3 too deep\\) at .*CheckTest.cpp:[0-9]+");
}

TEST(CheckDeathTest, PassingCheckDoesNothing) {
    int evaluated = 0;
    PLATFORM_CHECK(++evaluated == 1, "evaluated once");
    EXPECT_EQ(evaluated, 1);
}

}  // namespace
