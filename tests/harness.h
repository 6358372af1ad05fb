// Test harness: runs a program of the suite in a fresh folder with a driver
// file of the test's choosing, and reads back its call trace and frames. The
// folders are the test's scratch folders (scratch.h). Every child process of
// the tests, a program or a function of the test's, starts through launch.
#pragma once

#include "scratch.h"

#include <cstdint>
#include <functional>
#include <sys/types.h>
#include <string>
#include <vector>

struct Call {
    std::string name;
    std::vector<long long> a; // integer arguments, in order
    std::string text;         // the quoted text, unescaped
    bool has_text = false;
};

struct Outcome {
    int status = -1;         // exit status, or -1 when killed by a signal
    std::string out;         // what it wrote to standard output
    std::vector<Call> trace; // the call trace
    std::string dir;         // the folder it ran in
};

void write_file(const std::string &path, const std::string &text);
std::string read_file(const std::string &path);

// Runs the program program_path(name) with args in a fresh folder. When
// driver is not empty it is written as VGA.DRV, with a trace line added, so
// that the trace comes back in the result. XDG_CONFIG_HOME is that folder,
// so the only driver files the program can find are the one written there
// and the build's installed default (none: the build keeps no
// share/kymo/VGA.DRV beside bin/). stdin_text is the program's standard
// input. A run that takes more than timeout seconds is killed.
Outcome run_program(const std::string &name, const std::vector<std::string> &args,
                    const std::string &driver, const std::string &stdin_text = "",
                    int timeout = 120);

// How launch starts a child process. What is left as it is stays the test's
// own: its folder, its standard streams, its environment, its signals.
struct Launch {
    std::string dir; // the child's current directory
    // Standard input, output and error: a file opened for the stream (input
    // for reading, the outputs made or emptied), relative to dir...
    std::string in, out, err;
    // ... or a descriptor of the test's in the stream's place.
    int in_fd = -1, out_fd = -1, err_fd = -1;
    // A new terminal as the standard streams (before the three above): its
    // master side is stored here, and the child leads a session of its own.
    int *terminal = nullptr;
    bool close_others = false; // every descriptor from 3 up closed
    std::vector<int> closed;   // these closed, after the streams are in place
    // Changes to the environment: a value, or nullptr to unset the name.
    std::vector<std::pair<std::string, const char *>> env;
    bool default_signals = false; // every signal's action the default, as a program starts
    std::vector<int> ignored;     // then these ignored, as nohup starts a program
    bool own_group = false;       // a process group of its own (Ctrl+Z may stop it)
    bool no_core = false;         // no core file when a signal ends it
    int parent_death = 0;         // sent to the child when the test ends (0: nothing)
    unsigned alarm = 0;           // SIGALRM after this many seconds (0: never)
};

// Starts argv[0] (looked up on PATH when it has no '/') with the arguments
// argv as how says, and returns its pid, or -1 when no child could be made.
// A child that cannot enter dir or open a stream's file ends with status
// 126, one whose program cannot be run with 127.
pid_t launch(const std::vector<std::string> &argv, const Launch &how = {});
// The same with body run in the child in place of a program; the child ends
// with status 0 after it, unless body ends it first.
pid_t launch(const std::function<void()> &body, const Launch &how = {});

// Waits at most timeout_ms for the child pid to end (or, with WUNTRACED in
// options, to stop) and sets status to its wait status. A child that has not
// done so in time is killed and reaped, and the result is false.
bool wait_child(pid_t pid, int timeout_ms, int &status, int options = 0);

// Parses a trace file's text.
std::vector<Call> parse_trace(const std::string &text);

// Reads an indexed PNG written by the frames setting: 640 x 350 indices;
// with palette, also its palette, 3 bytes (red, green, blue) an entry.
bool read_png(const std::string &path, std::vector<uint8_t> &pixels, int &w, int &h,
              std::vector<uint8_t> *palette = nullptr);

// A page of 640 x 350 indices as a saved picture of w x h: each pixel the
// page pixel under its centre, as the window places a page in a place of
// that size.
std::vector<uint8_t> scaled(const std::vector<uint8_t> &page, int w, int h);

// The path of a program: NAME, a program of the suite, in the build's
// folder of the programs; a name with a slash is a path already (a program
// that a test builds for itself).
std::string program_path(const std::string &name);

// A polyline as the string renderer draws it: a moveto and its linetos, in
// the colour set before it.
struct Polyline {
    int colour = -1;
    std::vector<std::pair<long long, long long>> points; // (x, y)
    std::vector<std::vector<long long>> bars;            // the beads drawn among them
    // The sample of point k: 174 minus its row.
    long long sample(size_t k) const { return 174 - points.at(k).second; }
};

// One frame of a run, from its key poll to the next one.
struct Frame {
    std::vector<Call> calls;      // every call of the frame, in order
    std::vector<Polyline> shown;  // strings drawn in a colour other than 7
    std::vector<Polyline> erased; // strings drawn in colour 7
    long long visual = -1, active = -1, pause = -1;
};

// The strings that the renderer drew in a list of calls: each starts where
// the renderer sets its dashed line style; the moveto that restores the
// position after a bead is not a point of it.
std::vector<Polyline> strings_of(const std::vector<Call> &calls);

// Splits a trace into frames: each starts at a kbhit. Calls before the first
// kbhit are left out.
std::vector<Frame> frames_of(const std::vector<Call> &trace);

// The calls before the first one named name (all of them if none is).
std::vector<Call> calls_before(const std::vector<Call> &trace, const std::string &name);

// The number of calls named name.
size_t count_calls(const std::vector<Call> &trace, const std::string &name);
