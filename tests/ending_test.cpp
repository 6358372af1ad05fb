// However a headless run ends, nothing is lost: a signal that asks the
// program to end finishes the recording and the trace first; closed standard
// descriptors are not taken by the program's files; a trace that cannot be
// written is said; more arguments than a 16-bit count holds are ignored.
#include "ending.h"
#include "harness.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The bound of every wait, so that a program that hangs fails the test
// instead of stopping it. Not a measure of speed.
constexpr auto guard = 60s;

// Starts bin/program in dir, standard input from /dev/null (or a pipe that
// stays open when in is given), standard output and error into dir/out.txt
// and dir/err.txt; the descriptors in closed are closed instead.
pid_t start(const std::string &program, const std::string &dir, std::vector<int> closed = {},
            const int *in = nullptr) {
    Launch how;
    how.default_signals = true;
    how.dir = dir;
    if (in)
        how.in_fd = *in;
    else
        how.in = "/dev/null";
    how.out = "out.txt";
    how.err = "err.txt";
    how.close_others = true;
    how.closed = std::move(closed);
    how.env = {{"DISPLAY", nullptr}};
    return launch({program_path(program)}, how);
}

// The wait status of pid; killed, and a failure, when it outlives the guard.
int wait_end(pid_t pid) {
    int status = 0;
    if (!wait_child(pid, (int)std::chrono::milliseconds(guard).count(), status))
        ADD_FAILURE() << "the program did not end";
    return status;
}

long long file_size(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (long long)st.st_size : -1;
}

} // namespace

TEST(Ending, ASignalToEndFinishesTheRecordingAndTheTrace) {
    // A run that would go on for ever, recorded and traced, is told to end
    // once its files are well under way, in the middle of writing them.
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        std::string dir = temp_dir();
        write_file(dir + "/VGA.DRV", "device = headless\nfps = 70\nkeys = space @100000000 esc\n"
                                     "limit = 999999999\nrecord = rec.gif\ntrace = trace.txt\n");
        pid_t pid = start("KYMO-STA", dir);
        for (auto end = Clock::now() + guard;
             Clock::now() < end && file_size(dir + "/trace.txt") < 1000000;)
            std::this_thread::sleep_for(10ms);
        kill(pid, sig);
        int status = wait_end(pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
        int pictures = 0;
        EXPECT_TRUE(whole_gif(dir + "/rec.gif", pictures));
        EXPECT_GT(pictures, 1);
        std::string trace = read_file(dir + "/trace.txt");
        EXPECT_GT(trace.size(), 1000000u);
        std::vector<std::string> bad = broken_lines(trace);
        EXPECT_TRUE(bad.empty()) << bad.size() << " broken lines, the first: " << bad[0];
        EXPECT_EQ(read_file(dir + "/err.txt"), "");
    }
}

TEST(Ending, ASignalEndsTheWaitForAKeyAfterAFailedStart) {
    // The start fails on the driver file; the program waits for a key on a
    // standard input that stays open, and the signal ends that wait.
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        std::string dir = temp_dir();
        write_file(dir + "/VGA.DRV", "device = headless\ntrace = trace.txt\nscale = 0\n");
        int in[2];
        ASSERT_EQ(pipe(in), 0);
        pid_t pid = start("KYMO-STA", dir, {}, &in[0]);
        close(in[0]);
        const std::string prompt = "[ikni bilo koji botun za prekid:";
        for (auto end = Clock::now() + guard;
             Clock::now() < end && read_file(dir + "/out.txt").find(prompt) == std::string::npos;)
            std::this_thread::sleep_for(10ms);
        std::this_thread::sleep_for(100ms); // into the wait
        kill(pid, sig);
        int status = wait_end(pid);
        close(in[1]);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
        EXPECT_EQ(read_file(dir + "/trace.txt"), "");
    }
}

