// The keyboard of the graphics mode: the buffer that the device and the key
// script fill, the script's groups at their kbhit calls, and getch, kbhit and
// delay while the graphics mode is open (outside it they go to the console).
#include "console.h"
#include "device.h"
#include "driver.h"
#include "keyboard.h"
#include "outputs.h"
#include "pace.h"
#include "pages.h"
#include "tools.h"
#include "trace.h"

namespace layer {
namespace {

// The keyboard buffer: a ring, so that no key costs an allocation. It holds
// every code of the longest key script at once, so that a group of the
// script, however large, enters it whole.
uint8_t keybuf[4096];
static_assert(sizeof keybuf >= max_line && (sizeof keybuf & (sizeof keybuf - 1)) == 0);
unsigned key_head, key_tail;

uint8_t key_pop() {
    return keybuf[key_tail++ % sizeof keybuf];
}

// How far the key script has come: the next group to enter the buffer, and
// the kbhit calls so far.
size_t next_group;
long long kbhit_calls;

// One group of the key script: a device key to the device, codes into the
// buffer.
void take_group(const KeyGroup &g) {
    if (g.key != no_device_key)
        device->key(g.key);
    for (char c : g.codes)
        key_push((uint8_t)c);
}

// The groups of the key script whose kbhit call has come.
// A device key waits for the device to be open. After a pause or a step
// the groups of the same call wait, and while a step lets its frame
// through, every group (but in a wait for a key, where no frame goes
// through until a key comes): the pause that holds the program takes them
// one by one (script_in_pause).
void feed_script(long long call, bool waiting = false) {
    while ((waiting || !stepping()) && next_group < settings.keys.size() &&
           settings.keys[next_group].at <= call) {
        const KeyGroup &g = settings.keys[next_group];
        if (g.key != no_device_key && !graphics_open)
            return;
        next_group++;
        take_group(g);
        if (g.key == key_pause || g.key == key_step)
            return;
    }
}

int graph_getch() {
    if (!graphics_open) {
        int c = console_getch();
        trace("getch", {c});
        return c;
    }
    if (!keys_waiting()) {
        write_frame();
        long long start = device->now();
        // A getch with no key waiting brings the script's groups at once,
        // one after another, until one of them brings a key: a device key
        // acts and the rest of the script follows it, as in a run; a pause
        // holds the program here meanwhile, in the device's wait, which
        // takes the script's next groups as any pause does (a key ends the
        // pause and is swallowed). Once the script is used up the device
        // waits for its keyboard, the screen showing what the program waits
        // on. The headless device, which shows nothing, finds Esc there at
        // once.
        while (!keys_waiting() && next_group < settings.keys.size()) {
            device->wait(device->now());
            if (!keys_waiting() && next_group < settings.keys.size())
                feed_script(settings.keys[next_group].at, true);
        }
        if (!keys_waiting()) {
            if (device->show)
                show();
            while (!keys_waiting())
                device->wait(forever);
        }
        pace_waited(start);
    }
    int c = key_pop();
    trace("getch", {c});
    return c;
}

int graph_kbhit() {
    int r;
    if (!graphics_open) {
        r = console_kbhit() ? 1 : 0;
    } else {
        feed_script(++kbhit_calls);
        device->events();
        r = keys_waiting();
    }
    trace("kbhit", {r});
    return r;
}

void graph_delay(unsigned short ms) {
    trace("delay", {ms});
    if (!graphics_open) {
        console_delay(ms);
        return;
    }
    show();
    pace_delay(ms);
}

} // namespace

const KeyboardHooks graph_keyboard = {graph_getch, graph_kbhit, graph_delay};

void key_push(uint8_t code) {
    if (key_head - key_tail < sizeof keybuf)
        keybuf[key_head++ % sizeof keybuf] = code;
}

bool keys_waiting() {
    return key_head != key_tail;
}

bool script_in_pause(bool &ended) {
    ended = false;
    if (next_group == settings.keys.size())
        return false;
    const KeyGroup &g = settings.keys[next_group++];
    if (g.key != no_device_key)
        device->key(g.key);
    else
        ended = !g.codes.empty();
    return true;
}

bool script_used_up() {
    return next_group == settings.keys.size();
}

void keyboard_start() {
    next_group = 0;
    kbhit_calls = 0;
    key_head = key_tail = 0;
    feed_script(0);
}

} // namespace layer
