// However a program in a real window ends, nothing is lost: a signal that
// asks it to end finishes the recording and the trace, in a run, in a pause
// and in the wait for a key; and a Print Screen that cannot be written is
// said.
#include "ending.h"
#include "harness.h"
#include "xvfb.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int timeout_ms = 60000;

class EndingWindow : public xvfb::Test {
  protected:
    void SetUp() override {
        xvfb::Test::SetUp();
        // The programs started here begin with the default actions, even
        // when the tests run where these signals are ignored.
        for (int sig : {SIGTERM, SIGINT, SIGHUP})
            signal(sig, SIG_DFL);
    }

    // Starts program in dir with the driver file given and finds its window.
    void open_window(const std::string &program, const std::string &dir,
                     const std::string &driver) {
        write_file(dir + "/VGA.DRV", driver);
        pid = xvfb::run(program_path(program), dir, display);
        ASSERT_GT(pid, 0);
        win = xvfb::find_window(display, program, timeout_ms);
        ASSERT_NE(win, 0ul) << "no window\n" << read_file(dir + "/err.txt");
    }

    // Waits until the window's title is name (or begins with it, for a
    // prefix); the title last read.
    std::string wait_title(const std::string &name, bool prefix = false) {
        std::string t;
        for (int i = 0; i < timeout_ms / 100; i++, usleep(100000)) {
            t = xvfb::window_name(display, win);
            if (prefix ? t.rfind(name, 0) == 0 : t == name)
                break;
        }
        return t;
    }

    // The wait status of the program; killed, and a failure, when it does
    // not end in time.
    int wait_status() {
        int status = 0;
        if (!wait_child(pid, timeout_ms, status))
            ADD_FAILURE() << "the program did not end";
        pid = -1;
        return status;
    }

    // The recording in dir is a complete GIF of at least pictures pictures,
    // and the trace is in whole lines from its first.
    void expect_outputs_whole(const std::string &dir, int pictures) {
        int n = 0;
        EXPECT_TRUE(whole_gif(dir + "/rec.gif", n));
        EXPECT_GE(n, pictures);
        std::string trace = read_file(dir + "/trace.txt");
        EXPECT_EQ(trace.rfind("initgraph 9 1 \"\"\n", 0), 0u);
        std::vector<std::string> bad = broken_lines(trace);
        EXPECT_TRUE(bad.empty()) << bad.size() << " broken lines, the first: " << bad[0];
    }
};

} // namespace

TEST_F(EndingWindow, ASignalToEndFinishesTheRecordingAndTheTrace) {
    struct Case {
        int sig;
        const char *keys; // what the window is doing when the signal comes
        const char *title;
        bool prefix; // the title begins so (a pause's, the figures after it)
    } cases[] = {
        {SIGTERM, "space", "KYMO-STA", false},                // a run, between frames
        {SIGINT, "space Pause", "KYMO-STA - pauza - ", true}, // a pause in the run
        {SIGHUP, "", "KYMO-STA", false},                      // the wait for the first key
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(strsignal(c.sig));
        std::string dir = temp_dir();
        open_window("KYMO-STA", dir,
                    "device = window\nscale = 1\nrecord = rec.gif\ntrace = trace.txt\n");
        ASSERT_FALSE(HasFatalFailure());
        if (*c.keys) {
            ASSERT_TRUE(xvfb::send_keys(display, win, c.keys));
        }
        EXPECT_EQ(wait_title(c.title, c.prefix).rfind(c.title, 0), 0u);
        usleep(1000000);
        kill(pid, c.sig);
        int status = wait_status();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << "status " << status;
        expect_outputs_whole(dir, 1);
        if (HasFailure())
            return;
    }
}

TEST_F(EndingWindow, APrintScreenThatCannotBeWrittenIsSaid) {
    // The program's current folder is removed under it, so that no picture
    // can be made there; its error output is read through a descriptor of
    // the file taken before.
    std::string dir = temp_dir();
    std::string run = dir + "/run";
    std::filesystem::create_directory(run);
    open_window("KYMO-GEN", run, "device = window\nscale = 1\n");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(wait_title("KYMO-GEN"), "KYMO-GEN");
    int err = open((run + "/err.txt").c_str(), O_RDONLY);
    ASSERT_GE(err, 0);
    std::filesystem::remove_all(run);

    // The title says it, in UTF-8: "slika se ne može zapisati".
    const std::string notice = "KYMO-GEN - slika se ne mo";
    for (int i = 0; i < 2; i++) {
        ASSERT_TRUE(xvfb::send_keys(display, win, "Print"));
        EXPECT_EQ(wait_title(notice, true), notice + "\xc5\xbe"
                                                     "e zapisati")
            << i;
        // The notice gives way to the usual title after a few seconds.
        EXPECT_EQ(wait_title("KYMO-GEN"), "KYMO-GEN") << i;
    }
    // Said once on the error output, for both key presses.
    char buf[4096];
    ssize_t n = pread(err, buf, sizeof buf, 0);
    close(err);
    EXPECT_EQ(std::string(buf, n > 0 ? n : 0),
              "Print Screen: slika KYMO-GEN-0001.png se ne mo`e zapisati (No such file or "
              "directory)\n");
    xvfb::send_keys(display, win, "Escape");
    EXPECT_EQ(xvfb::wait_exit(pid, timeout_ms), 0);
    pid = -1;
}

TEST_F(EndingWindow, AnXServerThatGoesEndsTheProgramWithItsOutputsWhole) {
    // Xlib ends the program with status 1 when its display goes; closing the
    // window must then not wait for the server, and the recording and the
    // trace are complete.
    std::string dir = temp_dir();
    open_window("KYMO-STA", dir,
                "device = window\nscale = 1\nrecord = rec.gif\ntrace = trace.txt\n");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(xvfb::send_keys(display, win, "space"));
    usleep(1000000);
    xvfb::stop();
    int status = wait_status();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    expect_outputs_whole(dir, 2);
}
