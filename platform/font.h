// font.h - the 8 x 8 font of code page 437 that outtextxy draws, compiled
// from font8x8.txt into font8x8.cpp by the build. Internal to the layer.
#pragma once

#include <cstdint>

namespace layer {

// Glyph c, row r (0 top), bit 7 the leftmost pixel. The two-wave programs'
// title typed in UTF-8 draws its ten Croatian letters with glyphs of their
// own in this font's style (letters.h, title_glyph).
extern const uint8_t font8x8[256][8];

} // namespace layer
