// The headless device: no window and nothing shown, a virtual clock, and the
// keyboard from the key script alone (device.h).
//
// The clock starts at 0 and moves on only when the layer waits: a wait for a
// time sets it to that time at once, so a run takes no longer than its
// computing and its pictures carry the times of the pace. A wait for a key,
// which no keyboard can end here, finds Esc. Once the driver file's limit of
// polls (kbhit calls) have found no key, counted over the whole run, the
// waits of the key script among them, the next one finds Esc, so that no
// headless run goes on for ever and none writes more frames, sums, trace or
// recording than the limit's worth, whatever its script says.
//
// The device keys of the key script act as the window's keys do. A pause
// holds the program at its next poll (or in its wait for a key), and meanwhile, with no polls to
// count, the script's next group comes at once: a step lets one frame through (the program is held
// again at the first poll after a page shown), the factor and the recording keys act and the pause
// goes on, a pause or keys end it (the keys swallowed), and so does the end of the script. The
// clock stands still while the program is held.
#include "device.h"
#include "keyboard.h"
#include "pages.h"
#include "tools.h"
#include "trace.h"

namespace layer {
namespace {

long long clock_ns;   // the virtual clock
long long idle_polls; // polls so far that found no key waiting
long limit;           // the polls so allowed before the one that finds Esc
bool paused;          // a pause of the key script holds the program
bool own_recording;   // the key script's record began the recording going on

bool open(const char *, const Settings &s, std::string &) {
    idle_polls = 0;
    limit = s.limit;
    paused = own_recording = false;
    return true;
}

void set_paused(bool on) {
    paused = on;
}

void toggle_recording() {
    std::string file;
    bool stopping = own_recording;
    // A recording that ends unwritten is said by record_close.
    if (!record_key(own_recording, file) && !stopping)
        std::fprintf(stderr,
                     settings.language ? "record: recording %s cannot be written\n"
                                       : "record: snimka %s se ne mo`e zapisati\n",
                     printable(file).c_str());
}

void key(DeviceKey k) {
    tool_key(k, paused, set_paused, toggle_recording);
}

// A pause holds the program while the script's next groups come, until one
// ends it or the script is used up.
void hold() {
    for (bool ended; paused;)
        if (!script_in_pause(ended) || ended)
            paused = false;
}

void events() {
    if (step_due())
        paused = true;
    hold();
    if (keys_waiting())
        return;
    if (idle_polls == limit)
        key_push(27);
    else
        idle_polls++;
}

void wait(long long until_ns) {
    hold();
    if (until_ns == forever)
        key_push(27);
    else if (until_ns > clock_ns)
        clock_ns = until_ns;
}

long long now() {
    return clock_ns;
}

void title(const char *) {}
void close() {}

} // namespace

const Device headless_device = {open,  nullptr, events, wait, now,    title,
                                close, key,     70,     0,    nullptr};

} // namespace layer
