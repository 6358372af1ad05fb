// Point to pixel: point x is drawn at column (x * 600) / rez + 20, with
// x * 600 a 16-bit product and the rest in floating point, truncated toward
// zero; sample s at row ymax / 2 - s, 174 being the rest line.
#include "kymo.h"

namespace kymo {

int stupac(short tocka) {
    return (int)((double)(short)(tocka * 600) / rez + 20);
}

int redak(short s) {
    return (short)(ymax / 2 - s);
}

} // namespace kymo
