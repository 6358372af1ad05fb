// KYMO-PHS run headless: its static screen with the source markers and the
// path-difference ruler, the arrow keys that step the path difference, the
// superposition that the resultant shows, and the frames without a pause.
//
// With the headless key script, "@N" puts keys in the buffer before the N-th
// kbhit, the key poll of the N-th frame of the run (frames[N - 1]). Wave 2
// has covered the string only after about 410 frames, so arrows at frame 450
// and later are taken.
#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

Outcome pokreni(const std::string &keys, const std::vector<std::string> &args = {}) {
    return run_program("KYMO-PHS", args, "device = headless\nfps = 0\nkeys = " + keys);
}

// A call as "name a b c" followed by its text in quotes, if any.
std::string zapis(const Call &c) {
    std::string s = c.name;
    for (long long a : c.a)
        s.append(" ").append(std::to_string(a));
    if (c.has_text)
        s += " \"" + c.text + "\"";
    return s;
}

std::string natpis(int n) {
    return "     Razlika hoda valova: " + std::to_string(n) + "/8 valne duljine";
}

// The path differences shown by the redraws of a run, one per frame that
// clears the pages; each redraw clears both pages and labels both.
std::vector<int> razlike(const std::vector<Frame> &frames) {
    std::vector<int> r;
    for (const Frame &f : frames) {
        size_t brisanja = count_calls(f.calls, "cleardevice");
        if (brisanja == 0)
            continue;
        EXPECT_EQ(brisanja, 2u);
        std::vector<std::string> oznake;
        for (const Call &c : f.calls)
            if (c.name == "outtextxy" && c.a == std::vector<long long>{150, 24})
                oznake.push_back(c.text);
        EXPECT_EQ(oznake.size(), 2u);
        int n = oznake.empty() ? -1 : oznake[0][26] - '0';
        EXPECT_EQ(oznake, std::vector<std::string>(2, natpis(n)));
        r.push_back(n);
    }
    return r;
}

// The string of one colour drawn in a frame: exactly one.
const Polyline &nit(const Frame &f, int boja) {
    const Polyline *p = nullptr;
    for (const Polyline &s : f.shown)
        if (s.colour == boja) {
            EXPECT_EQ(p, nullptr) << "two strings in colour " << boja;
            p = &s;
        }
    if (!p)
        std::abort();
    return *p;
}

// The lines of a frame drawn in one colour, as "x1 y1 x2 y2".
std::vector<std::string> crte(const Frame &f, int boja) {
    std::vector<std::string> r;
    long long c = -1;
    for (const Call &k : f.calls) {
        if (k.name == "setcolor")
            c = k.a[0];
        else if (k.name == "line" && c == boja)
            r.push_back(zapis(k).substr(5));
    }
    return r;
}

std::string ponovi(const std::string &s, int n) {
    std::string r;
    for (int k = 0; k < n; k++)
        r += s;
    return r;
}

} // namespace

// The static screen, the same on both pages: credits, title box with the
// label, string panel, then the markers in light red, three pixels wide, and
// the ruler with its nine ticks and its text in blue, one pixel wide.
TEST(Phs, StaticScreenHasTheMarkersAndTheRuler) {
    Outcome r = pokreni("@5 esc");
    ASSERT_EQ(r.status, 0);
    std::vector<std::string> strana = {
        "cleardevice",
        "setcolor 4",
        "outtextxy 504 332 \"Ro-vanta\"",
        "outtextxy 529 342 *",
        "setcolor 12",
        "outtextxy 500 330 \"Ro-vanta\"",
        "outtextxy 525 340 *",
        "setcolor 8",
        "setfillstyle 1 1",
        "bar3d 140 17 500 40 0 1",
        "setcolor 9",
        "rectangle 139 16 499 39",
        "setcolor 11",
        "outtextxy 150 24 \"" + natpis(0) + "\"",
        "setcolor 8",
        "setfillstyle 1 7",
        "bar3d 5 65 632 323 0 1",
        "setcolor 15",
        "rectangle 4 64 631 322",
        "setcolor 12",
        "setlinestyle 0 0 3",
        "line 20 275 20 307", // wave 1: marker and arrowhead opening right
        "line 30 297 20 300",
        "line 30 303 20 300",
        "line 20 275 20 307", // wave 2 at 0/8: arrowhead opening left
        "line 10 297 20 300",
        "line 10 303 20 300",
        "setcolor 1",
        "setlinestyle 0 0 1",
        "line 20 300 212 300",
        "line 20 294 20 306", // ticks every 24 pixels: 0, 1/2, 1 long,
        "line 44 299 44 301", // 1/4 and 3/4 middle, the odd eighths short
        "line 68 297 68 303",
        "line 92 299 92 301",
        "line 116 294 116 306",
        "line 140 299 140 301",
        "line 164 297 164 303",
        "line 188 299 188 301",
        "line 212 294 212 306",
        "outtextxy 17 308 \"0          1/2          1\"",
    };
    std::vector<std::string> ocekivano = {"initgraph 9 1 \"\"", "setrgbpalette 0 20 0 0",
                                          "setlinestyle 0 0 3", "setlinestyle 0 0 1"};
    for (const char *p : {"setactivepage 0", "setactivepage 1"}) {
        ocekivano.push_back(p);
        ocekivano.insert(ocekivano.end(), strana.begin(), strana.end());
    }
    ocekivano.push_back("setvisualpage 1");
    ocekivano.push_back("setlinestyle 0 0 3");
    ASSERT_GE(r.trace.size(), ocekivano.size());
    for (size_t k = 0; k < ocekivano.size(); k++) {
        const std::string &e = ocekivano[k], z = zapis(r.trace[k]);
        if (e.back() == '*')
            EXPECT_EQ(z.substr(0, e.size() - 1), e.substr(0, e.size() - 1)) << k;
        else
            EXPECT_EQ(z, e) << k;
    }
}

