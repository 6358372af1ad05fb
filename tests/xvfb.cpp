// The helpers of xvfb.h: processes through the harness's launch, window lookup and
// keys through xdotool, screenshots and the close request through Xlib, the
// headless frames through libpng.
#include "xvfb.h"

#include "harness.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace xvfb {
namespace {

// Runs a private X server for a test, starts programs on its display and inspects or drives their
// windows from outside. A test calls start, gives the display name to run and find_window, and
// passes the window id on to the calls that take pictures, send keys, resize or close. For
// comparison a screenshot is reduced to one palette index per page pixel, the form read_frame
// gives too. server and manager hold this process's server and window manager, -1 when there is
// none, and stop ends both. The Xlib helpers share the flag x_failed and the process-wide error
// handler, so they must not run on several threads at once.
pid_t server = -1, manager = -1; // Xvfb, openbox

// The steady clock keeps deadlines right when the system time is set during a wait.
long long now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void sleep_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool on_path(const std::string &name) {
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t b = 0;
    // With <= an empty entry at the end is tried too: "a:" gives "a" and then, from b = 2, the
    // empty entry.
    while (b <= dirs.size()) {
        size_t e = dirs.find(':', b);
        if (e == std::string::npos)
            e = dirs.size();
        // An empty PATH entry means the current directory, as in the shell.
        std::string dir = e > b ? dirs.substr(b, e - b) : ".";
        if (access((dir + "/" + name).c_str(), X_OK) == 0)
            return true;
        b = e + 1;
    }
    return false;
}

// A helper process: standard streams on /dev/null, and ended by sig when
// the test goes, however it ends.
Launch helper(int sig) {
    Launch how;
    how.in = how.out = how.err = "/dev/null";
    how.parent_death = sig;
    return how;
}

// The shell prefix that runs a command on display.
std::string on_display(const std::string &display) {
    return "DISPLAY='" + display + "' ";
}

// Xlib's default error handler ends the process; the helpers only note it.
bool x_failed;
int note_x_error(Display *, XErrorEvent *) {
    x_failed = true;
    return 0;
}

// Whether the window manager that has just taken WM_S0 puts a window of the
// test's into a frame before deadline. openbox takes WM_S0 early in its
// start-up and may lose a map request that comes before it has finished
// starting: that window then stays unmapped, and a program that waits for its
// window to be mapped (as SDL does) waits for ever. Once a window that was
// mapped after WM_S0 is in a frame (its parent is no longer the root), the
// manager has started and handles each request that follows. The window is
// mapped again every quarter of a second while it is not framed, since a lost
// request is never answered, and destroyed at the end.
bool frames_a_window(Display *d, long long deadline) {
    Window root = DefaultRootWindow(d);
    Window probe = XCreateSimpleWindow(d, root, 0, 0, 16, 16, 0, 0, 0);
    bool framed = false;
    long long remap = 0;
    while (!framed && now_ms() < deadline) {
        if (waitpid(manager, nullptr, WNOHANG) == manager) {
            manager = -1; // it ended while starting
            break;
        }
        if (now_ms() >= remap) {
            XMapWindow(d, probe);
            remap = now_ms() + 250;
        }
        Window r, parent, *children = nullptr;
        unsigned n = 0;
        if (XQueryTree(d, probe, &r, &parent, &children, &n)) {
            framed = parent != root;
            if (children)
                XFree(children);
        }
        if (!framed)
            sleep_ms(20);
    }
    XDestroyWindow(d, probe);
    XSync(d, False);
    return framed;
}

// A component of an Xlib pixel, in 8 bits.
int component(unsigned long pixel, unsigned long mask) {
    if (!mask)
        return 0;
    // Moves the mask's lowest set bit to bit 0 and scales by the largest value the mask can hold.
    // For mask 0xf800 the shift is 11 and top is 31, so 31 gives 255 and 16 gives 131.
    int shift = __builtin_ctzl(mask);
    unsigned long top = mask >> shift;
    return (int)(((pixel & mask) >> shift) * 255 / top);
}

} // namespace

