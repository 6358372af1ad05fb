// What the frame says of its run (lesson.h), kept for the devices, each
// change of the run's state told to the device (its lesson entry), and the
// figures said as a line of text.
#include "device.h"
#include "lesson.h"

#include <cmath>
#include <cstdio>

namespace layer {
namespace {

// The state last told to the device. lesson_state compares with these three, so a first call with
// run_waiting, 0 and false tells the device nothing.
RunState said_state = run_waiting;
int said_eighths;
bool said_covered;

Figures said_figures;
// Goes up with each change of the figures or of the string's length. While it is 0, lesson_text
// gives an empty text.
long figures_said;

double length_m; // the string's length in metres; 0 none

int pace_fps;   // pages a second; 0 unpaced
int speed_said; // the factor 2^speed_said

// The rows of the last lesson_kept frames, a ring.
short rows[lesson_kept][56];
// Points row_first to row_points - 1 of a kept row can be read: row_points is an end counted from
// index 0, not a count from row_first.
short row_first[lesson_kept], row_points[lesson_kept];
// Rows taken since the start, not wrapped: the next row goes to slot rows_said % lesson_kept.
long rows_said;

bool same(const WaveFigures &a, const WaveFigures &b) {
    return a.motion == b.motion && a.wavelength == b.wavelength && a.period == b.period &&
           a.front == b.front;
}

// Equality is exact, without a tolerance. A field added to the figures must be added here too, or
// a change in it alone goes unnoticed by lesson_figures.
bool same(const Figures &a, const Figures &b) {
    return a.waves == b.waves && a.alike == b.alike && same(a.wave[0], b.wave[0]) &&
           same(a.wave[1], b.wave[1]) && a.pause_ms == b.pause_ms && a.minima == b.minima &&
           a.least == b.least && a.minima_half == b.minima_half && a.largest == b.largest &&
           a.end == b.end && a.beat == b.beat && a.eighths == b.eighths && a.path == b.path;
}

// A number to three significant digits, a decimal comma in Croatian, the
// thousands of a larger one apart by a no-break space: 0,0714, 1,88, 17,5,
// 200, 16 400, 101 000.
std::string number(double v, bool english) {
    // Zero has no logarithm to take the exponent from.
    if (v == 0 || !std::isfinite(v))
        return "0";
    double e = std::floor(std::log10(std::fabs(v)));
    // The place of the third significant digit: 16384 has e = 4 and unit 100, so it rounds to
    // 16400; 0.0714 has e = -2 and unit 0.0001.
    double unit = std::pow(10.0, e - 2);
    v = std::round(v / unit) * unit;
    e = std::floor(std::log10(std::fabs(v))); // 9.996 is 10.0
    char s[64];
    if (e >= 2) {
        std::snprintf(s, sizeof s, "%.0f", v);
        std::string digits = s, r;
        for (size_t k = 0; k < digits.size(); k++) {
            // A space goes in where the digits left are a multiple of three: 16400 gets it at k =
            // 2. The test for '-' keeps -164 from getting one right after its sign.
            if (k > 0 && (digits.size() - k) % 3 == 0 && digits[k - 1] != '-')
                r += "\xc2\xa0";
            r += digits[k];
        }
        return r;
    }
    // 2 - e decimals make three digits in all: two for 1.88 (e = 0), one for 17.5 (e = 1), four
    // for 0.0714 (e = -2).
    std::snprintf(s, sizeof s, "%.*f", (int)(2 - e), v);
    std::string r = s;
    if (!english)
        for (char &c : r)
            if (c == '.')
                c = ',';
    return r;
}

// Texts in Croatian and in English.
std::string say(bool english, const char *hr, const char *en) {
    return english ? en : hr;
}

// A length of px pixels, with the real one beside it when the string's
// length is set: in m from 1 m up, in cm below. A whole number of pixels
// (the path difference, the sources' distance) is said whole.
std::string pixels(double px, bool english, bool whole = false) {
    // A whole number goes round number(), which would cut 1234 to three digits.
    std::string r = (whole ? std::to_string(std::lround(px)) : number(px, english)) + " px";
    if (length_m > 0) {
        // The string is 600 pixels long: at 3 m, 200 px are 1 m and 100 px are 50 cm.
        double m = px * length_m / 600;
        r += m >= 1 ? " = " + number(m, english) + " m" : " = " + number(m * 100, english) + " cm";
    }
    return r;
}

} // namespace

// How long a frame lasts, in seconds: (1/fps + the pause) / factor; 0
// unpaced.
double lesson_frame_seconds() {
    // Callers take 0 as the sign of an unpaced run and must test for it before dividing by it.
    if (pace_fps <= 0)
        return 0;
    // At 50 pages a second without a pause a frame lasts 0.02 s; at speed -1 the factor is 1/2 and
    // it lasts 0.04 s.
    return (1.0 / pace_fps + said_figures.pause_ms / 1000) / std::ldexp(1.0, speed_said);
}

namespace {

// A period of p frames in seconds, or in frames when unpaced.
std::string period(double p, bool english) {
    double s = lesson_frame_seconds();
    if (s == 0)
        return "T = " + number(p, english) + say(english, " kadrova", " frames");
    return "T = " + number(p * s, english) + " s";
}

// A speed of p pixels a frame in pixels a second, with m/s beside it when
// the string's length is set.
std::string speed(double p, bool english) {
    // Only for a paced run, where a frame's time is not 0; wave() returns before it comes here
    // otherwise.
    double v = p / lesson_frame_seconds();
    std::string r = number(v, english) + " px/s";
    if (length_m > 0)
        r += " = " + number(v * length_m / 600, english) + " m/s";
    return r;
}

// Wavelength first, then what the motion allows: a still wave ends there, an unpaced one has no Hz
// or px/s, and only a paced wave that isn't moving forward goes on to the front's speed.
std::string wave(const WaveFigures &w, bool english) {
    std::string r = "\xce\xbb = " + pixels(w.wavelength, english);
    if (w.wavelength > 600)
        r += say(english, " (dulja od niti)", " (longer than the string)");
    if (w.motion == standing_still)
        return r + say(english, ", miruje: faza mu je u svakoj slici ista",
                       ", stands still: its phase is the same in every frame");
    r += ", " + period(w.period, english);
    double s = lesson_frame_seconds();
    if (s == 0) {
        if (w.motion == moving_backward)
            r += say(english, ", putuje unatrag, prema izvoru",
                     ", travels backward, toward its source");
        if (w.motion == stroboscopic)
            r += say(english, ", stroboskopski u\xc4\x8dinak", ", stroboscopic effect");
        return r;
    }
    // The period is in frames: 20 frames of 0.02 s make 0.4 s, so 2.5 Hz.
    double f = 1 / (w.period * s);
    r += ", f = " + number(f, english) + " Hz";
    switch (w.motion) {
    // One wavelength in one period gives pixels a frame, which speed() turns into pixels a second.
    // The text ends here, without the front.
    case moving_forward:
        return r + ", v = " + speed(w.wavelength / w.period, english);
    case moving_backward:
        r += ", v = " + speed(w.wavelength / w.period, english) +
             say(english, " unatrag, prema izvoru", " backward, toward its source");
        break;
    case stroboscopic:
        r += say(english,
                 ", stroboskopski u\xc4\x8dinak (brjegovi od slike do slike sko\xc4\x8d"
                 "e \xc4\x8d"
                 "etvrt valne duljine ili vi\xc5\xa1"
                 "e, pa se mo\xc5\xbe"
                 "e \xc4\x8d"
                 "initi da stoje ili putuju unatrag)",
                 ", stroboscopic effect (the crests jump a quarter of a wavelength or more "
                 "from frame to frame, so that they may seem to stand or to run backward)");
        break;
    // Already answered by the early return above.
    case standing_still:
        break;
    }
    if (w.front > 0)
        r += say(english,
                 ", \xc4\x8d"
                 "elo napreduje ",
                 ", the front advances at ") +
             speed(w.front, english);
    return r;
}

} // namespace

// Tells the device of changes only. The new state is stored before the call, so a device that asks
// lesson_run_state from within it gets the new one.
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

// A reader that keeps the last count can tell from it whether the figures or the length have
// changed since.
long lesson_figures_said() {
    return figures_said;
}

// Leaves figures_said as it is, though the seconds, Hz and speeds of lesson_text follow the new
// pace from its next call.
void lesson_pace(int fps, int speed) {
    pace_fps = fps;
    speed_said = speed;
}

// Anything not above 0 means no length. Turning NaN into 0 also keeps the comparison below
// working, since NaN never equals itself.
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
    // Waves that are alike are described once, without numbering.
    if (f.waves == 1 || f.alike) {
        r = wave(f.wave[0], english);
    } else {
        r = say(english, "1. val: ", "wave 1: ") + wave(f.wave[0], english);
        r += say(english, "; 2. val: ", "; wave 2: ") + wave(f.wave[1], english);
    }
    // A least amplitude of 0 makes the minima true nodes; otherwise their amplitude is given along
    // with their spacing.
    if (f.minima > 0 && f.least == 0)
        r += say(english, "; \xc4\x8dvorovi svakih ", "; nodes every ") +
             (f.minima_half ? "\xce\xbb/2 = " : "") + pixels(f.minima, english);
    else if (f.minima > 0)
        r += say(english, "; najmanja amplituda zbroja |A1 \xe2\x88\x92 A2| = ",
                 "; smallest amplitude of the sum |A1 \xe2\x88\x92 A2| = ") +
             pixels(f.least, english) + say(english, ", svakih ", ", every ") +
             (f.minima_half ? "\xce\xbb/2 = " : "") + pixels(f.minima, english);
    if (f.end == end_fixed)
        r += say(english, "; \xc4\x8dvor na \xc4\x8dvrstom kraju", "; a node at the fixed end");
    // The first node lies half a node spacing from the free end: with nodes every 50 px, at 25 px.
    if (f.end == end_free)
        r += say(english, "; trbuh na slobodnom kraju, prvi \xc4\x8dvor ",
                 "; an antinode at the free end, the first node ") +
             "\xce\xbb/4 = " + pixels(f.minima / 2, english) +
             say(english, " od njega", " from it");
    // With a path difference set (eighths from 0 up), the largest amplitude is said further down,
    // beside its formula.
    if (f.largest > 0 && f.eighths < 0)
        r += say(english,
                 "; najve\xc4\x87"
                 "a amplituda zbroja ",
                 "; largest amplitude of the sum ") +
             pixels(f.largest, english);
    if (f.beat > 0)
        r += say(english, "; udari: ", "; beats: ") + period(f.beat, english);
    if (f.eighths >= 0) {
        // An eighth of a wavelength is 45 degrees of phase: 3 eighths give 3/8 λ and 135°.
        r += say(english, "; razlika hoda ", "; path difference ") + std::to_string(f.eighths) +
             "/8 \xce\xbb = " + pixels(f.path, english, true) +
             say(english, ", razlika u fazi ", ", phase difference ") +
             std::to_string(45 * f.eighths) + "\xc2\xb0";
        r += say(english, ", amplituda zbroja 2A\xc2\xb7|cos(\xcf\x80\xc2\xb7",
                 ", amplitude of the sum 2A\xc2\xb7|cos(\xcf\x80\xc2\xb7") +
             std::to_string(f.eighths) + "/8)| = " + pixels(f.largest, english);
        // Whole wavelengths make the cosine 1 in size, and 4 eighths make it 0; the differences
        // between get no remark.
        if (f.eighths % 8 == 0)
            r += say(english,
                     ": valovi se poja\xc4\x8d"
                     "avaju",
                     ": the waves reinforce each other");
        else if (f.eighths == 4)
            r += say(english, ": valovi se poni\xc5\xa1tavaju", ": the waves cancel each other");
    }
    return r;
}

// Copies the row from index 0, the points before first included, so row must hold n values (56 at
// most are read). Once the ring is full the oldest row is overwritten.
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

// ago 0 is the newest row. On false, s is left untouched.
bool lesson_sample(long ago, int p, short &s) {
    if (ago < 0 || ago >= rows_said || ago >= lesson_kept)
        return false;
    // Not negative, as ago is below rows_said: after one row, ago 0 gives slot 0.
    long k = (rows_said - 1 - ago) % lesson_kept;
    if (p < row_first[k] || p >= row_points[k])
        return false;
    s = rows[k][p];
    return true;
}

// The end of the newest row's points, those before its first included; 0 before any row has come.
int lesson_points() {
    return rows_said ? row_points[(rows_said - 1) % lesson_kept] : 0;
}

} // namespace layer
