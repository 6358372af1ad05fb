// The start-up failure: the graphics mode cannot be opened. The reason and
// the program's prompt on the console, one key, status 1, and nothing drawn.
#include "harness.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

// The text for no driver file anywhere, for a run in folder dir: the
// harness points XDG_CONFIG_HOME there, and the build has no installed
// default in share/kymo beside the programs' folder.
std::string no_driver(const std::string &dir, const std::string &program) {
    fs::path top = fs::canonical(program_path(program)).parent_path().parent_path();
    return "nema datoteke VGA.DRV: ni u teku}em direktoriju, ni " + dir + "/kymo/VGA.DRV, ni " +
           top.string() + "/share/kymo/VGA.DRV";
}

TEST(StartUp, FailureIsReportedOnTheConsole) {
    struct {
        const char *program, *driver, *stdin_text;
        const char *reason; // nullptr: no driver file anywhere
        const char *prompt;
    } cases[] = {
        {"KYMO-STA", "", "x", nullptr, "[ikni bilo koji botun za prekid:"},
        {"KYMO-GEN", "", "", nullptr, "[iknite bilo koji botun za prekid:"},
        {"KYMO-STA", "device = headless\nscale = big", "\x1b",
         "VGA.DRV, redak 2: neispravna vrijednost \"big\" za scale (cijeli broj od 1 do 64)",
         "[ikni bilo koji botun za prekid:"},
        // A recording over the driver file is refused before it is opened.
        {"KYMO-PHS", "device = headless\nrecord = ./VGA.DRV", "\x1b",
         "VGA.DRV, redak 2: record je sama datoteka VGA.DRV", "[ikni bilo koji botun za prekid:"},
    };
    for (auto &c : cases) {
        Outcome r = run_program(c.program, {}, c.driver, c.stdin_text);
        std::string out = std::string("Gre{ka: ") +
                          (c.reason ? c.reason : no_driver(r.dir, c.program)) + "\n" + c.prompt;
        EXPECT_EQ(r.status, 1) << out;
        EXPECT_EQ(r.out, out);
        EXPECT_TRUE(r.trace.empty()); // the driver file never opened a trace
        if (*c.driver) {
            EXPECT_EQ(read_file(r.dir + "/VGA.DRV"),
                      std::string(c.driver) + "\ntrace = trace.txt\n");
        }
    }
}

TEST(StartUp, OutputsInOneFileAreRefusedBeforeAnyIsOpened) {
    // An old recording that two outputs name keeps its bytes. The harness
    // adds the trace line after these.
    std::string dir = temp_dir(), old = dir + "/a.gif";
    const std::string bytes = "GIF89a, an old recording";
    struct {
        std::string driver;
        const char *reason;
    } cases[] = {
        {"record = " + old + "\nframes = " + old,
         "VGA.DRV, redak 3: frames je ista datoteka kao record u retku 2"},
        {"frames = " + old + "/\nrecord = " + old,
         "VGA.DRV, redak 3: record je ista datoteka kao frames u retku 2"},
    };
    for (auto &c : cases) {
        write_file(old, bytes);
        Outcome r = run_program("KYMO-PHS", {}, "device = headless\n" + c.driver, "\x1b");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, std::string("Gre{ka: ") + c.reason + "\n[ikni bilo koji botun za prekid:");
        EXPECT_TRUE(r.trace.empty());
        EXPECT_EQ(read_file(old), bytes) << c.driver;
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
