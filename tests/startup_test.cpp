// The start-up failure: the graphics mode cannot be opened. The reason and
// the program's prompt on the console, one key, status 1, and nothing drawn.
#include "harness.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
        // The saved pictures' size: two whole numbers from 1 to 4096.
        {"KYMO-STA", "device = headless\npicture = 1280", "\x1b",
         "VGA.DRV, redak 2: neispravna vrijednost \"1280\" za picture (\"{irina x visina\", od 1 "
         "do 4096, na primjer 1280 x 960)",
         "[ikni bilo koji botun za prekid:"},
        {"KYMO-STA", "device = headless\npicture = 0 x 960", "\x1b",
         "VGA.DRV, redak 2: neispravna vrijednost \"0 x 960\" za picture (\"{irina x visina\", od "
         "1 do 4096, na primjer 1280 x 960)",
         "[ikni bilo koji botun za prekid:"},
        {"KYMO-STA", "device = headless\npicture = 1280 x 4097", "\x1b",
         "VGA.DRV, redak 2: neispravna vrijednost \"1280 x 4097\" za picture (\"{irina x "
         "visina\", od 1 do 4096, na primjer 1280 x 960)",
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
        // A recording in the frames' folder, where a frame may take its name.
        {"frames = " + dir + "/f\nrecord = " + dir + "/f/000001.png",
         "VGA.DRV, redak 3: record je u direktoriju frames iz retka 2"},
        {"record = " + dir + "/f/a.gif\nframes = " + dir + "/f",
         "VGA.DRV, redak 3: frames je direktorij datoteke record iz retka 2"},
        // The sums too, and over the old recording.
        {"frames = " + dir + "/link\nsums = " + dir + "/real/s.txt",
         "VGA.DRV, redak 3: sums je u direktoriju frames iz retka 2"},
        {"sums = " + dir + "/f/s.txt\nframes = " + dir + "/f",
         "VGA.DRV, redak 3: frames je direktorij datoteke sums iz retka 2"},
        {"record = " + old + "\nsums = " + dir + "/link/../a.gif",
         "VGA.DRV, redak 3: sums je ista datoteka kao record u retku 2"},
        {"frames = " + dir + "/link\nrecord = " + dir + "/real/000001.png",
         "VGA.DRV, redak 3: record je u direktoriju frames iz retka 2"},
        // Two names of one new file, through a linked folder.
        {"record = " + dir + "/link/n.gif\nframes = " + dir + "/real/n.gif",
         "VGA.DRV, redak 3: frames je ista datoteka kao record u retku 2"},
    };
    std::filesystem::create_directory(dir + "/real");
    std::filesystem::create_directory_symlink("real", dir + "/link");
    for (auto &c : cases) {
        write_file(old, bytes);
        Outcome r = run_program("KYMO-PHS", {}, "device = headless\n" + c.driver, "\x1b");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, std::string("Gre{ka: ") + c.reason + "\n[ikni bilo koji botun za prekid:");
        EXPECT_TRUE(r.trace.empty());
        EXPECT_EQ(read_file(old), bytes) << c.driver;
        EXPECT_TRUE(std::filesystem::is_empty(dir + "/real")) << c.driver;
        EXPECT_FALSE(std::filesystem::exists(dir + "/f")) << c.driver;
    }
}

TEST(StartUp, AnOutputThatIsNoFileIsRefusedWithoutWaiting) {
    // The start must end by itself: a run still going after 30 seconds
    // waits on its output, and is stopped there.
    const std::string prompt = "\n[ikni bilo koji botun za prekid:";
    struct {
        const char *what, *setting;
        void (*make)(const std::string &dir); // in the run's folder, before it starts
        int status;
        const char *out, *err;
    } cases[] = {
        {"a trace into a FIFO with no reader", "trace = p",
         [](const std::string &d) { mkfifo((d + "/p").c_str(), 0644); }, 1,
         "Gre{ka: datoteka traga p nije obi~na datoteka", ""},
        {"a recording into a FIFO with no reader", "record = p",
         [](const std::string &d) { mkfifo((d + "/p").c_str(), 0644); }, 1,
         "Gre{ka: datoteka snimke p nije obi~na datoteka", ""},
        {"sums into a FIFO with no reader", "sums = p",
         [](const std::string &d) { mkfifo((d + "/p").c_str(), 0644); }, 1,
         "Gre{ka: datoteka zbrojeva p nije obi~na datoteka", ""},
        {"a recording into a folder", "record = d",
         [](const std::string &d) { mkdir((d + "/d").c_str(), 0755); }, 1,
         "Gre{ka: datoteka snimke d nije obi~na datoteka", ""},
        {"a frame into a FIFO: said, and the program goes on", "frames = f",
         [](const std::string &d) {
             mkdir((d + "/f").c_str(), 0755);
             mkfifo((d + "/f/000001.png").c_str(), 0644);
         },
         0, "", "VGA.DRV frames: slika f/000001.png se ne mo`e zapisati\n"},
        {"a trace into /dev/null, which holds nothing", "trace = /dev/null", nullptr, 0, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = temp_dir();
        write_file(dir + "/VGA.DRV", std::string("device = headless\nkeys = esc\n") + c.setting);
        write_file(dir + "/in.txt", "\x1b");
        if (c.make)
            c.make(dir);
        Launch how;
        how.dir = dir;
        how.in = "in.txt";
        how.out = "out.txt";
        how.err = "err.txt";
        how.env = {{"DISPLAY", nullptr}, {"XDG_CONFIG_HOME", dir.c_str()}};
        int st;
        ASSERT_TRUE(wait_child(launch({program_path("KYMO-STA")}, how), 30000, st))
            << "the start waits on its output";
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == c.status) << st;
        EXPECT_EQ(read_file(dir + "/out.txt"), c.status ? c.out + prompt : "");
        EXPECT_EQ(read_file(dir + "/err.txt"), c.err);
    }
}

