// The browser device: the visual page on the page's canvas, and the keys that
// the page hands over as PC getch codes. It stands in for the window device
// (window.cpp), with the same behaviour:
//
// The picture: window_present converts nothing itself; it tells the page that
// a new picture stands, and at its next display refresh the page asks for it
// (web_picture), so the canvas shows the newest visible page once per refresh
// however many pages the program shows in between. The page stretches the
// 640 x 350 canvas to 4:3 with sharp pixel edges and black borders.
//
// Waiting: window_pump yields to the page (web_sleep), which is when the page
// shows pictures and takes keys. A wait of n milliseconds sleeps n - 3 on the
// page's timer and returns; the last milliseconds pass in short yields
// without the timer, which fires a millisecond or two late and would
// otherwise stretch every frame.
// A wait of 0 does not yield, except when the page has had no time for a
// while (web_poll). The last part of a millisecond is one short yield
// (window_nap), as often as the wait's loop asks.
//
// The screen's own keys: Pause freezes the program until the next key, which
// goes no further; Print Screen (and the picture button) hands the page the
// visible page as NAME-0001.png, NAME-0002.png, ... to download, the same
// PNG as the window saves; F12 (the button "Snimi") starts a GIF recording
// of what the screen shows, made in memory as the window's is made in a
// file, and the next press (or the program's end) stops it and hands it to
// the page as NAME-0001.gif, NAME-0002.gif, ... to download.
#include "layer.h"
#include "console.h"
#include "lesson.h"
#include "web.h"

#include <cstdlib>
#include <cstring>
#include <emscripten.h>

namespace layer {
namespace {

// The page's side, in the page's script (kymo.js).
EM_JS(void, js_present, (int flip), { Module.kymo.present(flip); });
EM_JS(void, js_download, (const char *name, const char *data, int size),
      { Module.kymo.download(UTF8ToString(name), HEAPU8.slice(data, data + size)); });
EM_JS(void, js_paused, (int on), { Module.kymo.paused(on); });
EM_JS(void, js_recording, (int on), { Module.kymo.recording(on); });

std::string program_name;
bool paused;
int picture_number;
int recording_number;
bool own_recording; // F12 started the recording going on
char *recorded;     // the recording's bytes, in memory
size_t recorded_size;
char recording_name[300];
int shown_page = -1;

// How late the page's timer may fire: a wait ends this much early and the
// rest passes in short yields.
constexpr int timer_slack_ms = 3;

// The picture in the canvas's byte order: red, green, blue, alpha.
uint32_t rgba[H][W];

void set_paused(bool on) {
    paused = on;
    js_paused(on);
}

// The visible page in the current palette as NAME-0001.png and so on, handed
// to the page to download.
void save_picture() {
    char name[300];
    std::snprintf(name, sizeof name, "%s-%04d.png", program_name.c_str(), ++picture_number);
    char *data = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&data, &size);
    if (!f)
        return;
    bool ok = write_png(f, page[visual], palette);
    if (std::fclose(f) == 0 && ok)
        js_download(name, data, (int)size);
    std::free(data);
}

// The recording, once it has ended, handed to the page to download.
void hand_recording(bool ok) {
    own_recording = false;
    if (ok)
        js_download(recording_name, recorded, (int)recorded_size);
    std::free(recorded);
    recorded = nullptr;
    js_recording(0);
}

void toggle_recording() {
    if (own_recording) {
        hand_recording(record_close(clock_ns()));
        return;
    }
    if (recording())
        return;
    std::snprintf(recording_name, sizeof recording_name, "%s-%04d.gif", program_name.c_str(),
                  recording_number + 1);
    if (!record_start(open_memstream(&recorded, &recorded_size), "Snimi")) {
        std::free(recorded);
        recorded = nullptr;
        return;
    }
    recording_number++;
    own_recording = true;
    record_frame(clock_ns());
    js_recording(1);
}

// Every key the page has handed over: to the keyboard buffer, or to the
// screen's own keys.
void take_keys() {
    uint8_t codes[2];
    int n;
    for (WebKey k; (k = web_take_key(codes, n)) != web_none;) {
        if (k == web_picture)
            save_picture();
        else if (k == web_record)
            toggle_recording();
        else if (paused)
            set_paused(false);
        else if (k == web_pause)
            set_paused(true);
        else
            for (int i = 0; i < n; i++)
                key_push(codes[i]);
    }
}

} // namespace

