// Nothing is allocated once play has started, over many frames of two runs.
#include "harness.h"

#include <gtest/gtest.h>

TEST(Memory, NoAllocationDuringRuns) {
    Outcome r =
        run_program(KYMO_STA_ALLOC, {},
                    "device = headless\nfps = 0\nkeys = space @3000 x @4500 space @5000 esc");
    EXPECT_EQ(r.status, 0);
    EXPECT_GT(count_calls(r.trace, "kbhit"), 4000u);
    EXPECT_EQ(r.out, "allocations 0\n");
}
