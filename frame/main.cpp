// The entry of every animation program: its five stages in order.
#include "kymo.h"

// Esc while play waits for a key ends the program here, with status 0.
int main(int argc, char **argv) {
    kymo::InitVar((short)argc, argv);
    kymo::InitGraphics();
    kymo::DrawText();
    kymo::play();
    closegraph();
    return 0;
}
