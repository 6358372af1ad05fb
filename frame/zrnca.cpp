// The string renderer with beads: a polyline through the points of one row,
// dashed nine pixels on and seven off, with a small filled square on the
// points that the program marks. hide draws the same figure in colour 7.
#include "kymo.h"

namespace kymo {
namespace {

void nit(short *y, signed char col, int boja, int zrna) {
    setcolor(boja);
    setfillstyle(1, zrna);
    setlinestyle(4, 0x01FF, (int)debljina);
    short poc = prva(col);
    for (x = poc; x < rez + 1; x++) {
        int xx = getx(), yy = gety();
        if (zrno(x, col)) {
            double q = (double)(short)(x * 600) / rez;
            bar((int)(q + 16), redak(y[x]) - 4, (int)(q + 24), redak(y[x]) + 4);
            moveto(xx, yy);
        }
        if (x == poc)
            moveto(stupac(x), redak(y[x]));
        else
            lineto(stupac(x), redak(y[x]));
    }
}

} // namespace

void show(short *y, signed char col) {
    nit(y, col, col, bojaZrna(col));
}

void hide(short *y, signed char col) {
    nit(y, col, 7, 7);
}

} // namespace kymo
