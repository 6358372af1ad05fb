// InitVar of the programs with fixed parameters: the command line gives the
// pause per frame and, where wave 2 is wave 1's reflection, the kind of the
// far end, read like atol: 1 is a free end, any other value (or none) a fixed
// end. Further arguments are ignored.
#include "kymo.h"

#include <cstdlib>

namespace kymo {

void InitVar(short argc, char **argv) {
    brzi = argc > 1 ? pauza(argv[1]) : 0;
    if (program.drugi == odbijeno)
        odboj = argc > 2 && std::strtol(argv[2], nullptr, 10) == 1 ? 1 : -1;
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
