// The window device (device.h): the visual page in an SDL2 window, and the
// window's keys as PC getch codes.
//
// The 640 x 350 page is shown in the 4:3 shape of the screens this mode was
// made for, each pixel 1.37 times taller than wide. To keep pixel edges sharp
// and every row the same height, the picture is the page enlarged by whole
// numbers (each pixel a block of fx x fy, the whole at least as large as the
// picture's place in the window and at most one page pixel larger) as a
// linear filter draws it into the place: only the one-pixel transitions
// between rows (and columns) are blended ("sharp bilinear"). The enlargement
// is never stored: each pixel of the place knows which page pixels it
// samples and how much of each. The picture is made on the CPU in one pass,
// straight into the window's pixels in the desktop's own format, and only
// for the rows of the place whose rows of the picture have changed (the band
// of changed rows that show keeps, pages.h); only those rows go to the
// desktop.
//
// Some keys belong to the window itself, as keys a PC handled without the
// program: Pause freezes the program until the next key, `.` in a pause lets
// one frame through, `-` and `+` slow the pace down and speed it up, F12
// starts and stops a GIF recording of what the screen shows (these as every
// device's keys do, tool_key), Print Screen and F11 save the picture as a
// PNG file, Alt+Enter switches full screen on and off. F11 is there because
// most desktops take Print Screen for their own screenshot tool (Debian's
// openbox runs scrot on it) and the program never sees it; no usual desktop
// binds F11 alone, and the PC's programs had no F11 (their keyboard's
// function keys went to F10). The title says for a few seconds where each
// picture and recording went ("slika: KYMO-STA-0001.png").
//
// On an X server, an event sent to a window that is gone is no reason to end
// the program (see x_error); every other X error is handled as Xlib does. A
// server that goes ends the program with status 1, its recording and trace
// complete (see x_gone_error).
#include "console.h"
#include "device.h"
#include "keyboard.h"
#include "keys.h"
#include "lesson.h"
#include "outputs.h"
#include "pace.h"
#include "pages.h"
#include "png_file.h"
#include "tools.h"
#include "trace.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace layer {
namespace {

SDL_Window *window;
// How each column (row) of the place samples the page: the pixel of the
// enlarged page under its centre blended with the next one, as a linear
// filter does; a and b are the page columns (rows) of the two, w the weight
// of b in 256ths, 0 where both lie in the same page pixel.
struct Tap {
    int a, b, w;
};
std::vector<Tap> taps_x, taps_y;
std::vector<uint32_t> line_a, line_b; // page rows resampled across the place
int line_of_a, line_of_b;             // which page rows they hold (-1: none)
SDL_Rect drawn;                       // the place that the surface holds
uint32_t drawn_colour[16];            // in these colours
bool drawn_whole;                     // false: the surface must be drawn anew
std::string program_name;             // the saved pictures' prefix
std::string title_text;               // the window's title
bool paused;                          // Pause was pressed and no key has ended it yet
Uint64 notice_until;                  // the title says where a picture went, or that it
                                      // failed, until then (ms)
bool own_recording;                   // F12 started the recording going on
Uint64 hint_until;                    // the title says the window's keys until then (ms)

// The longest that one wait for an event lasts, so that a signal which asks
// the program to end is seen soon after it came (console.h).
constexpr int longest_wait_ms = 50;

// The handler of X errors that was in place before x_error.
XErrorHandler earlier_x_error;

// While it waits for events SDL wakes itself with a message that it sends to
// its own window over a second connection to the X server. A message sent
// just before the window is closed can reach the server after the window is
// destroyed; the server answers it with BadWindow, and SDL reads that answer
// as it ends, where Xlib's default handler would end the program in the
// middle of its exit (the recording and the trace unfinished). A message to
// a window that has gone is let go; every other error goes to the handler
// before.
int x_error(Display *d, XErrorEvent *e) {
    if (e->error_code == BadWindow && e->request_code == X_SendEvent)
        return 0;
    return earlier_x_error(d, e);
}

// The handler of a lost connection that was in place before x_gone_error,
// and whether the connection to the X server has been lost.
XIOErrorHandler earlier_x_io_error;
bool x_gone;

// When the X server goes (the desktop ends, a forwarded display drops), Xlib
// says so and ends the program with status 1. Closing the window then must
// not talk to the server again: SDL would wait for its answer for ever.
int x_gone_error(Display *d) {
    x_gone = true;
    return earlier_x_io_error(d);
}

// The taps of a place d pixels long for n page pixels: the page is enlarged
// by the whole factor f = ceil(d / n), so that the enlargement is at least as
// large as the place and at most one page pixel larger, and each place pixel
// samples it linearly at its centre. Only where two page pixels meet is
// anything blended, over at most one place pixel.
void make_taps(std::vector<Tap> &taps, int d, int n) {
    long f = (d + n - 1) / n, t = n * f;
    taps.resize((size_t)d);
    for (int i = 0; i < d; i++) {
        double u = ((double)i + 0.5) * (double)t / (double)d - 0.5;
        double c = std::floor(u);
        long t0 = SDL_clamp((long)c, 0L, t - 1), t1 = SDL_clamp((long)c + 1, 0L, t - 1);
        Tap &k = taps[(size_t)i];
        k.a = (int)(t0 / f);
        k.b = (int)(t1 / f);
        k.w = k.a == k.b ? 0 : (int)std::lround((u - c) * 256);
    }
}

// Whether the window's pixels have four bytes of 8-bit channels, as the
// picture is made.
bool plain_pixels(const SDL_Surface *s) {
    return s && s->format->BytesPerPixel == 4 && s->format->Rloss == 0 && s->format->Gloss == 0 &&
           s->format->Bloss == 0;
}

// Two colours of four 8-bit channels blended, w in 256ths of b.
uint32_t blend(uint32_t a, uint32_t b, int w) {
    if (w == 0)
        return a;
    uint32_t v = (uint32_t)w, u = 256 - v;
    uint32_t rb = ((a & 0xFF00FFu) * u + (b & 0xFF00FFu) * v + 0x800080u) >> 8 & 0xFF00FFu;
    uint32_t g = ((a & 0xFF00FF00u) >> 8) * u + ((b & 0xFF00FF00u) >> 8) * v + 0x800080u;
    return rb | (g & 0xFF00FF00u);
}

// Row y of the picture presented across the place, in colour.
void resample(std::vector<uint32_t> &line, int y, const uint32_t colour[16]) {
    const uint8_t *src = presented[y];
    for (size_t i = 0; i < taps_x.size(); i++) {
        const Tap &k = taps_x[i];
        line[i] = blend(colour[src[k.a] & 15], colour[src[k.b] & 15], k.w);
    }
}

// The page's place in an output of ow x oh pixels: the largest 4:3
// rectangle, centred; the rest stays black.
SDL_Rect place(int ow, int oh) {
    SDL_Rect r;
    if ((long long)ow * 3 <= (long long)oh * 4) {
        r.w = ow;
        r.h = (int)((long long)ow * 3 / 4);
    } else {
        r.h = oh;
        r.w = (int)((long long)oh * 4 / 3);
    }
    r.w = r.w < 1 ? 1 : r.w;
    r.h = r.h < 1 ? 1 : r.h;
    r.x = (ow - r.w) / 2;
    r.y = (oh - r.h) / 2;
    return r;
}

// The code of a key that has a character, 0 when it has none. Letters follow
// Shift and Caps Lock, Ctrl+letter gives 1 to 26; digits and punctuation take
// Shift as on a US keyboard.
int char_code(SDL_Keycode sym, Uint16 mod) {
    bool shift = mod & KMOD_SHIFT, ctrl = mod & KMOD_CTRL;
    switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return pc_keys[pc_enter].code;
    case SDLK_ESCAPE:
        return pc_keys[pc_esc].code;
    case SDLK_BACKSPACE:
        return pc_keys[pc_backspace].code;
    case SDLK_TAB:
        return pc_keys[pc_tab].code;
    case SDLK_SPACE:
        return pc_keys[pc_space].code;
    case SDLK_KP_DIVIDE:
        return '/';
    case SDLK_KP_MULTIPLY:
        return '*';
    case SDLK_KP_MINUS:
        return '-';
    case SDLK_KP_PLUS:
        return '+';
    }
    // The digits of the keypad while Num Lock is on.
    if (mod & KMOD_NUM) {
        if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
            return '1' + (int)(sym - SDLK_KP_1);
        if (sym == SDLK_KP_0)
            return '0';
        if (sym == SDLK_KP_PERIOD)
            return '.';
    }
    if (sym >= 'a' && sym <= 'z') {
        if (ctrl)
            return (int)(sym - 'a') + 1;
        return shift != bool(mod & KMOD_CAPS) ? (int)(sym - 'a') + 'A' : (int)sym;
    }
    if (sym <= ' ' || sym > '~' || ctrl)
        return 0;
    if (shift) {
        static const char plain[] = "1234567890-=[]\\;',./`";
        static const char shifted[] = "!@#$%^&*()_+{}|:\"<>?~";
        for (int i = 0; plain[i]; i++)
            if (plain[i] == sym)
                return shifted[i];
    }
    return (int)sym;
}

