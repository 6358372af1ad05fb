// trace.h - the call trace (trace.cpp), and the one rule by which the layer
// shows a byte of text that may not reach a terminal as it is (printable.cpp,
// which UPUTE links without the trace). Internal to the layer.
#pragma once

#include "console.h"

#include <cstdio>
#include <initializer_list>
#include <string>

namespace layer {

// One byte of text as messages and the trace show it: a byte from 0x20 to
// 0x7E as itself, every other one as \xHH, so that no byte reaches a terminal
// as a control character; with quoting, also '"' and '\\' as \" and \\, for
// a text between double quotes. Writes the 1 to 4 characters into out, with
// a NUL after them, and returns how many.
int escape_byte(unsigned char c, bool quoting, char out[5]);
// Text from the driver file, the environment or the settings as a message
// shows it: each byte as escape_byte gives it, without quoting.
std::string printable(const std::string &text);

// The call trace: when the driver file names a trace file, each call of the
// programs into the layer writes one line: its name and its integer
// arguments, then text as a quoted string when it has one. Every call of the
// layer but the getters (getx, gety, getmaxy, graphresult, grapherrormsg,
// which look at the signal themselves) comes here first, so this is also
// where a signal that asks the program to end is seen (console.h), always
// between two lines. A trace that cannot be written is said once on the error
// output, written no further and removed.
extern FILE *trace_file;
// An output whose loss fails the run, the trace, the sums (outputs.h) or a
// recording, could not be written: closegraph then ends the program with
// status 1 (the messages of the outputs have said which).
extern bool output_lost;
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

} // namespace layer
