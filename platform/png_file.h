// png_file.h - a page as a PNG file (native/png.cpp). Internal to the layer.
#pragma once

#include "pages.h"

#include <cstdio>

namespace layer {

// Writes a 640 x 350 page as an indexed PNG in the given palette into a file
// open for writing, which stays open; false when it cannot. The browser
// edition writes none (web/png.cpp): false.
bool write_png(FILE *f, const uint8_t (*pixels)[W], const uint8_t pal[16][3]);

} // namespace layer
