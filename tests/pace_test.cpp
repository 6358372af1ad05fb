// The pace of the window device on the real clock: pages shown on a schedule,
// each due 1/fps after the one before it was due, pauses and waits for a key
// added, a page late by more than one period shown at once. The window is a
// stand-in that waits as long as it is asked to, as a window without events
// does; the times are those of the machine, so each check has a tolerance.
#include "conio.h"
#include "graphics.h"
#include "harness.h"
#include "layer.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

double seconds_now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// When the stand-in window has a key pressed (0: never).
double key_at;

} // namespace

namespace layer {
bool window_open(const char *, const Settings &, std::string &) {
    return true;
}
void window_present() {}
void window_pump(int wait_ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms));
    if (key_at > 0 && seconds_now() >= key_at) {
        key_push(' ');
        key_at = 0;
    }
}
void window_nap(long long ns) {
    std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
}
void window_close() {}
} // namespace layer

namespace {

// A page shown late by more than this is a fault of the schedule, not of a
// busy machine's sleeps: a schedule timed from each page shown instead of
// from each page due, with waits rounded up to milliseconds, is late by a
// third of a millisecond or more at every page, 70 ms or more over the runs
// below.
constexpr double tolerance = 0.012;

class Pace : public ::testing::Test {
  protected:
    // The window device at fps pages a second; the schedule starts here.
    void open(int fps) {
        std::string dir = temp_dir();
        was = std::filesystem::current_path().string();
        ASSERT_EQ(chdir(dir.c_str()), 0);
        write_file(dir + "/VGA.DRV", "device = window\nfps = " + std::to_string(fps) + "\n");
        int d = 9, m = 1;
        initgraph(&d, &m, "");
        start = seconds_now();
        ASSERT_EQ(graphresult(), 0);
    }
    void close() {
        closegraph();
        ASSERT_EQ(chdir(was.c_str()), 0);
        was.clear();
        shown = 0;
    }
    void TearDown() override {
        if (!was.empty())
            close();
    }
    // Shows n pages, the program busy for busy seconds before each.
    void pages(int n, double busy = 0) {
        for (int i = 0; i < n; i++) {
            std::this_thread::sleep_for(std::chrono::duration<double>(busy));
            setvisualpage(shown++ % 2);
        }
    }
    double since_start() const { return seconds_now() - start; }

    std::string was; // the folder before open, "" once closed
    double start = 0;
    int shown = 0;
};

TEST_F(Pace, EachPageIsDueOnePeriodAfterTheOneBeforeWasDue) {
    // Three seconds of pages at each pace; the program works 4 ms before each
    // page, and once 1.5 periods, so that one page is late by less than a
    // period and the schedule takes it back.
    for (int fps : {70, 35}) {
        SCOPED_TRACE(fps);
        open(fps);
        ASSERT_FALSE(HasFatalFailure());
        double period = 1.0 / fps;
        pages(fps, 0.004);
        pages(1, 1.5 * period);
        pages(2 * fps - 1, 0.004);
        double expected = 3.0;
        EXPECT_GE(since_start(), expected - 0.001);
        EXPECT_LE(since_start(), expected + tolerance);
        close();
    }
}

TEST_F(Pace, PausesAndWaitsForAKeyAreAdded) {
    open(70);
    ASSERT_FALSE(HasFatalFailure());
    // 70 pages, each followed by a pause of 10 ms: 1 s + 0.7 s.
    for (int i = 0; i < 70; i++) {
        pages(1);
        delay(10);
    }
    EXPECT_GE(since_start(), 1.7 - 0.001);
    EXPECT_LE(since_start(), 1.7 + tolerance);
    // A wait for a key of about 0.3 s, then 70 pages: the pages are due 1 s
    // after the wait, however long it lasted.
    key_at = seconds_now() + 0.3;
    double before = seconds_now();
    EXPECT_EQ(getch(), ' ');
    double waited = seconds_now() - before;
    EXPECT_GE(waited, 0.3);
    pages(70);
    EXPECT_GE(since_start(), 2.7 + waited - 0.001);
    EXPECT_LE(since_start(), 2.7 + waited + tolerance);
}

TEST_F(Pace, APageLateByMoreThanAPeriodIsShownAtOnceAndNotCaughtUp) {
    open(70);
    ASSERT_FALSE(HasFatalFailure());
    pages(35);
    // The program stops for 0.2 s, 14 periods: the next page is shown at
    // once, and the schedule starts again from it instead of showing the
    // pages it missed in a burst.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    double late = seconds_now();
    pages(1);
    double again = seconds_now();
    EXPECT_LE(again - late, tolerance);
    pages(70);
    EXPECT_GE(seconds_now() - again, 1.0 - 0.001);
    EXPECT_LE(seconds_now() - again, 1.0 + tolerance);
}

} // namespace
