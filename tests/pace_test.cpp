// The pace of the window device: pages shown on a schedule, each due 1/fps
// after the one before it was due, pauses and waits for a key added, a page
// late by more than one period shown at once and the schedule begun again
// from it. The window is a stand-in whose clock the test drives: the
// program's own work moves it on by as much as the test says, a wait moves it
// to the time waited for, and a key comes at the time the test says. So the
// time of every page is exact, to the nanosecond.
#include "conio.h"
#include "device.h"
#include "graphics.h"
#include "harness.h"
#include "keyboard.h"
#include "pages.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

// The stand-in's clock; the schedule begins at 5 s on it, so that a time
// taken from the clock's zero instead of from the start shows.
constexpr long long start = 5000000000LL;
long long clock_ns;
// When the stand-in has a key pressed (-1: never), and the waits for a time
// that it was asked for, in nanoseconds from the start.
long long key_at = -1;
std::vector<long long> waits;

} // namespace

namespace layer {
namespace {
bool open(const char *, const Settings &, std::string &) {
    return true;
}
void present() {}
void events() {}
void wait(long long until_ns) {
    if (until_ns != forever) {
        waits.push_back(until_ns - start);
        EXPECT_GT(until_ns, clock_ns) << "a wait for a time that has come";
        clock_ns = until_ns;
        return;
    }
    if (key_at < 0) {
        ADD_FAILURE() << "a wait for a key that no one presses";
        key_push(27);
        return;
    }
    clock_ns = start + key_at;
    key_at = -1;
    key_push(' ');
}
long long now() {
    return clock_ns;
}
void title(const char *) {}
void close() {}
} // namespace
const Device screen_device = {open,  present, events, wait, now,    title,
                              close, nullptr, 0,      0,    nullptr};
// The same window with waits that may end 50 ms late, as the browser's do.
const Device late_screen = {open,  present, events, wait,     now,    title,
                            close, nullptr, 0,      50000000, nullptr};
} // namespace layer

namespace {

constexpr long long ms = 1000000, second = 1000000000;

// Page n of a schedule at fps pages a second, from its start: n periods of
// 1/fps, to the nanosecond below.
long long due(long long n, int fps) {
    return n * second / fps;
}

class Pace : public ::testing::Test {
  protected:
    // The window at fps pages a second; the schedule begins at start.
    void open(int fps) {
        std::string dir = temp_dir();
        was = std::filesystem::current_path().string();
        ASSERT_EQ(chdir(dir.c_str()), 0);
        write_file(dir + "/VGA.DRV", "device = window\nfps = " + std::to_string(fps) + "\n");
        clock_ns = start;
        key_at = -1;
        waits.clear();
        shown.clear();
        int d = 9, m = 1;
        initgraph(&d, &m, "");
        ASSERT_EQ(graphresult(), 0);
    }
    void close() {
        closegraph();
        EXPECT_EQ(chdir(was.c_str()), 0);
        was.clear();
    }
    void TearDown() override {
        if (!was.empty())
            close();
    }
    // Shows n pages, the program busy for busy nanoseconds before each; the
    // time each is shown goes into shown.
    void pages(int n, long long busy = 0) {
        for (int i = 0; i < n; i++) {
            clock_ns += busy;
            setvisualpage((int)(shown.size() % 2));
            shown.push_back(clock_ns - start);
        }
    }
    long long elapsed() const { return clock_ns - start; }

