// layer.h - what the files of the graphics layer share among themselves.
// The programs never include this file: they see graphics.h and conio.h.
#pragma once

#include "console.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace layer {

constexpr int W = 640, H = 350;
static_assert(W % 32 == 0 && W / 32 <= 32, "a row's parts of 32 pixels fit in 32 bits");

// The two pages of palette indices, the palette in 6-bit components, and
// which page is active and which is shown (pages.cpp).
extern uint8_t page[2][H][W];
extern uint8_t palette[16][3];
extern int active, visual;

// Whether row y of page p is known to hold the same pixels as row y of the
// picture last presented (pages.cpp, show), so that show need not compare
// it. Whatever sets pixels on a row of a page clears that row's mark first
// (drawn_rows); show sets the mark of each row of the visual page it has
// compared, and clears the other page's mark of each presented row that
// changed.
extern bool row_presented[2][H];
// Rows top to bottom of the active page are being drawn on; they are
// clamped to the screen.
inline void drawn_rows(long long top, long long bottom) {
    for (long long y = top < 0 ? 0 : top; y <= bottom && y < H; y++)
        row_presented[active][y] = false;
}

// A 6-bit palette component as 8 bits: v * 4 + v / 16, so that 0 is 0 and
// 63 is 255.
inline uint8_t widen(uint8_t v) {
    return (uint8_t)(v * 4 + v / 16);
}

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
    long limit = 5000;          // headless: empty polls after the script before an Esc
    std::string trace;          // file for the call trace, "" for none
    std::string frames;         // folder for the frames, "" for none
    std::string record;         // animated GIF file, "" for none
    int picture_w = 1280;       // the saved pictures' size (saved_column, saved_row)
    int picture_h = 960;
};

// Reads the driver file at path into s: a regular file of at most 64 KiB,
// which may start with a byte order mark and end its lines in CR LF. On
// error (another kind of file, a larger one, a NUL byte, a bad line, trace,
// record or frames naming the file itself or one file) sets err to a
// Croatian 7-bit text that names the file and line, each byte outside 0x20
// to 0x7E as \xHH.
enum DriverFile { driver_ok, driver_missing, driver_bad };
DriverFile read_driver(const char *path, Settings &s, std::string &err);

// The places the driver file is looked for, in this order: VGA.DRV in the
// current directory (the path "VGA.DRV"); $XDG_CONFIG_HOME/kymo/VGA.DRV, or
// $HOME/.config/kymo/VGA.DRV when XDG_CONFIG_HOME is unset, empty or not an
// absolute path (left out when HOME is not an absolute path either); the
// installed default, found from the folder of the running program the way
// the build installs it (share/kymo/VGA.DRV beside bin/), left out when the
// system does not say where the program is (or the build installs none).
std::vector<std::string> driver_places();
// The first of those places where there is something under the name (a file,
// or a name that cannot be looked at, whose reading then fails), or "" when
// there is none. none is set to the Croatian 7-bit text that says there is no
// driver file and names every place looked in, each byte of a place outside
// 0x20 to 0x7E shown as \xHH.
std::string find_driver(std::string &none);

// The longest line of the driver file, its line end left out. A key script
// is one line, and each of its codes takes at least one byte of it, so that
// no script has more codes than this.
constexpr size_t max_line = 4094;

// Parses a key script; on error returns false with err saying which token.
bool parse_keys(const std::string &script, std::vector<KeyGroup> &groups, std::string &err);

// Opens an output that the driver file names (trace, record, a frame) for
// writing from its start, as safely as the driver file is read: a new file
// is made, an existing regular file emptied. A FIFO, a socket, a folder or a
// device is refused without waiting and without a byte written to it (a
// FIFO with no reader cannot hold the program); only the devices that hold
// nothing and never wait, /dev/null, /dev/zero and /dev/full, are taken as
// they are. Returns the descriptor, or -1 with irregular set when the name
// is refused for what it is rather than because it cannot be opened.
int open_output(const char *path, bool &irregular);

