// kymo.h - the wave display frame that every animation program is made of:
// the program-wide state, the five stages of main, the string renderer, the
// common screen, the animation cycle and the wave step.
//
// A program adds to the frame its table (`program`), its title and markers
// (Naslov, Oznake), and, for the bead renderer, where its beads sit (prva,
// zrno, bojaZrna). Its texts stand in tables by language, Croatian first
// and English beside it, of which `jezik` picks one for the whole run. The
// parameters come from its InitVar: the fixed table `parametri` for the
// programs that take only a pause (and, in the program whose wave 2 is wave
// 1's reflection, the kind of the far end), or its own parameter line.
#pragma once

#include "conio.h"
#include "graphics.h"
#include "language.h"

namespace layer {
struct Figures;
}

namespace kymo {

// The language of the texts, set by main before anything else from the
// driver file (language.h): 0 Croatian, 1 English. Every table of texts by
// language has the Croatian at 0 and the English at 1.
extern int jezik;

// Parameters, written once by InitVar.
extern signed char brzi;               // pause per frame, milliseconds
extern float A1, A2, v1, v2, Ni1, Ni2; // amplitude, speed, frequency
extern float Omg1, Omg2;               // phase advance per frame, Ni * 6.28
extern signed char col1, col2, col3;   // colours of wave 1, wave 2, resultant
extern float rez;                      // segments: the string has points 0 to rez
extern float debljina;                 // line thickness, 1 or 3
extern char naslov[55];                // title of the two-wave programs
extern signed char odboj;              // sign of the reflection at the far end:
                                       // -1 at a fixed end, 1 at a free end

// Run state, written by play.
extern short t;                  // frame counter; its parity picks row and page
extern signed char stop;         // 1 once the sources are switched off
extern signed char poc1, poc2;   // tails: first live point, from the source
extern signed char kraj1, kraj2; // fronts: last live point, from the source
extern float KutK1, KutK2;       // phase of the live point computed last
extern float KutP2;              // phase offset of wave 2, in eighths of a turn
extern float Lmbd8;              // path difference in eighths of a wavelength
extern signed char ch;           // the key last read during a run
extern short i, x, j;            // point index, distance from the source, page
extern short ymax;               // the last row of the screen, 349

// Sample buffers: two rows of 56 points; entry i is the displacement of
// point i in pixels, positive upward.
extern short y1[2][56], y2[2][56], y3[2][56];

// The row (and page) of the current frame, and of the previous one. The
// parity of the 16-bit counter: it alternates also where a very long run
// takes the counter past 32767 to -32768.
inline int ovaj() {
    return t & 1;
}
inline int prosli() {
    return (t + 1) & 1;
}

// Where wave 2 stands: not at all, entered from the left end like wave 1,
// mirrored, entered from the right end, or reflected: wave 1 gone on past
// the right end and come back from it, its samples times odboj.
enum Smjestaj { nema, izravno, zrcalno, odbijeno };

// The distance from its source of the last point of a wave's path: rez, or
// 2 rez for a reflected wave, whose path runs to the right end and back.
float doseg(Smjestaj s);

// What a program adds to the frame, as a table.
struct Program {
    unsigned char pozadina[3];  // background, palette entry 0 (red, green, blue)
    const char *poruka[2];      // the prompt after a start-up failure, by language
    signed char sjena, prednja; // colours of the credits' shadow and front
    const char *autor;          // maker text of the credits
    short kutija[2][4];         // title box (bar3d), by language: as wide as the title
    short obrub[2][4];          // and its outline
    short ploca[4], rub[4];     // string panel (bar3d) and its edge
    Smjestaj drugi;             // wave 2 and the resultant, if any
    bool stanka;                // the frame pauses brzi milliseconds
    short brisac[4];            // erase bar at the left end of the rest line
    bool bojaBrisaca;           // set solid fill 7 before the erase bar
    void (*tipka)();            // what a key read during a run does
    bool razlikaHoda = false;   // wave 2's source moves (Lmbd8): a path difference
};
extern const Program program;

// The fixed parameters of the programs whose command line is only a pause.
struct Parametri {
    float A1, v1, Ni1, A2, v2, Ni2;
    signed char col1, col2, col3;
    float rez, debljina;
};
extern const Parametri parametri;

// The pause of a command line, read like atol. Pauses outside 0 to 127
// milliseconds are clamped to that range, so that a large or negative number
// never makes a pause of a minute per frame.
signed char pauza(const char *tekst);
// Omg1 and Omg2 from Ni1 and Ni2: Ni * 6.28, formed in extended precision
// and rounded to single.
void kutneBrzine();

// The first four of main's five stages; the fifth is closegraph.
void InitVar(short argc, char **argv);
void InitGraphics();
void DrawText();
void play();

// The run start, and one frame of a run (play runs these).
void pocni();
void kadar();

// Given by each program: its title, drawn in colour 11, and its markers.
void Naslov();
void Oznake();

// The string renderer: draws row y in colour col on the active page, and
// draws exactly the same figure in colour 7 to erase it.
void show(short *y, signed char col);
void hide(short *y, signed char col);
// The bead renderer asks the program for the first point drawn, whether
// point x carries a bead, and the colour of the beads of `show`.
short prva(signed char col);
bool zrno(short x, signed char col);
signed char bojaZrna(signed char col);

// A wavelength marker: bars at columns lb and rb from row 240 down to row
// dno, joined at row red by a line with an arrowhead at each end, whose arms
// start at columns la and ra, three rows above and below.
void mjera(int lb, int la, int rb, int ra, int dno, int red);

// The label "     Razlika hoda valova: n/8 valne duljine" at (150, 24); in
// English "     Path difference of the waves: n/8 of a wavelength" at (106, 24),
// its box as much wider as the text is longer (KYMO-PHS).
void IntPrint(short integer);

// The key of a run in most programs: the first key other than Esc switches
// the sources off.
void ugasi();

// The wave step: wave 1 placed directly, wave 2 placed as s, with its phase
// offset KutP2 eighths of a turn; then the resultant of the two. A reflected
// wave 2 has wave 1's parameters and follows wave 1 (val.cpp).
void val1();
void val2(Smjestaj s);
void rezultanta();

// The figures of the lesson tools from the parameters (and the path
// difference), and the samples of the string that shows the sum, said to the
// layer in each frame (lesson.h).
void mjere(layer::Figures &m);
void uzorci();

// Column of point x, and its row for sample s.
int stupac(short x);
int redak(short s);

} // namespace kymo
