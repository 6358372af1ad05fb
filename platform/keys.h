// keys.h - the keys of the PC keyboard that give no printable character,
// with the codes that getch gives for each: the one table that every device
// maps its own names of keys onto (the key script's names in driver.cpp, the
// SDL keys of the window, the browser's key names, the terminal's escape
// sequences). Internal to the layer.
//
// A key with a character code gives that one code (Esc 27, Enter 13, Space
// 32, Tab 9, Backspace 8); a key without one gives 0 and then its scan code
// (Left 75, Right 77, Up 72, Down 80, Home 71, End 79, PgUp 73, PgDn 81, Ins
// 82, Del 83, F1 to F10 59 to 68, F11 133, F12 134, Shift+Tab 15). The key
// script names each key by its name below (any case); F11, F12 and Shift+Tab
// have no name there.
#pragma once

#include <cstdint>

namespace layer {

enum PcKey {
    pc_esc,
    pc_enter,
    pc_space,
    pc_tab,
    pc_backspace,
    pc_left,
    pc_right,
    pc_up,
    pc_down,
    pc_home,
    pc_end,
    pc_pgup,
    pc_pgdn,
    pc_ins,
    pc_del,
    pc_f1, // F2 to F10 follow in order
    pc_f10 = pc_f1 + 9,
    pc_f11,
    pc_f12,
    pc_shift_tab,
    pc_key_count
};

struct PcKeyCodes {
    const char *name; // in the key script; null for none
    uint8_t code;     // the character code, or the scan code when scan is set
    bool scan;        // gives 0 and then code
};
extern const PcKeyCodes pc_keys[pc_key_count];

// The codes of key k into codes; returns how many (1 or 2).
int pc_codes(PcKey k, uint8_t codes[2]);

} // namespace layer