std::string missing_tool() {
    for (const char *tool : {"Xvfb", "xdotool"})
        if (!on_path(tool))
            return tool;
    return "";
}

std::string start(int width, int height, int timeout_ms) {
    // One server at a time: an earlier one is ended before its pid would be overwritten.
    stop();
    int fds[2];
    if (pipe(fds) != 0)
        return "";
    Launch how = helper(SIGTERM);
    how.closed = {fds[0]};
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // -noreset keeps the server from resetting when its last client leaves, which happens often
    // here, as the helpers open and close a connection on each call.
    pid_t pid = launch({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                        "-nolisten", "tcp", "-noreset"},
                       how);
    // With this copy of the write end closed, a server that dies early gives end of file on the
    // pipe, and the loop below ends at once instead of at the deadline.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return "";
    }
    server = pid;
    // With -displayfd the server picks a free display number itself and
    // writes it, ended by a newline, once it accepts connections.
    std::string number;
    long long deadline = now_ms() + timeout_ms;
    for (;;) {
        // The time left is worked out anew for each byte, so the limit covers the whole number and
        // not each digit.
        long long left = deadline - now_ms();
        pollfd p = {fds[0], POLLIN, 0};
        if (left <= 0 || poll(&p, 1, (int)left) <= 0)
            break;
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    // No digits means that the server ended or the time ran out before it wrote its number. A
    // server that is still running is then ended, and the caller gets an empty string.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        stop();
        return "";
    }
    return ":" + number;
}

void stop() {
    // The window manager is a client of the server, so it goes first. This comes before the check
    // of server, and both pids return to -1, so a second call does nothing.
    if (manager > 0) {
        kill(manager, SIGTERM);
        wait_exit(manager, 10000);
        manager = -1;
    }
    if (server <= 0)
        return;
    kill(server, SIGTERM);
    wait_exit(server, 10000);
    server = -1;
}

// An empty display leaves DISPLAY unset, which suits the headless device. The caller owns the pid
// returned and should collect it with wait_exit; the tests read out.txt and err.txt from dir.
pid_t run(const std::string &program, const std::string &dir, const std::string &display) {
    Launch how;
    how.parent_death = SIGKILL;
    how.dir = dir;
    how.in = "/dev/null";
    how.out = "out.txt";
    how.err = "err.txt";
    // The window goes to this X display and nowhere else.
    how.env = {{"WAYLAND_DISPLAY", nullptr}, {"DISPLAY", nullptr}};
    // In a sanitizer build, the block that the D-Bus library loaded by SDL
    // keeps to the end is not the program's leak: that library's leaks alone
    // are not reported.
    const char *lsan = std::getenv("LSAN_OPTIONS");
    // Options already set stay in front, joined by a colon. The string has a name because env
    // takes a pointer into it, which must stay valid until launch has run.
    std::string options =
        (lsan && *lsan ? std::string(lsan) + ":" : "") + "suppressions=\"" LEAK_SUPPRESSIONS "\"";
    if (!display.empty())
        how.env = {{"WAYLAND_DISPLAY", nullptr},
                   {"DISPLAY", display.c_str()},
                   {"SDL_VIDEODRIVER", "x11"},
                   {"LSAN_OPTIONS", options.c_str()}};
    return launch({program}, how);
}

