// The browser device (device.h): the visual page on the page's canvas, and
// the keys that the page hands over as PC getch codes. It stands in for the
// window device (native/window.cpp), with the same behaviour:
//
// The picture: show converts nothing itself; it tells the page that a new
// picture stands, and at its next display refresh the page asks for it
// (web_picture), so the canvas shows the newest visible page once per refresh
// however many pages the program shows in between. The page stretches the
// 640 x 350 canvas to 4:3 with sharp pixel edges and black borders.
//
// Waiting: a wait yields to the page (web_sleep), which is when the page
// shows pictures and takes keys: a wait until a time sets one timer of the
// page, to whole milliseconds at or after the time, which a key cuts short;
// a wait for an event alone sets none and lasts until a key comes. Taking
// the events (events) does not yield, except when the page has had no time
// for a while (web_poll). What the trace holds so far is written out at each
// of them, so that the page can read it while the program runs.
//
// The screen's own keys: Pause freezes the program until the next key, which
// goes no further; Print Screen (and the picture button) has the page save
// what its canvas shows, made the visible page in the current palette at
// that moment, as NAME-0001.png, NAME-0002.png, ... through the canvas's own
// PNG encoder, to download.
//
// The browser edition writes no files of its own: the animated GIF
// recording is not available (a driver file that asks for one makes
// initgraph fail with a text that says so), nor are PNG frames (each is
// said once on the error output as a frame that cannot be written).
#include "device.h"
#include "layer.h"
#include "web.h"

#include <cmath>
#include <emscripten.h>

namespace layer {
namespace {

// The page's side, in the page's script (kymo.js).
EM_JS(void, js_present, (int flip), { Module.kymo.present(flip); });
EM_JS(void, js_download, (const char *name), { Module.kymo.download(UTF8ToString(name)); });
EM_JS(void, js_paused, (int on), { Module.kymo.paused(on); });
EM_JS(void, js_title, (const char *text), { Module.kymo.title(UTF8ToString(text)); });

std::string program_name;
bool paused;
int picture_number;
int shown_page = -1;

// The picture in the canvas's byte order: red, green, blue, alpha.
uint32_t rgba[H][W];

void set_paused(bool on) {
    paused = on;
    js_paused(on);
}

// Every key the page has handed over: to the keyboard buffer, or to the
// screen's own keys.
void take_keys() {
    uint8_t codes[2];
    int n;
    for (WebKey k; (k = web_take_key(codes, n)) != web_none;) {
        if (k == web_picture)
            js_download(picture_name(program_name, ++picture_number).c_str());
        else if (paused)
            set_paused(false);
        else if (k == web_pause)
            set_paused(true);
        else
            for (int i = 0; i < n; i++)
                key_push(codes[i]);
    }
}

// The pause holds the program here, in whichever call of the layer it made,
// until the next key.
void hold_while_paused() {
    while (paused) {
        web_sleep(-1);
        take_keys();
    }
}

bool browser_open(const char *name, const Settings &, std::string &) {
    program_name = name;
    paused = false;
    shown_page = -1;
    return true;
}

void browser_show() {
    js_present(visual != shown_page);
    shown_page = visual;
}

void browser_events() {
    trace_flush();
    take_keys();
    if (!paused) {
        web_poll();
        take_keys();
    }
    hold_while_paused();
}

long long browser_now() {
    return (long long)(emscripten_get_now() * 1e6);
}

void browser_wait(long long until_ns) {
    trace_flush();
    take_keys();
    if (!paused) {
        if (until_ns == forever)
            web_sleep(-1, true);
        else
            web_sleep(std::ceil((double)(until_ns - browser_now()) / 1e6));
        take_keys();
    }
    hold_while_paused();
}

void browser_title(const char *text) {
    js_title(text);
}

void browser_close() {}

} // namespace

const Device screen_device = {browser_open, browser_show,  browser_events, browser_wait,
                              browser_now,  browser_title, browser_close,  0};

bool write_png(FILE *, const uint8_t (*)[W], const uint8_t[16][3]) {
    return false;
}

bool record_open(const char *path, std::string &err) {
    err = std::string("snimka ") + path + " se u pregledniku ne mo`e zapisati";
    return false;
}
void record_frame(long long) {}
void record_close(long long) {}

} // namespace layer

// The visible page in the current palette, as the canvas takes it.
extern "C" EMSCRIPTEN_KEEPALIVE const uint32_t *web_picture() {
    using namespace layer;
    uint32_t colour[16];
    for (int i = 0; i < 16; i++) {
        const uint8_t *p = palette[i];
        colour[i] =
            0xFF000000u | (uint32_t)widen(p[2]) << 16 | (uint32_t)widen(p[1]) << 8 | widen(p[0]);
    }
    for (int y = 0; y < H; y++) {
        const uint8_t *src = page[visual][y];
        for (int x = 0; x < W; x++)
            rgba[y][x] = colour[src[x] & 15];
    }
    return &rgba[0][0];
}
