// KYMO-REF: a wave reflected at a fixed and at a free end, held against a
// model of its own, and the program's arguments, keys and screen.
//
// The model: the incident wave is KYMO-GEN's wave (amplitude 50, speed 2.55,
// frequency 15, 48 segments) on a string twice as long, 0 to 2L + 1 with
// L = 48: the phase of the point at distance d in frame t is t * Omg + d / v
// stored in single precision, its sample -A cos of it truncated toward zero;
// the front moves on by one while the phase of the front point lies in the
// first quadrant, the front point at rest; once the key has switched the
// source off the tail moves on at each downward crossing of the rest line at
// the tail point. On the string the incident wave is its points 0 to L, and
// the reflected wave at point x is -1 (fixed end) or +1 (free end) times its
// point 2L - x, which its front reaches after the end; the sum is the two
// added. The run ends once the tail has passed 2L.
#include "harness.h"
#include "kymo.h"
#include "pages.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kymo {
namespace {

constexpr int L = 48;

struct Model {
    short row[2][2 * L + 2] = {};
    int front = 0, tail = 0;
    bool off = false;
    short frame = 100; // the frame counter of the run's first frame
    double phase = 0;

    bool runs() const { return tail <= 2 * L; }

    void step() {
        const float A = 50, v = 2.55f, Omg = (float)(15 * 6.28L);
        short *now = row[frame & 1], *before = row[(frame + 1) & 1];
        for (int d = 0; d <= front; d++) {
            if (d < tail) {
                now[d] = 0;
                continue;
            }
            float p = (float)((long double)frame * Omg + (long double)d / v);
            phase = p;
            now[d] = (short)(long)(-(long double)A * std::cos((double)p));
        }
        if (std::cos(phase) > 0 && std::sin(phase) > 0 && front <= 2 * L)
            front++;
        now[front] = 0;
        if (now[tail] <= 0 && before[tail] >= 0 && off) {
            now[tail] = 0;
            tail++;
        }
        frame++;
    }

