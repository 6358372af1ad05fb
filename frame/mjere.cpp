// The figures of the lesson tools, from the program's own parameters: each
// wave's wavelength and period, how its pattern moves and how fast its front
// advances; the nodes or the minima of the sum and, of a reflection's
// standing wave, what stands at the far end, the largest amplitude of the
// sum, the beat period of two frequencies, the path difference; and the
// samples of the string that shows the sum.
//
// A point at distance x from a wave's source has in frame t the phase
// t * Omg + x / v. From point to point the phase grows by 1 / v, so one
// wavelength spans 2 pi |v| points, 600 / rez pixels each. From frame to frame
// it grows by Omg, of which only the remainder after the nearest whole number
// of turns shows: r turns, -1/2 < r <= 1/2 (6.28 in place of 2 pi makes r
// -0.0076 for a frequency of 15). A point thus comes back to its sample
// after 1 / |r| frames, the period: 131.5 frames with the fixed parameters.
// The phase stays the same where x = v (c - 2 pi r t): the pattern moves away
// from the source when v and r have opposite signs.
//
// Since cos(-a) = cos(a), a wave whose phase turns back by |r| a frame shows
// the same samples as one that turns forward by |r| with its phase's other
// parts negated. So two waves whose |r| differ drift apart by ||r1| - |r2||
// turns a frame, whatever the signs: the sum at a point swells and fades
// once in 1 / ||r1| - |r2|| frames, the beat. Two waves of one |r| keep
// their difference at each point for ever: the sum's amplitude there stands,
// at most |A1| + |A2|, least ||A1| - |A2|| (points at rest when the two are
// equal), where that difference varies along the string.
#include "kymo.h"
#include "lesson.h"

#include <cmath>
#include <complex>