int wait_exit(pid_t pid, int timeout_ms) {
    int status = 0;
    // -1 covers both a wait that did not succeed and an end by a signal, so it cannot be mistaken
    // for an exit status, which is 0 to 255.
    return wait_child(pid, timeout_ms, status) && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

unsigned long find_window(const std::string &display, const std::string &name, int timeout_ms) {
    // The pattern takes the exact title or the title followed by " - " and more, so "window_demo -
    // x" matches and "window_demo2" does not. name enters a quoted shell word and a regular
    // expression unescaped, so it must contain no single quote.
    std::string cmd = on_display(display) + "xdotool search --onlyvisible --name '^" + name +
                      "( - .*)?$' 2>/dev/null";
    long long deadline = now_ms() + timeout_ms;
    for (;;) {
        unsigned long win = 0;
        if (FILE *p = popen(cmd.c_str(), "r")) {
            // Only the first id is read when several windows match. No output leaves win at 0,
            // which is never a window's id, and the search is repeated until the deadline.
            if (std::fscanf(p, "%lu", &win) != 1)
                win = 0;
            pclose(p);
        }
        if (win || now_ms() >= deadline)
            return win;
        sleep_ms(100);
    }
}

bool screenshot(const std::string &display, unsigned long win, Image &img) {
    Display *d = XOpenDisplay(display.c_str());
    if (!d)
        return false;
    // Xlib's default handler would end the whole test if the window vanished between two calls.
    // With note_x_error in place the failure comes back as false.
    XErrorHandler old = XSetErrorHandler(note_x_error);
    x_failed = false;
    XWindowAttributes a;
    XImage *im = nullptr;
    // XGetImage fails on a window that is not mapped, or of which a part lies off the screen.
    // Without an image img keeps what it held.
    if (XGetWindowAttributes(d, win, &a) && a.map_state == IsViewable)
        im = XGetImage(d, win, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    if (im) {
        img.w = a.width;
        img.h = a.height;
        img.rgb.resize((size_t)img.w * img.h * 3);
        uint8_t *out = img.rgb.data();
        for (int y = 0; y < img.h; y++)
            for (int x = 0; x < img.w; x++) {
                unsigned long p = XGetPixel(im, x, y);
                *out++ = (uint8_t)component(p, im->red_mask);
                *out++ = (uint8_t)component(p, im->green_mask);
                *out++ = (uint8_t)component(p, im->blue_mask);
            }
        XDestroyImage(im);
    }
    // Errors arrive asynchronously, so the sync brings in any still on the way while note_x_error
    // is in place. Restoring the handler first could let a late one end the process.
    XSync(d, False);
    XSetErrorHandler(old);
    XCloseDisplay(d);
    return im && !x_failed;
}

void page_place(int w, int h, int &x, int &y, int &pw, int &ph) {
    // Compares w / h with 4 / 3 without division. A window of 600 x 600 is limited by its width:
    // 1800 <= 2400 gives a page of 600 x 450 at (0, 75). At 640 x 480 both sides are 1920 and the
    // page fills the window.
    if ((long long)w * 3 <= (long long)h * 4) {
        pw = w;
        ph = (int)((long long)w * 3 / 4);
    } else {
        ph = h;
        pw = (int)((long long)h * 4 / 3);
    }
    x = (w - pw) / 2;
    y = (h - ph) / 2;
}

std::vector<uint8_t> page_of(const Image &img, const uint8_t pal[16][3]) {
    const int W = 640, H = 350;
    std::vector<uint8_t> page((size_t)W * H, 0);
    int px, py, pw, ph;
    page_place(img.w, img.h, px, py, pw, ph);
    if (pw <= 0 || ph <= 0)
        return page;
    for (int y = 0; y < H; y++) {
        // Samples the middle of each page pixel. The result stays below ph: row 349 of a page 480
        // high gives 699 * 480 / 700 = 479, the last row.
        int sy = py + (int)((2LL * y + 1) * ph / (2 * H));
        for (int x = 0; x < W; x++) {
            int sx = px + (int)((2LL * x + 1) * pw / (2 * W));
            const uint8_t *c = &img.rgb[((size_t)sy * img.w + sx) * 3];
            // The nearest palette entry by squared distance; -1 marks that none has been tried. As
            // the comparison is strict, two equal entries yield the lower index.
            int best = 0;
            long best_d = -1;
            for (int i = 0; i < 16; i++) {
                long dr = c[0] - pal[i][0], dg = c[1] - pal[i][1], db = c[2] - pal[i][2];
                long dist = dr * dr + dg * dg + db * db;
                if (best_d < 0 || dist < best_d)
                    best = i, best_d = dist;
            }
            page[(size_t)y * W + x] = (uint8_t)best;
        }
    }
    return page;
}

double same_share(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
    // Pages of different sizes count as wholly different, and the check for empty ones also avoids
    // a division by zero.
    if (a.size() != b.size() || a.empty())
        return 0;
    size_t same = 0;
    for (size_t i = 0; i < a.size(); i++)
        same += a[i] == b[i];
    return (double)same / (double)a.size();
}

double wait_for_page(const std::string &display, unsigned long win,
                     const std::vector<uint8_t> &expected, const uint8_t pal[16][3],
                     double min_share, int timeout_ms) {
    long long deadline = now_ms() + timeout_ms;
    double share = 0;
    for (;;) {
        Image img;
        // A failed screenshot leaves share as the last good one gave it. The page is tried at
        // least once even with a timeout of 0, and the caller must compare the returned share with
        // min_share.
        if (screenshot(display, win, img))
            share = same_share(page_of(img, pal), expected);
        if (share >= min_share || now_ms() >= deadline)
            return share;
        sleep_ms(100);
    }
}

bool read_frame(const std::string &path, std::vector<uint8_t> &indices, uint8_t pal[16][3]) {
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    indices.assign(640 * 350, 0);
    bool ok = false;
    // libpng reports an error by jumping back here, which skips the block and goes on to the
    // cleanup. ok becomes true only after the last row, so it is still false after a jump.
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_read_info(png, info);
        png_colorp colours = nullptr;
        int n = 0;
        if (png_get_image_width(png, info) == 640 && png_get_image_height(png, info) == 350 &&
            png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
            png_get_PLTE(png, info, &colours, &n) && n >= 1 && n <= 16) {
            for (int i = 0; i < 16; i++) {
                // A shorter palette is filled up with black: with n = 4, entries 4 to 15 become
                // (0, 0, 0).
                png_color c = i < n ? colours[i] : png_color{0, 0, 0};
                pal[i][0] = c.red, pal[i][1] = c.green, pal[i][2] = c.blue;
            }
            // Unpacks pixels of 1, 2 or 4 bits to one byte each, so that a row fills exactly 640
            // bytes of indices. At 4 bits a packed row would be 320 bytes with two pixels in each.
            png_set_packing(png);
            png_read_update_info(png, info);
            for (int y = 0; y < 350; y++)
                png_read_row(png, &indices[(size_t)y * 640], nullptr);
            ok = true;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return ok;
}

bool send_keys(const std::string &display, unsigned long win, const std::string &keys) {
    // keys stands unquoted, so the shell splits "a shift+a" into two arguments, pressed in that
    // order. It must hold key names alone, with no characters special to the shell.
    std::string cmd = on_display(display) + "xdotool key --window " + std::to_string(win) + " " +
                      keys + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

bool resize_window(const std::string &display, unsigned long win, int w, int h) {
    Display *d = XOpenDisplay(display.c_str());
    if (!d)
        return false;
    XErrorHandler old = XSetErrorHandler(note_x_error);
    x_failed = false;
    // The move to the corner leaves the most room for the new size, since screenshot fails when
    // part of the window is off the screen. True means that the server took the request; the new
    // size may show later, so callers poll for it.
    XMoveResizeWindow(d, win, 0, 0, (unsigned)w, (unsigned)h);
    XSync(d, False);
    XSetErrorHandler(old);
    XCloseDisplay(d);
    return !x_failed;
}

bool close_window(const std::string &display, unsigned long win) {
    Display *d = XOpenDisplay(display.c_str());
    if (!d)
        return false;
    XErrorHandler old = XSetErrorHandler(note_x_error);
    x_failed = false;
    // The message a window manager sends when the user closes a window, here sent straight to the
    // window, so it works with no manager running. Format 32 makes data.l the part that is read.
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = win;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask and no propagation, the server delivers the event to the client
    // that created the window.
    bool sent = XSendEvent(d, win, False, NoEventMask, &e) != 0;
    XSync(d, False);
    XSetErrorHandler(old);
    XCloseDisplay(d);
    return sent && !x_failed;
}

std::string window_name(const std::string &display, unsigned long win) {
    std::string cmd =
        on_display(display) + "xdotool getwindowname " + std::to_string(win) + " 2>/dev/null";
    std::string name;
    if (FILE *p = popen(cmd.c_str(), "r")) {
        char buf[256];
        // A title longer than the buffer arrives in pieces and is joined. One newline, the one
        // xdotool adds, is then removed.
        while (std::fgets(buf, sizeof buf, p))
            name += buf;
        pclose(p);
    }
    if (!name.empty() && name.back() == '\n')
        name.pop_back();
    return name;
}

bool start_wm(const std::string &display, const std::string &config, const std::string &dir,
              int timeout_ms) {
    if (!on_path("openbox") || manager > 0)
        return false;
    Launch how = helper(SIGTERM);
    // Nothing of the user's is read or written; what its own bindings run
    // (Debian's configuration runs scrot on Print Screen, which saves in
    // the current folder) stays in dir.
    how.dir = dir;
    how.env = {{"DISPLAY", display.c_str()},
               {"HOME", dir.c_str()},
               {"XDG_CACHE_HOME", dir.c_str()},
               {"XDG_CONFIG_HOME", dir.c_str()},
               {"XDG_DATA_HOME", dir.c_str()}};
    pid_t pid = launch({"openbox", "--config-file", config, "--sm-disable"}, how);
    if (pid < 0)
        return false;
    manager = pid;
    // A window manager owns the selection WM_S0 of screen 0 while it runs.
    Display *d = XOpenDisplay(display.c_str());
    if (!d)
        return false;
    Atom selection = XInternAtom(d, "WM_S0", False);
    long long deadline = now_ms() + timeout_ms;
    bool managing = false;
    for (;;) {
        managing = XGetSelectionOwner(d, selection) != None;
        if (managing || now_ms() >= deadline)
            break;
        if (waitpid(manager, nullptr, WNOHANG) == manager) {
            manager = -1; // it ended without taking the screen
            break;
        }
        sleep_ms(20);
    }
    managing = managing && frames_a_window(d, deadline);
    XCloseDisplay(d);
    return managing;
}

bool window_place(const std::string &display, unsigned long win, int &x, int &y, int &w, int &h) {
    Display *d = XOpenDisplay(display.c_str());
    if (!d)
        return false;
    XErrorHandler old = XSetErrorHandler(note_x_error);
    x_failed = false;
    XWindowAttributes a;
    Window child;
    // The position in the attributes is relative to the parent, which may be a frame made by the
    // window manager. Translating the window's own (0, 0) to the root gives its place on the
    // screen.
    bool ok = XGetWindowAttributes(d, win, &a) &&
              XTranslateCoordinates(d, win, a.root, 0, 0, &x, &y, &child);
    if (ok) {
        w = a.width;
        h = a.height;
    }
    XSync(d, False);
    XSetErrorHandler(old);
    XCloseDisplay(d);
    return ok && !x_failed;
}

void Test::SetUp() {
    std::string tool = missing_tool();
    // The skip and the failed assertion below return from this function alone, so a derived SetUp
    // must check IsSkipped and HasFatalFailure before it goes on.
    if (!tool.empty())
        GTEST_SKIP() << tool << " is not installed";
    display = start();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
}

void Test::TearDown() {
    // A test that has waited for its program sets pid to -1; a positive pid is one left by a test
    // that ended early. It is dealt with before the server, whose display it uses.
    if (pid > 0)
        wait_exit(pid, 0);
    stop();
}

} // namespace xvfb
