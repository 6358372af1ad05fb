// KYMO-PHS - path difference of two waves. Two equal waves run from the left
// end; once wave 2 has covered the string, Right and Left arrow move its
// source by two points and its phase by pi/4, one eighth of a wavelength per
// press, from 0/8 to 8/8, while the resultant shows reinforcement or
// cancellation. The frames follow each other without a pause.
#include "kymo.h"

namespace kymo {

const Parametri parametri = {50, 2.55f, 15, 50, 2.55f, 15, 4, 1, 15, 50, 3};

static void strelice();

const Program program = {
    .pozadina = {20, 0, 0},
    .poruka = {"[ikni bilo koji botun za prekid:", "Hit any key to stop:"},
    .sjena = 4,
    .prednja = 12,
    .autor = "Ro-vanta",
    .kutija = {{140, 17, 500, 40}, {96, 17, 544, 40}},
    .obrub = {{139, 16, 499, 39}, {95, 16, 543, 39}},
    .ploca = {5, 65, 632, 323},
    .rub = {4, 64, 631, 322},
    .drugi = izravno,
    .stanka = false,
    .brisac = {15, 165, 30, 185},
    .bojaBrisaca = false,
    .tipka = strelice,
    .razlikaHoda = true,
};

// The title: the path difference in eighths of a wavelength (IntPrint, 10
// pixels into its box, which is as wide as the label and 16 pixels more,
// centred on the screen).
void Naslov() {
    IntPrint((short)Lmbd8);
}

// Half-heights of the ruler's ticks: long at 0, 1/2 and 1 wavelength, middle
// at 1/4 and 3/4, short at the odd eighths.
static const int zarez[9] = {6, 1, 3, 1, 6, 1, 3, 1, 6};

// Under the string: the source marker of each wave with its arrowhead, wave
// 1's opening to the right at point 0, wave 2's to the left at point poc2, so
// that the two heads and the ruler between them measure the path difference;
// the ruler has 24 pixels per eighth.
void Oznake() {
    setcolor(12);
    setlinestyle(0, 0, 3);
    int x0 = (int)(1200 / rez - 4), a0 = (int)(1200 / rez + 6);
    line(x0, 275, x0, 307);
    line(a0, 297, x0, 300);
    line(a0, 303, x0, 300);
    int x2 = (int)((1 + Lmbd8) * 1200 / rez - 4), a2 = (int)((Lmbd8 + 1) * 1200 / rez - 14);
    line(x2, 275, x2, 307);
    line(a2, 297, x2, 300);
    line(a2, 303, x2, 300);
    setcolor(1);
    setlinestyle(0, 0, 1);
    line(x0, 300, (int)(10800 / rez - 4), 300);
    for (int k = 1; k <= 9; k++) {
        int xk = (int)((short)(k * 1200) / rez - 4), h = zarez[k - 1];
        line(xk, 300 - h, xk, 300 + h);
    }
    // The ruler's figures are the same in either language.
    outtextxy(17, 308, "0          1/2          1");
}

// Wave 2 and the resultant are drawn from wave 2's source on, wave 1 from
// point 0; beads on every sixteenth point, white on the resultant.
short prva(signed char col) {
    return col == col2 || col == col3 ? poc2 : 0;
}
bool zrno(short tocka, signed char) {
    return tocka % 16 == 0;
}
signed char bojaZrna(signed char col) {
    return col == col3 ? 15 : (signed char)(col + 8);
}

// A change of the path difference by d eighths. The frame counter restarts
// at 0, so that the rest of the frame draws on page 1, the page that
// DrawText leaves active.
static void razlika(int d) {
    KutP2 -= d;
    Lmbd8 += d;
    poc2 = (signed char)(poc2 + 2 * d);
    t = 0;
    DrawText();
}

// The key of a run: the arrows change the path difference once wave 2 has
// covered the string, within 0/8 to 8/8; every other key but Esc is ignored,
// and no key switches the sources off.
static void strelice() {
    if (ch == 0) {
        ch = (signed char)getch();
        if (ch == 77 && poc2 <= 15 && kraj2 > rez)
            razlika(1);
        if (ch == 75 && poc2 > 0 && kraj2 > rez)
            razlika(-1);
    }
}

} // namespace kymo
