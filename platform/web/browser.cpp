// The browser device (device.h): the visual page on the page's canvas, and
// the keys that the page hands over as PC getch codes. It stands in for the
// window device (native/window.cpp), with the same behaviour:
//
// The picture: show converts nothing itself; it tells the page that a new
// picture stands, and at its next display refresh the page asks for it
// (web_picture, page.cpp), so the canvas shows the newest picture presented once per
// refresh however many pages the program shows in between; only the parts
// of its rows that have changed since the last refresh are converted, and
// only those rows are put on the canvas. The page stretches the 640 x 350
// canvas to 4:3 with sharp pixel edges and black borders.
//
// Waiting: a wait yields to the page (web_sleep), which is when the page
// shows pictures and takes keys: a wait until a time lasts until the first
// display refresh at or after the time, which a key cuts short; the program
// then runs at the start of that refresh, and what it shows is on the canvas
// in the same refresh. The pages due between two refreshes are all made at
// the second, and only the last of them is seen; each page is made less than
// a refresh after its time, which the pace takes as the device's nature
// (late_ns: 50 ms, for displays that refresh 20 times a second or more), so
// that its schedule holds at any factor of Sporije and Brže. While the page
// is not shown (a tab in the background) no refresh comes, and the wait
// lasts until it is shown again. A wait for an event alone lasts until a key
// comes. Taking the events (events) does not yield, except when the page has
// had no time for a while (web_poll). What the trace holds so far is written
// out at each of them, so that the page can read it while the program runs.
//
// The screen's own keys: Pause freezes the program until the next key, which
// goes no further; Print Screen (and the picture button) has the page save
// what its canvas shows, made the visible page in the current palette at
// that moment, as NAME-0001.png, NAME-0002.png, ... through the canvas's own
// PNG encoder, to download; F12 (the button "Snimi") starts a GIF recording
// of what the screen shows, made in memory as the window's is made in a
// file, and the next press (or the program's end) stops it and hands it to
// the page as NAME-0001.gif, NAME-0002.gif, ... to download.
//
// The browser edition writes no files of its own: no PNG frames (png.cpp:
// each is said once on the error output as a frame that cannot be written),
// and a driver file's recording and sums stay in the page's memory.
//
// What the frame says for the lesson's tools reaches the page as it changes
// (the run's state, for the live text) or when the page asks (page.cpp).
#include "device.h"
#include "keyboard.h"
#include "lesson.h"
#include "outputs.h"
#include "pace.h"
#include "pages.h"
#include "tools.h"
#include "trace.h"
#include "web.h"

#include <cstdlib>
#include <emscripten.h>

