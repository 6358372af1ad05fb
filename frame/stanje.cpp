// The program-wide state: zero when the program starts, never allocated.
#include "kymo.h"

#include <cstdlib>

namespace kymo {

int jezik;

signed char brzi;
float A1, A2, v1, v2, Ni1, Ni2;
float Omg1, Omg2;
signed char col1, col2, col3;
float rez;
float debljina;
char naslov[55];
signed char odboj;

short t;
signed char stop;
signed char poc1, poc2;
signed char kraj1, kraj2;
float KutK1, KutK2;
float KutP2;
float Lmbd8;
signed char ch;
short i, x, j;
short ymax;

short y1[2][56], y2[2][56], y3[2][56];

signed char pauza(const char *tekst) {
    long p = std::strtol(tekst, nullptr, 10);
    return (signed char)(p < 0 ? 0 : p > 127 ? 127 : p);
}

float doseg(Smjestaj s) {
    return s == odbijeno ? 2 * rez : rez;
}

void kutneBrzine() {
    // 6.28 rather than 2 pi, so that the remainder of a whole turn moves the
    // waves.
    Omg1 = (float)((long double)Ni1 * 6.28);
    Omg2 = (float)((long double)Ni2 * 6.28);
}

} // namespace kymo
