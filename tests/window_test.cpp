// The window device in a real window, on a private X server: the window shows
// the visual page as the headless device draws it, keys become PC codes,
// closing the window acts as Esc, an event sent to a window that has gone
// does not end the program, and without a display initgraph fails with a
// clear text.
#include "graphics.h"
#include "scratch.h"
#include "xvfb.h"

#include <X11/Xlib.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The window is 480 rows high for the page's 350, so where two rows of
// different colours meet the window blends them, and a pixel sampled there
// may lie nearer a third palette colour. At least 99 % of the page's pixels
// must match exactly.
constexpr double min_share = 0.99;

// Generous limits for a loaded machine; nothing waits for them when all is
// well.
constexpr int timeout_ms = 30000;

const char *demo = WINDOW_DEMO;

std::string read_text(const fs::path &p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void write_text(const fs::path &p, const std::string &text) {
    std::ofstream(p) << text;
}

// The red, green and blue of the screenshot's pixel (x, y).
std::vector<int> rgb(const xvfb::Image &img, int x, int y) {
    const uint8_t *p = &img.rgb[((size_t)y * img.w + x) * 3];
    return {p[0], p[1], p[2]};
}

// What the program wrote, for the messages of failed checks.
std::string outputs(const fs::path &dir) {
    return "\nout.txt:\n" + read_text(dir / "out.txt") + "err.txt:\n" + read_text(dir / "err.txt");
}

class WindowTest : public xvfb::Test {
  protected:
    void SetUp() override {
        xvfb::Test::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        dir = temp_dir();
    }

    // Runs the demo with the driver file given (a window of scale 1 unless
    // told) and finds its window.
    void open_demo_window(const std::string &driver = "device = window\nscale = 1\n") {
        ASSERT_TRUE(fs::create_directory(dir / "window"));
        write_text(dir / "window" / "VGA.DRV", driver);
        pid = xvfb::run(demo, dir / "window", display);
        ASSERT_GT(pid, 0);
        win = xvfb::find_window(display, "window_demo", timeout_ms);
        ASSERT_NE(win, 0ul) << "no window" << outputs(dir / "window");
    }

    // The headless frames of the demo with the key script "space": frame 1 is
    // page 0, shown by the first setvisualpage; frame 2 is page 1.
    void headless_frames(std::vector<uint8_t> &first, std::vector<uint8_t> &second) {
        fs::path h = dir / "headless";
        ASSERT_TRUE(fs::create_directory(h));
        write_text(h / "VGA.DRV", "device = headless\nkeys = space\nframes = frames\n");
        ASSERT_EQ(xvfb::wait_exit(xvfb::run(demo, h, ""), timeout_ms), 0) << outputs(h);
        uint8_t pal2[16][3];
        ASSERT_TRUE(xvfb::read_frame((h / "frames" / "000001.png").string(), first, pal));
        ASSERT_TRUE(xvfb::read_frame((h / "frames" / "000002.png").string(), second, pal2));
    }

    // Waits until the window shows expected.
    void expect_page(const std::vector<uint8_t> &expected) {
        double share = xvfb::wait_for_page(display, win, expected, pal, min_share, timeout_ms);
        EXPECT_GE(share, min_share) << outputs(dir / "window");
    }

    fs::path dir;
    uint8_t pal[16][3] = {};
};

TEST_F(WindowTest, ShowsTheVisualPageAndChangesItOnAKey) {
    std::vector<uint8_t> first, second;
    headless_frames(first, second);
    ASSERT_FALSE(HasFatalFailure());
    // The two pictures differ enough for a change to show.
    ASSERT_LT(xvfb::same_share(first, second), 0.5);

    open_demo_window();
    ASSERT_FALSE(HasFatalFailure());
    expect_page(first);

    // Scale 1: 640 x 480, the page filling it; entry 0 is (20, 0, 20) and
    // the bar is blue (0, 0, 42), widened as v * 4 + v / 16.
    xvfb::Image img;
    ASSERT_TRUE(xvfb::screenshot(display, win, img));
    EXPECT_EQ(img.w, 640);
    EXPECT_EQ(img.h, 480);
    // Page (620, 10) lies at window row 10.5 * 480 / 350 = 14.4.
    EXPECT_EQ(rgb(img, 620, 14), (std::vector<int>{81, 0, 81}));
    // Page (170, 100) lies at window row 100.5 * 480 / 350 = 137.8.
    EXPECT_EQ(rgb(img, 170, 137), (std::vector<int>{0, 0, 170}));

    ASSERT_TRUE(xvfb::send_keys(display, win, "space"));
    expect_page(second);
    // Esc ends the program, maybe before the key is released: its exit
    // tells whether it came.
    xvfb::send_keys(display, win, "Escape");
    EXPECT_EQ(xvfb::wait_exit(pid, timeout_ms), 0) << outputs(dir / "window");
    pid = -1;
    EXPECT_EQ(read_text(dir / "window" / "out.txt"), "32\n27\n");
}

TEST_F(WindowTest, TakesTheLargestWholeScaleThatFits) {
    std::vector<uint8_t> first, second;
    headless_frames(first, second);
    ASSERT_FALSE(HasFatalFailure());
    // On the 1280 x 1024 screen, 640 x 480 times 2 fits and times 3 does not.
    open_demo_window("device = window\n");
    ASSERT_FALSE(HasFatalFailure());
    expect_page(first);
    xvfb::Image img;
    ASSERT_TRUE(xvfb::screenshot(display, win, img));
    EXPECT_EQ(img.w, 1280);
    EXPECT_EQ(img.h, 960);
    xvfb::send_keys(display, win, "Escape");
    EXPECT_EQ(xvfb::wait_exit(pid, timeout_ms), 0) << outputs(dir / "window");
    pid = -1;
}

TEST_F(WindowTest, RefusesAScaleWhoseWindowCannotOpenAndSaysWhatFits) {
    // SDL makes windows of at most 16384 pixels either way: 640 x 480 times
    // 25 is 16000 x 12000, times 26 is 16640 x 12480. On the 1280 x 1024
    // screen times 2 fits.
    struct {
        int scale;
        const char *says;
    } cases[] = {
        {26, "Gre{ka: VGA.DRV: scale 26: prozor 16640 x 12480 se ne mo`e otvoriti ("},
        {64, "Gre{ka: VGA.DRV: scale 64: prozor 40960 x 30720 se ne mo`e otvoriti ("},
    };
    for (const auto &c : cases) {
        fs::path d = dir / std::to_string(c.scale);
        ASSERT_TRUE(fs::create_directory(d));
        write_text(d / "VGA.DRV", "device = window\nscale = " + std::to_string(c.scale) + "\n");
        EXPECT_EQ(xvfb::wait_exit(xvfb::run(demo, d, display), timeout_ms), 1) << outputs(d);
        std::string out = read_text(d / "out.txt");
        EXPECT_EQ(out.rfind(c.says, 0), 0u) << out;
        EXPECT_NE(out.find("); najve}i koji se mo`e otvoriti je 25, a najve}i koji stane na "
                           "zaslon 2\n"),
                  std::string::npos)
            << out;
    }
}

TEST_F(WindowTest, KeepsTheShapeWhenResized) {
    std::vector<uint8_t> first, second;
    headless_frames(first, second);
    ASSERT_FALSE(HasFatalFailure());
    open_demo_window();
    ASSERT_FALSE(HasFatalFailure());
    expect_page(first);

    // 1000 x 500: the page takes the 4:3 rectangle 666 x 500 in the middle,
    // from x = 167 to 832, and the sides are black.
    ASSERT_TRUE(xvfb::resize_window(display, win, 1000, 500));
    xvfb::Image img;
    for (int i = 0; i < timeout_ms / 100 && !(img.w == 1000 && img.h == 500); i++) {
        usleep(100000);
        xvfb::screenshot(display, win, img);
    }
    ASSERT_EQ(img.w, 1000);
    ASSERT_EQ(img.h, 500);
    expect_page(first);
    ASSERT_TRUE(xvfb::screenshot(display, win, img));
    const std::vector<int> black = {0, 0, 0}, background = {81, 0, 81};
    EXPECT_EQ(rgb(img, 0, 0), black);
    EXPECT_EQ(rgb(img, 166, 250), black);
    EXPECT_EQ(rgb(img, 833, 250), black);
    EXPECT_EQ(rgb(img, 999, 499), black);
    EXPECT_EQ(rgb(img, 168, 250), background);
    EXPECT_EQ(rgb(img, 831, 250), background);
    xvfb::send_keys(display, win, "Escape");
    EXPECT_EQ(xvfb::wait_exit(pid, timeout_ms), 0) << outputs(dir / "window");
    pid = -1;
}

TEST_F(WindowTest, KeysBecomePcCodes) {
    std::vector<uint8_t> first, second;
    headless_frames(first, second);
    ASSERT_FALSE(HasFatalFailure());
    open_demo_window();
    ASSERT_FALSE(HasFatalFailure());
    // Once the picture shows, the program is reading keys.
    expect_page(first);
    ASSERT_TRUE(xvfb::send_keys(display, win,
                                "a shift+a ctrl+c 5 shift+5 equal Return KP_Enter BackSpace Tab "
                                "Left Right Up Down Home End Prior Next Insert Delete F1 F10 "
                                "Shift_L Control_L space"));
    xvfb::send_keys(display, win, "Escape");
    EXPECT_EQ(xvfb::wait_exit(pid, timeout_ms), 0) << outputs(dir / "window");
    pid = -1;
    // (- and + are the window's own keys, the pace's.)
    EXPECT_EQ(read_text(dir / "window" / "out.txt"), "97\n65\n3\n53\n37\n61\n13\n13\n8\n9\n"
                                                     "0\n75\n0\n77\n0\n72\n0\n80\n0\n71\n0\n79\n"
                                                     "0\n73\n0\n81\n0\n82\n0\n83\n0\n59\n0\n68\n"
                                                     "32\n27\n");
}

// The key script of the driver file comes first; once it is used up the
// window's keyboard takes over, and no Esc is made up.
TEST_F(WindowTest, PlaysTheKeyScriptThenTakesTheKeyboard) {
    std::vector<uint8_t> first, second;
    headless_frames(first, second);
    ASSERT_FALSE(HasFatalFailure());
    open_demo_window("device = window\nscale = 1\nkeys = a\n");
    ASSERT_FALSE(HasFatalFailure());
    // The script's key has switched to page 1; the program now waits.
    expect_page(second);
    ASSERT_TRUE(xvfb::send_keys(display, win, "space"));
    expect_page(first);
    xvfb::send_keys(display, win, "Escape");
    EXPECT_EQ(xvfb::wait_exit(pid, timeout_ms), 0) << outputs(dir / "window");
    pid = -1;
    EXPECT_EQ(read_text(dir / "window" / "out.txt"), "97\n32\n27\n");
}

TEST_F(WindowTest, ClosingTheWindowActsAsEsc) {
    std::vector<uint8_t> first, second;
    headless_frames(first, second);
    ASSERT_FALSE(HasFatalFailure());
    open_demo_window();
    ASSERT_FALSE(HasFatalFailure());
    expect_page(first);
    ASSERT_TRUE(xvfb::close_window(display, win));
    EXPECT_EQ(xvfb::wait_exit(pid, timeout_ms), 0) << outputs(dir / "window");
    pid = -1;
    EXPECT_EQ(read_text(dir / "window" / "out.txt"), "27\n");
}

// In a child: the window device opened on display, and then, on a connection
// of its own, a window made and destroyed and an X request about it that
// fails with BadWindow: an event sent to it, or (send false) its mapping.
// Ends with status 0 when the program went on after the error.
void x_error_with_the_window_open(const std::string &display, const fs::path &dir, bool send) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("WAYLAND_DISPLAY");
    write_text(dir / "VGA.DRV", "device = window\nscale = 1\n");
    fs::current_path(dir);
    int gd = 9, gm = 1;
    initgraph(&gd, &gm, "");
    if (graphresult() != 0)
        _exit(2);
    Display *d = XOpenDisplay(display.c_str());
    if (!d)
        _exit(3);
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(d, w);
    if (send) {
        XEvent e = {};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.format = 8;
        XSendEvent(d, w, False, NoEventMask, &e);
    } else {
        XMapWindow(d, w);
    }
    XSync(d, False);
    XCloseDisplay(d);
    closegraph();
    _exit(0);
}