TEST(Phs, StartUpFailurePrintsThePrompt) {
    Outcome r = run_program("KYMO-PHS", {}, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.substr(0, 8), "Gre{ka: ");
    const std::string poruka = "\n[ikni bilo koji botun za prekid:";
    ASSERT_GE(r.out.size(), poruka.size());
    EXPECT_EQ(r.out.substr(r.out.size() - poruka.size()), poruka);
}

// Which keys change the path difference: the arrows once wave 2 covers the
// string, within 0/8 to 8/8; nothing else, and nothing before that.
TEST(Phs, ArrowKeysStepThePathDifference) {
    const std::string osam = ponovi(" right", 8);
    struct {
        std::string keys;
        std::vector<int> razlike; // the path difference after each redraw
    } cases[] = {
        // Eight presses, one per frame from frame 450, then a ninth.
        {"space @450" + osam + " right @470 esc", {1, 2, 3, 4, 5, 6, 7, 8}},
        // Right at 8/8 does nothing, Left then steps back.
        {"space @450" + osam + " @470 right @480 left @490 esc", {1, 2, 3, 4, 5, 6, 7, 8, 7}},
        {"space @450 left @460 esc", {}},
        {"space @450 right @460 left left @470 esc", {1, 0}},
        // Before wave 2 has covered the string.
        {"space @100 right @200 left @380 right @390 esc", {}},
        // Letters with the codes of the arrows, without the leading 0.
        {"space @100 M @200 K @450 M @460 K @470 right @480 K @490 M @500 esc", {1}},
        // An arrow on the start screen starts the run; the first key poll
        // reads its second code and ignores it.
        {"right @450 left @460 esc", {}},
        {"left @450 right @460 esc", {1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys);
        Outcome r = pokreni(c.keys);
        EXPECT_EQ(r.status, 0);
        std::vector<Frame> frames = frames_of(r.trace);
        EXPECT_EQ(razlike(frames), c.razlike);
    }
}

// The frame of a change: both pages redrawn with the new label and the
// wave-2 marker 24 pixels further per eighth, the counter restarted at 0 so
// that the frame draws on page 1 and shows it, and wave 2 and the resultant
// drawn from point 2n.
TEST(Phs, ChangeRedrawsAndRestartsTheCounter) {
    Outcome r = pokreni("space @450" + ponovi(" right", 8) + " @460 esc");
    ASSERT_EQ(r.status, 0);
    std::vector<Frame> frames = frames_of(r.trace);
    ASSERT_EQ(frames.size(), 460u);
    for (int n = 1; n <= 8; n++) {
        SCOPED_TRACE(n);
        const Frame &f = frames[449 + n - 1];
        ASSERT_EQ(razlike({f}), std::vector<int>{n});
        int x2 = 20 + 24 * n, a2 = 10 + 24 * n;
        std::vector<std::string> markeri = {
            "20 275 20 307",
            "30 297 20 300",
            "30 303 20 300",
            std::to_string(x2) + " 275 " + std::to_string(x2) + " 307",
            std::to_string(a2) + " 297 " + std::to_string(x2) + " 300",
            std::to_string(a2) + " 303 " + std::to_string(x2) + " 300",
        };
        std::vector<std::string> oba = markeri;
        oba.insert(oba.end(), markeri.begin(), markeri.end());
        EXPECT_EQ(crte(f, 12), oba);
        // t = 0: drawn on page 1, then page 0 becomes the drawing page.
        EXPECT_EQ(f.visual, 1);
        EXPECT_EQ(f.active, 0);
        // Wave 1 from point 0, its source at phase 0: -50 cos 0. Wave 2 and
        // the resultant from point 2n, wave 2's source at phase
        // 2n / 2.55 - n pi/4 = -0.0011 n: -50 cos of it, truncated, is -49.
        const Polyline &v1 = nit(f, 4), &v2 = nit(f, 1), &v3 = nit(f, 15);
        ASSERT_EQ(v1.points.size(), 51u);
        EXPECT_EQ(v1.points[0].first, 20);
        EXPECT_EQ(v1.sample(0), -50);
        for (const Polyline *p : {&v2, &v3}) {
            ASSERT_EQ(p->points.size(), (size_t)(51 - 2 * n));
            EXPECT_EQ(p->points[0].first, x2);
            EXPECT_EQ(p->points.back().first, 620);
        }
        EXPECT_EQ(v2.sample(0), -49);
        EXPECT_EQ(v3.sample(0), v1.sample(2 * n) - 49);
        // The fills of the beads: white on the resultant, a shade lighter
        // than the string on the waves; colour 7 where hide erases.
        std::vector<std::string> ispune;
        for (size_t k = 2; k < f.calls.size(); k++)
            if (f.calls[k].name == "setlinestyle" && f.calls[k].a[0] == 4)
                ispune.push_back(zapis(f.calls[k - 2]) + ", " + zapis(f.calls[k - 1]));
        EXPECT_EQ(ispune, (std::vector<std::string>{
                              "setcolor 15, setfillstyle 1 15", "setcolor 1, setfillstyle 1 9",
                              "setcolor 4, setfillstyle 1 12", "setcolor 7, setfillstyle 1 7",
                              "setcolor 7, setfillstyle 1 7", "setcolor 7, setfillstyle 1 7"}));
        // Beads from point 2n on, at points 16, 32, 48 (columns 212, 404,
        // 596), each centred on its point.
        std::vector<long long> ocekivana;
        for (int p = 16; p <= 48; p += 16)
            if (p >= 2 * n)
                ocekivana.push_back(20 + 12 * p);
        for (const Polyline *p : {&v2, &v3}) {
            std::vector<long long> zrna;
            for (const auto &b : p->bars) {
                zrna.push_back(b[0] + 4);
                EXPECT_EQ(b[2] - b[0], 8);
            }
            EXPECT_EQ(zrna, ocekivana);
        }
    }
    // The frame after the last change, t = 1, shows page 0.
    EXPECT_EQ(frames[457].visual, 0);
    EXPECT_EQ(frames[457].active, 1);
}

// Superposition over the thousand frames after the change: the resultant
// from point 2n on against wave 1 at the same point.
TEST(Phs, ResultantReinforcesOrCancels) {
    struct {
        int n;      // presses of Right at frame 450
        int faktor; // resultant = faktor x wave 1
        int tolerancija;
    } cases[] = {
        {0, 2, 0}, // from the start of the run: wave 2 equals wave 1
        {4, 0, 1}, // half a wavelength: cancellation
        {8, 2, 1}, // a whole wavelength: reinforcement
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.n);
        int od = c.n ? 449 + c.n : 1; // frame of the change
        Outcome r = pokreni("space @450" + ponovi(" right", c.n) + " @" +
                            std::to_string(od + 1000) + " esc");
        ASSERT_EQ(r.status, 0);
        std::vector<Frame> frames = frames_of(r.trace);
        ASSERT_EQ(frames.size(), (size_t)(od + 1000));
        int najvise = 0;
        for (int k = od; k < od + 1000; k++) {
            const Frame &f = frames[k - 1];
            const Polyline &v1 = nit(f, 4), &v3 = nit(f, 15);
            ASSERT_EQ(v3.points.size(), (size_t)(51 - 2 * c.n));
            for (int p = 2 * c.n; p <= 50; p++)
                najvise = std::max(najvise,
                                   (int)std::abs(v3.sample(p - 2 * c.n) - c.faktor * v1.sample(p)));
        }
        EXPECT_LE(najvise, c.tolerancija);
    }
}

