// The figures of the lesson tools, from the program's own parameters: each
// wave's wavelength and period and how its pattern moves, the node spacing of
// a standing wave, the beat period of two frequencies, the path difference;
// and the samples of the string that shows the sum.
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
#include "kymo.h"
#include "lesson.h"

#include <cmath>

namespace kymo {
namespace {

constexpr double puniKrug = 6.283185307179586;

// Turns of the phase per frame beyond the nearest whole number.
double ostatak(float Omg) {
    double okreti = (double)Omg / puniKrug;
    return okreti - std::round(okreti);
}

layer::WaveFigures val(float v, float Omg) {
    layer::WaveFigures w;
    double r = ostatak(Omg);
    w.wavelength = puniKrug * std::fabs((double)v) * 600 / rez;
    w.period = r == 0 ? 0 : 1 / std::fabs(r);
    if (r == 0)
        w.motion = layer::standing_still;
    else if (std::fabs(r) >= 0.25)
        w.motion = layer::flickering;
    else
        w.motion = (v > 0) != (r > 0) ? layer::moving_forward : layer::moving_backward;
    return w;
}

bool putuje(const layer::WaveFigures &w) {
    return w.motion == layer::moving_forward || w.motion == layer::moving_backward;
}

} // namespace

void mjere(layer::Figures &m) {
    m = layer::Figures();
    m.waves = program.drugi == nema ? 1 : 2;
    m.wave[0] = val(v1, Omg1);
    m.wave[1] = m.waves == 2 ? val(v2, Omg2) : layer::WaveFigures();
    const layer::WaveFigures &a = m.wave[0], &b = m.wave[1];
    m.alike = m.waves == 2 && a.motion == b.motion && a.wavelength == b.wavelength &&
              a.period == b.period;
    m.pause_ms = program.stanka ? (unsigned short)(short)brzi : 0;
    m.eighths = -1;
    if (m.waves == 1 || !putuje(a) || !putuje(b))
        return;
    if (Omg1 != Omg2) {
        // Where both waves pass, their phases drift apart by r1 - r2 turns a
        // frame: the sum swells and fades once in 1 / |r1 - r2| frames.
        double d = ostatak(Omg1) - ostatak(Omg2);
        d -= std::round(d);
        m.beat = d == 0 ? 0 : 1 / std::fabs(d);
    } else if (program.drugi == zrcalno) {
        // Waves of one frequency from the two ends: the phases of the two at
        // point p differ by p (1/v1 + 1/v2) and a constant, the same in every
        // frame, so the sum stands, with a node every 2 pi / (1/v1 + 1/v2)
        // points; half a wavelength for equal speeds.
        double s = 1 / (double)v1 + 1 / (double)v2;
        if (s != 0) {
            m.nodes = puniKrug / std::fabs(s) * 600 / rez;
            m.nodes_half = v1 == v2;
        }
    }
    if (program.razlikaHoda) {
        m.eighths = (int)Lmbd8;
        m.path = 2 * m.eighths * 600 / rez;
    }
}

void uzorci() {
    if (program.drugi == nema)
        layer::lesson_samples(y1[ovaj()], 0, (int)rez + 1);
    else
        layer::lesson_samples(y3[ovaj()], program.razlikaHoda ? poc2 : 0, (int)rez + 1);
}

} // namespace kymo