TEST(StartUp, AStartRefusedForAnOutputLeavesEveryFileAsItWas) {
    // old.txt and old.gif hold bytes of their own, d is a folder (which
    // takes the standard output); the other names are new. Each output is opened before any is
    // emptied, and what was made for the start is removed.
    struct {
        const char *setting, *reason;
    } cases[] = {
        {"trace = old.txt\nrecord = d", "datoteka snimke d nije obi~na datoteka"},
        {"trace = new.txt\nrecord = d", "datoteka snimke d nije obi~na datoteka"},
        {"trace = old.txt\nrecord = new.gif\nframes = old.gif/f",
         "direktorij slika old.gif/f se ne mo`e napraviti"},
        {"record = old.gif\nframes = no/such/f", "direktorij slika no/such/f se ne mo`e napraviti"},
        {"sums = old.txt\nrecord = d", "datoteka snimke d nije obi~na datoteka"},
        {"trace = old.txt\nsums = new.txt\nframes = old.gif/f",
         "direktorij slika old.gif/f se ne mo`e napraviti"},
        {"sums = d", "datoteka zbrojeva d nije obi~na datoteka"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting);
        std::string dir = temp_dir();
        write_file(dir + "/VGA.DRV", std::string("device = headless\nkeys = esc\n") + c.setting);
        write_file(dir + "/old.txt", "old text\n");
        write_file(dir + "/old.gif", "GIF89a, an old recording");
        mkdir((dir + "/d").c_str(), 0755);
        Launch how;
        how.dir = dir;
        how.in = "/dev/null";
        how.out = "d/out.txt";
        how.env = {{"DISPLAY", nullptr}, {"XDG_CONFIG_HOME", dir.c_str()}};
        int st;
        ASSERT_TRUE(wait_child(launch({program_path("KYMO-STA")}, how), 30000, st));
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1) << st;
        EXPECT_EQ(read_file(dir + "/d/out.txt"),
                  std::string("Gre{ka: ") + c.reason + "\n[ikni bilo koji botun za prekid:");
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"VGA.DRV", "d", "old.gif", "old.txt"}));
        EXPECT_EQ(read_file(dir + "/old.txt"), "old text\n");
        EXPECT_EQ(read_file(dir + "/old.gif"), "GIF89a, an old recording");
    }
}

TEST(StartUp, ATraceIntoAFIFOWithAReaderIsRefusedUnwritten) {
    std::string dir = temp_dir();
    ASSERT_EQ(mkfifo((dir + "/p").c_str(), 0644), 0);
    int reader = open((dir + "/p").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    write_file(dir + "/VGA.DRV", "device = headless\nkeys = esc\ntrace = p\n");
    write_file(dir + "/in.txt", "\x1b");
    Launch how;
    how.dir = dir;
    how.in = "in.txt";
    how.out = "out.txt";
    how.env = {{"DISPLAY", nullptr}, {"XDG_CONFIG_HOME", dir.c_str()}};
    int st;
    ASSERT_TRUE(wait_child(launch({program_path("KYMO-STA")}, how), 30000, st));
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1) << st;
    EXPECT_EQ(read_file(dir + "/out.txt"),
              "Gre{ka: datoteka traga p nije obi~na datoteka\n[ikni bilo koji botun za prekid:");
    char b;
    EXPECT_LE(read(reader, &b, 1), 0); // not a byte came through
    close(reader);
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
