// KYMO-STA: the standing wave, through the frame's functions and through the
// program run in the headless device.
#include "harness.h"
#include "kymo.h"
#include "pages.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kymo {
namespace {

// The graphics mode open in the headless device, in a fresh folder, with the
// program's parameters.
void otvori(const std::string &driver = "") {
    std::string dir = temp_dir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    write_file(dir + "/VGA.DRV", "device = headless\nfps = 0\n" + driver);
    char ime[] = "KYMO-STA";
    char *argv[] = {ime, nullptr};
    InitVar(1, argv);
    InitGraphics();
}

Outcome pokreni(const std::string &keys) {
    return run_program("KYMO-STA", {}, "device = headless\nfps = 0\nkeys = " + keys);
}

} // namespace

TEST(StandingWave, DrawTextLeavesBothPagesEqualAndPageOneShown) {
    otvori();
    DrawText();
    EXPECT_EQ(std::memcmp(layer::page[0], layer::page[1], sizeof layer::page[0]), 0);
    EXPECT_EQ(layer::visual, 1);
    EXPECT_EQ(layer::active, 1);
    // Spot checks of the screen, worked out from its coordinates: the title
    // box outlines (light blue one pixel up and left of dark grey), the
    // panel's white edge, the grey inside, the background elsewhere.
    EXPECT_EQ(layer::page[0][16][239], 9);
    EXPECT_EQ(layer::page[0][17][240], 8);
    EXPECT_EQ(layer::page[0][29][400], 8);
    EXPECT_EQ(layer::page[0][18][241], 1);
    EXPECT_EQ(layer::page[0][64][4], 15);
    EXPECT_EQ(layer::page[0][295][632], 8);
    EXPECT_EQ(layer::page[0][100][300], 7);
    EXPECT_EQ(layer::page[0][5][5], 0);
    // The wavelength bars one pixel right of the columns of points 4 and 20.
    EXPECT_EQ(layer::page[0][260][71], 1);
    EXPECT_EQ(layer::page[0][260][271], 1);
    EXPECT_EQ(layer::page[0][260][371], 1); // the node arrow
    closegraph();
}

TEST(StandingWave, WaveTwoBeyondTheLeftEndIsDropped) {
    otvori();
    pocni();
    for (; kraj2 < 49 || t < 600; t++) {
        val1();
        val2(zrcalno);
        rezultanta();
    }
    t--;
    // Wave 2's front stands one point beyond the left end. Entry 0 still
    // holds its live sample at distance 48, the mirror of wave 1 at point
    // 48, and no other entry is touched by the dropped point.
    EXPECT_EQ(kraj1, 49);
    EXPECT_EQ(kraj2, 49);
    short *w1 = y1[ovaj()], *w2 = y2[ovaj()];
    long double phase = (long double)t * Omg2 + (long double)48 / v2;
    EXPECT_EQ(w2[0], (short)(-50 * std::cos((double)(float)phase)));
    for (int k = 0; k <= 48; k++)
        EXPECT_EQ(w2[48 - k], w1[k]) << k;
    for (int k = 49; k < 56; k++)
        EXPECT_EQ(w2[k], 0) << k;
    closegraph();
}

TEST(StandingWave, RowsAndPagesKeepAlternatingPastTheCounterLimit) {
    otvori("keys = @1000000 x\ntrace = t.txt\n");
    DrawText();
    pocni();
    t = 32765;
    for (int n = 0; n < 4; n++)
        kadar();
    EXPECT_EQ(t, -32767);
    closegraph();
    std::vector<Frame> f = frames_of(parse_trace(read_file("t.txt")));
    ASSERT_EQ(f.size(), 4u);
    // t = 32765, 32766, 32767, -32768: shown pages 0, 1, 0, 1.
    for (int n = 0; n < 4; n++) {
        EXPECT_EQ(f[n].visual, n % 2) << n;
        EXPECT_EQ(f[n].active, 1 - f[n].visual) << n;
        if (n > 0) {
            EXPECT_EQ(f[n].erased[0].points, f[n - 1].shown[0].points) << n;
        }
    }
}