// The settings of the graphics mode open now (pages.cpp), whether it is open,
// and the screen showing the visual page as it stands: the device is given
// the picture when the visual page or the palette differs from what it last
// showed, and the recording sees it from now on. Each page shown and each
// wait of the program comes here.
extern Settings settings;
extern bool graphics_open;
void show();
// The picture that the device was given last, its palette, and the band of
// its rows that have changed since the device took it (changed_top to
// changed_bottom - 1; none when changed_top >= changed_bottom): each show
// that gives the device the picture widens the band by the rows that differ,
// all of them when the palette has changed or for the first picture; and
// within the band, bit k of changed_parts[y] marks pixels 32 k to 32 k + 31
// of row y as changed in the same way (W is a multiple of 32). The device
// takes the band by setting it to none (changed_top = H, changed_bottom = 0)
// and the marks of its rows to 0.
extern uint8_t presented[H][W];
extern uint8_t presented_palette[16][3];
extern int changed_top, changed_bottom;
extern uint32_t changed_parts[H];

// One byte of text as messages and the trace show it: a byte from 0x20 to
// 0x7E as itself, every other one as \xHH, so that no byte reaches a terminal
// as a control character; with quoting, also '"' and '\\' as \" and \\, for
// a text between double quotes. Writes the 1 to 4 characters into out, with
// a NUL after them, and returns how many (trace.cpp).
int escape_byte(unsigned char c, bool quoting, char out[5]);
// Text from the driver file, the environment or the settings as a message
// shows it: each byte as escape_byte gives it, without quoting.
std::string printable(const std::string &text);

// The call trace (trace.cpp): when the driver file names a trace file, each
// call of the programs into the layer writes one line: its name and its
// integer arguments, then text as a quoted string when it has one. Every
// call of the layer comes here first, so this is also where a signal that
// asks the program to end is seen (console.h), always between two lines.
// A trace that cannot be written is said once on the error output and
// written no further.
extern FILE *trace_file;
// The trace written out (at the end of the graphics mode, and where the
// device lets others read it as it goes).
void trace_flush();
void trace_line(const char *name, std::initializer_list<long long> args, const char *text);
inline void trace(const char *name, std::initializer_list<long long> args,
                  const char *text = nullptr) {
    check_signal();
    if (trace_file)
        trace_line(name, args, text);
}

// The drawing state of draw.cpp back to its start: colour 15, solid fill 15,
// solid lines one pixel wide, current position (0, 0).
void draw_reset();

// The keyboard (keyboard.cpp): its buffer of 4096 codes, more than any key
// script holds (max_line), which the devices and the key script fill (a
// code that finds it full is lost, as a PC's full keyboard buffer loses a
// key), and how far the key script has come.
void key_push(uint8_t code);
bool keys_waiting();
// True once every group of the key script has entered the buffer.
bool script_used_up();
// getch, kbhit and delay of the graphics mode.
extern const KeyboardHooks graph_keyboard;
// The keyboard of a graphics mode that opens: the buffer empty, the script
// from its start, its keys from the start in the buffer.
void keyboard_start();
// While a pause holds the program and no kbhit counts, the next group of the
// key script at once: a device key goes to the device; keys end the pause
// and are swallowed, as any key ends a pause: the result says whether one
// did. False, too, when the script is used up (nothing else can come).
bool script_in_pause(bool &ended);

// The lesson's tools common to the devices (tools.cpp).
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
// The factor of the pace, 2^speed: speed -3 (1/8), -2, -1, 0 (1) or 1 (2).
// slower and faster change it by a step within that range and give the
// device its title; the schedule of the pages begins again from now.
int pace_speed();
void pace_slower();
void pace_faster();
// The title that the device shows: the program's name, with " - 1/8×",
// " - 1/4×", " - 1/2×" or " - 2×" (UTF-8) for a factor other than 1.
std::string title_text();
// The program's name, as initgraph gives it to the device.
extern std::string program_name_shown;
// A fresh file NAME-0001.EXT, NAME-0002.EXT, ... (picture_name) in the
// current folder, the first name not taken, made with O_EXCL so that no file
// is ever overwritten (outputs.cpp); null with errno set when none can be
// made, name then holding the name tried last.
FILE *fresh_file(const char *ext, std::string &name);
// The recording key of a device that writes files (F12 in the window, the
// key script's record; tools.cpp): a recording of what the screen shows from
// one press to the next, or to the program's end, into a fresh file
// NAME-0001.gif, NAME-0002.gif, ... made as the driver file's recording is;
// while the driver file's recording goes on, nothing. own says whether the
// key's recording goes on; false when its file could not be made or written
// whole (file names it, errno says why).
bool record_key(bool &own, std::string &file);
// What a device key does, the same on every device, which says how it
// pauses and records: Pause sets the pause on and off (set_paused); the
// step, in a pause, ends it and begins the step (step_begin), and does
// nothing otherwise; slower and faster change the pace's factor; the
// recording key starts or stops the device's recording (toggle_recording).
void tool_key(DeviceKey k, bool paused, void (*set_paused)(bool), void (*toggle_recording)());

