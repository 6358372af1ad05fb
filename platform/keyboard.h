// keyboard.h - the keyboard of the graphics mode (keyboard.cpp): its buffer,
// the key script's groups, and getch, kbhit and delay while the graphics mode
// is open. Internal to the layer.
#pragma once

#include "console.h"

#include <cstdint>

namespace layer {

// The buffer of 4096 codes, more than any key script holds (max_line), which
// the devices and the key script fill (a code that finds it full is lost, as
// a PC's full keyboard buffer loses a key), and how far the key script has
// come.
void key_push(uint8_t code);
bool keys_waiting();
// True once every group of the key script has entered the buffer.
bool script_used_up();
// getch, kbhit and delay of the graphics mode. A getch that finds the buffer
// empty takes the script's next groups at once, one after another, until
// one brings a key, giving the device a wait until now before each (where a
// pause of the device holds the program, taking the script's groups as a
// pause does); once the script is used up the device waits for its keys.
extern const KeyboardHooks graph_keyboard;
// The keyboard of a graphics mode that opens, once its device is open and
// the pace begun: the buffer empty, the script from its start, its keys
// from the start in the buffer and its device keys from the start given to
// the device.
void keyboard_start();
// While a pause holds the program and no kbhit counts, the next group of the
// key script at once: a device key goes to the device; keys end the pause
// and are swallowed, as any key ends a pause: the result says whether one
// did. False, too, when the script is used up (nothing else can come).
bool script_in_pause(bool &ended);

} // namespace layer