// The PC key of a key without a character (-1 when it is neither): the grey
// keys, and the keypad's while Num Lock is off.
int scan_key(SDL_Keycode sym, Uint16 mod) {
    struct Key {
        SDL_Keycode grey, pad;
        PcKey key;
    };
    static const Key keys[] = {
        {SDLK_LEFT, SDLK_KP_4, pc_left},   {SDLK_RIGHT, SDLK_KP_6, pc_right},
        {SDLK_UP, SDLK_KP_8, pc_up},       {SDLK_DOWN, SDLK_KP_2, pc_down},
        {SDLK_HOME, SDLK_KP_7, pc_home},   {SDLK_END, SDLK_KP_1, pc_end},
        {SDLK_PAGEUP, SDLK_KP_9, pc_pgup}, {SDLK_PAGEDOWN, SDLK_KP_3, pc_pgdn},
        {SDLK_INSERT, SDLK_KP_0, pc_ins},  {SDLK_DELETE, SDLK_KP_PERIOD, pc_del},
    };
    for (const Key &k : keys)
        if (sym == k.grey || (sym == k.pad && !(mod & KMOD_NUM)))
            return k.key;
    if (sym >= SDLK_F1 && sym <= SDLK_F10)
        return pc_f1 + (int)(sym - SDLK_F1);
    return -1;
}

