// The graphics mode: the pages and the palette, initgraph and closegraph,
// the pages shown on the device, and the errors of initgraph.
#include "console.h"
#include "device.h"
#include "draw.h"
#include "driver.h"
#include "gif.h"
#include "graphics.h"
#include "keyboard.h"
#include "lesson.h"
#include "outputs.h"
#include "pace.h"
#include "pages.h"
#include "places.h"
#include "tools.h"
#include "trace.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace layer {

uint8_t page[2][H][W];
bool row_presented[2][H];
uint8_t presented[H][W];
uint8_t presented_palette[16][3];
int changed_top = H, changed_bottom = 0;
uint32_t changed_parts[H];
uint8_t palette[16][3];
int active, visual;
Settings settings;
bool graphics_open = false;
const Device *device = &headless_device;

namespace {

const uint8_t ega[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

// Error codes of graphresult.
enum { ok = 0, no_device = -2, no_driver_file = -3, bad_driver_file = -4, no_output = -5 };

int result = 0;
std::string message; // the text of the last initgraph error

// Whether the device has been given a picture: it is given it again only
// when the visual page or the palette differs from it.
bool presented_any;

// The rows of page[visual] that differ from the picture presented, which
// they are copied into; 32 bytes at a time, comparing and copying in one
// pass (the browser's C library compares a byte at a time, and copies a row
// through the page's script). Only rows not known to be the same are
// compared: an animation redraws a few rows of each page a frame. All of
// them when a new palette has come. The parts of 32 pixels that differ are
// marked in changed_parts, all of them when all are taken.
void take_rows(bool all, int &top, int &bottom) {
    top = H;
    bottom = 0;
    for (int y = 0; y < H; y++) {
        const uint8_t *a = page[visual][y];
        uint8_t *b = presented[y];
        uint32_t parts = 0;
        if (!row_presented[visual][y]) {
            for (size_t x = 0; x < W; x += 32) {
                uint64_t u[4], v[4];
                std::memcpy(u, a + x, 32);
                std::memcpy(v, b + x, 32);
                if (((u[0] ^ v[0]) | (u[1] ^ v[1]) | (u[2] ^ v[2]) | (u[3] ^ v[3])) != 0) {
                    std::memcpy(b + x, u, 32);
                    parts |= 1u << x / 32;
                }
            }
            row_presented[visual][y] = true;
            if (parts)
                row_presented[1 - visual][y] = false;
        }
        if (all)
            parts = (1u << W / 32) - 1;
        if (!parts)
            continue;
        changed_parts[y] |= parts;
        if (top == H)
            top = y;
        bottom = y + 1;
    }
}

// The end of the graphics mode, however the program ends (closegraph, exit,
// a signal): the recording finished, the trace and the sums written out,
// the device closed.
void leave_graphics() {
    // The outputs are finished before the device goes, and the graphics are
    // marked closed first: should closing the window end the program (an X
    // server that has gone ends it from inside exit), this runs again with
    // nothing left to do, and the recording and the trace are complete.
    bool open = graphics_open;
    if (graphics_open) {
        graphics_open = false;
        record_close(device->now());
    }
    trace_flush();
    sums_close();
    if (open)
        device->close();
}

} // namespace

void show() {
    if (!graphics_open)
        return;
    if (device->show) {
        bool all = !presented_any ||
                   std::memcmp(presented_palette, palette, sizeof presented_palette) != 0;
        int top, bottom;
        take_rows(all, top, bottom);
        if (top < bottom) {
            std::memcpy(presented_palette, palette, sizeof presented_palette);
            presented_any = true;
            changed_top = std::min(changed_top, top);
            changed_bottom = std::max(changed_bottom, bottom);
            device->show();
        }
    }
    if (recording())
        record_frame(device->now());
}

} // namespace layer

using namespace layer;

void initgraph(int *driver, int *mode, const char *path) {
    keyboard_hooks = &graph_keyboard;
    finish_outputs = leave_graphics;
    catch_signals();
    static bool registered = std::atexit(leave_graphics) == 0;
    (void)registered;
    if (graphics_open)
        closegraph();
    result = ok;
    message.clear();
    std::string err, none;
    std::string file = find_driver(none);
    DriverFile d = file.empty() ? driver_missing : read_driver(file.c_str(), settings, err);
    if (d == driver_missing) {
        settings = Settings();
        err = none;
    }
    if (d != driver_ok) {
        result = d == driver_missing ? no_driver_file : bad_driver_file;
        message = err;
        return;
    }
    device = settings.headless ? &headless_device : &screen_device;
    if (!outputs_open(message)) {
        result = no_output;
        return;
    }
    trace("initgraph", {driver ? *driver : 0, mode ? *mode : 0}, path ? path : "");
    std::memset(page, 0, sizeof page);
    std::memset(row_presented, 0, sizeof row_presented);
    std::memcpy(palette, ega, sizeof palette);
    active = visual = 0;
    draw_reset();
    if (!device->open(program_invocation_short_name, settings, err)) {
        result = no_device;
        message = err;
        return;
    }
    program_name_shown = program_invocation_short_name;
    device->title(program_name_shown.c_str());
    graphics_open = true;
    presented_any = false;
    pace_start(settings.fps);
    lesson_length(settings.length);
    show();
    // The key script from its start, once the device is open and the pace
    // begun: a device key at its start acts on them at once, and no step of
    // a graphics mode before is going on.
    tools_start();
    keyboard_start();
}

int graphresult() {
    check_signal();
    return result;
}

const char *grapherrormsg(int code) {
    check_signal();
    if (code == result && !message.empty())
        return message.c_str();
    // In the driver file's language; Croatian while none has been read.
    static const char *const texts[2][6] = {
        {"nema gre{ke", "zaslon se ne mo`e otvoriti", "nema datoteke VGA.DRV",
         "neispravna datoteka VGA.DRV", "izlazna datoteka se ne mo`e otvoriti", "nepoznata gre{ka"},
        {"no error", "the screen cannot be opened", "no file VGA.DRV", "bad file VGA.DRV",
         "an output file cannot be opened", "unknown error"},
    };
    const char *const *x = texts[settings.language];
    switch (code) {
    case ok:
        return x[0];
    case no_device:
        return x[1];
    case no_driver_file:
        return x[2];
    case bad_driver_file:
        return x[3];
    case no_output:
        return x[4];
    default:
        return x[5];
    }
}

void closegraph() {
    trace("closegraph", {});
    leave_graphics();
    // A run that lost its trace, its sums or a recording fails: the
    // messages of the outputs have said which.
    if (output_lost)
        std::exit(1);
}

void setrgbpalette(int entry, int red, int green, int blue) {
    trace("setrgbpalette", {entry, red, green, blue});
    uint8_t *p = palette[entry & 15];
    p[0] = (uint8_t)(red & 63);
    p[1] = (uint8_t)(green & 63);
    p[2] = (uint8_t)(blue & 63);
    // The screen changes colour at once: the recording sees it from now on.
    if (graphics_open)
        record_frame(device->now());
}

int getmaxy() {
    check_signal();
    return H - 1;
}

void setactivepage(int p) {
    trace("setactivepage", {p});
    if (p == 0 || p == 1)
        active = p;
}

void setvisualpage(int p) {
    trace("setvisualpage", {p});
    if (p != 0 && p != 1)
        return;
    if (graphics_open)
        pace_page();
    visual = p;
    show();
    write_frame();
    page_shown();
}
