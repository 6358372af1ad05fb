// console.h - the text console under getch, kbhit and delay (console.cpp;
// in the browser the page's text pane, web_console.cpp), and the switch that
// hands those three calls to the graphics mode.
// Internal to the layer.
#pragma once

namespace layer {

// One key from the terminal, without echo and without waiting for Enter;
// keys without a character code give 0 and then their scan code. From a
// standard input that is not a terminal: one byte, and 27 at end of input.
int console_getch();
// Non-zero while a key waits on the console; never waits.
int console_kbhit();
// Sleeps ms milliseconds.
void console_delay(unsigned short ms);

// The letter that a 7-bit Croatian character stands for, in UTF-8: { s-caron,
// } c-acute, ~ c-caron, ` z-caron, | d-stroke, [ S-caron, ^ C-caron; null for
// every other byte (letters.cpp).
const char *utf8_letter(char c);

// While the graphics layer is in use (from initgraph on), getch, kbhit and
// delay go to these functions, which trace the call and ask the device or,
// outside the graphics mode, the console. Null: straight to the console.
struct KeyboardHooks {
    int (*getch)();
    int (*kbhit)();
    void (*delay)(unsigned short ms);
};
extern const KeyboardHooks *keyboard_hooks;

} // namespace layer
