// KYMO-STA - the formation of a standing wave. Two equal waves start in the
// same frame at the two ends of the string and run toward each other; their
// sum, the resultant, stands with fixed nodes. A key switches both sources
// off.
#include "kymo.h"

namespace kymo {

const Parametri parametri = {50, 2.55f, 15, 50, 2.55f, 15, 4, 1, 15, 48, 3};

const Program program = {
    .pozadina = {20, 0, 20},
    .poruka = {"[ikni bilo koji botun za prekid:", "Hit any key to stop:"},
    .sjena = 4,
    .prednja = 12,
    .autor = "Brumo TEKA\xf8 inc.",
    .kutija = {{240, 17, 400, 29}, {216, 17, 424, 29}},
    .obrub = {{239, 16, 399, 28}, {215, 16, 423, 28}},
    .ploca = {5, 65, 632, 295},
    .rub = {4, 64, 631, 294},
    .drugi = zrcalno,
    .stanka = true,
    .brisac = {15, 167, 30, 181},
    .bojaBrisaca = true,
    .tipka = ugasi,
};

// The title, 6 pixels into its box (the box as wide as the title and 8
// pixels more, centred on the screen).
void Naslov() {
    static const char *const tekst[2] = {"S T O J N I   V A L", "S T A N D I N G   W A V E"};
    static const int stupac[2] = {246, 222};
    outtextxy(stupac[jezik], 20, tekst[jezik]);
}

// One wavelength from the node at point 4 to the node at point 20, its
// label centred on column 172 in either language, and an arrow at the node
// of point 28 with its label under it, "cvor" with the tilde over the c, or
// "node".
void Oznake() {
    static const char *const duljina[2] = {"valna duljina", "wavelength"};
    static const int stupac[2] = {120, 132};
    setcolor(1);
    mjera((int)(3600 / rez - 4), (int)(3600 / rez + 13), (int)(13200 / rez - 4),
          (int)(13200 / rez - 21), 290, 285);
    outtextxy(stupac[jezik], 275, duljina[jezik]);
    int nb = (int)(17400 / rez + 9), nl = (int)(17400 / rez + 6), nr = (int)(17400 / rez + 12);
    line(nb, 240, nb, 277);
    line(nb, 240, nl, 250);
    line(nb, 240, nr, 250);
    if (jezik == 0)
        outtextxy(356, 279, "~");
    static const char *const cvor[2] = {"cvor", "node"};
    outtextxy(357, 279, cvor[jezik]);
}

// The resultant carries white beads on its nodes, every eighth point from
// point 4; the two waves beads of their own colour on every sixteenth.
short prva(signed char) {
    return 0;
}
bool zrno(short tocka, signed char col) {
    return col == col3 ? (tocka - 4) % 8 == 0 : (tocka - 4) % 16 == 0;
}
signed char bojaZrna(signed char col) {
    return col == col3 ? 15 : (signed char)(col + 8);
}

} // namespace kymo
