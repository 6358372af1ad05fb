// driver.h - the driver file VGA.DRV (driver.cpp): its settings, the key
// script, and the one safe way of opening the outputs that it names.
// Internal to the layer.
#pragma once

#include <string>
#include <vector>

namespace layer {

// The keys of the devices themselves that the key script can give (by the
// names pause, step, slower, faster, record), as the window's Pause, `.`
// in a pause, `-`, `+` and F12 are: they never reach the program.
enum DeviceKey { no_device_key, key_pause, key_step, key_slower, key_faster, key_record };
// One group of the key script: the codes that enter the keyboard buffer just
// before kbhit call number at (0: from the start); or a device key, alone in
// its group, given to the device at that moment.
struct KeyGroup {
    long at;
    std::string codes;
    DeviceKey key = no_device_key;
};
// The settings of the driver file.
struct Settings {
    bool headless = false;
    int scale = 0; // 0: the largest that fits the screen
    bool fullscreen = false;
    int fps = 70;               // 0: unpaced
    std::vector<KeyGroup> keys; // the key script, group by group
    long limit = 5000;          // headless: polls of a run that find no key before an Esc
    std::string trace;          // file for the call trace, "" for none
    std::string frames;         // folder for the frames, "" for none
    std::string record;         // animated GIF file, "" for none
    std::string sums;           // file for the frames' sums (outputs.h), "" for none
    double length = 0;          // the string's length in metres, the 600 px
                                // from its first point to its last; 0: none
    int language = 0;           // the texts' language: 0 Croatian (hr), 1 English (en)
    int picture_w = 1280;       // the saved pictures' size (png_file.h, saved_column)
    int picture_h = 960;
};

// Reads the driver file at path into s: a regular file of at most 64 KiB,
// which may start with a byte order mark and end its lines in CR LF. On
// error (another kind of file, a larger one, a NUL byte, a bad line, trace,
// record, frames or sums naming the file itself or one file, the trace, the
// recording or the sums inside the frames folder; names compared by their real
// folders, so that a linked folder hides no clash) sets err to a text
// that names the file and line, each byte outside 0x20 to 0x7E as \xHH: in
// the language that the file's own `language` lines choose (language.h),
// taken before its other lines, so that every line's error is in it (a
// file that cannot be read at all is refused in Croatian). The text in
// Croatian is 7-bit, the English plain ASCII.
enum DriverFile { driver_ok, driver_missing, driver_bad };
DriverFile read_driver(const char *path, Settings &s, std::string &err);

// The longest line of the driver file, its line end left out. A key script
// is one line, and each of its codes takes at least one byte of it, so that
// no script has more codes than this.
constexpr size_t max_line = 4094;

// Parses a key script; on error returns false with err saying which token,
// in the language given (Settings::language).
bool parse_keys(const std::string &script, std::vector<KeyGroup> &groups, std::string &err,
                int language = 0);

// Opens an output that the driver file names (trace, record, sums, a frame) for
// writing from its start, as safely as the driver file is read: a new file
// is made, an existing regular file emptied. A FIFO, a socket, a folder or a
// device is refused without waiting and without a byte written to it (a
// FIFO with no reader cannot hold the program); only the devices that hold
// nothing and never wait, /dev/null, /dev/zero and /dev/full, are taken as
// they are. Returns the descriptor, or -1 with irregular set when the name
// is refused for what it is rather than because it cannot be opened. With
// empty false the file is left as it is, for the caller to empty once it
// has opened every output it needs; made then says whether the name was
// new, so that a file made for a start that is refused can be removed.
int open_output(const char *path, bool &irregular, bool empty = true, bool *made = nullptr);

} // namespace layer
