// The wave step and the resultant.
//
// One step per wave and frame: the samples of the live points (tail to
// front) go into row t % 2 of the wave's buffer, the front moves on while the
// phase at the front point lies in the first quadrant, the front point is
// held at rest, and once the sources are off the tail follows each downward
// crossing of the rest line. Values are stored in single precision and
// formed in extended precision; pixels are truncated toward zero.
#include "kymo.h"

#include <cmath>

namespace kymo {
namespace {

// The entry of a row that holds the wave's point at distance d from its
// source: d itself, or rez - d when the wave enters from the right end.
// The point beyond the left end (entry -1) has no entry: it is dropped.
inline short mjesto(short d, Smjestaj s) {
    return s == zrcalno ? (short)(rez - (float)d) : d;
}

inline void upisi(short *red, short d, Smjestaj s, short v) {
    short e = mjesto(d, s);
    if (e >= 0)
        red[e] = v;
}

void korak(short y[2][56], float A, float v, float Omg, long double pomak, float &KutK,
           signed char &poc, signed char &kraj, Smjestaj s) {
    if (poc < 0 || (float)poc > rez)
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
    if (std::cos((double)KutK) > 0 && std::sin((double)KutK) > 0 && (float)kraj <= rez)
        kraj++;
    upisi(red, kraj, s, 0);
    short e = mjesto(poc, s);
    if (red[e] <= 0 && prije[e] >= 0 && stop == 1) {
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
