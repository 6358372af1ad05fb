// pages.h - the graphics mode (pages.cpp): the two pages, the palette, the
// settings of the mode open now, and the picture that the device was given
// last. Internal to the layer.
#pragma once

#include "driver.h"

#include <cstdint>

namespace layer {

constexpr int W = 640, H = 350;
static_assert(W % 32 == 0 && W / 32 <= 32, "a row's parts of 32 pixels fit in 32 bits");

// The two pages of palette indices, the palette in 6-bit components, and
// which page is active and which is shown.
extern uint8_t page[2][H][W];
extern uint8_t palette[16][3];
extern int active, visual;

// Whether row y of page p is known to hold the same pixels as row y of the
// picture last presented (show), so that show need not compare it.
// Whatever sets pixels on a row of a page clears that row's mark first
// (drawn_rows); show sets the mark of each row of the visual page it has
// compared, and clears the other page's mark of each presented row that
// changed.
extern bool row_presented[2][H];
// Rows top to bottom of the active page are being drawn on; they are
// clamped to the screen.
inline void drawn_rows(long long top, long long bottom) {
    for (long long y = top < 0 ? 0 : top; y <= bottom && y < H; y++)
        row_presented[active][y] = false;
}

// A 6-bit palette component as 8 bits: v * 4 + v / 16, so that 0 is 0 and
// 63 is 255.
inline uint8_t widen(uint8_t v) {
    return (uint8_t)(v * 4 + v / 16);
}

// The settings of the graphics mode open now, whether it is open, and the
// screen showing the visual page as it stands: the device is given the
// picture when the visual page or the palette differs from what it last
// showed, and the recording sees it from now on. Each page shown and each
// wait of the program comes here.
extern Settings settings;
extern bool graphics_open;
void show();
// The picture that the device was given last, its palette, and the band of
// its rows that have changed since the device took it (changed_top to
// changed_bottom - 1; none when changed_top >= changed_bottom): each show
// that gives the device the picture widens the band by the rows that differ,
// all of them when the palette has changed or for the first picture; and
// within the band, bit k of changed_parts[y] marks pixels 32 k to 32 k + 31
// of row y as changed in the same way (W is a multiple of 32). The device
// takes the band by setting it to none (changed_top = H, changed_bottom = 0)
// and the marks of its rows to 0: the window as it draws the picture, the
// browser when the page asks for it at a display refresh (web/page.cpp).
extern uint8_t presented[H][W];
extern uint8_t presented_palette[16][3];
extern int changed_top, changed_bottom;
extern uint32_t changed_parts[H];

} // namespace layer
