// The keys that the window device handles itself, as a PC did, and never
// passes to the program: Pause, Print Screen, Alt+Enter; and the recording,
// the programs' own arrow keys, in a real window on a private X server.
#include "font.h"
#include "harness.h"
#include "xvfb.h"

#include <gif_lib.h>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <X11/Xlib.h>

namespace {

constexpr int timeout_ms = 60000;
// The test's own demo program, built beside the tests.
const char *demo = WINDOW_DEMO;
// Where two rows of different colours meet the window may blend them; at
// least 99 % of the page's pixels must match exactly.
constexpr double min_share = 0.99;

bool exists(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// The getch results in a trace, in order.
std::vector<long long> getch_results(const std::vector<Call> &trace) {
    std::vector<long long> r;
    for (const Call &c : trace)
        if (c.name == "getch")
            r.push_back(c.a.at(0));
    return r;
}

// A page of indices in the red, green and blue of its palette.
std::vector<uint8_t> rgb_of(const std::vector<uint8_t> &indices, const uint8_t pal[16][3]) {
    std::vector<uint8_t> out;
    for (uint8_t i : indices)
        out.insert(out.end(), pal[i & 15], pal[i & 15] + 3);
    return out;
}

// The red, green and blue of a screenshot's pixel (x, y).
std::vector<int> pixel(const xvfb::Image &img, int x, int y) {
    const uint8_t *p = &img.rgb.at(((size_t)y * img.w + x) * 3);
    return {p[0], p[1], p[2]};
}

// The 8 x 8 cell at (x, y) of a page.
std::vector<uint8_t> cell(const std::vector<uint8_t> &page, int x, int y) {
    std::vector<uint8_t> c;
    for (int r = 0; r < 8; r++)
        for (int k = 0; k < 8; k++)
            c.push_back(page.at((size_t)(y + r) * 640 + x + k));
    return c;
}

// The cell of a character drawn in colour fg on a background bg.
std::vector<uint8_t> glyph(unsigned char ch, uint8_t fg, uint8_t bg) {
    std::vector<uint8_t> c;
    for (int r = 0; r < 8; r++)
        for (int k = 0; k < 8; k++)
            c.push_back(layer::font8x8[ch][r] >> (7 - k) & 1 ? fg : bg);
    return c;
}

// The frames of an animated GIF, each composited on the whole canvas, in red,
// green and blue, with their delays in hundredths of a second.
bool decode_gif(const std::string &path, std::vector<std::vector<uint8_t>> &frames,
                std::vector<int> &delays) {
    int err = 0;
    GifFileType *f = DGifOpenFileName(path.c_str(), &err);
    if (!f)
        return false;
    bool ok = DGifSlurp(f) == GIF_OK && f->SWidth == 640 && f->SHeight == 350;
    std::vector<uint8_t> canvas((size_t)640 * 350 * 3, 0);
    for (int k = 0; ok && k < f->ImageCount; k++) {
        const SavedImage &im = f->SavedImages[k];
        const GifImageDesc &d = im.ImageDesc;
        const ColorMapObject *map = d.ColorMap ? d.ColorMap : f->SColorMap;
        ok = map && d.Left >= 0 && d.Top >= 0 && d.Left + d.Width <= 640 && d.Top + d.Height <= 350;
        for (int y = 0; ok && y < d.Height; y++)
            for (int x = 0; x < d.Width; x++) {
                const GifColorType &c = map->Colors[im.RasterBits[(size_t)y * d.Width + x] & 15];
                uint8_t *p = &canvas[((size_t)(d.Top + y) * 640 + d.Left + x) * 3];
                p[0] = c.Red, p[1] = c.Green, p[2] = c.Blue;
            }
        GraphicsControlBlock gcb{};
        DGifSavedExtensionToGCB(f, k, &gcb);
        frames.push_back(canvas);
        delays.push_back(gcb.DelayTime);
    }
    DGifCloseFile(f, &err);
    return ok;
}

class Classroom : public xvfb::Test {
  protected:
    // The headless frame n of a program run with the key script keys.
    void headless_frame(const std::string &program, const std::string &keys, int n,
                        std::vector<uint8_t> &page) {
        Outcome h = run_program(program, {}, "device = headless\nkeys = " + keys + "\nframes = f");
        ASSERT_EQ(h.status, 0);
        char name[32];
        std::snprintf(name, sizeof name, "/f/%06d.png", n);
        ASSERT_TRUE(xvfb::read_frame(h.dir + name, page, pal));
    }

    // Runs a program in a window with the driver file given and finds its
    // window, titled with the program's name.
    void open_window(const std::string &program, const std::string &driver) {
        dir = temp_dir();
        write_file(dir + "/VGA.DRV", driver);
        pid = xvfb::run(program_path(program), dir, display);
        ASSERT_GT(pid, 0);
        std::string name = std::filesystem::path(program).filename();
        win = xvfb::find_window(display, name, timeout_ms);
        ASSERT_NE(win, 0ul) << "no window" << outputs();
    }

    // Waits until the window shows expected.
    void expect_page(const std::vector<uint8_t> &expected) {
        EXPECT_GE(xvfb::wait_for_page(display, win, expected, pal, min_share, timeout_ms),
                  min_share)
            << outputs();
    }

    xvfb::Image shot() {
        xvfb::Image img;
        xvfb::screenshot(display, win, img);
        return img;
    }
    std::vector<uint8_t> seen() {
        xvfb::Image img = shot();
        return img.rgb.empty() ? std::vector<uint8_t>() : xvfb::page_of(img, pal);
    }

    // Waits until the window's title is name (or begins with it, for a
    // prefix); the title last read.
    std::string wait_title(const std::string &name, bool prefix = false) {
        std::string t;
        for (int i = 0; i < timeout_ms / 100; i++, usleep(100000))
            if ((t = xvfb::window_name(display, win)) == name || (prefix && t.rfind(name, 0) == 0))
                break;
        return t;
    }

    // Esc ends the program, maybe before the key is released: its exit
    // status tells whether it came.
    void end_with_esc() {
        xvfb::send_keys(display, win, "Escape");
        EXPECT_EQ(xvfb::wait_exit(pid, timeout_ms), 0) << outputs();
        pid = -1;
    }

    // Waits until the window is at (x, y) on the screen and w x h large.
    ::testing::AssertionResult wait_place(int x, int y, int w, int h) {
        int px = -1, py = -1, pw = -1, ph = -1;
        for (int i = 0; i < timeout_ms / 100; i++, usleep(100000))
            if (xvfb::window_place(display, win, px, py, pw, ph) && px == x && py == y && pw == w &&
                ph == h)
                return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the window is " << pw << " x " << ph << " at (" << px << ", " << py << "), not "
               << w << " x " << h << " at (" << x << ", " << y << ")";
    }

    std::string outputs() { return "\nerr.txt:\n" + read_file(dir + "/err.txt"); }

    std::string dir;
    std::vector<uint8_t> start; // a headless start screen
    uint8_t pal[16][3] = {};    // the palette of the headless frames
};

// The driver file's length: the title's figures in a pause have the real
// units beside the px, 1.2 m for 600 px being 0.2 cm a pixel: λ 200.28 px =
// 40.06 cm, v 106.6 px/s = 0.2132 m/s, the nodes 100.14 px = 20.03 cm.
TEST_F(Classroom, TheDriverFilesLengthGivesTheTitlesFiguresRealUnits) {
    open_window("KYMO-STA", "device = window\nscale = 1\nlength = 1.2\n");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(xvfb::send_keys(display, win, "space"));
    ASSERT_TRUE(xvfb::send_keys(display, win, "Pause"));
    const std::string paused =
        "KYMO-STA - pauza - \xce\xbb = 200 px = 40,1 cm, T = 1,88 s, f = 0,532 Hz, "
        "v = 107 px/s = 0,213 m/s; \xc4\x8dvorovi svakih \xce\xbb/2 = 100 px = 20,0 cm; "
        "najve\xc4\x87"
        "a amplituda zbroja 100 px = 20,0 cm";
    EXPECT_EQ(wait_title(paused), paused);
    ASSERT_TRUE(xvfb::send_keys(display, win, "x"));
    EXPECT_EQ(wait_title("KYMO-STA"), "KYMO-STA");
    end_with_esc();
}

TEST_F(Classroom, PauseFreezesTheProgramUntilAKeyThatItSwallows) {
    headless_frame("KYMO-STA", "", 2, start);
    ASSERT_FALSE(HasFatalFailure());
    open_window("KYMO-STA", "device = window\nscale = 1\ntrace = t.txt\n");
    ASSERT_FALSE(HasFatalFailure());
    expect_page(start);
    ASSERT_TRUE(xvfb::send_keys(display, win, "space"));
    usleep(1000000);
    ASSERT_TRUE(xvfb::send_keys(display, win, "Pause"));
    // The title says the pause and the figures, to three digits: λ = 2π ·
    // 2.55 · 600/48 = 200.3 px, T = 131.50 frames at 70 a second, f = 1/T,
    // v = λ f, nodes λ/2 apart, the sum's amplitude twice the waves' 50 px.
    const std::string paused = "KYMO-STA - pauza - \xce\xbb = 200 px, T = 1,88 s, f = 0,532 Hz, "
                               "v = 107 px/s; \xc4\x8dvorovi svakih \xce\xbb/2 = 100 px; "
                               "najve\xc4\x87"
                               "a amplituda zbroja 100 px";
    EXPECT_EQ(wait_title(paused), paused);

    // A modifier alone does not end the pause; the picture stands still.
    ASSERT_TRUE(xvfb::send_keys(display, win, "Shift_L"));
    xvfb::Image a = shot();
    usleep(500000);
    xvfb::Image b = shot();
    ASSERT_FALSE(a.rgb.empty());
    EXPECT_TRUE(a.rgb == b.rgb);
    EXPECT_EQ(xvfb::window_name(display, win), paused);

    // Another key ends it: the title is restored, the waves move again.
    ASSERT_TRUE(xvfb::send_keys(display, win, "x"));
    EXPECT_EQ(wait_title("KYMO-STA"), "KYMO-STA");
    std::vector<uint8_t> c = seen();
    usleep(300000);
    std::vector<uint8_t> d = seen();
    ASSERT_FALSE(c.empty());
    EXPECT_LT(xvfb::same_share(c, d), 1.0);
    end_with_esc();

    // The program read space and Esc, and never the x that ended the pause
    // (which would have switched the sources off).
    std::vector<Call> trace = parse_trace(read_file(dir + "/t.txt"));
    EXPECT_EQ(getch_results(trace), (std::vector<long long>{32, 27}));
}

TEST_F(Classroom, TheWindowsTitleInEnglish) {
    open_window("KYMO-STA", "device = window\nscale = 1\nlanguage = en\n");
    ASSERT_FALSE(HasFatalFailure());
    // At open the window's keys, then its pause with the figures, with a
    // decimal point: the same figures as the Croatian title's.
    const std::string keys =
        "KYMO-STA - window keys: Pause (stop), . (one step while stopped), - "
        "and + (slower, faster), F12 (recording), F11 or Print Screen (picture), "
        "Alt+Enter (full screen)";
    EXPECT_EQ(wait_title(keys), keys);
    ASSERT_TRUE(xvfb::send_keys(display, win, "space"));
    usleep(1000000);
    ASSERT_TRUE(xvfb::send_keys(display, win, "Pause"));
    const std::string paused = "KYMO-STA - paused - \xce\xbb = 200 px, T = 1.88 s, f = 0.532 Hz, "
                               "v = 107 px/s; nodes every \xce\xbb/2 = 100 px; largest amplitude "
                               "of the sum 100 px";
    EXPECT_EQ(wait_title(paused), paused);
    ASSERT_TRUE(xvfb::send_keys(display, win, "x"));
    EXPECT_EQ(wait_title("KYMO-STA"), "KYMO-STA");
    end_with_esc();
}

TEST_F(Classroom, ClosingTheWindowInAPauseActsAsEsc) {
    open_window(demo, "device = window\nscale = 1\n");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(xvfb::send_keys(display, win, "Pause"));
    EXPECT_EQ(wait_title("window_demo - pauza"), "window_demo - pauza");
    ASSERT_TRUE(xvfb::close_window(display, win));
    EXPECT_EQ(xvfb::wait_exit(pid, timeout_ms), 0) << outputs();
    pid = -1;
    // The demo writes each code it reads: only the Esc of the closing.
    EXPECT_EQ(read_file(dir + "/out.txt"), "27\n");
}

// The key script's device keys at the start screen: a pause that y ends
// (y swallowed), the factor down and up, and the rest of the script
// follows: z starts the run, whose frames then come, and Esc ends it.
TEST_F(Classroom, TheScriptsDeviceKeysAtTheStartScreenAreFollowedByTheRest) {
    open_window("KYMO-STA", "device = window\nscale = 1\ntrace = t.txt\nframes = f\n"
                            "keys = pause faster slower y @50 z\n");
    ASSERT_FALSE(HasFatalFailure());
    auto count = [&] {
        size_t n = 0;
        if (exists(dir + "/f"))
            for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir + "/f"))
                n++;
        return n;
    };
    for (int i = 0; i < timeout_ms / 100 && count() < 20; i++)
        usleep(100000);
    ASSERT_GE(count(), 20u) << "the run did not start" << outputs();
    end_with_esc();
    std::vector<Call> trace = parse_trace(read_file(dir + "/t.txt"));
    EXPECT_EQ(getch_results(trace), (std::vector<long long>{122, 27}));
}

