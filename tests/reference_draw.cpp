// The plain drawer of reference_draw.h. Each rule of graphics.h's LINES and
// FILLS is one line or two here, in the order the account gives them.
#include "reference_draw.h"

#include <algorithm>
#include <cstdlib>

namespace reference {
namespace {

__extension__ typedef __int128 wide;

// Clipped to the screen: a pixel outside it is not set.
void set(Page &p, long long x, long long y, uint8_t c) {
    if (0 <= x && x < W && 0 <= y && y < H)
        p[y][x] = c;
}

long long sign(long long v) {
    return v < 0 ? -1 : 1;
}

} // namespace

Pen pen(int style, unsigned pattern, int thickness, int colour) {
    Pen p;
    p.pattern = style == 4 ? pattern & 0xFFFF : 0xFFFF; // every other style is solid
    p.thick = thickness == 3;
    p.colour = (uint8_t)(colour & 15);
    return p;
}

void line(Page &p, const Pen &pen, long long x1, long long y1, long long x2, long long y2) {
    long long dx = x2 - x1, dy = y2 - y1;
    bool along_x = std::llabs(dx) >= std::llabs(dy); // the longer axis; x on a tie
    long long n = std::max(std::llabs(dx), std::llabs(dy));
    long long major0 = along_x ? x1 : y1, minor0 = along_x ? y1 : x1;
    long long dmajor = along_x ? dx : dy, dminor = along_x ? dy : dx;
    long long size = along_x ? W : H;
    // Step k lies at major0 + sign(dmajor) k along the longer axis. Its pixel,
    // or one of its neighbours, can be on the screen only when that lies in
    // -1 .. size (the neighbours of a thick diagonal are one step away along
    // x), so only those coordinates are looked at.
    for (long long m = -1; m <= size; m++) {
        long long k = (m - major0) * sign(dmajor);
        if (k < 0 || k > n)
            continue;
        if (!(pen.pattern >> (k % 16) & 1))
            continue;
        // The exact offset across is dminor k / n; to nearest, a half away
        // from the first point, which is away from zero here.
        long long across = 0;
        if (n > 0) {
            wide exact = (wide)std::llabs(dminor) * k;
            long long whole = (long long)(exact / n), part = (long long)(exact % n);
            if (2 * (wide)part >= n)
                whole++;
            across = sign(dminor) * whole;
        }
        long long x = along_x ? m : minor0 + across, y = along_x ? minor0 + across : m;
        set(p, x, y, pen.colour);
        if (pen.thick) {
            if (std::llabs(dx) > std::llabs(dy)) { // wider than tall: above and below
                set(p, x, y - 1, pen.colour);
                set(p, x, y + 1, pen.colour);
            } else { // left and right
                set(p, x - 1, y, pen.colour);
                set(p, x + 1, y, pen.colour);
            }
        }
    }
}

void rectangle(Page &p, const Pen &pen, long long l, long long t, long long r, long long b) {
    line(p, pen, l, t, r, t);
    line(p, pen, r, t, r, b);
    line(p, pen, r, b, l, b);
    line(p, pen, l, b, l, t);
}

void bar(Page &p, int fill, long long l, long long t, long long r, long long b) {
    // Only the part on the screen is walked: a bar may reach far beyond it.
    long long x0 = std::max(std::min(l, r), 0LL), x1 = std::min(std::max(l, r), (long long)W - 1);
    long long y0 = std::max(std::min(t, b), 0LL), y1 = std::min(std::max(t, b), (long long)H - 1);
    for (long long y = y0; y <= y1; y++)
        for (long long x = x0; x <= x1; x++)
            p[y][x] = (uint8_t)(fill & 15);
}

void bar3d(Page &p, const Pen &pen, int fill, long long l, long long t, long long r, long long b) {
    bar(p, fill, l, t, r, b);
    rectangle(p, pen, l, t, r, b);
}

} // namespace reference
