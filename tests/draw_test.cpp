// The primitives against pixels worked out by hand.
#include "draw.h"
#include "font.h"
#include "graphics.h"
#include "pages.h"
#include "reference_draw.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <utility>

using layer::page;
using Pixels = std::set<std::pair<int, int>>; // (x, y)

namespace {

// Clears both pages and the drawing state, as initgraph leaves them.
void fresh() {
    std::memset(page, 0, sizeof page);
    // Drawing has to start on page 0, because in_colour looks at that page only. Without this a
    // test that leaves page 1 active would make the next one draw where it is not looked for.
    layer::active = 0;
    layer::draw_reset();
}

// The pixels of page 0 that hold colour c.
Pixels in_colour(int c) {
    // The whole page is scanned, so a comparison with the result catches stray pixels far from the
    // figure as well as missing ones.
    Pixels s;
    for (int y = 0; y < layer::H; y++)
        for (int x = 0; x < layer::W; x++)
            if (page[0][y][x] == c)
                s.insert({x, y});
    return s;
}

// Both ends are included: span(2, 6, 3) is five pixels. The ends must be in rising order, since x1
// > x2 gives the empty set.
Pixels span(int x1, int x2, int y) {
    Pixels s;
    for (int x = x1; x <= x2; x++)
        s.insert({x, y});
    return s;
}

Pixels column(int x, int y1, int y2) {
    Pixels s;
    for (int y = y1; y <= y2; y++)
        s.insert({x, y});
    return s;
}

// The union of two sets: a pixel in both counts once, so spans and columns may share corners.
Pixels operator+(Pixels a, const Pixels &b) {
    a.insert(b.begin(), b.end());
    return a;
}

// The draw function runs after fresh() and setcolor(5), so a case sets only the line style it
// needs, and a style never carries over to the next case.
struct Case {
    const char *what;
    std::function<void()> draw; // draws in colour 5
    Pixels expected;
};

} // namespace

