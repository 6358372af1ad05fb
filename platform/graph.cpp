// The graphics mode: pages and palette, initgraph and closegraph, the pace,
// the keyboard and key script of the two devices (window and headless), the
// call trace and the frames written as PNG files.
#include "console.h"
#include "graphics.h"
#include "layer.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace layer {

uint8_t page[2][H][W];
uint8_t palette[16][3];
int active, visual;
FILE *trace_file;
bool waiting_for_key;

namespace {

const uint8_t ega[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
    {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};

// Error codes of graphresult.
enum { ok = 0, no_device = -2, no_driver_file = -3, bad_driver_file = -4, no_output = -5 };

Settings settings;
bool graphics_open = false;
int result = 0;
std::string message; // the text of the last initgraph error

// The keyboard buffer: a ring, so that no key costs an allocation. It holds
// every code of the longest key script at once, so that a group of the
// script, however large, enters it whole.
uint8_t keybuf[4096];
static_assert(sizeof keybuf >= max_line && (sizeof keybuf & (sizeof keybuf - 1)) == 0);
unsigned key_head, key_tail;
bool keys_waiting() {
    return key_head != key_tail;
}
uint8_t key_pop() {
    return keybuf[key_tail++ % sizeof keybuf];
}

// How far the key script has come.
size_t next_group;
long long kbhit_calls, idle_calls;

// Clocks in nanoseconds: virtual in the headless device, real in the window.
long long virtual_ns;
long long now_ns() {
    if (settings.headless)
        return virtual_ns;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The pace: pages are shown on a schedule, page n of it due n / fps seconds
// after schedule_ns. The pauses and the waits for a key move the schedule on
// by their length.
long long schedule_ns, scheduled;
// The pace in pages per second; 0 for none. Unpaced, the headless clock
// still moves as at 70 pages a second, so that a recording has its time.
int pace() {
    return settings.fps > 0 ? settings.fps : settings.headless ? 70 : 0;
}

long frame_number;

// Waits ns nanoseconds: the virtual clock moves on, or the window keeps
// answering its events while the time passes.
void wait_ns(long long ns) {
    if (ns <= 0)
        return;
    if (settings.headless) {
        virtual_ns += ns;
        return;
    }
    // The window waits for its events in whole milliseconds; the last part
    // of a millisecond is slept.
    long long until = now_ns() + ns;
    for (long long left = ns; left > 0; left = until - now_ns()) {
        if (left >= 1000000) {
            window_pump((int)(left / 1000000));
        } else {
            window_nap(left);
            window_pump(0);
        }
    }
}

void write_frame() {
    if (settings.frames.empty())
        return;
    char name[32];
    std::snprintf(name, sizeof name, "/%06ld.png", ++frame_number);
    std::string path = settings.frames + name;
    // A frame that cannot be written is said once on the error output; the
    // program goes on.
    static bool said;
    bool irregular;
    int fd = open_output(path.c_str(), irregular);
    FILE *f = fd < 0 ? nullptr : fdopen(fd, "wb");
    if (!f && fd >= 0)
        close(fd);
    bool ok = f && write_png(f, page[visual], palette);
    if (f && std::fclose(f) != 0)
        ok = false;
    if (!ok && !said) {
        std::fprintf(stderr, "VGA.DRV frames: slika %s se ne mo`e zapisati\n",
                     printable(path).c_str());
        said = true;
    }
}

// The picture the window was last given: it is presented again only when
// the visual page or the palette differs from it.
uint8_t presented[H][W];
uint8_t presented_palette[16][3];
bool presented_any;

// The screen shows the visual page as it stands: at each page shown and
// whenever the program waits.
void show() {
    if (!graphics_open)
        return;
    if (!settings.headless &&
        (!presented_any || std::memcmp(presented, page[visual], sizeof presented) != 0 ||
         std::memcmp(presented_palette, palette, sizeof presented_palette) != 0)) {
        std::memcpy(presented, page[visual], sizeof presented);
        std::memcpy(presented_palette, palette, sizeof presented_palette);
        presented_any = true;
        window_present();
    }
    record_frame(now_ns());
}

// A trace that cannot be written (a full disk) is said once on the error
// output; the rest of it is left out, and the program goes on.
void check_trace() {
    if (!std::ferror(trace_file))
        return;
    std::fprintf(stderr, "VGA.DRV trace: trag %s se ne mo`e zapisati\n",
                 printable(settings.trace).c_str());
    std::fclose(trace_file);
    trace_file = nullptr;
}

// The end of the graphics mode, however the program ends (closegraph, exit,
// a signal): the recording finished, the window closed, the trace written
// out.
void leave_graphics() {
    // The outputs are finished before the window goes, and the graphics are
    // marked closed first: should closing the window end the program (an X
    // server that has gone ends it from inside exit), this runs again with
    // nothing left to do, and the recording and the trace are complete.
    bool window = graphics_open && !settings.headless;
    if (graphics_open) {
        graphics_open = false;
        record_close(now_ns());
    }
    if (trace_file) {
        std::fflush(trace_file);
        check_trace();
    }
    if (window)
        window_close();
}

// The groups of the key script whose kbhit call has come.
void feed_script(long long call) {
    while (next_group < settings.keys.size() && settings.keys[next_group].at <= call) {
        for (char c : settings.keys[next_group].codes)
            key_push((uint8_t)c);
        next_group++;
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
        long long start = now_ns();
        // A getch with no key waiting brings the script's next group at
        // once; once the script is used up the headless device makes up an
        // Esc and the window waits for its keyboard.
        if (next_group < settings.keys.size())
            feed_script(settings.keys[next_group].at);
        if (settings.headless && !keys_waiting()) {
            key_push(27);
        } else if (!keys_waiting()) {
            show();
            waiting_for_key = true;
            while (!keys_waiting())
                window_pump(100);
            waiting_for_key = false;
        }
        schedule_ns += now_ns() - start;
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
        if (!settings.headless) {
            window_pump(0);
        } else if (!keys_waiting() && next_group == settings.keys.size()) {
            if (idle_calls == settings.limit)
                key_push(27);
            else
                idle_calls++;
        }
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
    wait_ns((long long)ms * 1000000);
    schedule_ns += (long long)ms * 1000000;
}

const KeyboardHooks graph_hooks = {graph_getch, graph_kbhit, graph_delay};

void put_text(const char *text) {
    std::fputc('"', trace_file);
    for (const unsigned char *p = (const unsigned char *)text; *p; p++) {
        if (*p == '"' || *p == '\\')
            std::fprintf(trace_file, "\\%c", *p);
        else if (*p >= 0x20 && *p <= 0x7E)
            std::fputc(*p, trace_file);
        else
            std::fprintf(trace_file, "\\x%02x", *p);
    }
    std::fputc('"', trace_file);
}

// Opens what the settings name; false with message and result set on error.
bool open_outputs() {
    if (!settings.trace.empty() && !trace_file) {
        bool irregular;
        int fd = open_output(settings.trace.c_str(), irregular);
        trace_file = fd < 0 ? nullptr : fdopen(fd, "w");
        if (!trace_file) {
            if (fd >= 0)
                close(fd);
            message = "datoteka traga " + printable(settings.trace) +
                      (irregular ? " nije obi~na datoteka" : " se ne mo`e otvoriti");
            return false;
        }
    }
    if (!settings.record.empty() && !record_open(settings.record.c_str(), message))
        return false;
    if (!settings.frames.empty()) {
        struct stat st;
        if (mkdir(settings.frames.c_str(), 0777) != 0 &&
            !(errno == EEXIST && stat(settings.frames.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
            message = "direktorij slika " + printable(settings.frames) + " se ne mo`e napraviti";
            return false;
        }
    }
    return true;
}

} // namespace

void trace_line(const char *name, std::initializer_list<long long> args, const char *text) {
    std::fputs(name, trace_file);
    for (long long a : args)
        std::fprintf(trace_file, " %lld", a);
    if (text) {
        std::fputc(' ', trace_file);
        put_text(text);
    }
    std::fputc('\n', trace_file);
    check_trace();
}

void key_push(uint8_t code) {
    if (key_head - key_tail < sizeof keybuf)
        keybuf[key_head++ % sizeof keybuf] = code;
}

} // namespace layer

using namespace layer;

void initgraph(int *driver, int *mode, const char *path) {
    keyboard_hooks = &graph_hooks;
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
    if (!open_outputs()) {
        result = no_output;
        return;
    }
    trace("initgraph", {driver ? *driver : 0, mode ? *mode : 0}, path ? path : "");
    next_group = 0;
    kbhit_calls = idle_calls = 0;
    key_head = key_tail = 0;
    feed_script(0);
    std::memset(page, 0, sizeof page);
    std::memcpy(palette, ega, sizeof palette);
    active = visual = 0;
    draw_reset();
    if (!settings.headless) {
        if (!window_open(program_invocation_short_name, settings, err)) {
            result = no_device;
            message = err;
            return;
        }
    }
    graphics_open = true;
    presented_any = false;
    schedule_ns = now_ns();
    scheduled = 0;
    show();
}

int graphresult() {
    check_signal();
    return result;
}

const char *grapherrormsg(int code) {
    check_signal();
    if (code == result && !message.empty())
        return message.c_str();
    switch (code) {
    case ok:
        return "nema gre{ke";
    case no_device:
        return "zaslon se ne mo`e otvoriti";
    case no_driver_file:
        return "nema datoteke VGA.DRV";
    case bad_driver_file:
        return "neispravna datoteka VGA.DRV";
    case no_output:
        return "izlazna datoteka se ne mo`e otvoriti";
    default:
        return "nepoznata gre{ka";
    }
}

void closegraph() {
    trace("closegraph", {});
    leave_graphics();
}

void setrgbpalette(int entry, int red, int green, int blue) {
    trace("setrgbpalette", {entry, red, green, blue});
    uint8_t *p = palette[entry & 15];
    p[0] = (uint8_t)(red & 63);
    p[1] = (uint8_t)(green & 63);
    p[2] = (uint8_t)(blue & 63);
    // The screen changes colour at once: the recording sees it from now on.
    if (graphics_open)
        record_frame(now_ns());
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
    if (graphics_open && pace() > 0) {
        // The page is due 1/fps after the one before it was due. A page
        // late by more than that is shown now, and the schedule starts
        // again from it, instead of catching up with a burst of pages.
        long long due = schedule_ns + (scheduled + 1) * 1000000000LL / pace();
        long long now = now_ns();
        if (now - due > 1000000000LL / pace()) {
            schedule_ns = now;
            scheduled = 0;
        } else {
            wait_ns(due - now);
            scheduled++;
        }
    }
    visual = p;
    show();
    write_frame();
}
