// tools.h - the lesson's tools common to the devices (tools.cpp): the step
// through a pause, the title that says the pace's factor, the recording key,
// and what a device key does. Internal to the layer.
#pragma once

#include "driver.h"

#include <cstdio>
#include <string>

namespace layer {

// The step: while a pause holds the program, `.` (the key script's step, the
// page's Korak) lets one frame through. step_begin ends the pause for it;
// step_due, asked by the device each time it takes its events, is true once
// a page has been shown since, and the device then holds the program again.
void step_begin();
bool step_due();
// True from step_begin until step_due has said it.
bool stepping();
// Said by setvisualpage after each page shown.
void page_shown();
// A graphics mode that opens has no step going on.
void tools_start();
// The title that the device shows: the program's name, with " - 1/8×",
// " - 1/4×", " - 1/2×" or " - 2×" (UTF-8) for a factor other than 1.
std::string title_text();
// The program's name, as initgraph gives it to the device.
extern std::string program_name_shown;
// The recording key (F12 in the window and the page, the page's Snimi, the
// key script's record): a recording of what the screen shows from one press
// to the next, or to the program's end, into a fresh file NAME-0001.gif,
// NAME-0002.gif, ... made as the driver file's recording is (fresh_file),
// or into the file that make makes, naming it in file (the browser's, in
// memory); while the driver file's recording goes on, nothing. own says
// whether the key's recording goes on; false when its file could not be made
// or written whole (file names it, errno says why).
bool record_key(bool &own, std::string &file, FILE *(*make)(std::string &file) = nullptr);
// What a device key does, the same on every device, which says how it
// pauses and records: Pause sets the pause on and off (set_paused); the
// step, in a pause, ends it and begins the step (step_begin), and does
// nothing otherwise; slower and faster change the pace's factor; the
// recording key starts or stops the device's recording (toggle_recording).
void tool_key(DeviceKey k, bool paused, void (*set_paused)(bool), void (*toggle_recording)());

} // namespace layer
