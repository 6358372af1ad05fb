// The wave step and the resultant.
//
// One step per wave and frame: the samples of the live points (tail to
// front) go into row t % 2 of the wave's buffer, the front moves on while the
// phase at the front point lies in the first quadrant, the front point is
// held at rest, and once the sources are off the tail follows each downward
// crossing of the rest line. Values are stored in single precision and
// formed in extended precision; pixels are truncated toward zero.
//
// A reflected wave 2 is wave 1 gone on past the right end: with wave 1's
// parameters its phases, and so its front, are wave 1's point for point,
// and its path runs on from the end, where the front of wave 1 stops at
// rez + 1, to 2 rez + 1 (at most 109, within the 8 bits of front and tail).
// Its point at distance d (rez to 2 rez) is entry 2 rez - d, the string's
// point d - rez to the left of the end, with the sample times odboj; its
// points short of the end (d < rez) are wave 1's own and have no entry, nor
// has its front beyond the left end (entry -1). Its tail is wave 1's until
// that has left the string (in a frame in which it takes wave 1's, it moves
// no further); from then on it follows the crossings of the rest line as
// wave 1 would have there (the sample divided by odboj), so that the train's
// end runs back from the end as it came, at most one point a frame. Once
// wave 1 has left the string it is held at rest at the end in both of its
// rows (the frame leaves in a finished wave's other row its last sample
// there), so that the end point always holds the sum that the kind of end
// gives: 0 at a fixed end.
#include "kymo.h"

#include <cmath>

namespace kymo {
namespace {

// The entry of a row that holds the wave's point at distance d from its
// source: d itself, rez - d when the wave enters from the right end, 2 rez - d
// when it has come back from there. The point beyond the left end (entry -1)
// has no entry, nor a reflected wave's point short of the right end (an
// entry beyond rez): they are dropped.
inline short mjesto(short d, Smjestaj s) {
    if (s == zrcalno)
        return (short)(rez - (float)d);
    if (s == odbijeno)
        return (short)(2 * rez - (float)d);
    return d;
}

// The sign of the samples in the row: odboj for a reflected wave.
inline short znak(Smjestaj s) {
    return s == odbijeno ? odboj : 1;
}

inline bool ima(short e, Smjestaj s) {
    return e >= 0 && (s != odbijeno || e <= rez);
}

inline void upisi(short *red, short d, Smjestaj s, short v) {
    short e = mjesto(d, s);
    if (ima(e, s))
        red[e] = (short)(znak(s) * v);
}

void korak(short y[2][56], float A, float v, float Omg, long double pomak, float &KutK,
           signed char &poc, signed char &kraj, Smjestaj s) {
    bool predan = s == odbijeno && poc < poc1;
    if (predan)
        poc = poc1;
    if (s == odbijeno && poc1 > rez)
        y1[ovaj()][(int)rez] = 0;
    if (poc < 0 || (float)poc > doseg(s))
        return;
    short *red = y[ovaj()], *prije = y[prosli()];
    for (i = 0, x = 0; i <= kraj; i++, x = i) {
        if (poc <= i) {
            KutK = (float)(pomak + (long double)t * Omg + (long double)x / v);
            upisi(red, i, s, (short)(long)(-(long double)A * std::cos((double)KutK)));
        } else {
            upisi(red, i, s, 0);
        }
    }
    if (std::cos((double)KutK) > 0 && std::sin((double)KutK) > 0 && (float)kraj <= doseg(s))
        kraj++;
    upisi(red, kraj, s, 0);
    short e = mjesto(poc, s);
    if (predan || !ima(e, s))
        return;
    if (znak(s) * red[e] <= 0 && znak(s) * prije[e] >= 0 && stop == 1) {
        red[e] = 0;
        poc++;
    }
}

} // namespace

void val1() {
    korak(y1, A1, v1, Omg1, 0, KutK1, poc1, kraj1, izravno);
}

void val2(Smjestaj s) {
    korak(y2, A2, v2, Omg2, (long double)KutP2 * 0.7853981633974483, KutK2, poc2, kraj2, s);
}

void rezultanta() {
    short r = (short)ovaj();
    for (i = 0; i <= rez; i++)
        y3[r][i] = (short)(y1[r][i] + y2[r][i]);
}

} // namespace kymo