// In its first seconds the title says the window's keys; - says the
// factor there at once, in place of them. The picture that Print Screen
// saves after it shows that the window has taken the key before.
TEST_F(Classroom, MinusInTheFirstSecondsPutsTheFactorInTheTitle) {
    open_window("KYMO-GEN", "device = window\nscale = 1\n");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(xvfb::send_keys(display, win, "minus Print"));
    for (int i = 0; i < timeout_ms / 100 && !exists(dir + "/KYMO-GEN-0001.png"); i++)
        usleep(100000);
    ASSERT_TRUE(exists(dir + "/KYMO-GEN-0001.png")) << outputs();
    // The title was set before the picture was saved: the note of where the
    // picture went follows the factor.
    EXPECT_EQ(xvfb::window_name(display, win), "KYMO-GEN - 1/2\xc3\x97 - slika: KYMO-GEN-0001.png");
    end_with_esc();
}

// Waits for the saved picture at path and reads it: its indices, size and
// palette.
bool read_saved(const std::string &path, std::vector<uint8_t> &pixels, int &w, int &h) {
    for (int i = 0; i < timeout_ms / 100; i++, usleep(100000))
        if (exists(path) && read_png(path, pixels, w, h) && !pixels.empty())
            return true;
    return false;
}

TEST_F(Classroom, PrintScreenAndF11SaveTheVisiblePictureAsTheWindowShowsIt) {
    headless_frame("KYMO-GEN", "", 2, start);
    ASSERT_FALSE(HasFatalFailure());
    open_window("KYMO-GEN", "device = window\nscale = 1\ntrace = t.txt\n");
    ASSERT_FALSE(HasFatalFailure());
    expect_page(start);
    // 1280 x 960 unless the driver file says otherwise: page row 10 (the
    // title box's top edge is at row 16) is saved rows 27 to 29, page column
    // 300 columns 600 and 601.
    std::vector<uint8_t> expected = scaled(start, 1280, 960);
    for (int j : {27, 28, 29})
        EXPECT_EQ(expected.at((size_t)j * 1280 + 601), start.at(10 * 640 + 300));
    for (const char *key : {"Print", "F11"}) {
        std::string name = std::string("KYMO-GEN-000") + (key[0] == 'P' ? "1" : "2") + ".png";
        ASSERT_TRUE(xvfb::send_keys(display, win, key));
        std::vector<uint8_t> saved;
        int w = 0, h = 0;
        ASSERT_TRUE(read_saved(dir + "/" + name, saved, w, h)) << name << outputs();
        EXPECT_EQ(w, 1280) << name;
        EXPECT_EQ(h, 960) << name;
        EXPECT_TRUE(saved == expected) << name;
        // The title says where it went.
        std::string said = "KYMO-GEN - slika: " + name;
        EXPECT_EQ(wait_title(said), said);
    }
    EXPECT_FALSE(exists(dir + "/KYMO-GEN-0003.png"));
    end_with_esc();
    // The start screen's wait for a key got Esc and nothing before it.
    std::vector<Call> trace = parse_trace(read_file(dir + "/t.txt"));
    EXPECT_EQ(getch_results(trace), (std::vector<long long>{27}));
}

