// The entry of every animation program: its five stages in order.
#include "kymo.h"

// Esc while play waits for a key ends the program here, with status 0.
// The count of arguments is a 16-bit number: at most 32,767 of them count,
// and any further ones are ignored, as extra arguments always are.
int main(int argc, char **argv) {
    kymo::InitVar((short)(argc > 32767 ? 32767 : argc), argv);
    kymo::InitGraphics();
    kymo::DrawText();
    kymo::play();
    closegraph();
    return 0;
}
