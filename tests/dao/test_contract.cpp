// A broken invariant stops the program with its reason, in the builds the tests run on.
#include "platform/base/Contract.h"

#include <gtest/gtest.h>

TEST(Contract, BrokenInvariantAbortsWithItsReason) {
    ASSERT_TRUE(Contract::Checked()) << "the tests run on a build that checks invariants (DV_CONTRACTS)";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int count = 5, capacity = 4;
    EXPECT_DEATH(DV_ASSERT(count <= capacity, "a run holds no more than its room"),
                 "invariant broken: a run holds no more than its room \\(count <= capacity\\)");
    DV_ASSERT(count > capacity, "a kept invariant passes silently");
}
