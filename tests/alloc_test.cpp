// Nothing is allocated once play has started. A copy of KYMO-STA counts the
// allocations of a whole run; runs whose driver files are alike but that end
// at the start screen, after 2,000 frames and after 8,000 frames must count
// the same, so that neither the first frame nor any later one allocates.
#include "harness.h"

#include <gtest/gtest.h>

TEST(Memory, NoAllocationDuringRuns) {
    struct Case {
        const char *name;
        const char *keys; // all of one length, in four groups
        size_t frames;    // the kbhit calls
    };
    const Case cases[] = {
        {"Esc at the start screen", "esc   @1000 x @1500 space @2000 esc", 0},
        {"2,000 frames", "space @1000 x @1500 space @2000 esc", 2000},
        {"8,000 frames", "space @6000 x @7500 space @8000 esc", 8000},
    };
    std::string first;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Outcome r =
            run_program(KYMO_STA_ALLOC, {},
                        std::string("device = headless\nfps = 0\nlimit = 10000\nkeys = ") + c.keys);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(count_calls(r.trace, "kbhit"), c.frames);
        ASSERT_EQ(r.out.rfind("allocations ", 0), 0u) << r.out;
        if (first.empty())
            first = r.out;
        EXPECT_EQ(r.out, first) << "the run at the start screen: " << first;
    }
}