TEST(Primitives, SetExactlyTheirPixels) {
    const Case cases[] = {
        {"horizontal line", [] { line(2, 3, 6, 3); }, span(2, 6, 3)},
        {"one point", [] { line(7, 7, 7, 7); }, {{7, 7}}},
        // Away from the edges, where the lines take the layer's quicker way:
        // the same rules.
        {"inside: a tie goes away from the first point",
         [] { line(10, 10, 14, 12); },
         {{10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12}}},
        {"inside: the same line backward, its ties the other way",
         [] { line(14, 12, 10, 10); },
         {{14, 12}, {13, 11}, {12, 11}, {11, 10}, {10, 10}}},
        {"inside: a steep tie", [] { line(20, 20, 21, 22); }, {{20, 20}, {21, 21}, {21, 22}}},
        {"inside: a tie up and to the left",
         [] { line(30, 30, 28, 29); },
         {{30, 30}, {29, 29}, {28, 29}}},
        {"inside: no tie, thirds round to nearest",
         [] { line(10, 20, 13, 21); },
         {{10, 20}, {11, 20}, {12, 21}, {13, 21}}},
        {"inside: thickness 3 on a tie",
         [] {
             // At x = 11 the line is at y = 10.5; the tie goes to 11, and the thickness then adds
             // the pixel above and the one below, which gives rows 10 to 12.
             setlinestyle(0, 0, 3);
             line(10, 10, 12, 11);
         },
         column(10, 9, 11) + column(11, 10, 12) + column(12, 10, 12)},
        {"inside: the pattern's bits 0 and 15 over two rounds",
         [] {
             // Bit 0 belongs to the first pixel, not to column 0. Pixels 0, 15, 16, 31 and 32 of
             // the line are set, which from x = 1 are columns 1, 16, 17, 32 and 33.
             setlinestyle(4, 0x8001, 1);
             line(1, 1, 33, 1);
         },
         {{1, 1}, {16, 1}, {17, 1}, {32, 1}, {33, 1}}},
        {"inside: a solid line drawn to the left", [] { line(5, 5, 1, 5); }, span(1, 5, 5)},
        {"inside: thickness 3 next to the edge",
         [] {
             // The line itself keeps one pixel off the edge, so its left neighbour falls on column
             // 0, still on the screen, and must not be clipped.
             setlinestyle(0, 0, 3);
             line(1, 1, 1, 348);
         },
         column(0, 1, 348) + column(1, 1, 348) + column(2, 1, 348)},
        {"shallow slope, ties toward the second point",
         [] { line(0, 0, 4, 2); },
         {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {"the same line drawn backward",
         [] { line(4, 2, 0, 0); },
         {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {"steep slope", [] { line(0, 0, 1, 3); }, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {"steep upward slope",
         [] { line(5, 5, 3, 0); },
         {{5, 5}, {5, 4}, {4, 3}, {4, 2}, {3, 1}, {3, 0}}},
        {"thickness 3, wider than tall",
         [] {
             setlinestyle(0, 0, 3);
             line(10, 10, 12, 10);
         },
         span(10, 12, 9) + span(10, 12, 10) + span(10, 12, 11)},
        {"thickness 3, taller than wide",
         [] {
             // The thickness goes sideways only; the ends are not lengthened, so rows 9 and 13
             // stay clear.
             setlinestyle(0, 0, 3);
             line(10, 10, 10, 12);
         },
         column(9, 10, 12) + column(10, 10, 12) + column(11, 10, 12)},
        {"thickness 3, diagonal: left and right",
         [] {
             // With equal width and height the line counts as tall, so its extra pixels lie left
             // and right, not above and below.
             setlinestyle(0, 0, 3);
             line(5, 5, 7, 7);
         },
         span(4, 6, 5) + span(5, 7, 6) + span(6, 8, 7)},
        {"pattern 0x01FF: nine on, seven off",
         [] {
             setlinestyle(4, 0x01FF, 1);
             line(0, 0, 31, 0);
         },
         span(0, 8, 0) + span(16, 24, 0)},
        {"pattern counted along the longer axis",
         [] {
             // The 20 rows are the longer axis: rows 0 to 8 are on, 9 to 15 off, 16 to 20 on. The
             // column is y / 4 rounded, with ties away from the first point: row 2 gives 0.5 and
             // so column 1, row 18 gives 4.5 and so column 5.
             setlinestyle(4, 0x01FF, 1);
             line(0, 0, 5, 20);
         },
         {{0, 0},
          {0, 1},
          {1, 2},
          {1, 3},
          {1, 4},
          {1, 5},
          {2, 6},
          {2, 7},
          {2, 8},
          {4, 16},
          {4, 17},
          {5, 18},
          {5, 19},
          {5, 20}}},
        {"pattern restarts with every lineto",
         [] {
             // The first line sets columns 0 to 8 and leaves 9 and 10 off. The second starts again
             // at bit 0 in column 10, so the shared point is set after all, and columns 19 and 20
             // are off.
             setlinestyle(4, 0x01FF, 1);
             moveto(0, 5);
             lineto(10, 5);
             lineto(20, 5);
         },
         span(0, 8, 5) + span(10, 18, 5)},
        {"pattern with thickness 3",
         [] {
             // One bit decides all three pixels across the line, and the pattern moves on once per
             // column: bits 0 and 2 give columns 0 and 2 in full.
             setlinestyle(4, 0x0005, 3);
             line(0, 1, 3, 1);
         },
         {{0, 0}, {0, 1}, {0, 2}, {2, 0}, {2, 1}, {2, 2}}},
        {"style 0 ignores the pattern",
         [] {
             setlinestyle(0, 0x0001, 1);
             line(0, 0, 3, 0);
         },
         span(0, 3, 0)},
        {"rectangle: four edges",
         [] { rectangle(1, 1, 3, 3); },
         {{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}}},
        {"rectangle edges restart the pattern",
         [] {
             // Only the first pixel of an edge is set. Four different corners come out because the
             // edges are drawn round the rectangle, each starting where another ends.
             setlinestyle(4, 0x0001, 1);
             rectangle(0, 0, 4, 2);
         },
         {{0, 0}, {4, 0}, {4, 2}, {0, 2}}},
        {"clipped at the left and top",
         [] {
             // Row -1 of the thick line and columns -5 to -1 are dropped, while the rows 0 and 1
             // remain.
             setlinestyle(0, 0, 3);
             line(-5, 0, 3, 0);
         },
         span(0, 3, 0) + span(0, 3, 1)},
        {"clipped at the right and bottom",
         [] {
             setlinestyle(0, 0, 3);
             line(637, 349, 700, 349);
         },
         span(637, 639, 348) + span(637, 639, 349)},
        {"thickness 3 from the left edge inward",
         [] {
             // The line is in column 0 for rows 5 and 6, where its left neighbour is off the
             // screen, and in column 1 from the tie in row 7 on, where all three pixels fit.
             setlinestyle(0, 0, 3);
             line(0, 5, 1, 9);
         },
         span(0, 1, 5) + span(0, 1, 6) + span(0, 2, 7) + span(0, 2, 8) + span(0, 2, 9)},
        {"thickness 3 along the bottom edge",
         [] {
             // From the tie at x = 7 on the line is in row 349, so its lower neighbour, row 350,
             // is lost and two pixels remain.
             setlinestyle(0, 0, 3);
             line(5, 348, 9, 349);
         },
         column(5, 347, 349) + column(6, 347, 349) + column(7, 348, 349) + column(8, 348, 349) +
             column(9, 348, 349)},
        {"a thick diagonal from beyond the left edge: its first pixel's neighbour",
         [] {
             // Clipping goes pixel by pixel, not by the middle of the line: the first point is at
             // x = -1, off the screen, but its right neighbour at column 0 must still be set.
             setlinestyle(0, 0, 3);
             line(-1, 5, 3, 9);
         },
         span(0, 0, 5) + span(0, 1, 6) + span(0, 2, 7) + span(1, 3, 8) + span(2, 4, 9)},
        {"a thick diagonal to beyond the right edge",
         [] {
             // The mirror case: the last point, at x = 640, is off the screen and only its left
             // neighbour, column 639, is left of it.
             setlinestyle(0, 0, 3);
             line(638, 5, 640, 7);
         },
         span(637, 639, 5) + span(638, 639, 6) + span(639, 639, 7)},
        {"a line wholly off the screen", [] { line(-10, -10, -1, 400); }, {}},
        {"vertical line clipped at both ends", [] { line(639, -3, 639, 352); },
         column(639, 0, 349)},
    };
    for (const Case &c : cases) {
        fresh();
        setcolor(5);
        c.draw();
        EXPECT_EQ(in_colour(5), c.expected) << c.what;
        // The end pointer adds a size in bytes, which is right only while a pixel takes one byte.
        EXPECT_TRUE(std::all_of(&page[1][0][0], &page[1][0][0] + sizeof page[1],
                                [](uint8_t v) { return v == 0; }))
            << c.what << ": the other page was drawn on";
    }
}

TEST(Primitives, BarsFillTheClosedRectangle) {
    fresh();
    setfillstyle(1, 6);
    bar(4, 5, 2, 3); // corners in either order
    Pixels fill = span(2, 4, 3) + span(2, 4, 4) + span(2, 4, 5);
    EXPECT_EQ(in_colour(6), fill);

    fresh();
    setcolor(8);
    setfillstyle(1, 1);
    bar3d(10, 10, 14, 13, 0, 1); // the bar, then its outline in colour 8
    // The outline is drawn over the border of the fill. Of the 5 x 4 = 20 pixels, 3 x 2 = 6 keep
    // colour 1 and the other 14 take colour 8.
    EXPECT_EQ(in_colour(1), span(11, 13, 11) + span(11, 13, 12));
    EXPECT_EQ(in_colour(8),
              span(10, 14, 10) + span(10, 14, 13) + column(10, 10, 13) + column(14, 10, 13));

    fresh();
    setfillstyle(1, 2);
    // Corners beyond the screen are cut to it: three columns by two rows remain at the top left,
    // and two by two at the bottom right.
    bar(-100, -100, 2, 1);
    bar(638, 348, 100000, 100000);
    EXPECT_EQ(in_colour(2),
              span(0, 2, 0) + span(0, 2, 1) + span(638, 639, 348) + span(638, 639, 349));
}

TEST(Primitives, ColoursUseTheirLowFourBits) {
    fresh();
    // 23 is 16 + 7, so colour 7 is drawn; the fill colour -1 has all its low bits set and gives
    // 15.
    setcolor(23);
    line(0, 0, 0, 0);
    setfillstyle(1, -1);
    bar(1, 0, 1, 0);
    EXPECT_EQ(page[0][0][0], 7);
    EXPECT_EQ(page[0][0][1], 15);
}

TEST(Primitives, PagesAreDrawnIndependently) {
    fresh();
    setcolor(4);
    setactivepage(1);
    line(0, 0, 0, 0);
    setactivepage(2); // ignored: drawing stays on page 1
    line(1, 0, 1, 0);
    EXPECT_EQ(page[1][0][0], 4);
    EXPECT_EQ(page[1][0][1], 4);
    EXPECT_EQ(page[0][0][0], 0);
    EXPECT_EQ(page[0][0][1], 0);
    // Page 1 is still the active one. It is filled first so that the pixel at (100, 100) can be 0
    // only if cleardevice has cleared that page.
    setfillstyle(1, 3);
    bar(0, 0, 639, 349);
    cleardevice();
    EXPECT_EQ(getx(), 0);
    EXPECT_EQ(page[1][100][100], 0);
}

TEST(Primitives, TextSetsOnlyTheGlyphPixels) {
    fresh();
    // The background is 3, not 0, so that a glyph drawn with its own background would show up in
    // the pixels its bits leave off.
    setfillstyle(1, 3);
    bar(0, 0, 639, 349);
    setcolor(5);
    outtextxy(100, 50, "A\xf8");
    for (int r = 0; r < 8; r++)
        for (int c = 0; c < 16; c++) {
            uint8_t glyph = c < 8 ? 'A' : 0xF8;
            // The highest bit of a row is the leftmost pixel: column 0 of a cell is bit 7, column
            // 7 is bit 0. c % 8 starts again for the second letter.
            bool on = layer::font8x8[glyph][r] >> (7 - c % 8) & 1;
            EXPECT_EQ(page[0][50 + r][100 + c], on ? 5 : 3) << r << "," << c;
        }
    // The degree sign is a ring at the top of its cell.
    for (int r = 4; r < 8; r++)
        EXPECT_EQ(layer::font8x8[0xF8][r], 0) << r;
    EXPECT_NE(layer::font8x8[0xF8][0], 0);
}

TEST(Primitives, TextIsClippedAtEveryEdge) {
    fresh();
    setcolor(5);
    // The cell covers -4 to 3 both ways, so a 4 x 4 corner is left.
    outtextxy(-4, -4, "\xdb"); // the full block: 8 x 8 set pixels
    // The first block keeps columns 636 to 639; the second starts at 644 and must leave nothing,
    // not even at the start of the next rows.
    outtextxy(636, 346, "\xdb\xdb");
    EXPECT_EQ(in_colour(5), span(0, 3, 0) + span(0, 3, 1) + span(0, 3, 2) + span(0, 3, 3) +
                                span(636, 639, 346) + span(636, 639, 347) + span(636, 639, 348) +
                                span(636, 639, 349));
}

TEST(Primitives, NoArgumentWritesOutsideThePages) {
    fresh();
    setcolor(9);
    setlinestyle(0, 0, 3);
    // The width here is 2^32 - 1, more than an int holds, so the slope cannot be worked out in
    // int.
    line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    line(INT_MAX, INT_MIN, INT_MIN, INT_MAX);
    moveto(INT_MIN, 0);
    lineto(INT_MAX, 0);
    rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    setfillstyle(1, 9);
    bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    outtextxy(INT_MAX, INT_MAX, "xyz");
    outtextxy(INT_MIN, INT_MIN, "xyz");
    // The cell ends at column -1, exactly one short of the screen.
    outtextxy(-8, 0, "x");
    // The bar alone covers all 224000 pixels, and what is drawn after it has the same colour, so
    // the count must be the full page.
    EXPECT_EQ(in_colour(9).size(), (size_t)640 * 350);
}

// The primitives against the plain reference drawer (reference_draw.h), on
// many lines, rectangles and bars from a fixed seed: every slope, both
// thicknesses, both styles, ends inside the screen, on its edges and far
// beyond them.
namespace {

using Rng = std::mt19937_64;

// Both bounds can come out. The sum is done in long long, so that even INT_MIN to INT_MAX, 2^32
// values, has a size that fits.
long long between(Rng &rng, long long lo, long long hi) {
    return lo + (long long)(rng() % (unsigned long long)(hi - lo + 1));
}

struct End {
    // Wider than int, so that offsets can be added to a coordinate freely; the test narrows the
    // ends to int before it draws.
    long long x, y;
};

// Where the ends of a kind of line lie. The second end is made from the
// first, so that short lines and exact slopes (level, upright, diagonal),
// with their ties, come often.
struct Kind {
    const char *what;
    int count;
    End (*first)(Rng &);
    // Gets the first end as well, so that it can place the second relative to it; functions that
    // don't need it leave the parameter unnamed.
    End (*second)(Rng &, End);
};

End inside(Rng &rng) {
    // One pixel away from every edge, so that a thick line stays on the screen.
    return {between(rng, 1, layer::W - 2), between(rng, 1, layer::H - 2)};
}
End near_edges(Rng &rng) {
    return {between(rng, -3, layer::W + 2), between(rng, -3, layer::H + 2)};
}
End far(Rng &rng) {
    return {between(rng, -5000, 5000), between(rng, -5000, 5000)};
}
End extreme(Rng &rng) {
    const long long pick[] = {INT_MIN, INT_MIN + 1, -1, 0, 320, 639, 640, INT_MAX - 1, INT_MAX};
    // Half of the coordinates come from the list and half from the whole range of int, x and y
    // independently, so an extreme x can meet a y on the screen.
    auto one = [&] { return rng() % 2 ? pick[rng() % 9] : between(rng, INT_MIN, INT_MAX); };
    return {one(), one()};
}
// On the first or last two rows or columns of the screen, or just beyond
// them, or inside.
End at_edges(Rng &rng) {
    auto one = [&](long long size) {
        // Two times in three one of these six values is taken. For size 640 they are -1, 0, 1,
        // 638, 639 and 640, and the rest of the draws cover 2 to 637.
        const long long edge[] = {-1, 0, 1, size - 2, size - 1, size};
        return rng() % 3 ? edge[rng() % 6] : between(rng, 2, size - 3);
    };
    return {one(layer::W), one(layer::H)};
}
End anywhere(Rng &rng, End) {
    return {between(rng, -40, 680), between(rng, -40, 390)};
}
End close_by(Rng &rng, End a) {
    return {a.x + between(rng, -12, 12), a.y + between(rng, -12, 12)};
}
// Level, upright or diagonal, either way.
End exact_slope(Rng &rng, End a) {
    // e is d or -d, which gives both diagonals. With d = 0 the line shrinks to a single point.
    long long d = between(rng, -300, 300), e = rng() % 2 ? d : -d;
    switch (rng() % 3) {
    case 0:
        return {a.x + d, a.y};
    case 1:
        return {a.x, a.y + d};
    default:
        return {a.x + d, a.y + e};
    }
}
End inside_too(Rng &rng, End) {
    return inside(rng);
}
End same_kind_edges(Rng &rng, End) {
    return at_edges(rng);
}
End same_kind_far(Rng &rng, End) {
    return far(rng);
}
End same_kind_extreme(Rng &rng, End) {
    return extreme(rng);
}
// Inside and near the first end, so that the line keeps off the edges.
End close_inside(Rng &rng, End a) {
    End b = close_by(rng, a);
    // Each coordinate is clamped by itself, which can change the slope; exact_inside therefore
    // shortens the line instead.
    b.x = std::clamp(b.x, 1LL, (long long)layer::W - 2);
    b.y = std::clamp(b.y, 1LL, (long long)layer::H - 2);
    return b;
}
End exact_inside(Rng &rng, End a) {
    End b = exact_slope(rng, a);
    // Shortened along its own slope until it is inside.
    while (b.x < 1 || b.x > layer::W - 2 || b.y < 1 || b.y > layer::H - 2) {
        // Both differences are halved with the same rounding toward zero, so a diagonal stays a
        // diagonal. From a.x = 630 an end at 650 goes to 640 and then 635. The loop ends only
        // because the first end is inside: at worst b becomes a. Pair this function only with a
        // first end from inside().
        b.x = a.x + (b.x - a.x) / 2;
        b.y = a.y + (b.y - a.y) / 2;
    }
    return b;
}

// The first three kinds keep both ends at least one pixel off every edge, so even thick lines need
// no clipping; the other seven can reach the edges or pass them. Changing a count or the order
// also changes the random numbers the later kinds get.
const Kind kinds[] = {
    {"inside, short", 1500, inside, close_inside},
    {"inside, long", 800, inside, inside_too},
    {"inside, level, upright or diagonal", 1200, inside, exact_inside},
    {"across the edges, short", 1200, near_edges, close_by},
    {"across the edges, long", 800, near_edges, anywhere},
    {"across the edges, level, upright or diagonal", 1200, near_edges, exact_slope},
    {"on the edges", 1500, at_edges, same_kind_edges},
    {"from the edges, level, upright or diagonal", 800, at_edges, exact_slope},
    {"far beyond the screen", 600, far, same_kind_far},
    {"from one end of int to the other", 300, extreme, same_kind_extreme},
};

// A line style as a program might set it: mostly solid or patterned, with
// thickness 1 or 3, now and then another style or thickness, and patterns
// with bits above the low 16.
struct Style {
    int style;
    unsigned pattern;
    int thickness;
};

Style any_style(Rng &rng) {
    // Repeated values are weights: of nine draws, style 4 has three and style 0 two. The
    // thicknesses below work the same way.
    const int styles[] = {0, 0, 4, 4, 4, 1, 3, 5, -1};
    const int thicknesses[] = {1, 1, 3, 3, 3, 0, 2};
    // One pattern in four keeps all 32 random bits; the others are cut to 16.
    unsigned pattern = rng() % 4 == 0 ? (unsigned)rng() : (unsigned)(rng() & 0xFFFF);
    if (rng() % 8 == 0)
        pattern = rng() % 2 ? 0x01FF : 0xFFFF;
    return {styles[rng() % 9], pattern, thicknesses[rng() % 7]};
}

// The order matters: the values index call_names, and the test casts the numbers 1 to 4 to
// everything after Line.
enum Call { Line, Lineto, Rectangle, Bar, Bar3d };
const char *const call_names[] = {"line", "lineto", "rectangle", "bar", "bar3d"};

// Both pages as they should be: the one drawn on, and the other one, which
// stays clear.
reference::Page expected[2];

// The first pixels where the pages differ from expected, for the message.
std::string differences() {
    std::string s;
    // Counts every differing pixel, since n++ is reached only where the pages differ, but only the
    // first four are written out. Ten wrong pixels give the count 10 and four places.
    int n = 0;
    for (int p = 0; p < 2; p++)
        for (int y = 0; y < layer::H; y++)
            for (int x = 0; x < layer::W; x++)
                if (page[p][y][x] != expected[p][y][x] && n++ < 4)
                    s += " page " + std::to_string(p) + " (" + std::to_string(x) + ", " +
                         std::to_string(y) + ") is " + std::to_string(page[p][y][x]) + " not " +
                         std::to_string(expected[p][y][x]);
    return std::to_string(n) + " pixels differ:" + s;
}

} // namespace

TEST(Primitives, DrawTheReferencePixels) {
    Rng rng(17);
    int failures = 0;
    // The limit of ten failures stands in the inner loop, but failures is never reset, so once it
    // is reached the remaining kinds run no case either.
    for (const Kind &kind : kinds)
        for (int i = 0; i < kind.count && failures < 10; i++) {
            End a = kind.first(rng), b = kind.second(rng, a);
            // Rectangles and bars of a million pixels and more are left to the
            // other kinds; their corners stay within int.
            a.x = std::clamp(a.x, (long long)INT_MIN, (long long)INT_MAX);
            a.y = std::clamp(a.y, (long long)INT_MIN, (long long)INT_MAX);
            b.x = std::clamp(b.x, (long long)INT_MIN, (long long)INT_MAX);
            b.y = std::clamp(b.y, (long long)INT_MIN, (long long)INT_MAX);
            Style st = any_style(rng);
            // The low four bits are never 0, which could not be told from the cleared page. Adding
            // 16 leaves them alone: 5 and 21 both draw in 5.
            int colour = (int)between(rng, 1, 15) + (rng() % 4 == 0 ? 16 : 0);
            // One fill in four is negative with the same low bits: 5 - 16 = -11 still fills with
            // 5.
            int fill = (int)between(rng, 1, 15) - (rng() % 4 == 0 ? 16 : 0);
            // Half the cases are plain lines; the other four calls share the rest equally.
            Call call = rng() % 2 ? Line : (Call)(rng() % 4 + 1);

            fresh();
            std::memset(expected, 0, sizeof expected);
            int on = (int)(rng() % 2);
            setactivepage(on);
            // Only the active page gets the reference drawing. The other stays zero in expected,
            // so a pixel put on the wrong page counts as a difference.
            reference::Page &want = expected[on];
            setcolor(colour);
            setlinestyle(st.style, st.pattern, st.thickness);
            setfillstyle(1, fill);
            reference::Pen pen = reference::pen(st.style, st.pattern, st.thickness, colour);
            int x1 = (int)a.x, y1 = (int)a.y, x2 = (int)b.x, y2 = (int)b.y;
            switch (call) {
            case Line:
                line(x1, y1, x2, y2);
                reference::line(want, pen, x1, y1, x2, y2);
                break;
            case Lineto:
                moveto(x1, y1);
                lineto(x2, y2);
                // The position must move to the end of the line as given, even when that point is
                // off the screen.
                EXPECT_EQ(getx(), x2);
                EXPECT_EQ(gety(), y2);
                reference::line(want, pen, x1, y1, x2, y2);
                break;
            case Rectangle:
                rectangle(x1, y1, x2, y2);
                reference::rectangle(want, pen, x1, y1, x2, y2);
                break;
            case Bar:
                bar(x1, y1, x2, y2);
                reference::bar(want, fill, x1, y1, x2, y2);
                break;
            case Bar3d:
                // The depth varies from 0 to 2 but is not passed to the reference, so the same
                // flat figure is expected for each depth.
                bar3d(x1, y1, x2, y2, (int)(rng() % 3), 1);
                reference::bar3d(want, pen, fill, x1, y1, x2, y2);
                break;
            }
            // Compares both pages in one go, which needs page and expected to have the same
            // layout.
            if (std::memcmp(page, expected, sizeof expected) != 0) {
                failures++;
                ADD_FAILURE() << kind.what << ", case " << i << ", page " << on << ": "
                              << call_names[call] << "(" << x1 << ", " << y1 << ", " << x2 << ", "
                              << y2 << ") in style " << st.style << ", pattern 0x" << std::hex
                              << st.pattern << std::dec << ", thickness " << st.thickness << ": "
                              << differences();
            }
        }
}