// The title's own texts, Croatian and English, by the driver file's language
// (UTF-8, as the title is).
struct TitleTexts {
    const char *pause, *recording, *keys, *picture, *gif, *not_written;
};
const TitleTexts title_texts[2] = {
    {" - pauza", " - snimanje",
     " - tipke prozora: Pause (stani), . (korak u pauzi), - i + (sporije, br\xc5\xbe"
     "e), F12 (snimka), F11 ili Print Screen (slika), Alt+Enter (cijeli zaslon)",
     "slika", "snimka",
     " se ne mo\xc5\xbe"
     "e zapisati"},
    {" - paused", " - recording",
     " - window keys: Pause (stop), . (one step while stopped), - and + (slower, faster), F12 "
     "(recording), F11 or Print Screen (picture), Alt+Enter (full screen)",
     "picture", "recording", " cannot be written"},
};
const TitleTexts &title_words() {
    return title_texts[settings.language];
}

// The title: the one given (the program's name, and the pace's factor), with
// " - pauza" and the lesson's figures while a pause lasts, and " - snimanje"
// while F12's recording goes on (in English " - paused", " - recording").
void set_title() {
    hint_until = 0;
    std::string t = title_text;
    if (paused) {
        t += title_words().pause;
        std::string figures = lesson_text(settings.language == 1);
        if (!figures.empty())
            t += " - " + figures;
    }
    if (own_recording)
        t += title_words().recording;
    SDL_SetWindowTitle(window, t.c_str());
}

// At open, for a few seconds, the title says which keys are the window's,
// until something else is to be said there.
void say_keys() {
    SDL_SetWindowTitle(window, (program_name + title_words().keys).c_str());
    hint_until = SDL_GetTicks64() + 5000;
}

// The pause begins or ends; the title says so while it lasts.
void set_paused(bool on) {
    paused = on;
    if (!notice_until)
        set_title();
}

// A picture or recording that failed: said on the error output the first
// time, and each time in the title for a few seconds (the title is UTF-8).
void say_not_saved(const char *file, const char *key = "Print Screen", bool gif = false) {
    static bool said;
    const char *why = std::strerror(errno);
    const char *what = gif ? title_words().gif : title_words().picture;
    if (!said)
        std::fprintf(stderr,
                     settings.language ? "%s: %s %s cannot be written (%s)\n"
                                       : "%s: %s %s se ne mo`e zapisati (%s)\n",
                     key, what, printable(file).c_str(), why);
    said = true;
    SDL_SetWindowTitle(window, (title_text + " - " + what + title_words().not_written).c_str());
    notice_until = SDL_GetTicks64() + 4000;
}