TEST(Ending, FilesOpenedLaterNeverTakeAClosedStandardDescriptor) {
    struct Case {
        const char *name;
        int closed;
        const char *driver;
        std::string trace; // the whole trace that comes back
    } cases[] = {
        // The recording cannot be opened: the message on standard output
        // (closed) lands nowhere, the refused start leaving no trace.
        {"standard output closed", 1,
         "device = headless\ntrace = trace.txt\nrecord = no/such/folder/r.gif\n", ""},
        // A frame cannot be written (its name is a folder): the message on
        // the error output (closed) must not land in the trace.
        {"error output closed", 2, "device = headless\nkeys = esc\ntrace = trace.txt\nframes = f\n",
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = temp_dir();
        write_file(dir + "/VGA.DRV", c.driver);
        std::filesystem::create_directories(dir + "/f/000001.png");
        int status = wait_end(start("KYMO-STA", dir, {c.closed}));
        EXPECT_TRUE(WIFEXITED(status)) << status;
        std::string trace = read_file(dir + "/trace.txt");
        if (!c.trace.empty()) {
            EXPECT_EQ(trace, c.trace);
        }
        if (c.closed == 1) {
            EXPECT_FALSE(std::filesystem::exists(dir + "/trace.txt"));
        }
        EXPECT_EQ(trace.find("VGA.DRV"), std::string::npos) << trace;
        EXPECT_EQ(trace.find("Gre{ka"), std::string::npos) << trace;
        EXPECT_TRUE(broken_lines(trace).empty()) << trace;
    }
}

TEST(Ending, ATraceThatCannotBeWrittenIsSaidOnceAndFailsTheRun) {
    const char *cases[] = {
        "space @300 esc", // a run: the trace fills its buffer many times
        "esc",            // a few lines, written only at the end
    };
    for (const char *keys : cases) {
        SCOPED_TRACE(keys);
        std::string dir = temp_dir();
        write_file(dir + "/VGA.DRV",
                   std::string("device = headless\ntrace = /dev/full\nkeys = ") + keys + "\n");
        int status = wait_end(start("KYMO-STA", dir));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_EQ(read_file(dir + "/err.txt"),
                  "VGA.DRV trace: trag /dev/full se ne mo`e zapisati\n");
    }
}

TEST(Ending, AnOutputOnAFullDiskIsSaidOnceAndRemoved) {
    // Files of at most 1,000 bytes, as a disk that is full holds no more:
    // no frame, trace or recording of a run fits, nor the sums of 100 polls.
    // Each output that fails is said once, in the programs' words alone, and
    // its file removed; a lost trace, sums or recording fails the run, lost
    // frames do not.
    struct {
        const char *what, *setting;
        int status;
        const char *err, *gone; // the message; the file removed
    } cases[] = {
        {"frames", "keys = space\nframes = f", 0,
         "VGA.DRV frames: slika f/000001.png se ne mo`e zapisati\n", "f/000001.png"},
        {"the trace", "keys = space\ntrace = t.txt", 1,
         "VGA.DRV trace: trag t.txt se ne mo`e zapisati\n", "t.txt"},
        {"the recording", "keys = space\nrecord = r.gif", 1,
         "VGA.DRV record: snimka se ne mo`e zapisati\n", "r.gif"},
        {"the recording key's", "keys = space record @10 record", 1,
         "F12: KYMO-STA-0001.gif: snimka se ne mo`e zapisati\n", "KYMO-STA-0001.gif"},
        {"the recording, in English", "language = en\nkeys = space\nrecord = r.gif", 1,
         "VGA.DRV record: the recording cannot be written\n", "r.gif"},
        {"frames, in English", "language = en\nkeys = space\nframes = f", 0,
         "VGA.DRV frames: picture f/000001.png cannot be written\n", "f/000001.png"},
        // The sums of a frame are 16 bytes: 100 polls of a run show more
        // than 62 pages.
        {"the sums", "keys = space\nlimit = 100\nsums = s.txt", 1,
         "VGA.DRV sums: zbrojevi s.txt se ne mogu zapisati\n", "s.txt"},
        {"the sums, in English", "language = en\nkeys = space\nlimit = 100\nsums = s.txt", 1,
         "VGA.DRV sums: sums s.txt cannot be written\n", "s.txt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = temp_dir();
        write_file(dir + "/VGA.DRV", std::string("device = headless\nlimit = 20\n") + c.setting);
        Launch how;
        how.dir = dir;
        how.in = "/dev/null";
        how.out = "out.txt";
        how.err = "err.txt";
        how.env = {{"DISPLAY", nullptr}, {"XDG_CONFIG_HOME", dir.c_str()}};
        how.default_signals = true;
        how.ignored = {SIGXFSZ}; // a write past the size fails, as on a full disk
        std::string program = program_path("KYMO-STA");
        pid_t pid = launch(
            [&] {
                rlimit size = {1000, 1000};
                setrlimit(RLIMIT_FSIZE, &size);
                execl(program.c_str(), program.c_str(), (char *)nullptr);
            },
            how);
        int status = wait_end(pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << status;
        EXPECT_EQ(read_file(dir + "/err.txt"), c.err);
        EXPECT_FALSE(std::filesystem::exists(dir + "/" + c.gone));
        if (c.status == 0) {
            // No frame is tried after the first that failed.
            EXPECT_TRUE(std::filesystem::is_empty(dir + "/f"));
        }
    }
}

TEST(Ending, ArgumentsBeyondA16BitCountAreIgnored) {
    const std::vector<std::string> cor = {"10", "50", "2.5", "45", "50", "1.97", "51",
                                          "4",  "1",  "15",  "50", "3",  "title"};
    struct Case {
        const char *program;
        std::vector<std::string> args;
        long long pause; // the pause of every frame
    } cases[] = {
        // 32,769 arguments with the program's name: 127 counts, the rest not.
        {"KYMO-GEN", {"127"}, 127},
        // 13 arguments, then 32,754 more: 32,768 with the program's name.
        {"KYMO-COR", cor, 10},
    };
    cases[0].args.resize(1 + 32767, "x");
    cases[1].args.resize(13 + 32754, "x");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program);
        Outcome r = run_program(c.program, c.args, "device = headless\nkeys = space @20 esc");
        EXPECT_EQ(r.status, 0) << r.out;
        std::vector<Frame> frames = frames_of(r.trace);
        ASSERT_GE(frames.size(), 19u);
        for (size_t k = 1; k < 19; k++)
            EXPECT_EQ(frames[k].pause, c.pause) << k;
    }
}
