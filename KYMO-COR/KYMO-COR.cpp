// KYMO-COR - two waves of the user's choosing, both generated at the left
// end of the string, and their resultant. The parameter line sets both waves
// (parametri.cpp); a key switches both sources off, and each wave train runs
// off the right end at its own pace.
//
// What this program adds to the frame: wave 2 placed like wave 1, entry i of
// its rows being string point i.
#include "dva.h"

namespace kymo {

const Program program = dvaVala(izravno);

} // namespace kymo
