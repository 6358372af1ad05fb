// draw.h - the drawing state of the primitives (draw.cpp). Internal to the
// layer.
#pragma once

namespace layer {

// The drawing state back to its start: colour 15, solid fill 15, solid lines
// one pixel wide, current position (0, 0).
void draw_reset();

} // namespace layer
