// The window device: the visual page in an SDL2 window, and the window's keys
// as PC getch codes.
//
// The 640 x 350 page is shown in the 4:3 shape of the screens this mode was
// made for, each pixel 1.37 times taller than wide. To keep pixel edges sharp
// and every row the same height, the page is enlarged by whole numbers, each
// pixel becoming a block of fx x fy texels, into a texture at least as large
// as the picture's place in the window (and at most one page pixel larger),
// and that texture is then drawn with linear filtering into the place: only
// the one-pixel transitions between rows (and columns) are blended ("sharp
// bilinear"). The enlargement and the palette's colours are written in one
// pass on the CPU, and only for the rows of the page that differ from what
// the texture holds.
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
SDL_Texture *big;           // the page enlarged by big_fx x big_fy, in the palette's colours
int big_fx, big_fy;         // its factors
int asked_fx, asked_fy;     // the factors it was made for
uint8_t big_page[H][W];     // the page that big holds
uint32_t big_colour[16];    // in these colours
bool big_whole;             // false: big holds nothing yet
std::vector<uint32_t> rows; // enlarged page rows on their way into big
int max_texture_w, max_texture_h;
std::string program_name; // the window's title and the saved pictures' prefix
bool paused;              // Pause was pressed and no key has ended it yet

void destroy_textures() {
    if (big)
        SDL_DestroyTexture(big);
    big = nullptr;
    big_fx = big_fy = asked_fx = asked_fy = 0;
}

// The enlarged texture for factors fx x fy, blended linearly. When the
// renderer cannot make one so large, the page is drawn unenlarged, nearest
// neighbour; false when not even that can be made.
bool make_big(int fx, int fy) {
    if (big && asked_fx == fx && asked_fy == fy)
        return true;
    destroy_textures();
    big_whole = false;
    asked_fx = fx, asked_fy = fy;
    big = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, W * fx,
                            H * fy);
    if (big) {
        SDL_SetTextureScaleMode(big, SDL_ScaleModeLinear);
    } else {
        fx = fy = 1;
        big = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, W, H);
        if (!big)
            return false;
        SDL_SetTextureScaleMode(big, SDL_ScaleModeNearest);
    }
    big_fx = fx, big_fy = fy;
    // At most about 4 MB of enlarged rows go into the texture at a time.
    size_t row = (size_t)W * fx * fy;
    rows.assign(row * SDL_max((size_t)1, ((size_t)1 << 20) / row), 0);
    return true;
}

// Brings big up to the visual page in the current palette: each page row
// that differs is enlarged into rows, and runs of them go to the texture.
void update_big() {
    uint32_t colour[16];
    for (int i = 0; i < 16; i++) {
        const uint8_t *p = palette[i];
        colour[i] = 0xFF000000u | (uint32_t)(p[0] * 4 + p[0] / 16) << 16 |
                    (uint32_t)(p[1] * 4 + p[1] / 16) << 8 | (uint32_t)(p[2] * 4 + p[2] / 16);
    }
    if (std::memcmp(colour, big_colour, sizeof colour) != 0)
        big_whole = false;
    const int tw = W * big_fx;
    const size_t block = (size_t)tw * big_fy, fit = rows.size() / block;
    for (int y = 0; y < H;) {
        int first = y;
        size_t n = 0;
        for (; y < H && n < fit; y++) {
            const uint8_t *src = page[visual][y];
            if (big_whole && std::memcmp(src, big_page[y], W) == 0)
                break;
            uint32_t *d = &rows[n++ * block];
            for (int x = 0; x < W; x++)
                for (int i = 0; i < big_fx; i++)
                    *d++ = colour[src[x] & 15];
            for (int r = 1; r < big_fy; r++)
                std::memcpy(&rows[(n - 1) * block + (size_t)r * tw], &rows[(n - 1) * block],
                            (size_t)tw * 4);
            std::memcpy(big_page[y], src, W);
        }
        if (n > 0) {
            SDL_Rect r = {0, first * big_fy, tw, (int)n * big_fy};
            SDL_UpdateTexture(big, &r, rows.data(), tw * 4);
        } else {
            y++;
        }
    }
    std::memcpy(big_colour, colour, sizeof colour);
    big_whole = true;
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

// The pause begins or ends; the title says so while it lasts.
void set_paused(bool on) {
    paused = on;
    SDL_SetWindowTitle(window, on ? (program_name + " - pauza").c_str() : program_name.c_str());
}

// Print Screen: the visible page in the current palette as NAME-0001.png,
// NAME-0002.png, ... in the current folder, the first name not taken. The
// file is made with O_EXCL, so that no file is ever overwritten.
void save_picture() {
    for (int n = 1; n <= 9999; n++) {
        char file[300];
        std::snprintf(file, sizeof file, "%s-%04d.png", program_name.c_str(), n);
        int fd = open(file, O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        FILE *f = fd < 0 ? nullptr : fdopen(fd, "wb");
        if (!f) {
            if (fd >= 0)
                close(fd);
            return;
        }
        bool ok = write_png(f, page[visual], palette);
        if (std::fclose(f) != 0 || !ok)
            unlink(file); // no half-written picture is left behind
        return;
    }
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
        // The texture is gone with the device: it is made anew.
        destroy_textures();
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
    program_name = title;
    paused = false;
    window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, W * scale,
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
            err = "VGA.DRV: scale " + std::to_string(scale) + ": prozor " +
                  std::to_string(W * scale) + " x " + std::to_string(480 * scale) +
                  " se ne mo`e otvoriti (" + why + "); najve}i koji se mo`e otvoriti je " +
                  std::to_string(largest) + ", a najve}i koji stane na zaslon " +
                  std::to_string(fits);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        SDL_SetError("%s", why.c_str());
    }
    if (window)
        renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) {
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
    int ow, oh;
    if (SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0 || ow < 1 || oh < 1)
        return;
    SDL_Rect dest = place(ow, oh);
    int fx = (dest.w + W - 1) / W, fy = (dest.h + H - 1) / H;
    fx = SDL_min(fx, SDL_max(max_texture_w / W, 1));
    fy = SDL_min(fy, SDL_max(max_texture_h / H, 1));
    if (!make_big(fx, fy))
        return;
    update_big();
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, big, nullptr, &dest);
    SDL_RenderPresent(renderer);
}

void window_pump(int wait_ms) {
    if (!window)
        return;
    SDL_Event e;
    int got = wait_ms > 0 ? SDL_WaitEventTimeout(&e, wait_ms) : SDL_PollEvent(&e);
    for (;;) {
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
        got = SDL_WaitEvent(&e);
        if (!got)
            set_paused(false);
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
