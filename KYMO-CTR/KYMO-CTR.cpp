// KYMO-CTR - two waves of the user's choosing that run toward each other:
// wave 1 from the left end of the string, wave 2 from the right end, and
// their resultant. The parameter line and the two-wave animation are those
// of KYMO-COR (../KYMO-COR/parametri.cpp).
//
// What this program adds to the frame: wave 2 mirrored, its point at
// distance d from the right end being entry rez - d of its rows.
#include "dva.h"

namespace kymo {

const Program program = dvaVala(zrcalno);

} // namespace kymo
