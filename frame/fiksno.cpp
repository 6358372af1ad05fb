// InitVar of the programs with fixed parameters: the command line gives only
// the pause per frame.
#include "kymo.h"

namespace kymo {

void InitVar(short argc, char **argv) {
    brzi = argc > 1 ? pauza(argv[1]) : 0;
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
    kutneBrzine();
}

} // namespace kymo
