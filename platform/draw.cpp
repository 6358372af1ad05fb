// The drawing primitives: lines, bars, rectangles and text on the active page,
// clipped to the screen. graphics.h says exactly which pixels each one sets.
#include "draw.h"
#include "font.h"
#include "graphics.h"
#include "letters.h"
#include "pages.h"
#include "trace.h"

#include <bit>
#include <cstring>
#include <utility>

namespace layer {
namespace {

uint8_t colour = 15, fill = 15;
unsigned pattern = 0xFFFF; // bit k: pixel k of a line is set
bool thick = false;        // thickness 3
int cx = 0, cy = 0;        // the current position

__extension__ typedef __int128 wide;

inline void plot(long long x, long long y) {
    if (x >= 0 && x < W && y >= 0 && y < H) {
        row_presented[active][y] = false;
        page[active][y][x] = colour;
    }
}

// The pixels of a line that lies inside the screen with its neighbours, as
// draw_line sets them: no clipping, so the common short segments of the
// strings cost little.
void draw_inside(int x1, int y1, int x2, int y2) {
    int dx = x2 - x1, dy = y2 - y1;
    int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    bool xmajor = adx >= ady;
    int amaj = xmajor ? adx : ady, amin = xmajor ? ady : adx;
    // Steps along the longer axis and across it, as offsets in the page.
    int smaj = xmajor ? (dx < 0 ? -1 : 1) : (dy < 0 ? -W : W);
    int smin = xmajor ? (dy < 0 ? -W : W) : (dx < 0 ? -1 : 1);
    int side = adx > ady ? W : 1; // thickness: the neighbours across
    uint8_t *p = &page[active][y1][x1];
    drawn_rows((y1 < y2 ? y1 : y2) - 1, (y1 < y2 ? y2 : y1) + 1);
    // Locals, since a store through a byte pointer could change any global.
    uint8_t c = colour;
    // The pattern twice over in 32 bits, turned by one bit each step: its low
    // bit says whether the step is set.
    uint32_t ring = pattern | pattern << 16;
    if (ring == 0xFFFFFFFF && !thick && dy == 0) {
        std::memset(dx < 0 ? p + dx : p, c, (size_t)adx + 1); // the rest line
        return;
    }
    int den = 2 * amaj, rem = amaj, step = 2 * amin;
    int across = thick ? side : 0; // with thickness 1 the neighbours are the pixel itself
    for (int n = amaj + 1; n > 0; n--, p += smaj) {
        if (ring & 1) {
            p[-across] = c;
            p[0] = c;
            p[across] = c;
        }
        ring = std::rotr(ring, 1);
        rem += step;
        if (rem >= den) {
            rem -= den;
            p += smin;
        }
    }
}

// The pixels of a line, with its pattern and thickness. Only the steps that
// can set a pixel on the screen are visited, so a line of any length costs no
// more than the screen is wide.
void draw_line(long long x1, long long y1, long long x2, long long y2) {
    if (x1 >= 1 && x1 < W - 1 && x2 >= 1 && x2 < W - 1 && y1 >= 1 && y1 < H - 1 && y2 >= 1 &&
        y2 < H - 1) {
        draw_inside((int)x1, (int)y1, (int)x2, (int)y2);
        return;
    }
    long long dx = x2 - x1, dy = y2 - y1;
    long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    bool xmajor = adx >= ady;
    long long amaj = xmajor ? adx : ady, amin = xmajor ? ady : adx;
    long long smaj = (xmajor ? dx : dy) < 0 ? -1 : 1, smin = (xmajor ? dy : dx) < 0 ? -1 : 1;
    long long maj0 = xmajor ? x1 : y1, min0 = xmajor ? y1 : x1;
    bool across_y = adx > ady; // thickness: neighbours above and below
    // The coordinates along the longer axis whose steps can set a pixel:
    // those of the screen, and for a thick diagonal, whose neighbours lie
    // one step to the left and right, one more on either side.
    long long first = 0, last = (xmajor ? W : H) - 1;
    if (thick && xmajor && !across_y) {
        first = -1;
        last = W;
    }
    // Steps k with first <= maj0 + smaj * k <= last.
    long long lo = 0, hi = amaj;
    if (smaj > 0) {
        if (first - maj0 > lo)
            lo = first - maj0;
        if (last - maj0 < hi)
            hi = last - maj0;
    } else {
        if (maj0 - last > lo)
            lo = maj0 - last;
        if (maj0 - first < hi)
            hi = maj0 - first;
    }
    if (lo > hi)
        return;
    // The offset across the line at step k is floor((2 k amin + amaj) /
    // (2 amaj)): found once for the first visible step, then carried on.
    long long den = 2 * amaj, off = 0, rem = 0;
    if (amaj > 0) {
        wide num = (wide)2 * lo * amin + amaj;
        off = (long long)(num / den);
        rem = (long long)(num % den);
    }
    for (long long k = lo; k <= hi; k++) {
        if (pattern >> (k & 15) & 1) {
            long long maj = maj0 + smaj * k, mn = min0 + smin * off;
            long long x = xmajor ? maj : mn, y = xmajor ? mn : maj;
            plot(x, y);
            if (thick) {
                if (across_y) {
                    plot(x, y - 1);
                    plot(x, y + 1);
                } else {
                    plot(x - 1, y);
                    plot(x + 1, y);
                }
            }
        }
        rem += 2 * amin;
        if (rem >= den) {
            rem -= den;
            off++;
        }
    }
}

void draw_bar(long long l, long long t, long long r, long long b) {
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    if (l < 0)
        l = 0;
    if (t < 0)
        t = 0;
    if (r > W - 1)
        r = W - 1;
    if (b > H - 1)
        b = H - 1;
    uint8_t c = fill;
    uint8_t(*p)[W] = page[active];
    drawn_rows(t, b);
    for (long long y = t; y <= b; y++)
        for (long long x = l; x <= r; x++)
            p[y][x] = c;
}

void draw_rectangle(long long l, long long t, long long r, long long b) {
    draw_line(l, t, r, t);
    draw_line(r, t, r, b);
    draw_line(r, b, l, b);
    draw_line(l, b, l, t);
}

} // namespace

void draw_reset() {
    colour = 15;
    fill = 15;
    pattern = 0xFFFF;
    thick = false;
    cx = cy = 0;
}

} // namespace layer

