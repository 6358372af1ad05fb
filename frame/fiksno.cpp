// InitVar of the programs with fixed parameters: the command line gives only
// the pause per frame.
#include "kymo.h"

#include <cstdlib>

namespace kymo {

void InitVar(short argc, char **argv) {
    // The pause is read like atol. Pauses outside 0 to 127 milliseconds are
    // clamped to that range, so that a large or negative number never makes
    // a pause of a minute per frame.
    long pauza = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
    brzi = (signed char)(pauza < 0 ? 0 : pauza > 127 ? 127 : pauza);
    const Parametri &p = parametri;
    A1 = p.A1;
    v1 = p.v1;
    Ni1 = p.Ni1;
    A2 = p.A2;
    v2 = p.v2;
    Ni2 = p.Ni2;
    col1 = p.col1;
    col2 = p.col2;
    col3 = p.col3;
    rez = p.rez;
    debljina = p.debljina;
    Omg1 = (float)((long double)Ni1 * 6.28);
    Omg2 = (float)((long double)Ni2 * 6.28);
}

} // namespace kymo