// A picture or recording saved: the title says where it went for a few
// seconds ("KYMO-STA - slika: KYMO-STA-0001.png", in English "picture:").
void say_saved(const char *what, const std::string &file) {
    SDL_SetWindowTitle(window, (title_text + " - " + what + ": " + file).c_str());
    notice_until = SDL_GetTicks64() + 4000;
}

// The notice of a picture saved or not, and the keys' hint, give way to the
// usual title.
void end_notice() {
    Uint64 now = SDL_GetTicks64();
    if (notice_until && now >= notice_until) {
        notice_until = 0;
        set_title();
    } else if (hint_until && now >= hint_until) {
        set_title();
    }
}

// Print Screen and F11: the visible page in the current palette, at the
// saved pictures' size (png_file.h, saved_column), as NAME-0001.png,
// NAME-0002.png, ... (fresh_file). A picture that cannot be written (a
// read-only folder, a full disk, every name taken) is said (say_not_saved),
// one that is written too (say_saved).
void save_picture(const char *key) {
    std::string name;
    FILE *f = fresh_file("png", name);
    const char *file = name.c_str();
    if (!f) {
        say_not_saved(file, key);
        return;
    }
    errno = 0;
    bool ok = write_png(f, page[visual], palette, settings.picture_w, settings.picture_h);
    int e = errno;
    if (std::fclose(f) != 0 || !ok) {
        e = e ? e : errno;
        unlink(file); // no half-written picture is left behind
        errno = e ? e : EIO;
        say_not_saved(file, key);
        return;
    }
    say_saved(title_words().picture, name);
}

// F12: the recording key (record_key); one that cannot be made or written
// is said as a picture is.
void toggle_recording() {
    std::string file;
    bool was = own_recording;
    if (!record_key(own_recording, file))
        say_not_saved(file.c_str(), "F12", true);
    else if (was)
        say_saved(title_words().gif, file);
    else if (!notice_until)
        set_title();
}

// Alt+Enter: full screen on the desktop's own resolution, or back to the
// window. The picture keeps its 4:3 place with black borders (see place).
void toggle_fullscreen() {
    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// A device key, from the keyboard or the key script.
void device_key(DeviceKey k) {
    tool_key(k, paused, set_paused, toggle_recording);
}

// Shift, Ctrl, Alt, the system keys, AltGr and the lock keys: pressed alone
// they do not end a pause.
bool modifier(SDL_Scancode s) {
    return (s >= SDL_SCANCODE_LCTRL && s <= SDL_SCANCODE_RGUI) || s == SDL_SCANCODE_MODE ||
           s == SDL_SCANCODE_CAPSLOCK || s == SDL_SCANCODE_NUMLOCKCLEAR;
}

// A key pressed; repeat when it is the keyboard's own repetition of a key
// held down. The window's keys act once per press and never reach the
// program.
void key_down(const SDL_Keysym &k, bool repeat) {
    bool enter = k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER;
    if (k.scancode == SDL_SCANCODE_PRINTSCREEN || k.sym == SDLK_SYSREQ || k.sym == SDLK_F11) {
        if (!repeat)
            save_picture(k.sym == SDLK_F11 ? "F11" : "Print Screen");
        return;
    }
    if (k.sym == SDLK_F12) {
        if (!repeat)
            device_key(key_record);
        return;
    }
    if (enter && (k.mod & KMOD_ALT)) {
        if (!repeat)
            toggle_fullscreen();
        return;
    }
    // Alt and the system key belong to the desktop's own shortcuts.
    if (k.mod & (KMOD_ALT | KMOD_GUI))
        return;
    // - and + (the main row's and the keypad's) slow the pace down and speed
    // it up, in a pause too.
    int c = char_code(k.sym, k.mod);
    if (c == '-' || c == '+') {
        if (!repeat)
            device_key(c == '-' ? key_slower : key_faster);
        return;
    }
    // In a pause . lets one frame through; any other key ends it (Pause
    // too) and goes no further.
    if (paused) {
        if (c == '.')
            device_key(key_step);
        else if (!repeat && !modifier(k.scancode))
            set_paused(false);
        return;
    }
    if (k.sym == SDLK_PAUSE) {
        if (!repeat)
            device_key(key_pause);
        return;
    }
    if (c) {
        key_push((uint8_t)c);
    } else if (int s = scan_key(k.sym, k.mod); s >= 0) {
        uint8_t codes[2];
        for (int i = 0, n = pc_codes((PcKey)s, codes); i < n; i++)
            key_push(codes[i]);
    }
}

// One event; true when the picture must be drawn again.
bool handle(const SDL_Event &e) {
    switch (e.type) {
    case SDL_KEYDOWN:
        key_down(e.key.keysym, e.key.repeat != 0);
        break;
    case SDL_QUIT:
        // Closing the window acts as Esc, in a pause too.
        if (paused)
            set_paused(false);
        key_push(27);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            return true;
        }
        break;
    }
    return false;
}

