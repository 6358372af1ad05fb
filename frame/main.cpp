// The entry of every animation program: its five stages in order.
#include "kymo.h"
#include "letters.h"

#include <climits>

// Esc while play waits for a key ends the program here, with status 0.
// The count of arguments is a 16-bit number: at most 32,767 of them count,
// and any further ones are ignored, as extra arguments always are.
//
// The arguments reach the program in the PC's bytes, as its command line did
// on the PC: an argument typed in UTF-8 (a title with Croatian letters, as
// terminals and the page's form give it) becomes one byte a letter, in
// place, so that the title's cut at 54 bytes is a cut at 54 letters
// (letters.h says which byte each letter becomes); any other argument stays
// as it is.
//
// The language of the texts is chosen first, so that a refusal of the
// parameter line is said in it too.
int main(int argc, char **argv) {
    kymo::jezik = language();
    for (int k = 1; k < argc; k++)
        layer::pc_text(argv[k], argv[k], INT_MAX);
    kymo::InitVar((short)(argc > 32767 ? 32767 : argc), argv);
    kymo::InitGraphics();
    kymo::DrawText();
    kymo::play();
    closegraph();
    return 0;
}