TEST(StandingWave, NodesStayStillAndTheResultantIsSymmetric) {
    // 4,400 frames without a key, then Esc.
    Outcome r = pokreni("space @4400 esc");
    EXPECT_EQ(r.status, 0);
    std::vector<Frame> f = frames_of(r.trace);
    ASSERT_EQ(f.size(), 4400u);
    f.pop_back(); // the frame that Esc ends
    int swing = 0;
    for (size_t n = 0; n < f.size(); n++) {
        ASSERT_EQ(f[n].shown.size(), 3u);
        const Polyline &res = f[n].shown[0];
        ASSERT_EQ(res.colour, 15);
        ASSERT_EQ(res.points.size(), 49u);
        for (size_t k = 0; k <= 48; k++)
            ASSERT_EQ(res.sample(k), res.sample(48 - k)) << "frame " << n << " point " << k;
        // Once both waves cover the string (about 395 frames), the nodes
        // keep within 3 pixels of the rest line.
        if (n < 400)
            continue;
        for (size_t k = 4; k <= 44; k += 8)
            ASSERT_LE(std::abs(res.sample(k)), 3) << "frame " << n << " node " << k;
        for (size_t k = 0; k <= 48; k += 8)
            swing = std::max(swing, (int)std::abs(res.sample(k)));
    }
    // The antinodes swing by up to 98 pixels.
    EXPECT_GE(swing, 95);
    EXPECT_LE(swing, 98);
}

TEST(StandingWave, BeadsSitOnTheNodes) {
    Outcome r = pokreni("esc");
    std::vector<Call> rest = calls_before(r.trace, "getch");
    std::vector<Polyline> s = strings_of(rest);
    ASSERT_EQ(s.size(), 3u);
    // A bead of point x covers columns q + 16 to q + 24, q = x * 12.5.
    auto bead = [](int point) {
        long long q = (long long)(point * 12.5);
        return std::vector<long long>{q + 16, 170, (long long)(point * 12.5 + 24), 178};
    };
    std::vector<std::vector<long long>> resultant, wave;
    for (int p = 4; p <= 44; p += 8)
        resultant.push_back(bead(p));
    for (int p = 4; p <= 36; p += 16)
        wave.push_back(bead(p));
    EXPECT_EQ(s[0].colour, 15);
    EXPECT_EQ(s[0].bars, resultant);
    EXPECT_EQ(s[1].colour, 1);
    EXPECT_EQ(s[1].bars, wave);
    EXPECT_EQ(s[2].colour, 4);
    EXPECT_EQ(s[2].bars, wave);
    EXPECT_EQ(resultant[1], (std::vector<long long>{166, 170, 174, 178})); // point 12
    // Bead colours: white for the resultant, col + 8 for the waves.
    std::vector<long long> fills;
    for (const Call &c : rest)
        if (c.name == "setfillstyle")
            fills.push_back(c.a[1]);
    ASSERT_GE(fills.size(), 3u);
    EXPECT_EQ(std::vector<long long>(fills.end() - 3, fills.end()),
              (std::vector<long long>{15, 9, 12}));
}

TEST(StandingWave, ASwitchedOffRunEndsWithTheStringAtRest) {
    // The key at frame 500, after the standing wave has formed.
    Outcome r = pokreni("space @500 x");
    EXPECT_EQ(r.status, 0);
    std::vector<Frame> f = frames_of(r.trace);
    // Each tail waits for its source's downward crossing, up to about 131
    // frames, then takes about 395 frames to cross the string.
    EXPECT_GT(f.size(), 500u + 395u);
    EXPECT_LT(f.size(), 500u + 131u + 400u);
    for (const Polyline &p : f.back().shown)
        for (size_t k = 0; k < p.points.size(); k++)
            EXPECT_EQ(p.sample(k), 0);
    // A key waiting when the run starts: 49 frames, the strings at rest.
    Outcome now = pokreni("home");
    std::vector<Frame> g = frames_of(now.trace);
    EXPECT_EQ(g.size(), 49u);
    for (const Frame &fr : g)
        for (const Polyline &p : fr.shown)
            for (size_t k = 0; k < p.points.size(); k++)
                ASSERT_EQ(p.sample(k), 0);
}

} // namespace kymo