bool window_open(const char *title, const Settings &, std::string &) {
    program_name = title;
    paused = false;
    shown_page = -1;
    return true;
}

void window_present() {
    js_present(visual != shown_page);
    shown_page = visual;
}

void window_pump(int wait_ms) {
    // What the trace holds so far can be read while the program runs.
    if (trace_file)
        std::fflush(trace_file);
    take_keys();
    if (wait_ms > 0 && !paused) {
        web_sleep(wait_ms > timer_slack_ms ? wait_ms - timer_slack_ms : 0, waiting_for_key);
        take_keys();
    } else if (!paused) {
        web_poll();
        take_keys();
    }
    // The pause holds the program here, in whichever call of the layer it
    // made, until the next key.
    while (paused) {
        web_sleep(-1);
        take_keys();
    }
}

// A busy wait would hold the page for its length; a short yield lets it run.
void window_nap(long long) {
    web_sleep(0);
    take_keys();
}

// The program's end has ended the recording (record_close comes first).
void window_close() {
    if (own_recording)
        hand_recording(true);
}

} // namespace layer

// The visible page in the current palette, as the canvas takes it.
extern "C" EMSCRIPTEN_KEEPALIVE const uint32_t *web_picture() {
    using namespace layer;
    uint32_t colour[16];
    for (int i = 0; i < 16; i++) {
        const uint8_t *p = palette[i];
        colour[i] = 0xFF000000u | (uint32_t)(p[2] * 4 + p[2] / 16) << 16 |
                    (uint32_t)(p[1] * 4 + p[1] / 16) << 8 | (uint32_t)(p[0] * 4 + p[0] / 16);
    }
    for (int y = 0; y < H; y++) {
        const uint8_t *src = page[visual][y];
        for (int x = 0; x < W; x++)
            rgba[y][x] = colour[src[x] & 15];
    }
    return &rgba[0][0];
}

// The lesson's tools of the page (lesson.js) read what the frame said here.
// The figures as a line of text, Croatian or English.
// A plain buffer, which the program's end leaves in place.
extern "C" EMSCRIPTEN_KEEPALIVE const char *web_lesson_text(int english) {
    static char text[2048];
    std::snprintf(text, sizeof text, "%s", layer::lesson_text(english != 0).c_str());
    return text;
}

// Wave k's period in frames (k 0 or 1), 0 when it does not run; the length
// of a frame in seconds (0 unpaced); the rows of samples said so far and
// the points of the last.
extern "C" EMSCRIPTEN_KEEPALIVE double web_lesson_period(int k) {
    const layer::Figures &f = layer::lesson_said_figures();
    if (layer::lesson_figures_said() == 0 || k < 0 || k >= f.waves)
        return 0;
    const layer::WaveFigures &w = f.wave[k];
    return w.motion == layer::moving_forward || w.motion == layer::moving_backward ? w.period : 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE double web_lesson_frame_seconds() {
    return layer::lesson_frame_seconds();
}
extern "C" EMSCRIPTEN_KEEPALIVE double web_lesson_rows() {
    return (double)layer::lesson_rows();
}
extern "C" EMSCRIPTEN_KEEPALIVE int web_lesson_points() {
    return layer::lesson_points();
}

// The sample of point p in the row said ago frames before the last;
// -32768 when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE int web_lesson_sample(int ago, int p) {
    short s;
    return layer::lesson_sample(ago, p, s) ? s : -32768;
}