void window_close();

bool window_open(const char *name, const Settings &s, std::string &err) {
    // The messages in the driver file's language.
    const bool en = s.language == 1;
    // Ctrl+C and kill keep their ordinary meaning instead of becoming a quit
    // event that the program might not be reading.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The picture is made on the CPU; the window's pixels go to the desktop
    // as they are, without a 3-D renderer that would only copy them again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Before SDL starts: SDL passes the errors that it does not handle
    // itself to the handler it found, and puts that back as it ends.
    if (!earlier_x_error)
        earlier_x_error = XSetErrorHandler(x_error);
    if (!earlier_x_io_error)
        earlier_x_io_error = XSetIOErrorHandler(x_gone_error);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        err = std::string(en ? "no screen: the window cannot be opened ("
                             : "nema zaslona: prozor se ne mo`e otvoriti (") +
              SDL_GetError() + ")";
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; a
    // window nobody can see would leave the program waiting for a key that
    // cannot come.
    const char *driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        err = en ? "no screen: the window cannot be opened (no display)"
                 : "nema zaslona: prozor se ne mo`e otvoriti (nema prikaza)";
        return false;
    }
    // The largest whole scale whose window fits the screen.
    int fits = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        while (W * (fits + 1) <= usable.w && 480 * (fits + 1) <= usable.h)
            fits++;
    int scale = s.scale > 0 ? s.scale : fits;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    program_name = title_text = name;
    paused = false;
    notice_until = 0;
    own_recording = false;
    hint_until = 0;
    window = SDL_CreateWindow(name, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, W * scale,
                              480 * scale, flags);
    if (!window && scale > 1) {
        // A scale too large for the desktop's windows: the message names
        // the largest that can be opened, tried downward in hidden windows.
        std::string why = SDL_GetError();
        int largest = scale - 1;
        for (; largest >= 1; largest--) {
            SDL_Window *w = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                             W * largest, 480 * largest, SDL_WINDOW_HIDDEN);
            if (w) {
                SDL_DestroyWindow(w);
                break;
            }
        }
        if (largest >= 1) {
            err = "VGA.DRV: scale " + std::to_string(scale) + (en ? ": the window " : ": prozor ") +
                  std::to_string(W * scale) + " x " + std::to_string(480 * scale) +
                  (en ? " cannot be opened (" : " se ne mo`e otvoriti (") + why +
                  (en ? "); the largest that can be opened is "
                      : "); najve}i koji se mo`e otvoriti je ") +
                  std::to_string(largest) +
                  (en ? ", and the largest that fits the screen "
                      : ", a najve}i koji stane na zaslon ") +
                  std::to_string(fits);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        SDL_SetError("%s", why.c_str());
    }
    drawn_whole = false;
    SDL_Surface *pixels = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!plain_pixels(pixels)) {
        err = std::string(en ? "the window cannot be opened (" : "prozor se ne mo`e otvoriti (") +
              (pixels ? en ? "the screen has no 32 bits a pixel" : "zaslon nema 32 bita po to~ki"
                      : SDL_GetError()) +
              ")";
        window_close();
        return false;
    }
    // Keys are read from key events; no text input or input method is needed.
    SDL_StopTextInput();
    say_keys();
    return true;
}

