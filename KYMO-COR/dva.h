// dva.h - what KYMO-COR and KYMO-CTR share: the parameter line, which sets
// both waves, the strings' colours and thickness, the segments and the
// title, and the program table of the two-wave animations. The two programs
// differ only in where wave 2 enters the string.
#pragma once

#include "kymo.h"

namespace kymo {

// Reads the thirteen arguments of the parameter line into the parameters
// and derives Omg1 and Omg2. Returns nullptr when the parameters can be
// animated, otherwise the text, in the language of jezik, that says why not; the
// parameters are then partly set. InitVar prints that text and ends the
// program with status 2.
const char *citaj(short argc, char **argv);

// The refusal of a line with fewer than twelve numbers, by language; InitVar
// adds the example line to it.
extern const char *const premalo[2];

// The table of a two-wave program whose wave 2 stands as `drugi`.
constexpr Program dvaVala(Smjestaj drugi) {
    return {
        .pozadina = {39, 30, 30},
        .poruka = {"[ikni bilo koji botun za prekid:", "Hit any key to stop:"},
        .sjena = 8,
        .prednja = 4,
        .autor = "Brumo TEKA\xf8 inc.",
        // The title is the user's: one box in either language.
        .kutija = {{50, 17, 590, 30}, {50, 17, 590, 30}},
        .obrub = {{49, 16, 589, 29}, {49, 16, 589, 29}},
        .ploca = {5, 65, 632, 295},
        .rub = {4, 64, 631, 294},
        .drugi = drugi,
        .stanka = true,
        .brisac = {15, 167, 30, 181},
        .bojaBrisaca = true,
        .tipka = ugasi,
    };
}

} // namespace kymo
