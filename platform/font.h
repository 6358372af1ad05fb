// font.h - the 8 x 8 font of code page 437 that outtextxy draws, compiled
// from font8x8.txt into font8x8.cpp by the build. Internal to the layer.
#pragma once

#include <cstdint>

namespace layer {

// Glyph c, row r (0 top), bit 7 the leftmost pixel.
extern const uint8_t font8x8[256][8];

} // namespace layer