long long window_now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void window_present() {
    if (!window)
        return;
    SDL_Surface *surface = SDL_GetWindowSurface(window);
    if (!plain_pixels(surface) || surface->w < 1 || surface->h < 1)
        return;
    SDL_Rect dest = place(surface->w, surface->h);
    uint32_t colour[16];
    for (int i = 0; i < 16; i++) {
        const uint8_t *p = presented_palette[i];
        colour[i] = SDL_MapRGB(surface->format, widen(p[0]), widen(p[1]), widen(p[2]));
    }
    bool whole = !drawn_whole || std::memcmp(colour, drawn_colour, sizeof colour) != 0 ||
                 std::memcmp(&dest, &drawn, sizeof dest) != 0;
    if (whole) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        make_taps(taps_x, dest.w, W);
        make_taps(taps_y, dest.h, H);
        line_a.resize((size_t)dest.w);
        line_b.resize((size_t)dest.w);
    }
    // The rows of the picture that differ from what the surface shows: the
    // band of changed rows, which the window takes (pages.h).
    bool changed[H];
    for (int y = 0; y < H; y++) {
        changed[y] = whole || (y >= changed_top && y < changed_bottom && changed_parts[y] != 0);
        changed_parts[y] = 0;
    }
    changed_top = H;
    changed_bottom = 0;
    line_of_a = line_of_b = -1;
    SDL_Rect rects[64];
    int n = 0;
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    for (int j = 0; j < dest.h; j++) {
        const Tap &k = taps_y[(size_t)j];
        if (!changed[k.a] && !changed[k.b])
            continue;
        if (line_of_a != k.a) {
            std::swap(line_a, line_b);
            std::swap(line_of_a, line_of_b);
            if (line_of_a != k.a)
                resample(line_a, line_of_a = k.a, colour);
        }
        if (k.w != 0 && line_of_b != k.b)
            resample(line_b, line_of_b = k.b, colour);
        uint32_t *d =
            (uint32_t *)((uint8_t *)surface->pixels + (size_t)(dest.y + j) * surface->pitch) +
            dest.x;
        if (k.w == 0)
            std::memcpy(d, line_a.data(), (size_t)dest.w * 4);
        else
            for (int i = 0; i < dest.w; i++)
                d[i] = blend(line_a[(size_t)i], line_b[(size_t)i], k.w);
        // Runs of rows drawn become the rectangles shown.
        if (n > 0 && rects[n - 1].y + rects[n - 1].h == dest.y + j)
            rects[n - 1].h++;
        else if (n < 64)
            rects[n++] = {dest.x, dest.y + j, dest.w, 1};
        else
            rects[n - 1].h = dest.y + j + 1 - rects[n - 1].y;
    }
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    std::memcpy(drawn_colour, colour, sizeof colour);
    drawn = dest;
    drawn_whole = true;
    if (whole)
        SDL_UpdateWindowSurface(window);
    else if (n > 0)
        SDL_UpdateWindowSurfaceRects(window, rects, n);
}

void window_pump(int wait_ms) {
    if (!window)
        return;
    check_signal();
    SDL_Event e;
    wait_ms = SDL_min(wait_ms, longest_wait_ms);
    int got = wait_ms > 0 ? SDL_WaitEventTimeout(&e, wait_ms) : SDL_PollEvent(&e);
    for (;;) {
        check_signal();
        end_notice();
        bool redraw = false;
        for (; got; got = SDL_PollEvent(&e))
            redraw |= handle(e);
        // The program only draws between the calls that come here, so while
        // a pause lasts the page stays as it is and a redraw shows the same
        // picture.
        if (redraw) {
            drawn_whole = false;
            window_present();
        }
        // A pause takes the key script's next groups at once, as long as
        // there are some: a key ends it and is swallowed.
        for (bool ended; paused && script_in_pause(ended);)
            if (ended)
                set_paused(false);
        if (!paused)
            return;
        // The pause holds the program here, in whichever call of the layer
        // it made, sleeping until the next event.
        got = SDL_WaitEventTimeout(&e, longest_wait_ms);
    }
}

// A step's frame shown, the program is held again at its next poll (or in
// its wait for a key).
void window_events() {
    if (step_due())
        set_paused(true);
    window_pump(0);
}

// The window waits for its events in whole milliseconds, at most
// longest_wait_ms at a time; the last part of a millisecond is slept.
void window_wait(long long until_ns) {
    if (until_ns == forever && step_due())
        set_paused(true);
    long long left = until_ns - window_now();
    if (left >= 1000000) {
        window_pump(left / 1000000 > longest_wait_ms ? longest_wait_ms : (int)(left / 1000000));
    } else {
        if (left > 0)
            std::this_thread::sleep_for(std::chrono::nanoseconds(left));
        window_pump(0);
    }
}

void window_title(const char *text) {
    // A new title (the pace's factor changed) is said at once, in place of
    // the window's keys too; the name given again at open leaves them.
    bool changed = title_text != text;
    title_text = text;
    if (window && !notice_until && (!hint_until || changed))
        set_title();
}

void window_close() {
    if (x_gone) {
        window = nullptr;
        return;
    }
    if (window)
        SDL_DestroyWindow(window);
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace

const Device screen_device = {window_open,  window_present, window_events, window_wait, window_now,
                              window_title, window_close,   device_key,    0,           0,
                              nullptr};

} // namespace layer
