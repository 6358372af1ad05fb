// The animation programs in a real window under a private X server: the
// start screen as the headless device draws it, a key, the picture moving,
// Esc, exit status 0.
#include "harness.h"
#include "xvfb.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int timeout_ms = 60000;
constexpr double min_share = 0.99; // edge pixels of the scaled picture may blend

class ProgramWindow : public xvfb::Test, public ::testing::WithParamInterface<const char *> {
  protected:
    // The start screen of the program in the headless device: the getch that
    // finds no key waiting writes the second frame, after DrawText's.
    void start_screen(const std::vector<std::string> &args = {}) {
        Outcome h = run_program(GetParam(), args, "device = headless\nkeys =\nframes = f");
        ASSERT_EQ(h.status, 0);
        ASSERT_TRUE(xvfb::read_frame(h.dir + "/f/000002.png", start, pal));
    }

    void open_window(const std::string &args_line = "") {
        std::string dir = temp_dir();
        write_file(dir + "/VGA.DRV", "device = window\nscale = 1\n");
        std::string exe = program_path(GetParam());
        if (!args_line.empty()) {
            // The two-wave programs take their parameter line: run them
            // through a small script that passes it.
            write_file(dir + "/run.sh", "#!/bin/sh\nexec " + exe + " " + args_line + "\n");
            chmod((dir + "/run.sh").c_str(), 0755);
            exe = dir + "/run.sh";
        }
        pid = xvfb::run(exe, dir, display);
        ASSERT_GT(pid, 0);
        win = xvfb::find_window(display, GetParam(), timeout_ms);
        ASSERT_NE(win, 0ul) << "no window";
    }

    std::vector<uint8_t> seen() {
        xvfb::Image img;
        if (!xvfb::screenshot(display, win, img))
            return {};
        return xvfb::page_of(img, pal);
    }

    std::vector<uint8_t> start;
    uint8_t pal[16][3] = {};
};

} // namespace

TEST_P(ProgramWindow, StartsMovesAndEndsWithEsc) {
    start_screen();
    open_window();
    EXPECT_GE(xvfb::wait_for_page(display, win, start, pal, min_share, timeout_ms), min_share);
    ASSERT_TRUE(xvfb::send_keys(display, win, "space"));
    // The picture moves: two screenshots a little apart differ, and neither
    // is the start screen.
    usleep(1500000);
    std::vector<uint8_t> a = seen();
    usleep(300000);
    std::vector<uint8_t> b = seen();
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_LT(xvfb::same_share(a, b), 1.0);
    EXPECT_LT(xvfb::same_share(a, start), 1.0);
    xvfb::send_keys(display, win, "Escape");
    EXPECT_EQ(xvfb::wait_exit(pid, timeout_ms), 0);
    pid = -1;
}

// Test names: the part of the program's name after "KYMO-".
std::string short_name(const ::testing::TestParamInfo<const char *> &p) {
    return p.param + 5;
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramWindow, ::testing::Values("KYMO-GEN", "KYMO-STA"),
                         short_name);