// While it waits for events SDL wakes itself with an event sent to its own
// window over a second connection, and one sent as the window closes can
// reach the server after the window is gone. An event sent to a window that
// has gone does not end the program; any other X error still ends it as
// Xlib's default handler does, saying what failed.
TEST_F(WindowTest, AnEventSentToAWindowThatHasGoneIsNoError) {
    EXPECT_EXIT(x_error_with_the_window_open(display, dir, true), ::testing::ExitedWithCode(0), "");
    // Xlib's default handler exits with status 1 (a sanitizer build that
    // finds leaks at that exit gives its own status instead).
    EXPECT_EXIT(
        x_error_with_the_window_open(display, dir, false),
        [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; },
        "X Error of failed request:  BadWindow.*X_MapWindow");
}

// Restores an environment variable as it was.
void restore_env(const char *name, const char *was) {
    if (was)
        setenv(name, was, 1);
    else
        unsetenv(name);
}

TEST(WindowWithoutDisplay, InitgraphFailsAndSaysSo) {
    fs::path dir = temp_dir();
    write_text(dir / "VGA.DRV", "device = window\n");
    fs::path cwd = fs::current_path();
    fs::current_path(dir);
    std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    bool had_display = getenv("DISPLAY") != nullptr;
    std::string wayland = getenv("WAYLAND_DISPLAY") ? getenv("WAYLAND_DISPLAY") : "";
    bool had_wayland = getenv("WAYLAND_DISPLAY") != nullptr;
    std::string driver = getenv("SDL_VIDEODRIVER") ? getenv("SDL_VIDEODRIVER") : "";
    bool had_driver = getenv("SDL_VIDEODRIVER") != nullptr;
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Only X11 is asked, so that a console graphics device (KMS) cannot
    // stand in for the missing display.
    setenv("SDL_VIDEODRIVER", "x11", 1);

    int gd = 9, gm = 1;
    initgraph(&gd, &gm, "");
    int r = graphresult();
    std::string msg = grapherrormsg(r);

    restore_env("DISPLAY", had_display ? display.c_str() : nullptr);
    restore_env("WAYLAND_DISPLAY", had_wayland ? wayland.c_str() : nullptr);
    restore_env("SDL_VIDEODRIVER", had_driver ? driver.c_str() : nullptr);
    fs::current_path(cwd);

    EXPECT_NE(r, 0);
    EXPECT_EQ(msg.rfind("nema zaslona: prozor se ne mo`e otvoriti (", 0), 0u) << msg;
    EXPECT_EQ(msg.back(), ')') << msg;
    for (unsigned char c : msg)
        EXPECT_LT(c, 128) << msg;
}

} // namespace
