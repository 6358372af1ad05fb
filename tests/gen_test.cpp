// KYMO-GEN: the wave step with its fixed parameters, and the program itself
// run in the headless device.
#include "harness.h"
#include "kymo.h"

#include <cmath>
#include <gtest/gtest.h>

namespace kymo {
namespace {

void parametri_programa() {
    char ime[] = "KYMO-GEN";
    char *argv[] = {ime, nullptr};
    InitVar(1, argv);
    ymax = 349;
}

// All of a run's frames, from the trace of a headless run with keys.
Outcome pokreni(const std::string &keys, const std::vector<std::string> &args = {}) {
    return run_program("KYMO-GEN", args, "device = headless\nfps = 0\nkeys = " + keys);
}

} // namespace

TEST(WaveGeneration, TheFrontKeepsPaceWithTheWave) {
    parametri_programa();
    pocni();
    // The first frame: point 0 has the phase 9420.0, inside the first
    // quadrant, so its sample is -3 and the front moves to 1 at once.
    val1();
    EXPECT_EQ(KutK1, 9420.0f);
    EXPECT_EQ(y1[0][0], (short)(-50 * std::cos(9420.0)));
    EXPECT_EQ(y1[0][0], -3);
    EXPECT_EQ(kraj1, 1);
    EXPECT_EQ(y1[0][1], 0); // the front point is at rest
    for (t = 101; kraj1 < 49; t++) {
        ASSERT_LE(t, 1000);
        val1();
    }
    EXPECT_EQ(t - 1, 493); // the frame in which the front reached 49
    for (int n = 0; n < 300; n++, t++) {
        val1();
        EXPECT_EQ(kraj1, 49);
        for (int p = 0; p <= 48; p++)
            ASSERT_LE(std::abs(y1[ovaj()][p]), 50);
    }
}

TEST(WaveGeneration, AKeyInTheSecondFrameGivesTheShortestTrain) {
    Outcome r = pokreni("space @2 x");
    EXPECT_EQ(r.status, 0);
    std::vector<Frame> f = frames_of(r.trace);
    ASSERT_EQ(f.size(), 525u);
    // The last frame shows the whole string at rest.
    const Polyline &last = f.back().shown.at(0);
    for (size_t k = 0; k < last.points.size(); k++)
        EXPECT_EQ(last.sample(k), 0) << k;
}

TEST(WaveGeneration, AKeyWaitingAtTheStartStopsTheSourceAtOnce) {
    // Left arrow gives two codes: the first starts the run, the second is
    // read by the first key poll and switches the source off.
    Outcome r = pokreni("left");
    EXPECT_EQ(r.status, 0);
    std::vector<Frame> f = frames_of(r.trace);
    ASSERT_EQ(f.size(), 49u);
    for (const Frame &fr : f) {
        ASSERT_EQ(fr.shown.size(), 1u);
        for (size_t k = 0; k < fr.shown[0].points.size(); k++)
            ASSERT_EQ(fr.shown[0].sample(k), 0);
    }
}

TEST(WaveGeneration, TheStringAtRestAndItsBeads) {
    Outcome r = pokreni("esc");
    EXPECT_EQ(r.status, 0);
    // Before the first key: the three strings at rest on page 1, wave 1
    // last; each a straight line on row 174 from column 20 to column 620,
    // with beads on points 0, 16, 32 and 48.
    std::vector<Call> rest = calls_before(r.trace, "getch");
    std::vector<Polyline> strings = strings_of(rest);
    ASSERT_EQ(strings.size(), 3u);
    EXPECT_EQ(strings[0].colour, 2);
    EXPECT_EQ(strings[1].colour, 5);
    EXPECT_EQ(strings[2].colour, 4);
    const std::vector<std::vector<long long>> beads = {
        {16, 170, 24, 178}, {216, 170, 224, 178}, {416, 170, 424, 178}, {616, 170, 624, 178}};
    for (const Polyline &s : strings)
        EXPECT_EQ(s.bars, beads);
    // The polyline runs through the 49 points from (20, 174) to (620, 174),
    // the columns 12.5 pixels apart, truncated.
    const Polyline &w1 = strings[2];
    ASSERT_EQ(w1.points.size(), 49u);
    const long long columns[] = {20, 32, 45, 57, 70};
    for (size_t k = 0; k < 5; k++)
        EXPECT_EQ(w1.points[k], std::make_pair(columns[k], 174LL));
    EXPECT_EQ(w1.points.back(), std::make_pair(620LL, 174LL));
    // The bead of point 0 comes before the first moveto, and the position
    // it saved is made current again: (0, 0), where DrawText left it.
    size_t first_bar = 0;
    while (rest[first_bar].name != "bar")
        first_bar++;
    EXPECT_EQ(rest[first_bar + 1].name, "moveto");
    EXPECT_EQ(rest[first_bar + 1].a, (std::vector<long long>{0, 0}));
    // No rest line before the first frame.
    EXPECT_EQ(count_calls(r.trace, "line"), 14u); // the wavelength marker on each page
}

TEST(WaveGeneration, EscEndsTheProgram) {
    // While waiting: play returns, main closes the graphics mode; status 0.
    Outcome waiting = pokreni("esc");
    EXPECT_EQ(waiting.status, 0);
    EXPECT_EQ(waiting.trace.back().name, "closegraph");
    EXPECT_EQ(count_calls(waiting.trace, "kbhit"), 0u);
    // During a run: closegraph and exit 0 at the key poll, before the
    // frame's samples are drawn.
    Outcome running = pokreni("space @10 esc");
    EXPECT_EQ(running.status, 0);
    std::vector<Frame> f = frames_of(running.trace);
    ASSERT_EQ(f.size(), 10u);
    ASSERT_EQ(f.back().calls.size(), 3u);
    EXPECT_EQ(f.back().calls[0].name, "kbhit");
    EXPECT_EQ(f.back().calls[1].name, "getch");
    EXPECT_EQ(f.back().calls[1].a[0], 27);
    EXPECT_EQ(f.back().calls[2].name, "closegraph");
}

TEST(WaveGeneration, ThePauseArgument) {
    struct {
        std::vector<std::string> args;
        long long pause;
    } cases[] = {
        {{}, 0},        {{"50"}, 50},     {{"12abc"}, 12},
        {{"abc"}, 0},   {{"7", "90"}, 7}, {{"127"}, 127},
        {{"300"}, 127}, {{"-5"}, 0},      {{"99999999999999999999"}, 127},
    };
    for (auto &c : cases) {
        Outcome r = pokreni("space @3 esc", c.args);
        std::vector<Frame> f = frames_of(r.trace);
        ASSERT_EQ(f.size(), 3u);
        EXPECT_EQ(f[0].pause, c.pause) << (c.args.empty() ? "" : c.args[0]);
    }
}

TEST(WaveGeneration, FramesFlipPagesAndEraseThePreviousString) {
    Outcome r = pokreni("space @6 esc");
    std::vector<Frame> f = frames_of(r.trace);
    ASSERT_EQ(f.size(), 6u);
    for (size_t n = 0; n < 5; n++) {
        // Frame n has t = 100 + n: drawn on page (t + 1) % 2, then page t % 2
        // becomes the drawing page.
        EXPECT_EQ(f[n].visual, (int)(101 + n) % 2);
        EXPECT_EQ(f[n].active, (int)(100 + n) % 2);
        ASSERT_EQ(f[n].shown.size(), 1u);
        ASSERT_EQ(f[n].erased.size(), 1u);
        EXPECT_EQ(f[n].shown[0].colour, 4);
        if (n > 0) {
            EXPECT_EQ(f[n].erased[0].points, f[n - 1].shown[0].points) << n;
        }
        // The rest line, then the erase bar in the fill that hide left.
        const std::vector<Call> &c = f[n].calls;
        EXPECT_EQ(c.back().name, "bar");
        EXPECT_EQ(c.back().a, (std::vector<long long>{15, 165, 30, 185}));
        bool rest = false;
        for (const Call &k : c)
            rest = rest || (k.name == "line" && k.a == std::vector<long long>{15, 174, 624, 174});
        EXPECT_TRUE(rest);
    }
    // The first frame erases what the strings at rest left on page 0: the
    // rows are still zero there.
    for (size_t k = 0; k < f[0].erased[0].points.size(); k++)
        EXPECT_EQ(f[0].erased[0].sample(k), 0);
}

TEST(WaveGeneration, TheStaticScreenIsDrawnInItsOrder) {
    // The calls of the start-up and of DrawText, typed from the screen's
    // description: the same on page 0 and page 1.
    std::string page = "cleardevice\n"
                       "setcolor 4\n"
                       "outtextxy 504 332 \"Brumo TEKA\\xf8 inc.\"\n"
                       "outtextxy 529 342 \"tel. 555-0123\"\n"
                       "setcolor 12\n"
                       "outtextxy 500 330 \"Brumo TEKA\\xf8 inc.\"\n"
                       "outtextxy 525 340 \"tel. 555-0123\"\n"
                       "setcolor 8\n"
                       "setfillstyle 1 1\n"
                       "bar3d 240 17 400 29 0 1\n"
                       "setcolor 9\n"
                       "rectangle 239 16 399 28\n"
                       "setcolor 11\n"
                       "outtextxy 246 20 \"   POSTANAK VALA   \"\n"
                       "setcolor 8\n"
                       "setfillstyle 1 7\n"
                       "bar3d 5 70 632 280 0 1\n"
                       "setcolor 15\n"
                       "rectangle 5 69 632 279\n"
                       "setcolor 1\n"
                       "line 21 240 21 275\n"
                       "line 38 267 21 270\n"
                       "line 38 273 21 270\n"
                       "line 221 240 221 275\n"
                       "line 204 267 221 270\n"
                       "line 204 273 221 270\n"
                       "line 21 270 221 270\n"
                       "outtextxy 70 260 \"valna duljina\"\n";
    std::string expected = "initgraph 9 1 \"\"\n"
                           "setrgbpalette 0 0 0 20\n"
                           "setlinestyle 0 0 3\n"
                           "setlinestyle 0 0 1\n"
                           "setactivepage 0\n" +
                           page + "setactivepage 1\n" + page +
                           "setvisualpage 1\n"
                           "setlinestyle 0 0 3\n";
    Outcome r = pokreni("esc");
    std::string trace = read_file(r.dir + "/trace.txt");
    EXPECT_EQ(trace.substr(0, expected.size()), expected);
}

} // namespace kymo
