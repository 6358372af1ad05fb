// The primitives against pixels worked out by hand.
#include "graphics.h"
#include "layer.h"

#include <climits>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <utility>

using layer::page;
using Pixels = std::set<std::pair<int, int>>; // (x, y)

namespace {

// Clears both pages and the drawing state, as initgraph leaves them.
void fresh() {
    std::memset(page, 0, sizeof page);
    layer::active = 0;
    layer::draw_reset();
}

// The pixels of page 0 that hold colour c.
Pixels in_colour(int c) {
    Pixels s;
    for (int y = 0; y < layer::H; y++)
        for (int x = 0; x < layer::W; x++)
            if (page[0][y][x] == c)
                s.insert({x, y});
    return s;
}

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

Pixels operator+(Pixels a, const Pixels &b) {
    a.insert(b.begin(), b.end());
    return a;
}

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
             setlinestyle(0, 0, 3);
             line(10, 10, 10, 12);
         },
         column(9, 10, 12) + column(10, 10, 12) + column(11, 10, 12)},
        {"thickness 3, diagonal: left and right",
         [] {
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
             setlinestyle(4, 0x01FF, 1);
             moveto(0, 5);
             lineto(10, 5);
             lineto(20, 5);
         },
         span(0, 8, 5) + span(10, 18, 5)},
        {"pattern with thickness 3",
         [] {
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
             setlinestyle(4, 0x0001, 1);
             rectangle(0, 0, 4, 2);
         },
         {{0, 0}, {4, 0}, {4, 2}, {0, 2}}},
        {"clipped at the left and top",
         [] {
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
        {"a line wholly off the screen", [] { line(-10, -10, -1, 400); }, {}},
        {"vertical line clipped at both ends", [] { line(639, -3, 639, 352); },
         column(639, 0, 349)},
    };
    for (const Case &c : cases) {
        fresh();
        setcolor(5);
        c.draw();
        EXPECT_EQ(in_colour(5), c.expected) << c.what;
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
    EXPECT_EQ(in_colour(1), span(11, 13, 11) + span(11, 13, 12));
    EXPECT_EQ(in_colour(8),
              span(10, 14, 10) + span(10, 14, 13) + column(10, 10, 13) + column(14, 10, 13));

    fresh();
    setfillstyle(1, 2);
    bar(-100, -100, 2, 1);
    bar(638, 348, 100000, 100000);
    EXPECT_EQ(in_colour(2),
              span(0, 2, 0) + span(0, 2, 1) + span(638, 639, 348) + span(638, 639, 349));
}

TEST(Primitives, ColoursUseTheirLowFourBits) {
    fresh();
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
    setfillstyle(1, 3);
    bar(0, 0, 639, 349);
    cleardevice();
    EXPECT_EQ(getx(), 0);
    EXPECT_EQ(page[1][100][100], 0);
}

TEST(Primitives, TextSetsOnlyTheGlyphPixels) {
    fresh();
    setfillstyle(1, 3);
    bar(0, 0, 639, 349);
    setcolor(5);
    outtextxy(100, 50, "A\xf8");
    for (int r = 0; r < 8; r++)
        for (int c = 0; c < 16; c++) {
            uint8_t glyph = c < 8 ? 'A' : 0xF8;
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
    outtextxy(-4, -4, "\xdb"); // the full block: 8 x 8 set pixels
    outtextxy(636, 346, "\xdb\xdb");
    EXPECT_EQ(in_colour(5), span(0, 3, 0) + span(0, 3, 1) + span(0, 3, 2) + span(0, 3, 3) +
                                span(636, 639, 346) + span(636, 639, 347) + span(636, 639, 348) +
                                span(636, 639, 349));
}

TEST(Primitives, NoArgumentWritesOutsideThePages) {
    fresh();
    setcolor(9);
    setlinestyle(0, 0, 3);
    line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    line(INT_MAX, INT_MIN, INT_MIN, INT_MAX);
    moveto(INT_MIN, 0);
    lineto(INT_MAX, 0);
    rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    setfillstyle(1, 9);
    bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    outtextxy(INT_MAX, INT_MAX, "xyz");
    outtextxy(INT_MIN, INT_MIN, "xyz");
    outtextxy(-8, 0, "x");
    EXPECT_EQ(in_colour(9).size(), (size_t)640 * 350);
}
