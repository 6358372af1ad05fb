// getch, kbhit and delay: to the graphics layer while it is in use, else to
// the text console.
#include "conio.h"
#include "console.h"

namespace layer {
const KeyboardHooks *keyboard_hooks = nullptr;
}

int getch() {
    return layer::keyboard_hooks ? layer::keyboard_hooks->getch() : layer::console_getch();
}

int kbhit() {
    return layer::keyboard_hooks ? layer::keyboard_hooks->kbhit() : layer::console_kbhit();
}

void delay(unsigned short ms) {
    if (layer::keyboard_hooks)
        layer::keyboard_hooks->delay(ms);
    else
        layer::console_delay(ms);
}
