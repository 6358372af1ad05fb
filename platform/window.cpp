// The window device: the visual page in an SDL2 window, and the window's keys
// as PC getch codes.
//
// The 640 x 350 page is shown in the 4:3 shape of the screens this mode was
// made for, each pixel 1.37 times taller than wide. To keep pixel edges sharp
// and every row the same height, the page is first enlarged by whole numbers
// with nearest-neighbour sampling into a target texture at least as large as
// the picture's place in the window, and that texture is then drawn with
// linear filtering into the place: only the one-pixel transitions between
// rows (and columns) are blended ("sharp bilinear").
//
// Some keys belong to the window itself, as keys a PC handled without the
// program: Pause freezes the program until the next key, Print Screen saves
// the picture as a PNG file, Alt+Enter switches full screen on and off.
#include "layer.h"

#include <SDL.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace layer {
namespace {

SDL_Window *window;
SDL_Renderer *renderer;
SDL_Texture *picture; // the page in ARGB, one texel per pixel
SDL_Texture *big;     // the page enlarged by fx x fy, nearest neighbour
int big_fx, big_fy;
int max_texture_w, max_texture_h;
std::string program_name; // the window's title and the saved pictures' prefix
bool paused;              // Pause was pressed and no key has ended it yet
Uint64 notice_until;      // the title says a Print Screen failed until then (ms)

// The longest that one wait for an event lasts, so that a signal which asks
// the program to end is seen soon after it came (console.h).
constexpr int longest_wait_ms = 50;

void destroy_textures() {
    if (big)
        SDL_DestroyTexture(big);
    if (picture)
        SDL_DestroyTexture(picture);
    big = picture = nullptr;
    big_fx = big_fy = 0;
}

bool create_picture() {
    picture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, W, H);
    if (!picture)
        return false;
    SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
    return true;
}

// The enlarged texture for factors fx x fy; on failure (too large for the
// renderer, no render targets) there is none and the page is drawn directly.
void make_big(int fx, int fy) {
    if (big && big_fx == fx && big_fy == fy)
        return;
    if (big)
        SDL_DestroyTexture(big);
    big = nullptr;
    big_fx = fx, big_fy = fy;
    if (!SDL_RenderTargetSupported(renderer))
        return;
    big = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, W * fx,
                            H * fy);
    if (big)
        SDL_SetTextureScaleMode(big, SDL_ScaleModeLinear);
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
        return 13;
    case SDLK_ESCAPE:
        return 27;
    case SDLK_BACKSPACE:
        return 8;
    case SDLK_TAB:
        return 9;
    case SDLK_SPACE:
        return 32;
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

// The scan code of a key without a character (0 when it is neither):
// the grey keys, and the keypad's while Num Lock is off.
int scan_code(SDL_Keycode sym, Uint16 mod) {
    struct Key {
        SDL_Keycode grey, pad;
        int scan;
    };
    static const Key keys[] = {
        {SDLK_LEFT, SDLK_KP_4, 75},   {SDLK_RIGHT, SDLK_KP_6, 77},
        {SDLK_UP, SDLK_KP_8, 72},     {SDLK_DOWN, SDLK_KP_2, 80},
        {SDLK_HOME, SDLK_KP_7, 71},   {SDLK_END, SDLK_KP_1, 79},
        {SDLK_PAGEUP, SDLK_KP_9, 73}, {SDLK_PAGEDOWN, SDLK_KP_3, 81},
        {SDLK_INSERT, SDLK_KP_0, 82}, {SDLK_DELETE, SDLK_KP_PERIOD, 83},
    };
    for (const Key &k : keys)
        if (sym == k.grey || (sym == k.pad && !(mod & KMOD_NUM)))
            return k.scan;
    if (sym >= SDLK_F1 && sym <= SDLK_F10)
        return 59 + (int)(sym - SDLK_F1);
    return 0;
}

// The title: the program's name, with " - pauza" while a pause lasts.
void set_title() {
    SDL_SetWindowTitle(window, paused ? (program_name + " - pauza").c_str() : program_name.c_str());
}

// The pause begins or ends; the title says so while it lasts.
void set_paused(bool on) {
    paused = on;
    if (!notice_until)
        set_title();
}

// A Print Screen that failed: said on the error output the first time, and
// each time in the title for a few seconds (the title is UTF-8).
void say_not_saved(const char *file) {
    static bool said;
    const char *why = std::strerror(errno);
    if (!said)
        std::fprintf(stderr, "Print Screen: slika %s se ne mo`e zapisati (%s)\n",
                     printable(file).c_str(), why);
    said = true;
    SDL_SetWindowTitle(window, (program_name + " - slika se ne mo\xc5\xbe"
                                               "e zapisati")
                                   .c_str());
    notice_until = SDL_GetTicks64() + 4000;
}

// The notice of a failed Print Screen gives way to the usual title.
void end_notice() {
    if (notice_until && SDL_GetTicks64() >= notice_until) {
        notice_until = 0;
        set_title();
    }
}