namespace kymo {
namespace {

constexpr double puniKrug = 6.283185307179586;

// Turns of the phase per frame beyond the nearest whole number.
double ostatak(float Omg) {
    double okreti = (double)Omg / puniKrug;
    return okreti - std::round(okreti);
}

// The pixels a frame that a wave's front advances on its way along the
// string, by the wave step's own rule: it moves on by a point in each frame
// in which the phase at the front point lies in the first quadrant. Counted
// from its first point to the far end, past the frames in which it first
// finds its pace; 0 when it does not get there in the frames that a run's
// counter has.
double pratiCelo(float v, float Omg) {
    short kraj = 0;
    long prvi = -1;
    for (long n = 0; n < 32000; n++) {
        if (kraj == 1 && prvi < 0)
            prvi = n;
        if ((float)kraj >= rez)
            return n > prvi ? (rez - 1) * 600 / rez / (double)(n - prvi) : 0;
        float Kut = (float)((long double)(100 + n) * Omg + (long double)kraj / v);
        if (std::cos((double)Kut) > 0 && std::sin((double)Kut) > 0)
            kraj++;
    }
    return 0;
}

double celo(float v, float Omg) {
    // The figures are asked for at every frame: each wave's front is
    // followed once for its parameters.
    static struct {
        float v, Omg, rez;
        double px;
        bool set;
    } znano[2];
    if (!std::isfinite(v) || !std::isfinite(Omg))
        return 0; // a phase that is not a number never moves the front
    for (auto &z : znano)
        if (z.set && z.v == v && z.Omg == Omg && z.rez == rez)
            return z.px;
    double px = pratiCelo(v, Omg);
    znano[1] = znano[0];
    znano[0] = {v, Omg, rez, px, true};
    return px;
}

layer::WaveFigures val(float v, float Omg) {
    layer::WaveFigures w;
    double r = ostatak(Omg);
    w.wavelength = puniKrug * std::fabs((double)v) * 600 / rez;
    w.period = r == 0 ? 0 : 1 / std::fabs(r);
    if (r == 0)
        w.motion = layer::standing_still;
    else if (std::fabs(r) >= 0.25)
        w.motion = layer::stroboscopic;
    else
        w.motion = (v > 0) != (r > 0) ? layer::moving_forward : layer::moving_backward;
    w.front = celo(v, Omg);
    return w;
}

// Wave 2 runs from the right end back along the string: mirrored, or
// reflected there.
bool natrag() {
    return program.drugi == zrcalno || program.drugi == odbijeno;
}

// The amplitude of the sum at point p of the string when both waves turn by
// the same |r| a frame: wave k, entered from the left end or the right one,
// or wave 2 come back from the right end (at the distance 2 rez - p from
// the left end, times odboj), has there the phase 2 pi |r| t + s_k (x_k /
// v_k + its offset), s_k the sign of its r, x_k the point's distance from
// its source.
double amplituda(int p, double r1, double r2) {
    double s1 = r1 > 0 ? 1 : -1, s2 = r2 > 0 ? 1 : -1;
    double x2 = program.drugi == zrcalno ? rez - p : program.drugi == odbijeno ? 2 * rez - p : p;
    double A = program.drugi == odbijeno ? odboj * (double)A2 : (double)A2;
    double f1 = s1 * (p / (double)v1);
    double f2 = s2 * (x2 / (double)v2 + (double)KutP2 * 0.7853981633974483);
    return std::abs((double)A1 + A * std::polar(1.0, f2 - f1));
}

} // namespace

void mjere(layer::Figures &m) {
    m = layer::Figures();
    m.waves = program.drugi == nema ? 1 : 2;
    m.wave[0] = val(v1, Omg1);
    m.wave[1] = m.waves == 2 ? val(v2, Omg2) : layer::WaveFigures();
    const layer::WaveFigures &a = m.wave[0], &b = m.wave[1];
    m.alike = m.waves == 2 && a.motion == b.motion && a.wavelength == b.wavelength &&
              a.period == b.period && a.front == b.front;
    m.pause_ms = program.stanka ? (unsigned short)(short)brzi : 0;
    m.eighths = -1;
    if (program.razlikaHoda) {
        m.eighths = (int)Lmbd8;
        m.path = 2 * m.eighths * 600 / rez;
    }
    if (m.waves == 1)
        return;
    // A wave and its reflection: at a fixed end they cancel, a node; at a
    // free end they add, an antinode, the first node a quarter of a
    // wavelength from it.
    if (program.drugi == odbijeno)
        m.end = odboj > 0 ? layer::end_free : layer::end_fixed;
    double r1 = std::fabs(ostatak(Omg1)), r2 = std::fabs(ostatak(Omg2));
    if (r1 == 0 || r2 == 0)
        return;
    if (r1 != r2) {
        m.beat = 1 / std::fabs(r1 - r2);
        m.largest = std::fabs((double)A1) + std::fabs((double)A2);
        return;
    }
    if (r1 == 0.5)
        return; // the samples only change sign from frame to frame
    double r1s = ostatak(Omg1), r2s = ostatak(Omg2);
    int first = program.razlikaHoda ? poc2 : 0;
    for (int p = first; p <= (int)rez; p++)
        m.largest = std::fmax(m.largest, amplituda(p, r1s, r2s));
    if (m.largest < 1e-9) // cancelled: what is left is the rounding of pi
        m.largest = 0;
    // Along the string the two phases' difference grows by the same step
    // from point to point: the minima of the sum stand a turn's worth of
    // steps apart, said when that is no longer than the string.
    double s1 = r1s > 0 ? 1 : -1, s2 = r2s > 0 ? 1 : -1;
    double korak = s1 / (double)v1 - s2 * (natrag() ? -1 : 1) / (double)v2;
    if (korak == 0)
        return;
    double razmak = puniKrug / std::fabs(korak) * 600 / rez;
    if (razmak > 600)
        return;
    m.minima = razmak;
    m.least = std::fabs(std::fabs((double)A1) - std::fabs((double)A2));
    m.minima_half = a.wavelength == b.wavelength && std::fabs(razmak - a.wavelength / 2) < 1e-9;
}

void uzorci() {
    if (program.drugi == nema)
        layer::lesson_samples(y1[ovaj()], 0, (int)rez + 1);
    else
        layer::lesson_samples(y3[ovaj()], program.razlikaHoda ? poc2 : 0, (int)rez + 1);
}

} // namespace kymo