    // The three strings of the frame last stepped, points 0 to L.
    short incident(int x) const { return row[(frame - 1) & 1][x]; }
    short reflected(int x, int sign) const {
        return (short)(sign * row[(frame - 1) & 1][2 * L - x]);
    }
};

Outcome pokreni(const std::string &keys, const std::vector<std::string> &args = {}) {
    return run_program("KYMO-REF", args, "device = headless\nfps = 0\nkeys = " + keys);
}

struct Kraj {
    const char *arg;
    int sign;
};
const Kraj fixed = {"0", -1}, free_end = {"1", 1};

class Reflection : public ::testing::TestWithParam<Kraj> {};

// A whole run against the model: 1,000 frames with the source on, then the
// key, and the frames until the run ends by itself.
TEST_P(Reflection, TheRunIsTheModels) {
    const Kraj k = GetParam();
    const int key = 1000; // read in the 1,000th frame, n = 999
    Outcome r = pokreni("space @" + std::to_string(key) + " x", {"0", k.arg});
    ASSERT_EQ(r.status, 0);
    std::vector<Frame> f = frames_of(r.trace);
    Model m;
    size_t n = 0;
    int first_reflected = -1, formed = -1, swing_end = 0, swing = 0;
    for (; m.runs(); n++) {
        m.off = m.off || (int)n == key - 1;
        m.step();
        ASSERT_LT(n, f.size()) << "the run ended before the model's";
        ASSERT_EQ(f[n].shown.size(), 3u) << n;
        const Polyline &sum = f[n].shown[0], &ref = f[n].shown[1], &inc = f[n].shown[2];
        ASSERT_EQ(sum.colour, 15);
        ASSERT_EQ(ref.colour, 1);
        ASSERT_EQ(inc.colour, 4);
        ASSERT_EQ(sum.points.size(), 49u);
        for (int x = 0; x <= L; x++) {
            ASSERT_EQ(inc.sample(x), m.incident(x)) << "frame " << n << " point " << x;
            ASSERT_EQ(ref.sample(x), m.reflected(x, k.sign)) << "frame " << n << " point " << x;
            ASSERT_EQ(sum.sample(x), m.incident(x) + m.reflected(x, k.sign))
                << "frame " << n << " point " << x;
        }
        // The end point: 0 at a fixed end in every frame, twice the
        // incident wave at a free one.
        if (k.sign < 0)
            ASSERT_EQ(sum.sample(L), 0) << n;
        else
            ASSERT_EQ(sum.sample(L), 2 * inc.sample(L)) << n;
        swing_end = std::max(swing_end, (int)std::abs(sum.sample(L)));
        bool any = false;
        for (int x = 0; x <= L; x++)
            any = any || ref.sample(x) != 0;
        if (any && first_reflected < 0) {
            first_reflected = (int)n;
            // It starts at the end, with the sign of the end.
            for (int x = 0; x < L; x++)
                EXPECT_EQ(ref.sample(x), 0) << x;
            EXPECT_NE(inc.sample(L), 0);
            EXPECT_EQ(ref.sample(L), k.sign * inc.sample(L));
        }
        if (formed < 0 && m.front > 2 * L)
            formed = (int)n;
        // The standing wave, from the reflected front's return to the
        // source to the key: nodes every 8 points from the end at a fixed
        // end (48, 40, ..., 0), from point 44 at a free one (λ/2 = 8.01
        // points), where the end and every 8th point from it swing.
        if (formed >= 0 && (int)n > formed && (int)n < key - 1) {
            for (int x = k.sign < 0 ? L : L - 4; x >= 0; x -= 8)
                ASSERT_LE(std::abs(sum.sample(x)), 3) << "frame " << n << " node " << x;
            for (int x = k.sign < 0 ? L - 4 : L; x >= 0; x -= 8)
                swing = std::max(swing, (int)std::abs(sum.sample(x)));
        }
    }
    // KYMO-GEN's front stands at point 49 in the frame with t = 493: there
    // point 48 moves first, and the reflected wave starts.
    EXPECT_EQ(first_reflected, 393);
    // The reflected front back at the source about 393 frames later.
    EXPECT_GT(formed, 393 + 380);
    EXPECT_LT(formed, 393 + 400);
    EXPECT_GE(swing, 95);
    EXPECT_LE(swing, 100);
    if (k.sign > 0) {
        EXPECT_GE(swing_end, 95);
    } else {
        EXPECT_EQ(swing_end, 0);
    }
    // The run's end: as many frames as the model's run.
    EXPECT_EQ(f.size(), n);
    for (const Polyline &p : f.back().shown)
        for (size_t x = 0; x < p.points.size(); x++)
            EXPECT_EQ(p.sample(x), 0);
}

INSTANTIATE_TEST_SUITE_P(Ends, Reflection, ::testing::Values(fixed, free_end),
                         [](const ::testing::TestParamInfo<Kraj> &i) {
                             return std::string(i.param.sign < 0 ? "Fixed" : "Free");
                         });

// The kind of end is read like atol: 1 is the free end, any other value the
// fixed one; the text under the title says which.
TEST(ReflectionArguments, PauseAndKindOfEnd) {
    struct {
        std::vector<std::string> args;
        long long pause;
        bool free;
    } cases[] = {
        {{}, 0, false},
        {{"5"}, 5, false},
        {{"5", "1"}, 5, true},
        {{"0", "1abc"}, 0, true},
        {{"0", " +1"}, 0, true},
        {{"0", "01"}, 0, true},
        {{"0", "0"}, 0, false},
        {{"0", "2"}, 0, false},
        {{"0", "-1"}, 0, false},
        {{"0", "abc"}, 0, false},
        {{"0", ""}, 0, false},
        {{"0", "4294967297"}, 0, false},
        {{"300", "1", "0"}, 127, true},
        {{"-5", "0", "1"}, 0, false},
    };
    for (auto &c : cases) {
        Outcome r = pokreni("space @3 esc", c.args);
        std::string what = c.args.size() > 1 ? c.args[1] : "(none)";
        std::vector<Frame> f = frames_of(r.trace);
        ASSERT_EQ(f.size(), 3u) << what;
        EXPECT_EQ(f[0].pause, c.pause) << what;
        std::vector<std::string> texts;
        for (const Call &call : calls_before(r.trace, "getch"))
            if (call.name == "outtextxy" && call.a[1] == 40)
                texts.push_back(call.text);
        EXPECT_EQ(texts, std::vector<std::string>(2, c.free ? "slobodni kraj" : "~vrsti kraj"))
            << what;
    }
}

// The keys as KYMO-STA's: Esc while waiting and during a run, the first key
// of a run switches the source off and later ones do nothing, a key waiting
// when the run starts stops the source before it moves.
TEST(ReflectionKeys, EscWaitingAndRunning) {
    Outcome waiting = pokreni("esc");
    EXPECT_EQ(waiting.status, 0);
    EXPECT_EQ(waiting.trace.back().name, "closegraph");
    EXPECT_EQ(count_calls(waiting.trace, "kbhit"), 0u);
    Outcome running = pokreni("space @10 esc", {"0", "1"});
    EXPECT_EQ(running.status, 0);
    std::vector<Frame> f = frames_of(running.trace);
    ASSERT_EQ(f.size(), 10u);
    ASSERT_EQ(f.back().calls.size(), 3u);
    EXPECT_EQ(f.back().calls[1].name, "getch");
    EXPECT_EQ(f.back().calls[1].a[0], 27);
    EXPECT_EQ(f.back().calls[2].name, "closegraph");
}

TEST(ReflectionKeys, OnlyTheFirstKeySwitchesOff) {
    for (const Kraj &k : {fixed, free_end}) {
        Outcome one = pokreni("space @500 x", {"0", k.arg});
        Outcome many = pokreni("space @501 x @511 y @711 z", {"0", k.arg});
        std::vector<Frame> a = frames_of(one.trace), b = frames_of(many.trace);
        ASSERT_EQ(a.size(), b.size()) << k.arg;
        for (size_t n = 0; n < a.size(); n++)
            for (size_t s = 0; s < 3; s++)
                ASSERT_EQ(a[n].shown[s].points, b[n].shown[s].points) << n;
        // The source goes off at the key, the train runs to the end and
        // back: the run ends by itself, after more than the way there and
        // back (2 x 393 frames) from the key.
        EXPECT_GT(a.size(), 500u + 2 * 393u);
        EXPECT_LT(a.size(), 500u + 132u + 2 * 400u);
    }
}

TEST(ReflectionKeys, AKeyWaitingAtTheStartStopsTheSourceAtOnce) {
    // The second code of a two-code key: the tail passes the front at once
    // and moves one point a frame, to the end and back, 2L + 1 frames in
    // all; the strings stay at rest.
    Outcome r = pokreni("home", {"0", "1"});
    EXPECT_EQ(r.status, 0);
    std::vector<Frame> f = frames_of(r.trace);
    EXPECT_EQ(f.size(), 2u * L + 1);
    for (const Frame &fr : f)
        for (const Polyline &p : fr.shown)
            for (size_t x = 0; x < p.points.size(); x++)
                ASSERT_EQ(p.sample(x), 0);
}

// The screen: both pages alike, the strings at rest with their beads on the
// nodes, the end drawn beside point 48.
void otvori(const char *kraj) {
    std::string dir = temp_dir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    write_file(dir + "/VGA.DRV", "device = headless\nfps = 0\n");
    char ime[] = "KYMO-REF", pauza[] = "0";
    std::string k = kraj;
    char *argv[] = {ime, pauza, k.data(), nullptr};
    InitVar(3, argv);
    InitGraphics();
}

TEST(ReflectionScreen, TheEndsAndTheMarkers) {
    otvori("0");
    DrawText();
    EXPECT_EQ(std::memcmp(layer::page[0], layer::page[1], sizeof layer::page[0]), 0);
    EXPECT_EQ(layer::visual, 1);
    const auto &p = layer::page[1];
    EXPECT_EQ(p[322][4], 15);  // the panel's edge
    EXPECT_EQ(p[150][627], 8); // the wall, in dark grey
    EXPECT_EQ(p[104][630], 15);
    EXPECT_EQ(p[174][622], 7); // clear of the strings' end
    EXPECT_EQ(p[260][621], 1); // the node arrow at point 48
    EXPECT_EQ(p[260][21], 1);  // the wavelength from point 0
    EXPECT_EQ(p[260][221], 1); // to point 16
    closegraph();

    otvori("1");
    DrawText();
    EXPECT_EQ(layer::page[1][70][626], 8); // the rod, along the swing
    EXPECT_EQ(layer::page[1][278][625], 8);
    EXPECT_EQ(layer::page[1][174][622], 7);
    EXPECT_EQ(layer::page[1][290][621], 1); // the antinode arrow below it
    EXPECT_EQ(layer::page[1][260][621], 7);
    EXPECT_EQ(layer::page[1][260][71], 1);  // the wavelength from point 4
    EXPECT_EQ(layer::page[1][260][271], 1); // to point 20
    closegraph();
}

TEST(ReflectionScreen, BeadsSitOnTheNodes) {
    // A bead of point x covers columns q + 16 to q + 24, q = x * 12.5.
    auto bead = [](int point) {
        long long q = (long long)(point * 12.5);
        return std::vector<long long>{q + 16, 170, (long long)(point * 12.5 + 24), 178};
    };
    struct {
        const char *kraj;
        std::vector<int> sum, waves;
    } cases[] = {
        {"0", {0, 8, 16, 24, 32, 40, 48}, {0, 16, 32, 48}},
        {"1", {4, 12, 20, 28, 36, 44, 48}, {4, 20, 36}}, // and the ring at the end
    };
    for (auto &c : cases) {
        Outcome r = pokreni("esc", {"0", c.kraj});
        std::vector<Polyline> s = strings_of(calls_before(r.trace, "getch"));
        ASSERT_EQ(s.size(), 3u);
        std::vector<std::vector<long long>> sum, waves;
        for (int x : c.sum)
            sum.push_back(bead(x));
        for (int x : c.waves)
            waves.push_back(bead(x));
        EXPECT_EQ(s[0].colour, 15);
        EXPECT_EQ(s[0].bars, sum) << c.kraj;
        EXPECT_EQ(s[1].colour, 1);
        EXPECT_EQ(s[1].bars, waves) << c.kraj;
        EXPECT_EQ(s[2].colour, 4);
        EXPECT_EQ(s[2].bars, waves) << c.kraj;
    }
}

TEST(ReflectionScreen, TheStaticScreenIsDrawnInItsOrder) {
    // The title box's part, typed from the picture's description.
    Outcome r = pokreni("esc", {"0", "1"});
    std::string trace = read_file(r.dir + "/trace.txt");
    std::string top = "setcolor 11\n"
                      "outtextxy 246 20 \"  ODBIJANJE VALA\"\n"
                      "outtextxy 268 40 \"slobodni kraj\"\n"
                      "setcolor 8\n"
                      "setfillstyle 1 7\n"
                      "bar3d 5 65 632 323 0 1\n"
                      "setcolor 15\n"
                      "rectangle 4 64 631 322\n";
    EXPECT_NE(trace.find("setrgbpalette 0 0 20 20\n"), std::string::npos);
    size_t first = trace.find(top);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(trace.find(top, first + 1), std::string::npos); // on both pages
}

} // namespace
} // namespace kymo
