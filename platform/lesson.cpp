// What the frame says of its run (lesson.h), kept for the devices, each
// change of the run's state told to the device (its lesson entry), and the
// figures said as a line of text.
#include "device.h"
#include "lesson.h"

#include <cmath>
#include <cstdio>

namespace layer {
namespace {

RunState said_state = run_waiting;
int said_eighths;
bool said_covered;

Figures said_figures;
long figures_said;

double length_m; // the string's length in metres; 0 none

int pace_fps;   // pages a second; 0 unpaced
int speed_said; // the factor 2^speed_said

// The rows of the last lesson_kept frames, a ring.
short rows[lesson_kept][56];
short row_first[lesson_kept], row_points[lesson_kept];
long rows_said;

bool same(const WaveFigures &a, const WaveFigures &b) {
    return a.motion == b.motion && a.wavelength == b.wavelength && a.period == b.period;
}

bool same(const Figures &a, const Figures &b) {
    return a.waves == b.waves && a.alike == b.alike && same(a.wave[0], b.wave[0]) &&
           same(a.wave[1], b.wave[1]) && a.pause_ms == b.pause_ms && a.nodes == b.nodes &&
           a.nodes_half == b.nodes_half && a.beat == b.beat && a.eighths == b.eighths &&
           a.path == b.path;
}

// A number with the given decimals, a decimal comma in Croatian.
std::string number(double v, int decimals, bool english) {
    char s[64];
    std::snprintf(s, sizeof s, "%.*f", decimals, v);
    std::string r = s;
    if (!english)
        for (char &c : r)
            if (c == '.')
                c = ',';
    return r;
}

// Decimals that leave three significant digits (at least one, at most three).
int digits(double v) {
    return v < 1 ? 3 : v < 10 ? 2 : 1;
}

// A length of px pixels, with the real one beside it when the string's
// length is set: in m from 1 m up, in cm below.
std::string pixels(double px, int decimals, bool english) {
    std::string r = number(px, decimals, english) + " px";
    if (length_m > 0) {
        double m = px * length_m / 600;
        r += m >= 1 ? " = " + number(m, digits(m), english) + " m"
                    : " = " + number(m * 100, digits(m * 100), english) + " cm";
    }
    return r;
}

} // namespace

// How long a frame lasts, in seconds: (1/fps + the pause) / factor; 0
// unpaced.
double lesson_frame_seconds() {
    if (pace_fps <= 0)
        return 0;
    return (1.0 / pace_fps + said_figures.pause_ms / 1000) / std::ldexp(1.0, speed_said);
}

namespace {

// A period of p frames in seconds, or in frames when unpaced.
std::string period(double p, bool english) {
    double s = lesson_frame_seconds();
    if (s == 0)
        return "T = " + number(p, 1, english) + (english ? " frames" : " kadrova");
    return "T = " + number(p * s, p * s < 10 ? 2 : 1, english) + " s";
}

std::string wave(const WaveFigures &w, bool english) {
    switch (w.motion) {
    case moving_backward:
        return english ? "travels backward, toward its source" : "putuje unatrag, prema izvoru";
    case standing_still:
        return english ? "stands still" : "miruje";
    case flickering:
        return english ? "does not travel forward: its phase turns a quarter of a turn or more "
                         "from one frame to the next"
                       : "ne putuje naprijed: faza mu se od slike do slike zakre\xc4\x87"
                         "e za \xc4\x8d"
                         "etvrt okreta ili vi\xc5\xa1"
                         "e";
    case moving_forward:
        break;
    }
    std::string r =
        "\xce\xbb = " + pixels(w.wavelength, 1, english) + ", " + period(w.period, english);
    double s = lesson_frame_seconds();
    if (s > 0) {
        double f = 1 / (w.period * s);
        r += ", f = " + number(f, digits(f), english) + " Hz";
        double v = w.wavelength * f;
        r += ", v = " + number(v, 1, english) + " px/s";
        if (length_m > 0) {
            double ms = v * length_m / 600;
            r += " = " + number(ms, digits(ms), english) + " m/s";
        }
    }
    return r;
}

} // namespace

void lesson_state(RunState state, int eighths, bool covered) {
    if (state == said_state && eighths == said_eighths && covered == said_covered)
        return;
    said_state = state;
    said_eighths = eighths;
    said_covered = covered;
    if (device->lesson)
        device->lesson(state, eighths, covered);
}

RunState lesson_run_state() {
    return said_state;
}
int lesson_eighths() {
    return said_eighths;
}
bool lesson_covered() {
    return said_covered;
}

void lesson_figures(const Figures &f) {
    if (figures_said > 0 && same(f, said_figures))
        return;
    said_figures = f;
    figures_said++;
}

const Figures &lesson_said_figures() {
    return said_figures;
}

long lesson_figures_said() {
    return figures_said;
}

void lesson_pace(int fps, int speed) {
    pace_fps = fps;
    speed_said = speed;
}

void lesson_length(double metres) {
    double m = metres > 0 ? metres : 0; // NaN too
    if (m == length_m)
        return;
    length_m = m;
    figures_said++;
}

double lesson_said_length() {
    return length_m;
}

std::string lesson_text(bool english) {
    if (figures_said == 0)
        return "";
    const Figures &f = said_figures;
    std::string r;
    if (f.waves == 1 || f.alike) {
        r = wave(f.wave[0], english);
    } else {
        r = (english ? "wave 1: " : "1. val: ") + wave(f.wave[0], english);
        r += (english ? "; wave 2: " : "; 2. val: ") + wave(f.wave[1], english);
    }
    if (f.nodes > 0)
        r += std::string(english ? "; nodes every " : "; \xc4\x8dvorovi svakih ") +
             (f.nodes_half ? "\xce\xbb/2 = " : "") + pixels(f.nodes, 1, english);
    if (f.beat > 0)
        r += std::string(english ? "; beats: " : "; udari: ") + period(f.beat, english);
    if (f.eighths >= 0)
        r += std::string(english ? "; path difference " : "; razlika hoda ") +
             std::to_string(f.eighths) + "/8 \xce\xbb = " + pixels(f.path, 0, english) +
             (english ? ", phase difference " : ", razlika u fazi ") +
             std::to_string(45 * f.eighths) + "\xc2\xb0";
    return r;
}

void lesson_samples(const short *row, int first, int n) {
    long k = rows_said % lesson_kept;
    n = n < 0 ? 0 : n > 56 ? 56 : n;
    for (int p = 0; p < n; p++)
        rows[k][p] = row[p];
    row_first[k] = (short)(first < 0 ? 0 : first);
    row_points[k] = (short)n;
    rows_said++;
}

long lesson_rows() {
    return rows_said;
}

bool lesson_sample(long ago, int p, short &s) {
    if (ago < 0 || ago >= rows_said || ago >= lesson_kept)
        return false;
    long k = (rows_said - 1 - ago) % lesson_kept;
    if (p < row_first[k] || p >= row_points[k])
        return false;
    s = rows[k][p];
    return true;
}

int lesson_points() {
    return rows_said ? row_points[(rows_said - 1) % lesson_kept] : 0;
}

} // namespace layer
