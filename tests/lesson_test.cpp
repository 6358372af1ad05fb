// The lesson's figures of one program (this file is compiled once and linked
// with each program's own table and parameters, and lesson_program.cpp,
// which names the program): the text that the window and
// the page show, held against what the test measures itself on the strings
// that a headless run of the same command line draws (its trace): each
// wave's wavelength, period, direction and front, the sum's largest
// amplitude, its nodes or minima, the beat period, and in KYMO-PHS the
// path difference and the resultant's amplitude.
#include "harness.h"
#include "kymo.h"
#include "lesson.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kymo {

// The program linked in, as its file is named (lesson_program.cpp).
extern const char *const lesson_program;

namespace {

constexpr double pi = 3.141592653589793;

// ---- What the pixels show (the markers of KYMO-PHS) ----------------------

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

// The number of the PNG of run frame k (from 1) of a run whose last
// `frames` frames are its run's.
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

// ---- What the trace shows ------------------------------------------------

// The samples that a headless run drew: for each run frame (from its first
// poll) and each point of the string, the height above the rest line of the
// string drawn in a colour, NAN where the frame draws no such point.
using Samples = std::vector<std::vector<double>>;

struct Drawn {
    Outcome out;
    std::vector<Frame> frames;
    Samples of(int colour) const {
        Samples r;
        for (const Frame &f : frames) {
            std::vector<double> row((size_t)rez + 1, NAN);
            for (const Polyline &l : f.shown)
                if (l.colour == colour) {
                    size_t first = row.size() - l.points.size();
                    for (size_t k = 0; k < l.points.size(); k++)
                        row[first + k] = (double)l.sample(k);
                }
            r.push_back(row);
        }
        return r;
    }
};

// A headless run at 70 frames a second: the start key, keys (after it), and
// Esc at poll `frames` + 1.
Drawn run(const std::vector<std::string> &line, int frames, const std::string &keys = "") {
    Drawn r;
    r.out = run_program(lesson_program, line,
                        "device = headless\nfps = 70\nkeys = space " + keys + " @" +
                            std::to_string(frames + 1) + " esc");
    EXPECT_EQ(r.out.status, 0);
    r.frames = frames_of(r.out.trace);
    return r;
}

// The samples of one point over frames from to to, as (frame, height).
std::vector<std::pair<double, double>> series(const Samples &s, int p, int from, int to) {
    std::vector<std::pair<double, double>> d;
    for (int n = from; n <= to && n < (int)s.size(); n++)
        if (!std::isnan(s[n][p]))
            d.push_back({n, s[n][p]});
    return d;
}

// The least squares fit h = c + a cos(2 pi n / T) + b sin(2 pi n / T) of
// samples (n, h): (c, a, b) and the squared residual.
struct Fit {
    double c, a, b, e;
};
Fit fit(const std::vector<std::pair<double, double>> &d, double period) {
    double m[3][4] = {};
    for (auto [n, h] : d) {
        double f[3] = {1, std::cos(2 * pi * n / period), std::sin(2 * pi * n / period)};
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
    for (auto [n, h] : d) {
        double v =
            a[0] + a[1] * std::cos(2 * pi * n / period) + a[2] * std::sin(2 * pi * n / period);
        e += (h - v) * (h - v);
    }
    return {a[0], a[1], a[2], e};
}

// The period between lo and hi that a sine fits best: scanned in steps of
// 0.1 per cent, then narrowed.
double best_period(const std::vector<std::pair<double, double>> &d, double lo, double hi) {
    double best = lo, least = 1e300;
    for (double p = lo; p <= hi; p *= 1.001) {
        double e = fit(d, p).e;
        if (e < least) {
            least = e;
            best = p;
        }
    }
    double a = best / 1.001, b = best * 1.001;
    for (int k = 0; k < 60; k++) {
        double m1 = a + (b - a) * 0.382, m2 = a + (b - a) * 0.618;
        if (fit(d, m1).e < fit(d, m2).e)
            b = m2;
        else
            a = m1;
    }
    return (a + b) / 2;
}

// The slope and offset of the straight line that fits (x, y) best.
std::pair<double, double> line_fit(const std::vector<std::pair<double, double>> &d) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0, n = (double)d.size();
    for (auto [x, y] : d) {
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    double k = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return {k, (sy - k * sx) / n};
}

// What the test measures of one wave, on the string of its own colour.
struct Measured {
    bool still = false;    // no point of it moves over the frames
    double period = 0;     // frames
    double wavelength = 0; // pixels
    bool away = false;     // the crests run away from the source
    double front = 0;      // pixels a frame, 0 where it does not cross
};

Measured measure(const Samples &s, bool mirrored, int from, int to) {
    Measured m;
    int points = (int)rez + 1;
    double px = 600 / rez;
    // The front, as a stopwatch takes it: the frames from the first one in
    // which the point after the source moves to the first one in which
    // the point before the far end does.
    auto moves = [&](int d) {
        int p = mirrored ? points - 1 - d : d;
        for (int n = 0; n < (int)s.size(); n++)
            if (!std::isnan(s[n][p]) && s[n][p] != 0)
                return n;
        return -1;
    };
    int near = moves(1), far = moves(points - 2);
    if (near >= 0 && far > near)
        m.front = (points - 3) * px / (far - near);
    // The period at the middle point, and the phase of each point in it.
    int mid = points / 2;
    std::vector<std::pair<double, double>> d = series(s, mid, from, to);
    double lo = 1e9, hi = -1e9;
    for (auto [n, h] : d) {
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    if (d.empty() || hi - lo < 2) {
        m.still = true;
        return m;
    }
    m.period = best_period(d, 2, 3000);
    std::vector<std::pair<double, double>> phase;
    double last = 0;
    for (int p = 0; p < points; p++) {
        std::vector<std::pair<double, double>> e = series(s, p, from, to);
        if (e.size() < 20)
            continue;
        Fit f = fit(e, m.period);
        if (std::hypot(f.a, f.b) < 3)
            continue;
        double psi = std::atan2(f.b, f.a);
        if (!phase.empty())
            while (psi - last > pi)
                psi -= 2 * pi;
        if (!phase.empty())
            while (psi - last < -pi)
                psi += 2 * pi;
        phase.push_back({p, psi});
        last = psi;
    }
    double k = line_fit(phase).first; // radians a point
    m.wavelength = 2 * pi / std::fabs(k) * px;
    // A crest keeps its phase: it moves toward the points of larger phase.
    m.away = (k > 0) != mirrored;
    return m;
}

// The largest displacement of the sum over the frames along the string as
// it is drawn, straight between its points: at every tenth of a point.
std::vector<double> reach(const Samples &s, int from, int to) {
    std::vector<double> r((size_t)rez * 10 + 1, 0);
    for (int n = from; n <= to && n < (int)s.size(); n++)
        for (size_t k = 0; k < r.size(); k++) {
            size_t p = k / 10;
            double f = (k % 10) / 10.0;
            double h = f == 0 ? s[n][p] : s[n][p] * (1 - f) + s[n][p + 1] * f;
            if (!std::isnan(h))
                r[k] = std::max(r[k], std::fabs(h));
        }
    return r;
}

// The minima of the sum's reach along the string, in points: the lowest
// place of each stretch where it is below half its largest, neither end of
// the string in it; with the reach there.
std::vector<std::pair<double, double>> minima(const std::vector<double> &r) {
    double top = *std::max_element(r.begin(), r.end());
    std::vector<std::pair<double, double>> at;
    for (size_t k = 0; k < r.size();) {
        if (r[k] >= top / 2) {
            k++;
            continue;
        }
        size_t a = k, low = k;
        for (; k < r.size() && r[k] < top / 2; k++)
            if (r[k] < r[low])
                low = k;
        if (a > 0 && k < r.size())
            at.push_back({low / 10.0, r[low]});
    }
    return at;
}

// ---- What the program says -------------------------------------------------

// The numbers of a text, in order, read with the decimal mark given; a
// no-break space between digits keeps the thousands of one number.
std::vector<double> numbers(const std::string &text, char mark) {
    std::vector<double> r;
    auto digit = [&](size_t k) { return k < text.size() && std::isdigit((unsigned char)text[k]); };
    for (size_t k = 0; k < text.size();) {
        if (!digit(k)) {
            k++;
            continue;
        }
        std::string n;
        for (;;) {
            if (digit(k)) {
                n += text[k++];
            } else if (text[k] == mark && digit(k + 1)) {
                n += '.';
                k++;
            } else if (text.compare(k, 2, "\xc2\xa0") == 0 && digit(k + 2)) {
                k += 2;
            } else {
                break;
            }
        }
        r.push_back(std::atof(n.c_str()));
    }
    return r;
}

// The number after `label` in the part of the text that begins with `part`
// (the whole text when part is empty), read with a decimal comma.
double figure(const std::string &text, const std::string &part, const std::string &label) {
    size_t from = part.empty() ? 0 : text.find(part);
    EXPECT_NE(from, std::string::npos) << part << " in " << text;
    if (from == std::string::npos)
        return NAN;
    size_t at = text.find(label, from);
    EXPECT_NE(at, std::string::npos) << label << " in " << text;
    if (at == std::string::npos)
        return NAN;
    at += label.size();
    if (text.compare(at, 7, "\xce\xbb/2 = ") == 0) // the nodes of a standing wave
        at += 7;
    std::vector<double> n = numbers(text.substr(at), ',');
    return n.empty() ? NAN : n[0];
}

bool has(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

// The program's figures for a command line, and their text in Croatian and
// English at 70 frames a second.
struct Said {
    layer::Figures f;
    std::string hr, en;
};
Said said(const std::vector<std::string> &args, float eighths = 0) {
    std::vector<std::string> words = {lesson_program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (std::string &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    InitVar((short)words.size(), argv.data());
    Lmbd8 = eighths;
    KutP2 = -eighths;
    poc2 = (signed char)(2 * eighths);
    Said s;
    mjere(s.f);
    layer::lesson_figures(s.f);
    layer::lesson_pace(70, 0);
    s.hr = layer::lesson_text(false);
    s.en = layer::lesson_text(true);
    return s;
}

// One command line and the frames over which the test measures it: the
// front from the run's start, the periods, wavelengths, the sum's reach
// and the beat over frames from to to, once both waves cover the string;
// the beat sought between beat_lo and beat_hi frames (0: not measured).
struct Case {
    const char *program;
    const char *name;
    std::vector<std::string> line;
    double pause; // the pause of a frame, ms (0 in KYMO-PHS)
    int from, to;
    double beat_lo, beat_hi;
};

// In the lines of two waves, wave 1 is drawn in colour 4, wave 2 in 1 and
// their sum in 15, as in the programs of fixed parameters.
const Case cases[] = {
    // One wave: λ = 2π · 2.55 · 600/48 = 200.28 px, T = 1/0.0076 = 131.50
    // frames.
    {"KYMO-GEN", "fixed", {}, 0, 300, 900, 0, 0},
    {"KYMO-GEN", "paused 40 ms", {"40"}, 40, 300, 900, 0, 0},
    // Two equal waves from the two ends: nodes λ/2 = 100.14 px apart.
    {"KYMO-STA", "fixed", {}, 0, 450, 900, 0, 0},
    // A wave and its reflection: KYMO-GEN's wave, and nodes λ/2 apart once
    // the reflected wave has come back to the source (about 786 frames).
    {"KYMO-REF", "fixed end", {}, 0, 850, 1300, 0, 0},
    {"KYMO-REF", "free end", {"0", "1"}, 0, 850, 1300, 0, 0},
    // The instructions' example: T1 = 43.83 frames, T2 = 38.67; beats
    // every 328.7 frames.
    {"KYMO-COR",
     "the example",
     {"10", "50", "2.5", "45", "50", "1.97", "51", "4", "1", "15", "50", "3"},
     10,
     200,
     1600,
     200,
     500},
    {"KYMO-CTR",
     "the example",
     {"10", "50", "2.5", "45", "50", "1.97", "51", "4", "1", "15", "50", "3"},
     10,
     200,
     1600,
     200,
     500},
    // The phase of wave 1 turns 0.0994 forward a frame, wave 2's 0.1005
    // back: beats every 1 / 0.0010 frames, not 1 / 0.2; wave 1 runs back to
    // its source; both wavelengths are longer than the string.
    {"KYMO-COR",
     "opposite turns",
     {"0", "40", "8", "1.1", "40", "8", "0.9", "4", "1", "15", "50", "1"},
     0,
     100,
     2600,
     500,
     2000},
    {"KYMO-CTR",
     "opposite turns, paused",
     {"10", "30", "6", "1.02", "30", "6", "0.98", "4", "1", "15", "50", "3"},
     10,
     400,
     2800,
     500,
     2000},
    // Wave 1 turns 0.299 of a turn a frame: its crests jump more than a
    // quarter of a wavelength.
    {"KYMO-COR",
     "stroboscopic",
     {"0", "40", "2.5", "1.3", "30", "2.5", "45", "4", "1", "15", "50", "1"},
     0,
     200,
     900,
     3.4,
     4},
    // Either side of a quarter turn a frame: 0.24986 and 0.25027.
    {"KYMO-CTR",
     "near a quarter",
     {"0", "40", "2.5", "1.2505", "30", "2.5", "1.2509", "4", "1", "15", "50", "1"},
     0,
     200,
     2800,
     0,
     0},
    // One frequency from the two ends, unequal amplitudes: minima of 20 px
    // λ/2 = 75.40 px apart, the sum's amplitude 80 px at most.
    {"KYMO-CTR",
     "standing, unequal",
     {"5", "50", "2", "30", "30", "2", "30", "4", "1", "15", "50", "3"},
     5,
     300,
     700,
     0,
     0},
    {"KYMO-CTR",
     "standing",
     {"5", "50", "2", "30", "50", "2", "30", "4", "1", "15", "50", "3"},
     5,
     300,
     700,
     0,
     0},
    // One frequency, wave 2 running toward its source: both patterns run
    // to the right, and their sum has points at rest 2π / (1/2 - 1/4)
    // points apart.
    {"KYMO-CTR",
     "the same way",
     {"0", "40", "2", "30", "40", "-4", "30", "4", "1", "15", "50", "1"},
     0,
     700,
     1100,
     0,
     0},
    // ... and with nearly equal speeds, further apart than the string is
    // long.
    {"KYMO-CTR",
     "the same way, far apart",
     {"0", "40", "2", "30", "40", "-2.05", "30", "4", "1", "15", "50", "1"},
     0,
     1000,
     1400,
     0,
     0},
    // From the left, one frequency, wave 1 with a negative speed: it runs
    // back, and the sum stands.
    {"KYMO-COR",
     "backward, standing",
     {"0", "50", "-2.5", "45", "50", "2.5", "45", "4", "1", "15", "50", "1"},
     0,
     700,
     1100,
     0,
     0},
    // Wave 1 of frequency 0: its phase never changes, its front never
    // leaves the source.
    {"KYMO-COR",
     "still",
     {"0", "40", "2.5", "0", "40", "2.5", "45", "4", "1", "15", "50", "1"},
     0,
     300,
     700,
     0,
     0},
};

// What the text says of wave k, held against what the test measured.
void check_wave(const Case &c, const Said &s, int k, const Measured &m) {
    SCOPED_TRACE("wave " + std::to_string(k + 1));
    const layer::WaveFigures &w = s.f.wave[k];
    std::string part = s.f.alike || s.f.waves == 1 ? "" : k == 0 ? "1. val" : "2. val";
    std::string end = s.f.waves == 2 && !s.f.alike && k == 0 ? "; 2. val" : "; ";
    size_t at = part.empty() ? 0 : s.hr.find(part);
    std::string hr = s.hr.substr(at, s.hr.find(end, at + 1) - at);
    double frame = 1.0 / 70 + c.pause / 1000;
    std::printf("  wave %d: measured %s, T %.2f frames = %.4f s, λ %.1f px, %s, front %.2f px/s\n",
                k + 1, m.still ? "still" : "moving", m.period, m.period * frame, m.wavelength,
                m.away ? "away from the source" : "toward the source", m.front / frame);
    std::printf("          shown: %s\n", hr.c_str());
    if (m.still) {
        EXPECT_TRUE(has(hr, "miruje")) << hr;
        EXPECT_EQ(w.front, 0);
        EXPECT_EQ(m.front, 0);
        return;
    }
    // The wavelength and the period: what the frame worked out to the
    // measurement's half a per cent, the text to that and its three digits.
    EXPECT_NEAR(w.wavelength, m.wavelength, m.wavelength * 0.005);
    EXPECT_NEAR(w.period, m.period, m.period * 0.005);
    EXPECT_NEAR(figure(hr, "", "\xce\xbb = "), m.wavelength, m.wavelength * 0.01) << hr;
    EXPECT_NEAR(figure(hr, "", "T = "), m.period * frame, m.period * frame * 0.01) << hr;
    EXPECT_NEAR(figure(hr, "", "f = "), 1 / (m.period * frame), 0.01 / (m.period * frame)) << hr;
    if (m.wavelength > 610 || m.wavelength < 590) {
        EXPECT_EQ(has(hr, "(dulja od niti)"), m.wavelength > 600) << hr;
    }
    // Crests that jump a quarter wavelength or more a frame come back in 4
    // frames or less.
    bool strobe = m.period <= 4;
    EXPECT_EQ(has(hr, "stroboskopski u\xc4\x8dinak"), strobe) << hr;
    EXPECT_EQ(has(hr, "v = "), !strobe) << hr;
    if (!strobe) {
        EXPECT_NEAR(figure(hr, "", "v = "), m.wavelength / (m.period * frame),
                    m.wavelength / (m.period * frame) * 0.015)
            << hr;
        EXPECT_EQ(has(hr, "unatrag, prema izvoru"), !m.away) << hr;
    }
    // The front's average speed, from the source to the far end.
    ASSERT_GT(m.front, 0);
    EXPECT_NEAR(w.front, m.front, m.front * 0.04);
    if (strobe || !m.away) {
        EXPECT_NEAR(figure(hr, "",
                           "\xc4\x8d"
                           "elo napreduje "),
                    m.front / frame, m.front / frame * 0.04)
            << hr;
    }
}

class Figures : public ::testing::TestWithParam<Case> {};

TEST_P(Figures, AgreeWithTheTrace) {
    const Case &c = GetParam();
    Said s = said(c.line);
    ASSERT_FALSE(s.hr.empty());
    std::printf("%s %s:\n", lesson_program, c.name);
    // English says the same numbers with a decimal point.
    EXPECT_EQ(numbers(s.hr, ','), numbers(s.en, '.')) << s.hr << "\n" << s.en;
    for (size_t k = 1; k + 1 < s.hr.size(); k++)
        EXPECT_FALSE(s.hr[k] == '.' && std::isdigit((unsigned char)s.hr[k - 1]) &&
                     std::isdigit((unsigned char)s.hr[k + 1]))
            << s.hr;
    // Three significant digits: no number of the text has more.
    for (double n : numbers(s.hr, ',')) {
        double scaled = n;
        while (scaled != 0 && std::fabs(scaled) < 100)
            scaled *= 10;
        EXPECT_NEAR(scaled, std::round(scaled), 1e-6) << n << " in " << s.hr;
    }
    Drawn r = run(c.line, c.to);
    bool two = program.drugi != nema;
    Measured m1 = measure(r.of(col1), false, c.from, c.to);
    check_wave(c, s, 0, m1);
    if (two && !s.f.alike) {
        Measured m2 = measure(r.of(col2), program.drugi == zrcalno, c.from, c.to);
        check_wave(c, s, 1, m2);
    }
    if (!two)
        return;
    Samples sum = r.of(col3);
    double frame = 1.0 / 70 + c.pause / 1000;
    // The sum's reach along the string: its largest, and its minima.
    std::vector<double> reached = reach(sum, c.from, c.to);
    double top = *std::max_element(reached.begin(), reached.end());
    std::vector<std::pair<double, double>> low = minima(reached);
    double least = 1e9, spacing = 0;
    for (auto [p, h] : low)
        least = std::min(least, h);
    if (low.size() >= 2)
        spacing = (low.back().first - low.front().first) / (double)(low.size() - 1) * 600 / rez;
    std::printf("  sum: measured largest %.0f px, %zu minima", top, low.size());
    if (low.size() >= 2)
        std::printf(" %.1f px apart, of %.0f px", spacing, least);
    std::printf("\n");
    // The frame's own largest, to the pixels that each wave's samples lose.
    if (s.f.largest > 0) {
        EXPECT_NEAR(s.f.largest, top, 2 + top * 0.01);
    }
    if (!m1.still) {
        EXPECT_NEAR(figure(s.hr, "",
                           "najve\xc4\x87"
                           "a amplituda zbroja "),
                    top, 2 + top * 0.01)
            << s.hr;
    }
    // Points at rest, to the pixels that the samples lose, are nodes.
    if (low.size() >= 2) {
        EXPECT_NEAR(s.f.minima, spacing, spacing * 0.02);
        if (least <= 2) {
            EXPECT_EQ(s.f.least, 0);
            EXPECT_NEAR(figure(s.hr, "", "\xc4\x8dvorovi svakih "), spacing, spacing * 0.02)
                << s.hr;
            EXPECT_TRUE(has(s.en, "nodes every")) << s.en;
        } else {
            EXPECT_NEAR(s.f.least, least, 2);
            EXPECT_NEAR(figure(s.hr, "", "|A1 \xe2\x88\x92 A2| = "), least, 2) << s.hr;
            EXPECT_NEAR(figure(s.hr, "|A1", " px, svakih "), spacing, spacing * 0.02) << s.hr;
            EXPECT_FALSE(has(s.hr, "\xc4\x8dvorovi")) << s.hr;
        }
    } else {
        EXPECT_EQ(s.f.minima, 0);
        EXPECT_FALSE(has(s.hr, "\xc4\x8dvorovi") || has(s.hr, "svakih")) << s.hr;
    }
    if (c.beat_hi > 0) {
        // The square of the sum at one point carries the slow cosine of the
        // two phases' difference: its period is the beat.
        std::vector<std::pair<double, double>> d;
        for (auto [n, h] : series(sum, (int)rez / 2, c.from, c.to))
            d.push_back({n, h * h});
        double beat = best_period(d, c.beat_lo, c.beat_hi);
        std::printf("  beat: measured %.1f frames = %.4f s\n", beat, beat * frame);
        EXPECT_NEAR(s.f.beat, beat, beat * 0.01);
        EXPECT_NEAR(figure(s.hr, "udari", "T = "), beat * frame, beat * frame * 0.015) << s.hr;
    }
}

// The real units beside the pixels once the string's length is set, to
// three digits as the pixels: 1.2 m for its 600 px is 0.2 cm a pixel.
// KYMO-GEN's fixed wave: λ 200.28 px = 40.06 cm, v = λ / T = 200.28 / 1.879
// s = 106.6 px/s = 0.213 m/s; KYMO-STA's nodes λ/2 = 100.14 px = 20.03 cm;
// at 6 m a pixel is 1 cm and λ 2.00 m.
void real_units() {
    Said plain = said({});
    layer::lesson_length(1.2);
    std::string hr = layer::lesson_text(false), en = layer::lesson_text(true);
    EXPECT_NE(hr.find("\xce\xbb = 200 px = 40,1 cm, T = 1,88 s"), std::string::npos) << hr;
    EXPECT_NE(en.find("\xce\xbb = 200 px = 40.1 cm, T = 1.88 s"), std::string::npos) << en;
    EXPECT_NE(hr.find(" px/s = 0,213 m/s"), std::string::npos) << hr;
    if (std::string(lesson_program) == "KYMO-STA") {
        EXPECT_NE(hr.find("\xc4\x8dvorovi svakih \xce\xbb/2 = 100 px = 20,0 cm"), std::string::npos)
            << hr;
    }
    layer::lesson_length(6);
    hr = layer::lesson_text(false);
    EXPECT_NE(hr.find("\xce\xbb = 200 px = 2,00 m"), std::string::npos) << hr;
    // Setting it is a change of the text; none again leaves the px alone.
    long before = layer::lesson_figures_said();
    layer::lesson_length(0);
    EXPECT_EQ(layer::lesson_figures_said(), before + 1);
    EXPECT_EQ(layer::lesson_text(false), plain.hr);
    layer::lesson_length(-1);
    EXPECT_EQ(layer::lesson_figures_said(), before + 1) << "below 0 is none, as it was";
}

// KYMO-REF: the standing wave's nodes lie from the end where the text says:
// the last one a node spacing from a fixed end, which is a node itself, half
// of it from a free end, an antinode.
void nodes_from_the_end() {
    struct {
        std::vector<std::string> args;
        double part; // of the node spacing, from the end to the nearest node
        const char *hr, *en;
    } ends[] = {
        {{"0", "0"}, 1, "; \xc4\x8dvor na \xc4\x8dvrstom kraju", "; a node at the fixed end"},
        {{"0", "1"},
         0.5,
         "; trbuh na slobodnom kraju, prvi \xc4\x8dvor \xce\xbb/4 = 50,1 px od njega",
         "; an antinode at the free end, the first node \xce\xbb/4 = 50.1 px from it"},
    };
    for (auto &e : ends) {
        Said s = said(e.args);
        EXPECT_TRUE(has(s.hr, e.hr)) << s.hr;
        EXPECT_TRUE(has(s.en, e.en)) << s.en;
        Drawn r = run(e.args, 1000);
        std::vector<std::pair<double, double>> low = minima(reach(r.of(col3), 850, 1000));
        ASSERT_GE(low.size(), 3u);
        // The end point, point 48.
        EXPECT_NEAR((rez - low.back().first) * 600 / rez, s.f.minima * e.part, 1.5)
            << low.back().first;
    }
}

// KYMO-PHS after three presses of Right arrow: the sources' markers stand 3
// x 24 pixels apart, and the text says so, with the phase 3 x 45 degrees.
void markers_distance() {
    Outcome r = run_program(lesson_program, {},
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

// KYMO-PHS at each path difference from 0/8 to 8/8, one press of Right
// arrow every 200 frames: the largest displacement of the resultant
// (white) over each press's frames, against the amplitude that the text
// says, and the words for reinforcement at 0/8 and 8/8, for cancellation
// at 4/8.
void resultants_amplitude() {
    std::string keys;
    for (int n = 1; n <= 8; n++)
        keys.append("@").append(std::to_string(400 + 200 * n)).append(" right ");
    Drawn r = run({}, 2400, keys);
    said({}); // the parameters, and the colour of the resultant
    Samples sum = r.of(col3);
    for (int n = 0; n <= 8; n++) {
        SCOPED_TRACE(std::to_string(n) + "/8");
        int from = 400 + 200 * n + 30, to = 400 + 200 * n + 190;
        std::vector<double> reached = reach(sum, from, to);
        double top = *std::max_element(reached.begin(), reached.end());
        Said s = said({}, (float)n);
        std::printf("%d/8: measured %.0f px; shown: %s\n", n, top, s.hr.c_str());
        EXPECT_NEAR(s.f.largest, top, 2);
        EXPECT_NEAR(figure(s.hr, "razlika hoda", "/8)| = "), top, 2) << s.hr;
        EXPECT_NEAR(figure(s.en, "path difference", "/8)| = "), top, 2) << s.en;
        EXPECT_EQ(has(s.hr, "valovi se poja\xc4\x8d"
                            "avaju"),
                  n == 0 || n == 8)
            << s.hr;
        EXPECT_EQ(has(s.en, "the waves reinforce each other"), n == 0 || n == 8) << s.en;
        EXPECT_EQ(has(s.hr, "valovi se poni\xc5\xa1tavaju"), n == 4) << s.hr;
        EXPECT_EQ(has(s.en, "the waves cancel each other"), n == 4) << s.en;
    }
}

// The tests of some programs alone, each registered in those programs'
// binaries.
class Own : public ::testing::Test {
  public:
    explicit Own(void (*run)()) : body(run) {}
    void TestBody() override { body(); }

  private:
    void (*body)();
};
struct OwnTest {
    const char *programs, *suite, *name;
    void (*body)();
};
const OwnTest own_tests[] = {
    {"KYMO-GEN KYMO-STA", "RealUnits", "TheFiguresHaveMetresBesidePixels", real_units},
    {"KYMO-REF", "Reflection", "TheTextSaysWhereTheNodesLieFromTheEnd", nodes_from_the_end},
    {"KYMO-PHS", "PathDifference", "TheTextSaysTheMarkersDistance", markers_distance},
    {"KYMO-PHS", "PathDifference", "TheTextSaysTheResultantsAmplitude", resultants_amplitude},
};
const bool own_registered = [] {
    for (const OwnTest &t : own_tests)
        if ((" " + std::string(t.programs) + " ").find(" " + std::string(lesson_program) + " ") !=
            std::string::npos)
            ::testing::RegisterTest(
                t.suite, t.name, nullptr, nullptr, __FILE__, __LINE__,
                [body = t.body]() -> ::testing::Test * { return new Own(body); });
    return true;
}();

std::vector<Case> of_this_program() {
    std::vector<Case> r;
    for (const Case &c : cases)
        if (std::string(c.program) == lesson_program)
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