// Esc, or an extended key whose second code is 27, ends the program in the
// key poll, before the frame draws anything.
TEST(Phs, EscEndsTheRun) {
    struct {
        const char *keys;
        size_t frames;
        std::vector<std::string> poziv; // the calls of the last frame
    } cases[] = {
        {"space @500 esc", 500, {"kbhit 1", "getch 27", "closegraph"}},
        {"space @500 0 27", 500, {"kbhit 1", "getch 0", "getch 27", "closegraph"}},
        {"space @100 0 27", 100, {"kbhit 1", "getch 0", "getch 27", "closegraph"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keys);
        Outcome r = pokreni(c.keys);
        EXPECT_EQ(r.status, 0);
        ASSERT_FALSE(r.trace.empty());
        EXPECT_EQ(r.trace.back().name, "closegraph");
        std::vector<Frame> frames = frames_of(r.trace);
        ASSERT_EQ(frames.size(), c.frames);
        std::vector<std::string> poziv;
        for (const Call &k : frames.back().calls)
            poziv.push_back(zapis(k));
        EXPECT_EQ(poziv, c.poziv);
    }
}

// A run that is never switched off, once its script is used up: limit
// polls find nothing, and the next one finds Esc, which ends the program
// with its recording and trace complete. The default limit's run, of 5001
// frames, goes without a recording: 71 seconds of it at 50 pictures a
// second would take most of the test's time, and the recording ends at the
// limit's Esc as it does in the shorter runs.
TEST(Phs, AnEndlessRunEndsAtTheLimit) {
    struct {
        const char *limit;
        size_t frames; // the frames of the run: limit empty polls, one Esc
        bool recorded;
    } cases[] = {{"limit = 10\n", 11, true}, {"limit = 0\n", 1, true}, {"", 5001, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.limit);
        // A run past its bound is stopped there (60 seconds): it would
        // otherwise fill the disk.
        Outcome r = run_program("KYMO-PHS", {},
                                std::string("device = headless\nfps = 0\nkeys = space\n") +
                                    (c.recorded ? "record = r.gif\n" : "") + c.limit,
                                "", 60);
        ASSERT_EQ(r.status, 0);
        std::vector<Frame> frames = frames_of(r.trace);
        ASSERT_EQ(frames.size(), c.frames);
        for (size_t k = 0; k + 1 < frames.size(); k++)
            ASSERT_EQ(zapis(frames[k].calls[0]), "kbhit 0") << k;
        std::vector<std::string> poziv;
        for (const Call &k : frames.back().calls)
            poziv.push_back(zapis(k));
        EXPECT_EQ(poziv, (std::vector<std::string>{"kbhit 1", "getch 27", "closegraph"}));
        if (!c.recorded)
            continue;
        std::string gif = read_file(r.dir + "/r.gif");
        ASSERT_GT(gif.size(), 6u);
        EXPECT_EQ(gif.substr(0, 6), "GIF89a");
        EXPECT_EQ(gif.back(), ';'); // the recording's trailer: complete
    }
}

// One group of the key script larger than a PC's keyboard buffer ever was:
// every code reaches the program, one arrow press a frame, and the Esc
// after them ends it.
TEST(Phs, AGroupOfTwoHundredArrowPressesArrivesWhole) {
    Outcome r = pokreni("space @450" + ponovi(" right", 200) + " esc");
    EXPECT_EQ(r.status, 0);
    std::vector<long long> kodovi;
    for (const Call &c : r.trace)
        if (c.name == "getch")
            kodovi.push_back(c.a.at(0));
    std::vector<long long> ocekivano = {32};
    for (int n = 0; n < 200; n++) {
        ocekivano.push_back(0);
        ocekivano.push_back(77);
    }
    ocekivano.push_back(27);
    EXPECT_EQ(kodovi, ocekivano);
    // 449 frames before the group, one for each press, one for the Esc.
    EXPECT_EQ(frames_of(r.trace).size(), 449u + 200 + 1);
    EXPECT_EQ(razlike(frames_of(r.trace)), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// The pause on the command line is read and not used: every frame pauses
// 0 ms.
TEST(Phs, FramesDoNotPause) {
    const std::vector<std::string> argumenti[] = {{}, {"50"}, {"127"}};
    for (const std::vector<std::string> &args : argumenti) {
        SCOPED_TRACE(args.empty() ? "" : args[0]);
        Outcome r = pokreni("space @300 esc", args);
        EXPECT_EQ(r.status, 0);
        std::vector<Frame> frames = frames_of(r.trace);
        ASSERT_EQ(frames.size(), 300u);
        frames.pop_back(); // the Esc frame ends before its pause
        for (const Frame &f : frames)
            ASSERT_EQ(f.pause, 0);
        EXPECT_EQ(count_calls(r.trace, "delay"), 299u);
    }
}
