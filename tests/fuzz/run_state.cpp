// The program-wide state of the frame (stanje.cpp) back to what it is when a
// program starts, zero, for the fuzz target of whole runs: one of these is
// built with each program, in that program's namespace.
#include "kymo.h"

#include <cstring>

namespace kymo {

void fuzz_reset() {
    brzi = 0;
    A1 = A2 = v1 = v2 = Ni1 = Ni2 = Omg1 = Omg2 = 0;
    col1 = col2 = col3 = 0;
    rez = debljina = 0;
    std::memset(naslov, 0, sizeof naslov);
    t = 0;
    stop = poc1 = poc2 = kraj1 = kraj2 = 0;
    KutK1 = KutK2 = KutP2 = Lmbd8 = 0;
    ch = 0;
    i = x = j = ymax = 0;
    std::memset(y1, 0, sizeof y1);
    std::memset(y2, 0, sizeof y2);
    std::memset(y3, 0, sizeof y3);
}

} // namespace kymo
