// A page as a PNG file in the browser edition: none is written, the
// canvas's own encoder saves the pictures (browser.cpp), and a frame of the
// driver file's frames is said as one that cannot be written.
#include "png_file.h"

namespace layer {

bool write_png(FILE *, const uint8_t (*)[W], const uint8_t[16][3], int, int) {
    return false;
}

} // namespace layer
