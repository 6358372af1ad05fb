// The start-up failure: the graphics mode cannot be opened. The reason and
// the program's prompt on the console, one key, status 1, and nothing drawn.
#include "harness.h"

#include <gtest/gtest.h>

TEST(StartUp, FailureIsReportedOnTheConsole) {
    struct {
        const char *program, *driver, *stdin_text, *out;
    } cases[] = {
        {"KYMO-STA", "", "x",
         "Gre{ka: nema datoteke VGA.DRV u teku}em direktoriju\n"
         "[ikni bilo koji botun za prekid:"},
        {"KYMO-GEN", "", "",
         "Gre{ka: nema datoteke VGA.DRV u teku}em direktoriju\n"
         "[iknite bilo koji botun za prekid:"},
        {"KYMO-STA", "device = headless\nscale = big", "\x1b",
         "Gre{ka: VGA.DRV, redak 2: neispravna vrijednost \"big\" za scale (cijeli broj od 1 do "
         "64)\n[ikni bilo koji botun za prekid:"},
        // A recording over the driver file is refused before it is opened.
        {"KYMO-PHS", "device = headless\nrecord = ./VGA.DRV", "\x1b",
         "Gre{ka: VGA.DRV, redak 2: record je sama datoteka VGA.DRV\n"
         "[ikni bilo koji botun za prekid:"},
    };
    for (auto &c : cases) {
        Outcome r = run_program(c.program, {}, c.driver, c.stdin_text);
        EXPECT_EQ(r.status, 1) << c.out;
        EXPECT_EQ(r.out, c.out);
        EXPECT_TRUE(r.trace.empty()); // the driver file never opened a trace
        if (*c.driver) {
            EXPECT_EQ(read_file(r.dir + "/VGA.DRV"),
                      std::string(c.driver) + "\ntrace = trace.txt\n");
        }
    }
}

TEST(StartUp, NoDisplayMeansNoGraphicsCallAfterInitgraph) {
    // run_program removes DISPLAY; the key comes from standard input.
    Outcome r = run_program("KYMO-GEN", {}, "device = window", "\r");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("Gre{ka: nema zaslona", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\n[iknite bilo koji botun za prekid:"), std::string::npos);
    ASSERT_EQ(r.trace.size(), 2u);
    EXPECT_EQ(r.trace[0].name, "initgraph");
    EXPECT_EQ(r.trace[1].name, "getch");
    EXPECT_EQ(r.trace[1].a, std::vector<long long>{13});
}