// Under openbox with Debian's own configuration Print Screen runs the
// desktop's screenshot tool and never reaches the window; F11 does, and the
// picture is saved at the driver file's size.
TEST_F(Classroom, F11SavesAPictureWhereTheDesktopTakesPrintScreen) {
    const char *debian = "/etc/xdg/openbox/rc.xml";
    if (!exists(debian))
        GTEST_SKIP() << debian << " is not there";
    headless_frame("KYMO-STA", "", 2, start);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(xvfb::start_wm(display, debian, temp_dir(), timeout_ms)) << "openbox did not start";
    open_window("KYMO-STA", "device = window\nscale = 1\npicture = 800 x 600\ntrace = t.txt\n");
    ASSERT_FALSE(HasFatalFailure());
    expect_page(start);
    ASSERT_TRUE(xvfb::send_keys(display, win, "Print"));
    ASSERT_TRUE(xvfb::send_keys(display, win, "F11"));
    std::vector<uint8_t> saved;
    int w = 0, h = 0;
    ASSERT_TRUE(read_saved(dir + "/KYMO-STA-0001.png", saved, w, h)) << outputs();
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_TRUE(saved == scaled(start, 800, 600));
    const std::string said = "KYMO-STA - slika: KYMO-STA-0001.png";
    EXPECT_EQ(wait_title(said), said);
    // The desktop kept Print Screen: one picture, F11's.
    EXPECT_FALSE(exists(dir + "/KYMO-STA-0002.png"));
    end_with_esc();
    std::vector<Call> trace = parse_trace(read_file(dir + "/t.txt"));
    EXPECT_EQ(getch_results(trace), (std::vector<long long>{27}));
}