namespace layer {
namespace {

long long browser_now() {
    return (long long)(emscripten_get_now() * 1e6);
}

// The page's side, in the page's script (kymo.js).
EM_JS(void, js_present, (int flip), { Module.kymo.present(flip); });
EM_JS(void, js_download, (const char *name, int w, int h),
      { Module.kymo.download(UTF8ToString(name), w, h); });
EM_JS(void, js_paused, (int on), { Module.kymo.paused(on); });
EM_JS(void, js_title, (const char *text), { Module.kymo.title(UTF8ToString(text)); });
EM_JS(void, js_recording, (int on), { Module.kymo.recording(on); });
EM_JS(void, js_download_bytes, (const char *name, const char *data, int size),
      { Module.kymo.downloadBytes(UTF8ToString(name), HEAPU8.slice(data, data + size)); });
// The page's live text hears each change of what the run shows.
EM_JS(void, js_state, (int state, int eighths, int covered), {
    if (Module.kymo && Module.kymo.state)
        Module.kymo.state(state, eighths, covered);
});

std::string program_name;
bool paused;
int picture_number;
int shown_page = -1;
int recording_number;
bool own_recording; // F12 started the recording going on
char *recorded;     // the recording's bytes, in memory
size_t recorded_size;
std::string recording_name;

void set_paused(bool on) {
    paused = on;
    js_paused(on);
}

// The recording, once it has ended, handed to the page to download.
void hand_recording(bool ok) {
    own_recording = false;
    if (ok)
        js_download_bytes(recording_name.c_str(), recorded, (int)recorded_size);
    std::free(recorded);
    recorded = nullptr;
    js_recording(0);
}

// The file of a recording that F12 begins: the recording's bytes in memory,
// named as the page's next recording, NAME-0001.gif, NAME-0002.gif, ...
FILE *memory_file(std::string &file) {
    file = picture_name(program_name, recording_number + 1, "gif");
    return open_memstream(&recorded, &recorded_size);
}

// F12: the recording key (record_key), into memory; its recording handed to
// the page once it ends.
void toggle_recording() {
    bool ending = own_recording;
    std::string file;
    bool ok = record_key(own_recording, file, memory_file);
    if (ending) {
        hand_recording(ok);
    } else if (own_recording) {
        recording_name = file;
        recording_number++;
        js_recording(1);
    } else {
        std::free(recorded); // none began
        recorded = nullptr;
    }
}

// A device key, from the page or the key script.
void device_key(DeviceKey k) {
    tool_key(k, paused, set_paused, toggle_recording);
}

// Every key the page has handed over: to the keyboard buffer, or to the
// screen's own keys. - and + (and the page's buttons) change the pace, in a
// pause too; the button Korak pauses, and in a pause lets one frame through,
// as . does.
void take_keys() {
    uint8_t codes[2];
    int n;
    for (WebKey k; (k = web_take_key(codes, n)) != web_none;) {
        bool one = k == web_codes && n == 1;
        if (k == web_picture)
            js_download(picture_name(program_name, ++picture_number).c_str(), settings.picture_w,
                        settings.picture_h);
        else if (k == web_record)
            device_key(key_record);
        else if (one && (codes[0] == '-' || codes[0] == '+'))
            device_key(codes[0] == '-' ? key_slower : key_faster);
        else if (k == web_step)
            device_key(paused ? key_step : key_pause);
        else if (paused && one && codes[0] == '.')
            device_key(key_step);
        else if (paused)
            set_paused(false);
        else if (k == web_pause)
            device_key(key_pause);
        else
            for (int i = 0; i < n; i++)
                key_push(codes[i]);
    }
}

// The pause holds the program here, in whichever call of the layer it made,
// until the next key.
void hold_while_paused() {
    // The key script's next groups come at once, as long as there are
    // some: a key ends the pause and is swallowed.
    for (bool ended; paused && script_in_pause(ended);)
        if (ended)
            set_paused(false);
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
    if (step_due())
        set_paused(true);
    trace_flush();
    take_keys();
    if (!paused) {
        web_poll();
        take_keys();
    }
    hold_while_paused();
}

void browser_wait(long long until_ns) {
    if (until_ns == forever && step_due())
        set_paused(true);
    trace_flush();
    take_keys();
    if (!paused) {
        // A time that has passed since the caller looked is a wait of 0,
        // never one for a key: on a busy machine the program would stop
        // there. The page ends a wait for a time by the clock as the program
        // reads it, so that the refresh that ends it is the first at which
        // the program finds the time come.
        if (until_ns == forever)
            web_sleep(-1, true);
        else if (until_ns > browser_now())
            web_sleep_until(until_ns);
        else
            web_sleep(0);
        take_keys();
    }
    hold_while_paused();
}

void browser_title(const char *text) {
    js_title(text);
}

void browser_lesson(RunState state, int eighths, bool covered) {
    js_state(state, eighths, covered);
}

// The program's end has ended the recording (record_close comes first).
void browser_close() {
    if (own_recording)
        hand_recording(true);
}

} // namespace

const Device screen_device = {browser_open,  browser_show,  browser_events,
                              browser_wait,  browser_now,   browser_title,
                              browser_close, device_key,    0,
                              50000000,      browser_lesson};

} // namespace layer
