// KYMO-GEN - the origin of a wave. The left end of the string starts to
// oscillate and the wave front travels to the right; a key switches the
// source off and the wave train runs off the string at the right end.
#include "kymo.h"

namespace kymo {

const Parametri parametri = {50, 2.55f, 15, 50, 2.55f, 15, 4, 5, 2, 48, 3};

const Program program = {
    .pozadina = {0, 0, 20},
    .poruka = {"[iknite bilo koji botun za prekid:", "Hit any key to stop:"},
    .sjena = 4,
    .prednja = 12,
    .autor = "Brumo TEKA\xf8 inc.",
    .kutija = {{240, 17, 400, 29}, {212, 17, 428, 29}},
    .obrub = {{239, 16, 399, 28}, {211, 16, 427, 28}},
    .ploca = {5, 70, 632, 280},
    .rub = {5, 69, 632, 279},
    .drugi = nema,
    .stanka = true,
    .brisac = {15, 165, 30, 185},
    .bojaBrisaca = false,
    .tipka = ugasi,
};

// The title, 6 pixels into its box (the box as wide as the title and 8
// pixels more, centred on the screen).
void Naslov() {
    static const char *const tekst[2] = {"   POSTANAK VALA   ", "   THE ORIGIN OF A WAVE   "};
    static const int stupac[2] = {246, 218};
    outtextxy(stupac[jezik], 20, tekst[jezik]);
}

// One wavelength, from point 0 to point 16, below the string; its label
// centred on column 122 in either language.
void Oznake() {
    static const char *const duljina[2] = {"valna duljina", "wavelength"};
    static const int stupac[2] = {70, 82};
    setcolor(1);
    mjera((int)(1200 / rez - 4), (int)(1200 / rez + 13), (int)(10800 / rez - 4),
          (int)(10800 / rez - 21), 275, 270);
    outtextxy(stupac[jezik], 260, duljina[jezik]);
}

// Beads on every sixteenth point, a shade lighter than the string.
short prva(signed char) {
    return 0;
}
bool zrno(short tocka, signed char) {
    return tocka % 16 == 0;
}
signed char bojaZrna(signed char col) {
    return (signed char)(col + 8);
}

} // namespace kymo
