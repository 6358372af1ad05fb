// png_file.h - a page as a PNG file (native/png.cpp), and the shape of the
// saved pictures, PNG and GIF alike. Internal to the layer.
#pragma once

#include "pages.h"

#include <cstdio>

namespace layer {

// The saved pictures (Print Screen, the picture key, the recording key and
// the page's buttons) are w x h pixels, the driver file's picture setting
// (1280 x 960 unless it says otherwise), the shape in which the window shows
// the page: each pixel of the saved picture is the page pixel under its
// centre, pixel i of w (row j of h) the page's column (2i + 1) W / 2w (row
// (2j + 1) H / 2h), rounded down. That is the page pixel that the window's
// sample of a place of that size weighs most, without the blend of the one
// place pixel where two page pixels meet, so that every edge stays crisp and
// the picture keeps the page's 16 colours. At 1280 x 960 each page pixel is 2
// columns wide and 2 or 3 rows tall (2.74 on average). At W x H it is the
// page itself, as the driver file's frames and record keep it. Each side of
// a saved picture is 1 to max_picture pixels.
constexpr int max_picture = 4096;
inline int saved_column(int i, int w) {
    return (int)((2LL * i + 1) * W / (2LL * w));
}
inline int saved_row(int j, int h) {
    return (int)((2LL * j + 1) * H / (2LL * h));
}

// Writes a page as an indexed PNG of w x h pixels (saved_column, saved_row;
// W x H is the page as it is) in the given palette into a file open for
// writing, which stays open; false when it cannot (native/png.cpp). The
// browser edition writes none (web/png.cpp): false.
bool write_png(FILE *f, const uint8_t (*pixels)[W], const uint8_t pal[16][3], int w = W, int h = H);

} // namespace layer