// openbox takes WM_S0 before it has finished starting, and a window mapped
// in that time was never shown: a program that waits for its window to be
// mapped waited for ever. Once start_wm has returned, a window mapped at
// once is shown.
TEST_F(Classroom, AWindowMappedAsSoonAsTheDesktopHasStartedIsShown) {
    ASSERT_TRUE(xvfb::start_wm(display, OPENBOX_CONFIG, temp_dir(), timeout_ms))
        << "openbox did not start";
    Display *d = XOpenDisplay(display.c_str());
    ASSERT_NE(d, nullptr);
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 64, 64, 0, 0, 0);
    XSelectInput(d, w, StructureNotifyMask);
    XMapWindow(d, w);
    XFlush(d);
    // The manager maps the window into its frame: the window hears of it.
    bool mapped = false;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!mapped && std::chrono::steady_clock::now() < end) {
        while (!mapped && XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            mapped = e.type == MapNotify && e.xmap.window == w;
        }
        pollfd p = {ConnectionNumber(d), POLLIN, 0};
        if (!mapped)
            poll(&p, 1, 100);
    }
    XDestroyWindow(d, w);
    XCloseDisplay(d);
    EXPECT_TRUE(mapped) << "the window was not mapped";
}

TEST_F(Classroom, AltEnterCoversTheScreenAndGivesTheOldSizeBack) {
    // The demo shows page 0 and switches pages at each key it reads.
    std::vector<uint8_t> first, second;
    headless_frame(demo, "space", 1, first);
    headless_frame(demo, "space", 2, second);
    ASSERT_FALSE(HasFatalFailure());
    // Full screen is the window manager's to give.
    ASSERT_TRUE(xvfb::start_wm(display, OPENBOX_CONFIG, temp_dir(), timeout_ms))
        << "openbox did not start";
    open_window(demo, "device = window\nscale = 1\n");
    ASSERT_FALSE(HasFatalFailure());
    expect_page(first);
    int x, y, w, h;
    ASSERT_TRUE(xvfb::window_place(display, win, x, y, w, h));
    // At scale 1 the window is 640 x 480, the page in 4:3.
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);

    // The window covers the 1280 x 1024 screen. The picture keeps its 4:3
    // shape, 1280 x 960, between black bands of 32 rows.
    ASSERT_TRUE(xvfb::send_keys(display, win, "alt+Return"));
    EXPECT_TRUE(wait_place(0, 0, 1280, 1024)) << outputs();
    expect_page(first);
    xvfb::Image img = shot();
    ASSERT_EQ(img.w, 1280);
    ASSERT_EQ(img.h, 1024);
    for (int row : {0, 31, 992, 1023})
        EXPECT_EQ(pixel(img, 640, row), (std::vector<int>{0, 0, 0})) << row;
    // Page (620, 10), entry 0 of the demo (20, 0, 20) widened as v * 4 +
    // v / 16, at screen row 32 + 10.5 * 960 / 350 = 60.8.
    EXPECT_EQ(pixel(img, 1240, 60), (std::vector<int>{81, 0, 81}));

    // Keys still reach the program; the keypad's Enter with Alt goes back.
    ASSERT_TRUE(xvfb::send_keys(display, win, "KP_Enter"));
    expect_page(second);
    ASSERT_TRUE(xvfb::send_keys(display, win, "alt+KP_Enter"));
    EXPECT_TRUE(wait_place(x, y, w, h)) << outputs();
    expect_page(second);
    end_with_esc();
    // Only the keypad's Enter and Esc reached the program.
    EXPECT_EQ(read_file(dir + "/out.txt"), "13\n27\n");
}