using namespace layer;

void cleardevice() {
    trace("cleardevice", {});
    drawn_rows(0, H - 1);
    std::memset(page[active], 0, sizeof page[active]);
    cx = cy = 0;
}

void setcolor(int c) {
    trace("setcolor", {c});
    colour = (uint8_t)(c & 15);
}

void setfillstyle(int pat, int c) {
    trace("setfillstyle", {pat, c});
    fill = (uint8_t)(c & 15);
}

void setlinestyle(int style, unsigned pat, int thickness) {
    trace("setlinestyle", {style, pat, thickness});
    pattern = style == 4 ? (pat & 0xFFFF) : 0xFFFF;
    thick = thickness == 3;
}

void line(int x1, int y1, int x2, int y2) {
    trace("line", {x1, y1, x2, y2});
    draw_line(x1, y1, x2, y2);
}

void moveto(int x, int y) {
    trace("moveto", {x, y});
    cx = x;
    cy = y;
}

void lineto(int x, int y) {
    trace("lineto", {x, y});
    draw_line(cx, cy, x, y);
    cx = x;
    cy = y;
}

// The getters are not traced, but see a signal that asks the program to end
// as every other call does.
int getx() {
    check_signal();
    return cx;
}
int gety() {
    check_signal();
    return cy;
}

void bar(int l, int t, int r, int b) {
    trace("bar", {l, t, r, b});
    draw_bar(l, t, r, b);
}

void bar3d(int l, int t, int r, int b, int depth, int topflag) {
    trace("bar3d", {l, t, r, b, depth, topflag});
    draw_bar(l, t, r, b);
    draw_rectangle(l, t, r, b);
}

void rectangle(int l, int t, int r, int b) {
    trace("rectangle", {l, t, r, b});
    draw_rectangle(l, t, r, b);
}

void outtextxy(int x, int y, const char *text) {
    // The title's Croatian letters, drawn with their own glyphs and traced
    // as their UTF-8 bytes (letters.h).
    const char *marks = text ? title_letters(text) : nullptr;
    if (marks) {
        char shown[128 * 2 + 1];
        size_t n = 0;
        for (size_t k = 0; text[k] && n + 3 < sizeof shown; k++) {
            if (const char *u = marked_letter(marks[k]))
                while (*u)
                    shown[n++] = *u++;
            else
                shown[n++] = text[k];
        }
        shown[n] = 0;
        trace("outtextxy", {x, y}, shown);
    } else {
        trace("outtextxy", {x, y}, text ? text : "");
    }
    if (!text)
        return;
    long long left = x;
    for (const unsigned char *p = (const unsigned char *)text; *p; p++, left += 8) {
        if (left >= W)
            break;
        if (left <= -8)
            continue;
        int mark = marks ? marks[p - (const unsigned char *)text] : 0;
        const uint8_t *glyph = mark ? title_glyph[mark] : font8x8[*p];
        for (int r = 0; r < 8; r++)
            for (int c = 0; c < 8; c++)
                if (glyph[r] >> (7 - c) & 1)
                    plot(left + c, (long long)y + r);
    }
}
