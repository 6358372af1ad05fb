// KYMO-REF - the reflection of a wave. The left end of the string starts to
// oscillate as in KYMO-GEN; at the right end, fixed (a wall) or free (a ring
// on a rod), the wave comes back, upside down from a fixed end and upright
// from a free one, and the two make a standing wave with a node at a fixed
// end and an antinode at a free one. A key switches the source off: the
// train runs to the end and back off the string.
//
// KYMO-REF [pause] [kraj]: kraj 1 is the free end, any other value the fixed
// end.
//
// Wave 1, the incident wave, is KYMO-GEN's: red, from point 0. Wave 2, the
// reflected wave, is wave 1 gone on past point 48 and come back (the frame's
// reflected placement): once the incident front has reached the end, the
// reflected wave at point x is odboj times the incident wave continued to
// the distance 96 - x from the source, blue, and the white resultant their
// sum. At a fixed end the two cancel at point 48 in every frame; at a free
// end it swings by twice the amplitude. Once the reflected front has come
// back to point 0 the resultant stands: nodes every 8 points (half of the
// 16.02 points of a wavelength) from point 48 at a fixed end, from point 44
// at a free one, where the antinodes lie every 8 points from point 48.
//
// The sums' bounds: each wave's samples lie within -50 to 50, so the
// resultant within -100 to 100, in 16 bits; the reflected wave's path,
// points 0 to 97, fits the 8 bits of its front and tail. Its point beyond
// the left end, and its points short of the right end, have no place in a
// row: they are dropped.
#include "kymo.h"

#include <cstring>

namespace kymo {

const Parametri parametri = {50, 2.55f, 15, 50, 2.55f, 15, 4, 1, 15, 48, 3};

const Program program = {
    .pozadina = {0, 20, 20},
    .poruka = {"[ikni bilo koji botun za prekid:", "Hit any key to stop:"},
    .sjena = 4,
    .prednja = 12,
    .autor = "Brumo TEKA\xf8 inc.",
    .kutija = {{240, 17, 400, 29}, {236, 17, 404, 29}},
    .obrub = {{239, 16, 399, 28}, {235, 16, 403, 28}},
    .ploca = {5, 65, 632, 323},
    .rub = {4, 64, 631, 322},
    .drugi = odbijeno,
    .stanka = true,
    .brisac = {15, 167, 30, 181},
    .bojaBrisaca = true,
    .tipka = ugasi,
};

bool slobodan() {
    return odboj > 0;
}

// The title, 6 pixels into its box (in English the box as wide as the title
// and 8 pixels more, centred on the screen), and the kind of end centred
// under it.
void Naslov() {
    static const char *const tekst[2] = {"  ODBIJANJE VALA", "REFLECTION OF A WAVE"};
    static const int stupac[2] = {246, 242};
    outtextxy(stupac[jezik], 20, tekst[jezik]);
    static const char *const kraj[2][2] = {{"~vrsti kraj", "fixed end"},
                                           {"slobodni kraj", "free end"}};
    const char *k = kraj[slobodan()][jezik];
    outtextxy(320 - 4 * (int)std::strlen(k), 40, k);
}

// An arrow pointing up at column b, its tip at row vrh and its foot at row
// dno, as KYMO-STA's node arrow.
void strelica(int b, int vrh, int dno) {
    line(b, vrh, b, dno);
    line(b, vrh, b - 3, vrh + 10);
    line(b, vrh, b + 3, vrh + 10);
}

// One wavelength from node to node (points 0 and 16 at a fixed end, 4 and 20
// at a free one) at the rows of KYMO-STA's, its label centred on column 122
// or 172 in either language; the end beside column 620 (a dark wall, or a
// dark rod along the free end's swing) and the arrow at the end point, its
// label ending one pixel right of it: "cvor" with the tilde over the c, or
// "node", at a fixed end, below the strings; "trbuh", or "antinode", at a
// free end, below the free end's swing.
void Oznake() {
    static const char *const duljina[2] = {"valna duljina", "wavelength"};
    int d = (int)std::strlen(duljina[jezik]) * 4;
    setcolor(1);
    if (slobodan()) {
        mjera((int)(3600 / rez - 4), (int)(3600 / rez + 13), (int)(13200 / rez - 4),
              (int)(13200 / rez - 21), 290, 285);
        outtextxy(172 - d, 275, duljina[jezik]);
        strelica(621, 282, 300);
        static const char *const trbuh[2] = {"trbuh", "antinode"};
        outtextxy(622 - 8 * (int)std::strlen(trbuh[jezik]), 303, trbuh[jezik]);
        setcolor(8);
        setlinestyle(0, 0, 3);
        line(626, 68, 626, 280);
        setlinestyle(0, 0, 1);
    } else {
        mjera((int)(1200 / rez - 4), (int)(1200 / rez + 13), (int)(10800 / rez - 4),
              (int)(10800 / rez - 21), 290, 285);
        outtextxy(122 - d, 275, duljina[jezik]);
        strelica(621, 240, 277);
        if (jezik == 0)
            outtextxy(590, 279, "~");
        static const char *const cvor[2] = {"cvor", "node"};
        outtextxy(591, 279, cvor[jezik]);
        setcolor(8);
        setfillstyle(1, 8);
        bar(625, 104, 630, 236);
        setcolor(15);
        for (int r = 104; r < 236; r += 8)
            line(625, r + 5, 630, r);
    }
}

// The resultant carries white beads on its nodes, every eighth point from the
// first node (point 0 at a fixed end, point 4 at a free one), and at a free
// end one more on the end, the ring on the rod; the two waves beads of their
// own colour on every sixteenth point from the first node.
short cvor() {
    return slobodan() ? 4 : 0;
}
short prva(signed char) {
    return 0;
}
bool zrno(short tocka, signed char col) {
    if (col == col3)
        return (tocka - cvor()) % 8 == 0 || (slobodan() && tocka == rez);
    return (tocka - cvor()) % 16 == 0;
}
signed char bojaZrna(signed char col) {
    return col == col3 ? 15 : (signed char)(col + 8);
}

} // namespace kymo