TEST_F(Classroom, TheWindowsRecordingHoldsTheHeadlessPicturesInOrder) {
    std::vector<uint8_t> first, second;
    headless_frame(demo, "space", 1, first);
    headless_frame(demo, "space", 2, second);
    ASSERT_FALSE(HasFatalFailure());
    open_window(demo, "device = window\nscale = 1\nrecord = r.gif\n");
    ASSERT_FALSE(HasFatalFailure());
    // The recording samples the screen every 2 hundredths, and a last
    // picture that fills no whole slot is left out: each picture is held a
    // while after the window shows it, so that it spans a few slots.
    expect_page(first);
    usleep(200000);
    ASSERT_TRUE(xvfb::send_keys(display, win, "space"));
    expect_page(second);
    usleep(200000);
    end_with_esc();

    std::vector<std::vector<uint8_t>> frames;
    std::vector<int> delays;
    ASSERT_TRUE(decode_gif(dir + "/r.gif", frames, delays));
    // Before the demo's first picture the screen showed the page that
    // initgraph cleared, black, and then the same page in the colour that
    // the demo's first call gives entry 0 at once, each maybe long enough
    // for a frame of its own (on a busy processor the drawing that follows
    // can take more than a slot).
    std::vector<std::vector<uint8_t>> pictures = {std::vector<uint8_t>(640 * 350 * 3, 0),
                                                  rgb_of(std::vector<uint8_t>(640 * 350, 0), pal),
                                                  rgb_of(first, pal), rgb_of(second, pal)};
    size_t j = 0;
    std::vector<bool> present(pictures.size(), false);
    for (size_t k = 0; k < frames.size(); k++) {
        while (j < pictures.size() && frames[k] != pictures[j])
            j++;
        ASSERT_LT(j, pictures.size()) << "GIF frame " << k << " is none of the pictures, in order";
        EXPECT_TRUE(j > 0 || k == 0) << "a black frame after the first";
        EXPECT_GE(delays[k], 2) << k;
        present[j] = true;
    }
    EXPECT_TRUE(present[2]);
    EXPECT_TRUE(present[3]);
}