// The pace (pace.cpp): the schedule of the pages shown, on the device's
// clock. pace_start begins it now, at fps pages a second (0: the device's
// unpaced rate); pace_page waits until the next page is due; pace_delay
// waits ms milliseconds and moves the schedule on by them; pace_add moves it
// on by a wait of ns that has passed (a wait for a key).
void pace_start(int fps);
void pace_page();
void pace_delay(unsigned short ms);
void pace_add(long long ns);

// The outputs that the driver file names (outputs.cpp): outputs_open opens
// the trace and the recording and makes the frames' folder, or returns false
// with err set; write_frame writes the visual page as the next frame.
bool outputs_open(std::string &err);
void write_frame();
// The name of the n-th picture that the program named program saves on the
// screen's Print Screen key: NAME-0001.png, NAME-0002.png and so on; with
// ext "gif", of the n-th recording of its recording key.
std::string picture_name(const std::string &program, int n, const char *ext = "png");

// The saved pictures (Print Screen, the picture key, the recording key and
// the page's buttons) are w x h pixels, the driver file's picture setting
// (1280 x 960 unless it says otherwise), the shape in which the window shows
// the page: each pixel of the saved picture is the page pixel under its
// centre, pixel i of w (row j of h) the page's column (2i + 1) W / 2w (row
// (2j + 1) H / 2h), rounded down. That is the page pixel that the window's
// sample of a place of that size weighs most, without the blend of the one
// place pixel where two page pixels meet, so that every edge stays crisp and
// the picture keeps the page's 16 colours. At 1280 x 960 each page pixel is 2
// columns wide and 2 or 3 rows tall (2.74 on average). At W x H it is the
// page itself, as the driver file's frames and record keep it.
// Each side of a saved picture is 1 to max_picture pixels.
constexpr int max_picture = 4096;
inline int saved_column(int i, int w) {
    return (int)((2LL * i + 1) * W / (2LL * w));
}
inline int saved_row(int j, int h) {
    return (int)((2LL * j + 1) * H / (2LL * h));
}

// Writes a page as an indexed PNG of w x h pixels (saved_column, saved_row;
// W x H is the page as it is) in the given palette into a file open for
// writing, which stays open (native/png.cpp; the browser edition writes no
// PNG file: false).
bool write_png(FILE *f, const uint8_t (*pixels)[W], const uint8_t pal[16][3], int w = W, int h = H);

// The animated GIF recording (gif.cpp), one at a time. record_start begins
// one into f, open for writing, which it owns from then on (it is closed
// even when the recording cannot begin), of pictures w x h pixels large
// (saved_column, saved_row; W x H is the page as it is); name is what a
// message about it names. False when a recording is going on already or f
// is null. record_open begins the driver file's, of the page as it is, into
// the file at path (err says when it cannot be opened). record_frame says that from time ns on the
// screen shows the visual page as it stands. record_close ends the
// recording at time ns and closes its file; false, said once on the error
// output, when the file could not be written whole (true with none going on).
bool record_start(FILE *f, const std::string &name, int w = W, int h = H);
bool record_open(const char *path, std::string &err);
bool recording();
void record_frame(long long ns);
bool record_close(long long ns);

// The pace in force, for the lesson's figures (lesson.h): fps pages a
// second (0: unpaced) and the factor 2^speed of the slower and faster keys.
void lesson_pace(int fps, int speed);
// How long a frame of the program lasts in that pace, in seconds: (1/fps +
// the program's pause) / 2^speed; 0 unpaced.
double lesson_frame_seconds();

// The 8 x 8 font: glyph c, row r (0 top), bit 7 the leftmost pixel.
extern const uint8_t font8x8[256][8];

} // namespace layer
