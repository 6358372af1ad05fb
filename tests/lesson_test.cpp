// The lesson's figures of one program (this file is built once for each,
// linked with its own table and parameters): the text that the window and
// the page show, held against the wavelength, period, node spacing, beat
// period and path difference that the test measures itself from the frames
// of a headless run with the same command line.
#include "harness.h"
#include "kymo.h"
#include "lesson.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

namespace kymo {
namespace {

constexpr double pi = 3.141592653589793;

// ---- What the pixels show ------------------------------------------------

struct Picture {
    std::vector<uint8_t> px;
    int at(int x, int y) const { return px[(size_t)y * 640 + x]; }
};

Picture picture(const std::string &dir, long n) {
    char name[32];
    std::snprintf(name, sizeof name, "/frames/%06ld.png", n);
    Picture p;
    int w = 0, h = 0;
    EXPECT_TRUE(read_png(dir + name, p.px, w, h)) << name;
    if (w != 640 || h != 350)
        p.px.assign(640 * 350, 0);
    return p;
}

// The height above the rest line (row 174) of the string drawn in colour c
// at column x: the middle of its pixels in that column, in the grey inside
// of the string panel; false where the column has none,
// or where a bead (colour bead) covers part of it.
bool height(const Picture &p, int x, int c, int bead, double &h) {
    int n = 0;
    long sum = 0;
    for (int y = 66; y <= 293; y++) {
        int k = p.at(x, y);
        if (k == bead && bead >= 0)
            return false;
        if (k == c) {
            n++;
            sum += y;
        }
    }
    if (n == 0)
        return false;
    h = 174 - (double)sum / n;
    return true;
}

// The period of samples (s, h) that a sine wave fits best, by least squares
// with an offset, between lo and hi: scanned in steps of 0.2 per cent, then
// narrowed.
double residual(const std::vector<std::pair<double, double>> &d, double period) {
    // Normal equations of h = a + b cos + c sin.
    double m[3][4] = {};
    for (auto [s, h] : d) {
        double f[3] = {1, std::cos(2 * pi * s / period), std::sin(2 * pi * s / period)};
        for (int r = 0; r < 3; r++) {
            for (int k = 0; k < 3; k++)
                m[r][k] += f[r] * f[k];
            m[r][3] += f[r] * h;
        }
    }
    for (int c = 0; c < 3; c++)
        for (int r = c + 1; r < 3; r++) {
            double q = m[r][c] / m[c][c];
            for (int k = c; k < 4; k++)
                m[r][k] -= q * m[c][k];
        }
    double a[3];
    for (int r = 2; r >= 0; r--) {
        a[r] = m[r][3];
        for (int k = r + 1; k < 3; k++)
            a[r] -= m[r][k] * a[k];
        a[r] /= m[r][r];
    }
    double e = 0;
    for (auto [s, h] : d) {
        double v =
            a[0] + a[1] * std::cos(2 * pi * s / period) + a[2] * std::sin(2 * pi * s / period);
        e += (h - v) * (h - v);
    }
    return e;
}

double best_period(const std::vector<std::pair<double, double>> &d, double lo, double hi) {
    double best = lo, least = 1e300;
    for (double p = lo; p <= hi; p *= 1.002) {
        double e = residual(d, p);
        if (e < least) {
            least = e;
            best = p;
        }
    }
    double a = best / 1.002, b = best * 1.002;
    for (int k = 0; k < 60; k++) {
        double m1 = a + (b - a) * 0.382, m2 = a + (b - a) * 0.618;
        if (residual(d, m1) < residual(d, m2))
            b = m2;
        else
            a = m1;
    }
    return (a + b) / 2;
}

// The wavelength in pixels of the string of colour c in one picture, over
// the columns from x0 to x1.
double wavelength(const Picture &p, int c, int bead, int x0, int x1) {
    std::vector<std::pair<double, double>> d;
    for (int x = x0; x <= x1; x++) {
        double h;
        if (height(p, x, c, bead, h))
            d.push_back({x, h});
    }
    return best_period(d, 30, 1500);
}

// ---- What the program says -------------------------------------------------

// The numbers of a text, in order, read with the decimal mark given.
std::vector<double> numbers(const std::string &text, char mark) {
    std::vector<double> r;
    auto digit = [&](size_t k) { return k < text.size() && std::isdigit((unsigned char)text[k]); };
    for (size_t k = 0; k < text.size();) {
        if (!digit(k)) {
            k++;
            continue;
        }
        std::string n;
        for (; digit(k) || (text[k] == mark && digit(k + 1)); k++)
            n += digit(k) ? text[k] : '.';
        r.push_back(std::atof(n.c_str()));
    }
    return r;
}

// The number after `label` in the part of the text that begins with `part`
// (the whole text when part is empty).
double figure(const std::string &text, const std::string &part, const std::string &label) {
    size_t from = part.empty() ? 0 : text.find(part);
    EXPECT_NE(from, std::string::npos) << part << " in " << text;
    if (from == std::string::npos)
        return NAN;
    size_t at = text.find(label, from);
    EXPECT_NE(at, std::string::npos) << label << " in " << text;
    if (at == std::string::npos)
        return NAN;
    std::string n;
    for (size_t k = at + label.size();
         k < text.size() && (std::isdigit((unsigned char)text[k]) || text[k] == ','); k++)
        n += text[k] == ',' ? '.' : text[k];
    return std::atof(n.c_str());
}

// The program's figures for a command line, and their text in Croatian and
// English at 70 frames a second.
struct Said {
    layer::Figures f;
    std::string hr, en;
};
Said said(const std::vector<std::string> &args, float eighths = 0) {
    std::vector<std::string> words = {KYMO_PROGRAM};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    InitVar((short)words.size(), argv.data());
    Lmbd8 = eighths;
    poc2 = (signed char)(2 * eighths);
    Said s;
    mjere(s.f);
    layer::lesson_figures(s.f);
    layer::lesson_pace(70, 0);
    s.hr = layer::lesson_text(false);
    s.en = layer::lesson_text(true);
    return s;
}

// One command line of the program and what the test measures of it. A run
// of `frames` frames with these keys; a wave's wavelength measured in run
// frame `at`, its period at the column of point `point` over the run frames
// from `from` to `to`, in the colour the wave is drawn in (the other strings
// drawn in colour 7 and one pixel thick where the line says so).
struct Wave {
    std::vector<std::string> line; // the command line of the run measured
    int colour, bead;              // the string's colour and its beads' (-1: none)
    int at, point, from, to;
    int x0, x1; // the columns of the wavelength
};
struct Case {
    const char *program;
    const char *name;
    std::vector<std::string> line; // the command line whose figures are said
    double pause;                  // the pause of a frame, ms (0 in KYMO-PHS)
    std::vector<Wave> waves;       // wave 1 and wave 2, when they differ
    int nodes_from, nodes_to;      // run frames over which the nodes stand (0: none)
    int beat_point, beat_to;       // the beat: point and the last frame (0: none)
};

const std::vector<std::string> example = {"10", "50", "2.5", "45", "50", "1.97",
                                          "51", "4",  "1",   "15", "50", "3"};
// The example line with wave k's string alone in colour 4 and every string
// one pixel thick.
std::vector<std::string> alone(std::vector<std::string> line, int k) {
    line[7] = k == 1 ? "4" : "7";
    line[8] = k == 2 ? "4" : "7";
    line[9] = k == 3 ? "15" : "7";
    line[11] = "1";
    return line;
}
const std::vector<std::string> second = {"0",  "40", "3.5", "20", "40", "1.5",
                                         "25", "4",  "1",   "15", "40", "3"};
const std::vector<std::string> standing = {"5",  "50", "2", "30", "50", "2",
                                           "30", "4",  "1", "15", "50", "3"};

const Case cases[] = {
    // One wave: λ = 2π · 2.55 · 600/48 = 200.28 px, T = 1/0.0076 = 131.50
    // frames, 1.879 s at 70 frames a second.
    {"KYMO-GEN", "fixed", {}, 0, {{{}, 4, 12, 430, 3, 60, 660, 20, 620}}, 0, 0, 0, 0},
    {"KYMO-GEN",
     "paused 40 ms",
     {"40"},
     40,
     {{{"40"}, 4, 12, 430, 3, 60, 660, 20, 620}},
     0,
     0,
     0,
     0},
    // Two equal waves from the two ends: nodes λ/2 = 100.14 px apart.
    {"KYMO-STA", "fixed", {}, 0, {{{}, 4, 12, 430, 3, 60, 660, 20, 620}}, 430, 600, 0, 0},
    // λ = 2π · 2.55 · 12 = 192.27 px; no pause, whatever the line says.
    {"KYMO-PHS", "fixed", {"50"}, 0, {{{"50"}, 4, 12, 560, 3, 60, 660, 20, 620}}, 0, 0, 0, 0},
    // The instructions' example: λ1 = 188.50 px, T1 = 43.83 frames; λ2 =
    // 148.53 px, T2 = 38.67 frames; beats every 328.7 frames.
    {"KYMO-COR",
     "the example",
     example,
     10,
     {{alone(example, 1), 4, -1, 200, 3, 60, 400, 20, 620},
      {alone(example, 2), 4, -1, 200, 3, 60, 400, 20, 620}},
     0,
     0,
     3,
     1800},
    {"KYMO-COR",
     "long and short",
     second,
     0,
     {{alone(second, 1), 4, -1, 520, 3, 150, 700, 20, 620},
      {alone(second, 2), 4, -1, 520, 3, 150, 700, 20, 620}},
     0,
     0,
     3,
     1800},
    {"KYMO-CTR",
     "the example",
     example,
     10,
     {{alone(example, 1), 4, -1, 200, 3, 60, 400, 20, 620},
      {alone(example, 2), 4, -1, 200, 47, 60, 400, 20, 620}},
     0,
     0,
     25,
     1800},
    // One frequency from both ends: λ = 2π · 2 · 12 = 150.80 px, nodes every
    // 75.40 px.
    {"KYMO-CTR",
     "standing",
     standing,
     5,
     {{alone(standing, 1), 4, -1, 400, 3, 60, 400, 20, 620}},
     360,
     500,
     0,
     0},
};

// The run frames of a headless run of the line at 70 frames a second, Esc
// at the kbhit after the last.
Outcome run(const std::vector<std::string> &line, int frames) {
    return run_program(KYMO_PROGRAM, line,
                       "device = headless\nfps = 70\nframes = frames\nkeys = space @" +
                           std::to_string(frames + 1) + " esc");
}

// The number of the PNG of run frame k (from 1): the run's frames are the
// last ones written.
long png_of(const Outcome &r, int frames, int k) {
    long last = 0;
    for (;; last++) {
        char name[32];
        std::snprintf(name, sizeof name, "/frames/%06ld.png", last + 1);
        if (access((r.dir + name).c_str(), F_OK) != 0)
            break;
    }
    return last - frames + k;
}

int column(int p, int segments) {
    return p * 600 / segments + 20;
}

void check_wave(const Case &c, const Said &s, int k, const Wave &w) {
    SCOPED_TRACE(std::string(c.name) + ", wave " + std::to_string(k + 1));
    int frames = w.to > w.at ? w.to : w.at;
    Outcome r = run(w.line, frames);
    ASSERT_EQ(r.status, 0);
    double lambda =
        wavelength(picture(r.dir, png_of(r, frames, w.at)), w.colour, w.bead, w.x0, w.x1);
    int segments = (int)rez;
    std::vector<std::pair<double, double>> d;
    for (int n = w.from; n <= w.to; n++) {
        double h;
        if (height(picture(r.dir, png_of(r, frames, n)), column(w.point, segments), w.colour,
                   w.bead, h))
            d.push_back({n, h});
    }
    ASSERT_GT(d.size(), (size_t)(w.to - w.from) / 2);
    double period = best_period(d, 4, 2000);
    double seconds = period * (1.0 / 70 + c.pause / 1000);
    std::printf("%s %s, wave %d: measured λ %.2f px, T %.2f frames (%.3f s); %s\n", KYMO_PROGRAM,
                c.name, k + 1, lambda, period, seconds, s.hr.c_str());
    // What the frame worked out, to the measurement's half a per cent.
    EXPECT_NEAR(s.f.wave[k].wavelength, lambda, lambda * 0.005);
    EXPECT_NEAR(s.f.wave[k].period, period, period * 0.005);
    EXPECT_EQ(s.f.wave[k].motion, layer::moving_forward);
    // What the text says, to that and half its last digit.
    std::string part = s.f.alike || s.f.waves == 1 ? "" : k == 0 ? "1. val" : "2. val";
    EXPECT_NEAR(figure(s.hr, part, "\xce\xbb = "), lambda, lambda * 0.005 + 0.05) << s.hr;
    EXPECT_NEAR(figure(s.hr, part, "T = "), seconds, seconds * 0.005 + 0.005) << s.hr;
    double f = figure(s.hr, part, "f = ");
    EXPECT_NEAR(f, 1 / seconds, 0.01 / seconds) << s.hr;
    EXPECT_NEAR(figure(s.hr, part, "v = "), lambda / seconds, lambda / seconds * 0.01) << s.hr;
}

// The columns where the resultant (white) stands still over the frames of a
// standing wave: the middles of the runs of columns whose largest height
// stays below a fifth of the largest anywhere.
std::vector<double> nodes(const Outcome &r, int frames, int from, int to) {
    std::vector<double> reach(640, -1);
    for (int n = from; n <= to; n++) {
        Picture p = picture(r.dir, png_of(r, frames, n));
        for (int x = 20; x <= 620; x++) {
            double h;
            if (height(p, x, 15, -1, h))
                reach[x] = std::max(reach[x], std::fabs(h));
        }
    }
    double top = *std::max_element(reach.begin(), reach.end());
    std::vector<double> r_nodes;
    for (int x = 20; x <= 620;) {
        if (reach[x] < 0 || reach[x] >= top / 5) {
            x++;
            continue;
        }
        int a = x;
        while (x <= 620 && reach[x] < top / 5)
            x++;
        if (a > 20 && x <= 620) // not cut off by an end of the string
            r_nodes.push_back((a + x - 1) / 2.0);
    }
    return r_nodes;
}

class Figures : public ::testing::TestWithParam<Case> {};

TEST_P(Figures, AgreeWithThePixels) {
    const Case &c = GetParam();
    Said s = said(c.line);
    ASSERT_FALSE(s.hr.empty());
    // English says the same numbers with a decimal point.
    EXPECT_EQ(numbers(s.hr, ','), numbers(s.en, '.')) << s.hr << "\n" << s.en;
    for (size_t k = 1; k + 1 < s.hr.size(); k++)
        EXPECT_FALSE(s.hr[k] == '.' && std::isdigit((unsigned char)s.hr[k - 1]) &&
                     std::isdigit((unsigned char)s.hr[k + 1]))
            << s.hr;
    EXPECT_EQ(s.f.waves == 2 && !s.f.alike, c.waves.size() == 2);
    for (size_t k = 0; k < c.waves.size(); k++)
        check_wave(c, s, (int)k, c.waves[k]);
    if (c.nodes_to) {
        Outcome r = run(c.line.empty() ? c.line : alone(c.line, 3), c.nodes_to);
        std::vector<double> at = nodes(r, c.nodes_to, c.nodes_from, c.nodes_to);
        ASSERT_GE(at.size(), 3u);
        double spacing = (at.back() - at.front()) / (double)(at.size() - 1);
        std::printf("%s %s: measured nodes %.2f px apart\n", KYMO_PROGRAM, c.name, spacing);
        EXPECT_NEAR(s.f.nodes, spacing, spacing * 0.015);
        EXPECT_TRUE(s.f.nodes_half);
        EXPECT_NEAR(figure(s.hr, "", "\xce\xbb/2 = "), spacing, spacing * 0.015) << s.hr;
        EXPECT_NEAR(s.f.nodes, s.f.wave[0].wavelength / 2, 1e-9);
    } else {
        EXPECT_EQ(s.f.nodes, 0) << s.hr;
    }
    if (c.beat_to) {
        // The square of the sum at one point carries the slow cosine of the
        // two phases' difference: its period is the beat.
        Outcome r = run(alone(c.line, 3), c.beat_to);
        std::vector<std::pair<double, double>> d;
        for (int n = 60; n <= c.beat_to; n++) {
            double h;
            if (height(picture(r.dir, png_of(r, c.beat_to, n)), column(c.beat_point, (int)rez), 15,
                       -1, h))
                d.push_back({n, h * h});
        }
        double beat = best_period(d, 100, 2000);
        std::printf("%s %s: measured beat %.1f frames\n", KYMO_PROGRAM, c.name, beat);
        EXPECT_NEAR(s.f.beat, beat, beat * 0.01);
        double seconds = beat * (1.0 / 70 + c.pause / 1000);
        EXPECT_NEAR(figure(s.hr, "udari", "T = "), seconds, seconds * 0.01 + 0.005) << s.hr;
    } else {
        EXPECT_EQ(s.f.beat, 0) << s.hr;
    }
}

// The real units beside the pixels once the string's length is set: 1.2 m
// for its 600 px is 0.2 cm a pixel. KYMO-GEN's fixed wave: λ 200.28 px =
// 40.06 cm, v = λ / T = 200.28 / 1.879 s = 106.6 px/s = 0.213 m/s; KYMO-STA's
// nodes λ/2 = 100.14 px = 20.03 cm; at 6 m a pixel is 1 cm and λ 2.00 m.
#if defined(KYMO_GEN) || defined(KYMO_STA)
TEST(RealUnits, TheFiguresHaveMetresBesidePixels) {
    Said plain = said({});
    layer::lesson_length(1.2);
    std::string hr = layer::lesson_text(false), en = layer::lesson_text(true);
    EXPECT_NE(hr.find("\xce\xbb = 200,3 px = 40,1 cm, T = 1,88 s"), std::string::npos) << hr;
    EXPECT_NE(en.find("\xce\xbb = 200.3 px = 40.1 cm, T = 1.88 s"), std::string::npos) << en;
    EXPECT_NE(hr.find(" px/s = 0,213 m/s"), std::string::npos) << hr;
#ifdef KYMO_STA
    EXPECT_NE(hr.find("\xc4\x8dvorovi svakih \xce\xbb/2 = 100,1 px = 20,0 cm"), std::string::npos)
        << hr;
#endif
    layer::lesson_length(6);
    hr = layer::lesson_text(false);
    EXPECT_NE(hr.find("\xce\xbb = 200,3 px = 2,00 m"), std::string::npos) << hr;
    // Setting it is a change of the text; none again leaves the px alone.
    long before = layer::lesson_figures_said();
    layer::lesson_length(0);
    EXPECT_EQ(layer::lesson_figures_said(), before + 1);
    EXPECT_EQ(layer::lesson_text(false), plain.hr);
    layer::lesson_length(-1);
    EXPECT_EQ(layer::lesson_figures_said(), before + 1) << "below 0 is none, as it was";
}
#endif

// The cases of motion that are not a wave moving forward, each said in
// words: frequency 20.1 turns the phase 0.0899 of a turn forward a frame
// (126.228 / 2π = 20.0899), so its pattern runs back to its source; 0.5
// turns it 0.49975 of a turn, the samples changing sign from frame to frame;
// 0 leaves it still; a negative speed with frequency 45 (-0.0228 of a turn)
// runs back as well.
#ifdef KYMO_COR
TEST(Motion, WhereNoWaveMovesForwardTheTextSaysSo) {
    struct Row {
        const char *ni, *v;
        layer::Motion motion;
        const char *hr, *en;
        bool beats; // the two frequencies beat: both waves run, either way
    };
    const Row rows[] = {
        {"20.1", "2.5", layer::moving_backward, "putuje unatrag", "travels backward", true},
        {"0.5", "2.5", layer::flickering, "ne putuje naprijed", "does not travel forward", false},
        {"0", "2.5", layer::standing_still, "miruje", "stands still", false},
        {"45", "-2.5", layer::moving_backward, "putuje unatrag", "travels backward", false},
    };
    for (const Row &w : rows) {
        SCOPED_TRACE(std::string(w.ni) + " " + w.v);
        Said s = said({"0", "50", w.v, w.ni, "50", "2.5", "45", "4", "1", "15", "50", "3"});
        EXPECT_EQ(s.f.wave[0].motion, w.motion);
        EXPECT_EQ(s.f.wave[1].motion, layer::moving_forward);
        // Wave 1's part has words and no figures; wave 2's has its own.
        std::string one = s.hr.substr(0, s.hr.find("; 2. val"));
        EXPECT_NE(one.find(w.hr), std::string::npos) << s.hr;
        EXPECT_EQ(one.find("\xce\xbb"), std::string::npos) << s.hr;
        EXPECT_NE(s.en.find(w.en), std::string::npos) << s.en;
        EXPECT_NE(s.hr.find("2. val: \xce\xbb = 188,5 px"), std::string::npos) << s.hr;
        // A beat of two frequencies that both run; one frequency does not
        // beat, whichever way its waves run.
        EXPECT_EQ(s.f.beat > 0, w.beats);
    }
}
#endif

// KYMO-PHS after three presses of Right arrow: the sources' markers stand 3
// x 24 pixels apart, and the text says so, with the phase 3 x 45 degrees.
#ifdef KYMO_PHS
TEST(PathDifference, TheTextSaysTheMarkersDistance) {
    Outcome r = run_program(KYMO_PROGRAM, {},
                            "device = headless\nfps = 70\nframes = frames\n"
                            "keys = space @600 right @601 right @602 right @610 esc");
    ASSERT_EQ(r.status, 0);
    Picture p = picture(r.dir, png_of(r, 0, 0));
    // The markers: vertical bars of colour 12 from row 275 to row 307.
    std::vector<int> bars;
    for (int x = 0; x < 640; x++) {
        int n = 0;
        for (int y = 276; y <= 306; y++)
            n += p.at(x, y) == 12;
        if (n >= 25) // the ruler and the arrowheads cross them
            bars.push_back(x);
    }
    ASSERT_GE(bars.size(), 2u);
    std::vector<double> middles;
    for (size_t k = 0; k < bars.size();) {
        size_t e = k;
        while (e + 1 < bars.size() && bars[e + 1] <= bars[e] + 2) // a tick over the middle
            e++;
        middles.push_back((bars[k] + bars[e]) / 2.0);
        k = e + 1;
    }
    ASSERT_EQ(middles.size(), 2u) << ::testing::PrintToString(bars);
    double apart = middles[1] - middles[0];
    Said s = said({}, 3);
    EXPECT_EQ(s.f.eighths, 3);
    EXPECT_DOUBLE_EQ(s.f.path, apart);
    EXPECT_NE(s.hr.find("razlika hoda 3/8 \xce\xbb = " + std::to_string((int)apart) +
                        " px, razlika u fazi 135\xc2\xb0"),
              std::string::npos)
        << s.hr;
    EXPECT_NE(s.en.find("path difference 3/8 \xce\xbb = " + std::to_string((int)apart) +
                        " px, phase difference 135\xc2\xb0"),
              std::string::npos)
        << s.en;
}
#endif

std::vector<Case> of_this_program() {
    std::vector<Case> r;
    for (const Case &c : cases)
        if (std::string(c.program) == KYMO_PROGRAM)
            r.push_back(c);
    return r;
}

INSTANTIATE_TEST_SUITE_P(Lines, Figures, ::testing::ValuesIn(of_this_program()),
                         [](const ::testing::TestParamInfo<Case> &i) {
                             std::string n;
                             for (const char *p = i.param.name; *p; p++)
                                 n += std::isalnum((unsigned char)*p) ? *p : '_';
                             return n;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Figures);

} // namespace
} // namespace kymo