TEST_F(Classroom, KymoPhsArrowsChangeThePathDifference) {
    headless_frame("KYMO-PHS", "", 2, start);
    ASSERT_FALSE(HasFatalFailure());
    // At scale 2 each page pixel is 2 x 2.7 screen pixels, so that the
    // screenshot shows the 8 x 8 text cells without blending.
    open_window("KYMO-PHS", "device = window\nscale = 2\n");
    ASSERT_FALSE(HasFatalFailure());
    expect_page(start);
    // The title "     Razlika hoda valova: 0/8 valne duljine" from x = 150:
    // the digit is character 26, at x = 358, in colour 11 on the box's 1.
    const int x = 150 + 26 * 8, y = 24;
    ASSERT_EQ(cell(start, x, y), glyph('0', 11, 1));
    ASSERT_TRUE(xvfb::send_keys(display, win, "space"));
    // Wave 2 covers the string after about 410 frames, 5.9 s at 70 frames per
    // second; until then Right does nothing, so on a slow machine it is
    // pressed again until the title changes.
    usleep(7500000);
    EXPECT_EQ(cell(seen(), x, y), cell(start, x, y));
    bool changed = false;
    for (int i = 0; i < 10 && !changed; i++) {
        ASSERT_TRUE(xvfb::send_keys(display, win, "Right"));
        for (int k = 0; k < 40 && !changed; k++, usleep(100000))
            changed = cell(seen(), x, y) != cell(start, x, y);
    }
    ASSERT_TRUE(changed) << outputs();
    EXPECT_EQ(cell(seen(), x, y), glyph('1', 11, 1));
    end_with_esc();
}

} // namespace