// Print Screen: the visible page in the current palette as NAME-0001.png,
// NAME-0002.png, ... in the current folder, the first name not taken. The
// file is made with O_EXCL, so that no file is ever overwritten. A picture
// that cannot be written (a read-only folder, a full disk, every name taken)
// is said (say_not_saved).
void save_picture() {
    char file[300];
    for (int n = 1; n <= 9999; n++) {
        std::snprintf(file, sizeof file, "%s-%04d.png", program_name.c_str(), n);
        int fd = open(file, O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        FILE *f = fd < 0 ? nullptr : fdopen(fd, "wb");
        if (!f) {
            int e = errno;
            if (fd >= 0)
                close(fd);
            errno = e;
            say_not_saved(file);
            return;
        }
        errno = 0;
        bool ok = write_png(f, page[visual], palette);
        int e = errno;
        if (std::fclose(f) != 0 || !ok) {
            e = e ? e : errno;
            unlink(file); // no half-written picture is left behind
            errno = e ? e : EIO;
            say_not_saved(file);
        }
        return;
    }
    errno = EEXIST;
    say_not_saved(file);
}

// Alt+Enter: full screen on the desktop's own resolution, or back to the
// window. The picture keeps its 4:3 place with black borders (see place).
void toggle_fullscreen() {
    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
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
    if (k.scancode == SDL_SCANCODE_PRINTSCREEN || k.sym == SDLK_SYSREQ) {
        if (!repeat)
            save_picture();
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
    // In a pause the next key ends it (Pause too) and goes no further.
    if (paused) {
        if (!repeat && !modifier(k.scancode))
            set_paused(false);
        return;
    }
    if (k.sym == SDLK_PAUSE) {
        if (!repeat)
            set_paused(true);
        return;
    }
    if (int c = char_code(k.sym, k.mod)) {
        key_push((uint8_t)c);
    } else if (int s = scan_code(k.sym, k.mod)) {
        key_push(0);
        key_push((uint8_t)s);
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
    case SDL_RENDER_TARGETS_RESET:
        return true;
    case SDL_RENDER_DEVICE_RESET:
        // The textures are gone with the device: make them anew.
        destroy_textures();
        create_picture();
        return true;
    }
    return false;
}

} // namespace

bool window_open(const char *title, const Settings &s, std::string &err) {
    // Ctrl+C and kill keep their ordinary meaning instead of becoming a quit
    // event that the program might not be reading.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        err = std::string("nema zaslona: prozor se ne mo`e otvoriti (") + SDL_GetError() + ")";
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; a
    // window nobody can see would leave the program waiting for a key that
    // cannot come.
    const char *driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        err = "nema zaslona: prozor se ne mo`e otvoriti (nema prikaza)";
        return false;
    }
    int scale = s.scale;
    if (scale == 0) {
        SDL_Rect usable;
        scale = 1;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
            while (W * (scale + 1) <= usable.w && 480 * (scale + 1) <= usable.h)
                scale++;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    program_name = title;
    paused = false;
    notice_until = 0;
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, W * scale,
                              480 * scale, flags);
    if (window)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    if (window && !renderer)
        renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_RendererInfo info;
    if (!renderer || !create_picture() || SDL_GetRendererInfo(renderer, &info) != 0) {
        err = std::string("prozor se ne mo`e otvoriti (") + SDL_GetError() + ")";
        window_close();
        return false;
    }
    max_texture_w = info.max_texture_width > 0 ? info.max_texture_width : 1 << 14;
    max_texture_h = info.max_texture_height > 0 ? info.max_texture_height : 1 << 14;
    // Keys are read from key events; no text input or input method is needed.
    SDL_StopTextInput();
    return true;
}

void window_present() {
    if (!renderer)
        return;
    uint32_t colour[16];
    for (int i = 0; i < 16; i++) {
        const uint8_t *p = palette[i];
        colour[i] = 0xFF000000u | (uint32_t)(p[0] * 4 + p[0] / 16) << 16 |
                    (uint32_t)(p[1] * 4 + p[1] / 16) << 8 | (uint32_t)(p[2] * 4 + p[2] / 16);
    }
    void *texels;
    int pitch;
    if (SDL_LockTexture(picture, nullptr, &texels, &pitch) != 0)
        return;
    for (int y = 0; y < H; y++) {
        uint32_t *row = (uint32_t *)((uint8_t *)texels + (size_t)y * pitch);
        const uint8_t *src = page[visual][y];
        for (int x = 0; x < W; x++)
            row[x] = colour[src[x] & 15];
    }
    SDL_UnlockTexture(picture);

    int ow, oh;
    if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0 || ow < 1 || oh < 1)
        return;
    SDL_Rect dest = place(ow, oh);
    int fx = (dest.w + W - 1) / W, fy = (dest.h + H - 1) / H;
    fx = SDL_min(fx, SDL_max(max_texture_w / W, 1));
    fy = SDL_min(fy, SDL_max(max_texture_h / H, 1));
    make_big(fx, fy);
    SDL_Texture *shown = picture;
    if (big && SDL_SetRenderTarget(renderer, big) == 0) {
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
        shown = big;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, shown, nullptr, &dest);
    SDL_RenderPresent(renderer);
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
        if (redraw)
            window_present();
        if (!paused)
            return;
        // The pause holds the program here, in whichever call of the layer
        // it made, sleeping until the next event.
        got = SDL_WaitEventTimeout(&e, longest_wait_ms);
    }
}

void window_close() {
    destroy_textures();
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace layer
