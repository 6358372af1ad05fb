// The lesson's tools that the devices share: the step through a pause, the
// title that says the pace's factor, the recording key of a device that
// writes files, and what each device key does (tool_key).
#include "device.h"
#include "gif.h"
#include "outputs.h"
#include "pace.h"
#include "tools.h"
#include "trace.h"

#include <cerrno>

namespace layer {

std::string program_name_shown;

namespace {

long pages;          // pages shown so far
long step_from = -1; // the pages shown when a step began; -1: no step

} // namespace

void page_shown() {
    pages++;
}

void tools_start() {
    step_from = -1;
}

void step_begin() {
    step_from = pages;
}

bool stepping() {
    return step_from >= 0;
}

bool step_due() {
    if (step_from < 0 || pages == step_from)
        return false;
    step_from = -1;
    return true;
}

// The factor in the title's own characters, which the desktop's oldest ways
// of naming a window can say too (the times sign is Latin-1).
std::string title_text() {
    static const char *const factor[] = {" - 1/8\xc3\x97", " - 1/4\xc3\x97", " - 1/2\xc3\x97", "",
                                         " - 2\xc3\x97"};
    return program_name_shown + factor[pace_speed() + 3];
}

bool record_key(bool &own, std::string &file, FILE *(*make)(std::string &file)) {
    static std::string own_file;
    if (own) {
        own = false;
        file = own_file;
        errno = EIO;
        return record_close(device->now());
    }
    if (recording())
        return true;
    FILE *f = make ? make(file) : fresh_file("gif", file);
    if (!f)
        return false;
    if (!record_start(f, "F12: " + printable(file), file, settings.picture_w, settings.picture_h)) {
        errno = EIO;
        return false;
    }
    own = true;
    own_file = file;
    record_frame(device->now());
    return true;
}

void tool_key(DeviceKey k, bool paused, void (*set_paused)(bool), void (*toggle_recording)()) {
    switch (k) {
    case key_pause:
        set_paused(!paused);
        break;
    case key_step:
        if (paused) {
            set_paused(false);
            step_begin();
        }
        break;
    case key_slower:
        pace_slower();
        break;
    case key_faster:
        pace_faster();
        break;
    case key_record:
        toggle_recording();
        break;
    case no_device_key:
        break;
    }
}

} // namespace layer