// The lesson's keys of the window: in a pause each . lets exactly one frame
// through; - and + (the main row's and the keypad's) change the pace's
// factor, which the title shows; F12 records. None of them reaches the
// program, and the frames the window shows are those of the plain run.
TEST_F(Classroom, DotStepsAPauseAndMinusAndPlusChangeThePace) {
    // The plain run, its key found by the wait for it, as the window's is.
    Outcome plain =
        run_program("KYMO-STA", {}, "device = headless\nkeys = @1 space @3000 esc\nframes = f");
    ASSERT_EQ(plain.status, 0);
    headless_frame("KYMO-STA", "", 2, start);
    ASSERT_FALSE(HasFatalFailure());
    open_window("KYMO-STA", "device = window\nscale = 1\ntrace = t.txt\nframes = f\n");
    ASSERT_FALSE(HasFatalFailure());
    expect_page(start);
    auto count = [&] {
        size_t n = 0;
        for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir + "/f"))
            n++;
        return n;
    };
    // The count of frames once it has stood still a while.
    auto settled = [&] {
        size_t n = count();
        for (int i = 0; i < 50; i++) {
            usleep(200000);
            size_t m = count();
            if (m == n)
                return n;
            n = m;
        }
        return n;
    };
    // Waits, within the test's bound, until more than n frames are written:
    // however busy the processor, the program's own pace, not a time,
    // decides how soon.
    auto more_than = [&](size_t n) {
        for (int k = 0; k < timeout_ms / 50 && count() <= n; k++)
            usleep(50000);
        return count() > n;
    };
    ASSERT_TRUE(xvfb::send_keys(display, win, "space"));
    ASSERT_TRUE(more_than(10));
    ASSERT_TRUE(xvfb::send_keys(display, win, "Pause"));
    const std::string paused = "KYMO-STA - pauza - ";
    EXPECT_EQ(wait_title(paused, true).rfind(paused, 0), 0u);
    size_t n = settled();
    for (int i = 1; i <= 3; i++) {
        ASSERT_TRUE(xvfb::send_keys(display, win, "period"));
        EXPECT_TRUE(more_than(n + i - 1)) << "step " << i;
        EXPECT_EQ(settled(), n + i) << "step " << i;
    }
    EXPECT_EQ(xvfb::window_name(display, win).rfind(paused, 0), 0u);

    // Two steps slower in the pause: a quarter, which the title says.
    ASSERT_TRUE(xvfb::send_keys(display, win, "minus KP_Subtract"));
    const std::string quarter = "KYMO-STA - 1/4\xc3\x97";
    std::string t = wait_title(quarter + " - pauza - ", true);
    EXPECT_EQ(t.rfind(quarter + " - pauza - ", 0), 0u) << t;
    // x ends the pause and goes no further; twice faster is 1 again.
    ASSERT_TRUE(xvfb::send_keys(display, win, "x"));
    EXPECT_EQ(wait_title(quarter), quarter);
    usleep(300000);
    ASSERT_TRUE(xvfb::send_keys(display, win, "plus KP_Add"));
    EXPECT_EQ(wait_title("KYMO-STA"), "KYMO-STA");
    usleep(300000);
    end_with_esc();

    std::vector<Call> trace = parse_trace(read_file(dir + "/t.txt"));
    EXPECT_EQ(getch_results(trace), (std::vector<long long>{32, 27}));
    // The window's frames are the first ones of the plain run.
    size_t shown = count();
    ASSERT_GT(shown, 10u);
    for (size_t k = 1; k <= shown; k++) {
        char name[32];
        std::snprintf(name, sizeof name, "/f/%06zu.png", k);
        std::vector<uint8_t> a, b;
        int w, h;
        ASSERT_TRUE(read_png(dir + name, a, w, h)) << name;
        ASSERT_TRUE(read_png(plain.dir + name, b, w, h)) << name;
        ASSERT_TRUE(a == b) << "frame " << k;
    }
}
