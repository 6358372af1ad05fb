// console.h - the text console under getch, kbhit and delay (native/console.cpp;
// in the browser the page's text pane, web/console.cpp), the switch that
// hands those three calls to the graphics mode, and the signals that end the
// program. Internal to the layer.
//
// SIGNALS. From the first initgraph or the first key read from a terminal
// on, every signal whose default action ends the program, and SIGTSTP, is
// caught (one that the program ignores or handles itself is left alone):
//   - SIGTERM, SIGINT and SIGHUP only set ending_signal. Every call of the
//     layer (through trace; the getters, which are not traced, themselves)
//     and every wait of getch and delay looks at it with check_signal and
//     ends the program there: finish_outputs ends the recording and writes
//     out the trace as closegraph does, the terminal gets its settings back,
//     and the signal is raised again with its default action, so that the
//     program ends with the signal's usual status. A second of these signals
//     before that ends the program at once. A signal still pending when the
//     program exits ends it the same way.
//   - Every other one (SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE, SIGSEGV, ...)
//     gives the terminal its settings back and ends the program at once.
//   - SIGTSTP (Ctrl+Z) gives the terminal its settings back while the
//     program is stopped, and switches it to raw mode again after SIGCONT
//     when a key was being read.
// At start, before anything else is opened, descriptors 0, 1 and 2 are
// opened on /dev/null when they are closed, so that no file the program
// opens takes their place.
// In the browser no signal comes: catch_signals does nothing and
// ending_signal stays 0.
#pragma once

#include "letters.h"

#include <csignal>

namespace layer {

// One key from the terminal, without echo and without waiting for Enter;
// keys without a character code give 0 and then their scan code. From a
// standard input that is not a terminal: one byte, and 27 at end of input.
int console_getch();
// Non-zero while a key waits on the console; never waits.
int console_kbhit();
// Sleeps ms milliseconds.
void console_delay(unsigned short ms);

// While the graphics layer is in use (from initgraph on), getch, kbhit and
// delay go to these functions, which trace the call and ask the device or,
// outside the graphics mode, the console. Null: straight to the console.
struct KeyboardHooks {
    int (*getch)();
    int (*kbhit)();
    void (*delay)(unsigned short ms);
};
extern const KeyboardHooks *keyboard_hooks;

// The graphics layer's part of ending on a signal: the recording finished,
// the window closed, the trace written out. Null outside the graphics layer.
extern void (*finish_outputs)();

// Catches the signals as above; looked at again at each call.
void catch_signals();
// The signal that asks the program to end, 0 while none has come.
extern volatile sig_atomic_t ending_signal;
// Ends the program on ending_signal as above; returns only when it is
// already ending (a call of the layer made while the outputs are finished).
void end_by_signal();
inline void check_signal() {
    if (ending_signal)
        end_by_signal();
}

} // namespace layer