    std::string was; // the folder before open
    std::vector<long long> shown;
};

TEST_F(Pace, EachPageIsDueOnePeriodAfterTheOneBeforeWasDue) {
    // Three seconds of pages: the program works 4 ms before each page, and
    // once 1.5 periods, so that one page is late by half a period, is shown
    // at once, and the schedule takes the next page back to its time.
    struct Case {
        int fps;
        long long late_busy; // 1.5 periods
        // Hand-worked times of some pages: (page, nanoseconds).
        std::vector<std::pair<int, long long>> times;
    };
    const Case cases[] = {
        {70,
         21428571,
         {{1, 14285714},
          {2, 28571428},
          {7, 100000000},
          {70, 1000000000},
          {71, 1021428571},
          {72, 1028571428},
          {210, 3000000000}}},
        {35,
         42857142,
         {{1, 28571428}, {35, 1000000000}, {36, 1042857142}, {37, 1057142857}, {105, 3000000000}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fps);
        open(c.fps);
        ASSERT_FALSE(HasFatalFailure());
        pages(c.fps, 4 * ms);
        pages(1, c.late_busy);
        pages(2 * c.fps - 1, 4 * ms);
        ASSERT_EQ(shown.size(), (size_t)(3 * c.fps));
        for (auto [n, t] : c.times)
            EXPECT_EQ(shown[(size_t)n - 1], t) << "page " << n;
        for (int n = 1; n <= 3 * c.fps; n++) {
            if (n != c.fps + 1) {
                EXPECT_EQ(shown[(size_t)n - 1], due(n, c.fps)) << "page " << n;
            }
        }
        EXPECT_EQ(shown[(size_t)c.fps], second + c.late_busy) << "the late page, at once";
        close();
    }
}

TEST_F(Pace, PausesAndWaitsForAKeyAreAdded) {
    open(70);
    ASSERT_FALSE(HasFatalFailure());
    // 70 pages, each followed by a pause of 10 ms: page n is due n periods
    // and n - 1 pauses after the start; the last pause ends at 1.7 s.
    for (int i = 0; i < 70; i++) {
        pages(1);
        delay(10);
    }
    for (int n = 1; n <= 70; n++)
        EXPECT_EQ(shown[(size_t)n - 1], due(n, 70) + (n - 1) * 10 * ms) << "page " << n;
    EXPECT_EQ(shown[0], 14285714);
    EXPECT_EQ(shown[69], 1690000000);
    EXPECT_EQ(elapsed(), 1700000000);
    // A wait of 0.3 s for a key, then 70 pages: the schedule moves on by the
    // wait, so the pages are due a second after it, at 3 s.
    key_at = 2 * second;
    EXPECT_EQ(getch(), ' ');
    EXPECT_EQ(elapsed(), 2 * second);
    pages(70);
    for (int m = 1; m <= 70; m++)
        EXPECT_EQ(shown[(size_t)(69 + m)], 2 * second + due(m, 70)) << "page " << 70 + m;
    EXPECT_EQ(shown.back(), 3 * second);
    // A key that waits already costs the schedule nothing.
    layer::key_push('x');
    EXPECT_EQ(getch(), 'x');
    pages(1);
    EXPECT_EQ(shown.back(), 3 * second + 14285714);
}

TEST_F(Pace, APageLateByMoreThanAPeriodIsShownAtOnceAndNotCaughtUp) {
    open(70);
    ASSERT_FALSE(HasFatalFailure());
    pages(35);
    EXPECT_EQ(shown.back(), 500000000);
    // The program stops for 0.2 s, 14 periods: the next page is shown at
    // once, at 0.7 s, and the schedule begins again from it instead of
    // showing the pages it missed in a burst.
    pages(1, 200 * ms);
    EXPECT_EQ(shown.back(), 700000000);
    pages(70);
    for (int m = 1; m <= 70; m++)
        EXPECT_EQ(shown[(size_t)(35 + m)], 700000000 + due(m, 70)) << "page " << 36 + m;
    EXPECT_EQ(shown.back(), 1700000000);
}

TEST_F(Pace, LateByExactlyOnePeriodStaysOnTheSchedule) {
    // At 50 pages a second the period is 20 ms exactly. The first page,
    // due at 20 ms, comes at 40 ms (late by one period) or 1 ns later; on a
    // device whose waits may end 50 ms late, at 90 ms or 1 ns later, and
    // the pages due by then come at once after it.
    struct Case {
        const char *name;
        const layer::Device *device;
        long long busy;               // before the first page
        std::vector<long long> times; // of the first three pages
    };
    const Case cases[] = {
        {"one period late: on the schedule, the next page at once",
         &layer::screen_device,
         40 * ms,
         {40 * ms, 40 * ms, 60 * ms}},
        {"a nanosecond more: the schedule begins again",
         &layer::screen_device,
         40 * ms + 1,
         {40 * ms + 1, 60 * ms + 1, 80 * ms + 1}},
        {"waits 50 ms late in their nature, a page a period more late: on the schedule",
         &layer::late_screen,
         90 * ms,
         {90 * ms, 90 * ms, 90 * ms}},
        {"waits 50 ms late in their nature, a nanosecond more: the schedule begins again",
         &layer::late_screen,
         90 * ms + 1,
         {90 * ms + 1, 110 * ms + 1, 130 * ms + 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        open(50);
        ASSERT_FALSE(HasFatalFailure());
        layer::device = c.device;
        pages(1, c.busy);
        pages(2);
        EXPECT_EQ(shown, c.times);
        close();
    }
}

TEST_F(Pace, UnpacedPagesDoNotWait) {
    // fps = 0: no schedule; only the pauses wait.
    open(0);
    ASSERT_FALSE(HasFatalFailure());
    pages(100, 1 * ms);
    EXPECT_EQ(shown.back(), 100 * ms);
    EXPECT_TRUE(waits.empty());
    delay(7);
    EXPECT_EQ(waits, std::vector<long long>{107 * ms});
}

} // namespace
