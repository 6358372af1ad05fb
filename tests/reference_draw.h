// reference_draw.h - a second, plain drawer of lines, bars, rectangles and
// bar3d, written from graphics.h's account of them alone, for the tests to
// hold the layer's pages against. It favours being obviously right over being
// fast: each pixel of a line is worked out from its step number on its own,
// with exact integer arithmetic, and only the steps that can touch the screen
// are looked at, so that lines of any length cost no more than the screen is
// wide.
#pragma once

#include <cstdint>

namespace reference {

constexpr int W = 640, H = 350;
using Page = uint8_t[H][W];

// The line state that setlinestyle and setcolor leave: which steps of a line
// are set (bit k mod 16), how wide it is, its colour.
struct Pen {
    unsigned pattern = 0xFFFF;
    bool thick = false;
    uint8_t colour = 15;
};

// The pen of setlinestyle(style, pattern, thickness) in colour (setcolor's
// argument).
Pen pen(int style, unsigned pattern, int thickness, int colour);

void line(Page &p, const Pen &pen, long long x1, long long y1, long long x2, long long y2);
void rectangle(Page &p, const Pen &pen, long long l, long long t, long long r, long long b);
// fill is setfillstyle's colour argument.
void bar(Page &p, int fill, long long l, long long t, long long r, long long b);
void bar3d(Page &p, const Pen &pen, int fill, long long l, long long t, long long r, long long b);

} // namespace reference
