// xvfb.h - helpers for tests that run a program in a real window: a private X
// server (Xvfb), the program run in a folder of its own, its window found by
// name, screenshots read back as the 640 x 350 page, keys typed into the
// window and the window's close button.
//
// The helpers need Xvfb and xdotool on PATH (missing_tool says which is not),
// and openbox for a test with a window manager; screenshots, the window's
// place and the close request go through Xlib.
#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <sys/types.h>
#include <vector>

namespace xvfb {

// The first of the programs the helpers run (Xvfb, xdotool) that is not on
// PATH, "" when all are there.
std::string missing_tool();

// Starts a private Xvfb with one screen of width x height x 24 bits on a
// display number that is free. Returns ":N" once the server accepts clients,
// "" when it could not start within timeout_ms. One server at a time.
std::string start(int width = 1280, int height = 1024, int timeout_ms = 30000);
// Stops the server of start (nothing when none runs).
void stop();

// Starts program with dir as its current directory, DISPLAY set to display
// ("" removes DISPLAY), standard input /dev/null, standard output and error
// into dir/out.txt and dir/err.txt. On a display SDL is told to use X11, and
// a sanitizer build reports no leak of the D-Bus library, which keeps a
// block to the end (tests/fixtures/dbus-leak.supp). Returns its pid, -1 on
// failure.
pid_t run(const std::string &program, const std::string &dir, const std::string &display);
// Waits at most timeout_ms for pid to end and returns its exit status; -1
// when a signal ended it or it did not end in time (it is killed then).
int wait_exit(pid_t pid, int timeout_ms);

// The viewable window named exactly name, waiting at most timeout_ms for it
// to appear; 0 when there is none.
unsigned long find_window(const std::string &display, const std::string &name,
                          int timeout_ms = 30000);

// A screenshot: w x h pixels, 3 bytes (red, green, blue) each, row by row.
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
};
// The window's contents as they are on the screen; false when they cannot be
// read (no such window, not viewable, not wholly on the screen).
bool screenshot(const std::string &display, unsigned long win, Image &img);
// The place of the 640 x 350 page in a window of w x h: the largest 4:3
// rectangle, centred (x, y, width, height).
void page_place(int w, int h, int &x, int &y, int &pw, int &ph);
// The page seen in a screenshot: for each of the 640 x 350 page pixels, the
// entry of pal (8-bit components) nearest to the screenshot pixel under the
// centre of that page pixel in its place. 640 * 350 indices, row by row.
std::vector<uint8_t> page_of(const Image &img, const uint8_t pal[16][3]);

// The share of equal entries of two pages of the same size (0 to 1).
double same_share(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b);
// Takes screenshots until the page seen in the window matches expected in at
// least min_share of its pixels, for at most timeout_ms. Returns the share of
// the last screenshot (0 when none could be taken).
double wait_for_page(const std::string &display, unsigned long win,
                     const std::vector<uint8_t> &expected, const uint8_t pal[16][3],
                     double min_share, int timeout_ms = 30000);

// Reads a frame of the headless device: an indexed PNG of 640 x 350 pixels,
// into 640 * 350 indices and its palette (8-bit components).
bool read_frame(const std::string &path, std::vector<uint8_t> &indices, uint8_t pal[16][3]);

// Types keys into the window: xdotool key names separated by spaces, such as
// "space", "shift+a", "Left", "Escape". False when xdotool fails, which it
// also does when a key ends the program and the window is gone before the
// key is released: check the program's exit rather than this result then.
bool send_keys(const std::string &display, unsigned long win, const std::string &keys);
// Moves the window to the top left corner of the screen and makes it w x h.
// Xvfb runs no window manager, so the window takes the size at once.
bool resize_window(const std::string &display, unsigned long win, int w, int h);
// Asks the window to close as a window manager's close button does: the
// WM_DELETE_WINDOW message of the WM_PROTOCOLS convention.
bool close_window(const std::string &display, unsigned long win);

// The window's title as xdotool reads it; "" when it cannot be read.
std::string window_name(const std::string &display, unsigned long win);

// Xvfb runs no window manager by itself. start_wm starts openbox on the
// server of start, with the configuration file config and dir as its home
// and current folder for the files it keeps (its log) and those that the
// programs of its bindings write, and returns once it manages the screen:
// it owns the WM_S0 selection and has put a window of the helper's, mapped
// after that, into a frame, so that it has finished starting and no map
// request of a program's is lost. False when openbox is not on PATH or did
// not manage the screen within timeout_ms. Its output goes to /dev/null. stop
// ends it before the server.
bool start_wm(const std::string &display, const std::string &config, const std::string &dir,
              int timeout_ms = 30000);

// The place of win on the screen: the position of its top left corner
// inside its borders, and its size. False when there is no such window.
bool window_place(const std::string &display, unsigned long win, int &x, int &y, int &w, int &h);

// A test with a private X server of its own: skipped when Xvfb or xdotool
// is missing. After the test the program it started (pid), if still
// running, is ended and the server stopped.
class Test : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::string display;
    pid_t pid = -1;
    unsigned long win = 0;
};

} // namespace xvfb
