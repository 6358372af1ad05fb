// The plain string renderer: a polyline through the points of one row,
// dashed nine pixels on and seven off. hide draws the same figure in
// colour 7.
#include "kymo.h"

namespace kymo {
namespace {

void nit(short *y, int boja) {
    setcolor(boja);
    setlinestyle(4, 0x01FF, (int)debljina);
    for (x = 0; x < rez + 1; x++) {
        if (x == 0)
            moveto(stupac(x), redak(y[x]));
        else
            lineto(stupac(x), redak(y[x]));
    }
}

} // namespace

void show(short *y, signed char col) {
    nit(y, col);
}

void hide(short *y, signed char) {
    nit(y, 7);
}

} // namespace kymo
