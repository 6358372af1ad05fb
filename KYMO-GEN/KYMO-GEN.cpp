// KYMO-GEN - the origin of a wave. The left end of the string starts to
// oscillate and the wave front travels to the right; a key switches the
// source off and the wave train runs off the string at the right end.
#include "kymo.h"

namespace kymo {

const Parametri parametri = {50, 2.55f, 15, 50, 2.55f, 15, 4, 5, 2, 48, 3};

const Program program = {
    .pozadina = {0, 0, 20},
    .poruka = "[iknite bilo koji botun za prekid:",
    .sjena = 4,
    .prednja = 12,
    .autor = "Brumo TEKA\xf8 inc.",
    .kutija = {240, 17, 400, 29},
    .obrub = {239, 16, 399, 28},
    .ploca = {5, 70, 632, 280},
    .rub = {5, 69, 632, 279},
    .drugi = nema,
    .stanka = true,
    .brisac = {15, 165, 30, 185},
    .bojaBrisaca = false,
    .tipka = ugasi,
};

void Naslov() {
    outtextxy(246, 20, "   POSTANAK VALA   ");
}

// One wavelength, from point 0 to point 16, below the string.
void Oznake() {
    setcolor(1);
    mjera((int)(1200 / rez - 4), (int)(1200 / rez + 13), (int)(10800 / rez - 4),
          (int)(10800 / rez - 21), 275, 270);
    outtextxy(70, 260, "valna duljina");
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
