// The animation cycle: the strings at rest, the wait for a key, and the runs
// of page-flipped frames.
//
// In the frame with counter t the new samples go into row t % 2; the strings
// are drawn on the hidden page (t + 1) % 2, which is then shown; after the
// pause page t % 2 becomes the drawing page and the strings that the previous
// frame drew there (row (t + 1) % 2) are drawn again in colour 7, so that it
// is clean for the next frame.
#include "kymo.h"
#include "lesson.h"

#include <cstdlib>

namespace kymo {
namespace {

bool dva() {
    return program.drugi != nema;
}

// The strings of one row in drawing order: the resultant, wave 2, wave 1 on
// top; wave 1 alone in a program without wave 2.
void niti(void (*crtaj)(short *, signed char), int r) {
    if (dva()) {
        crtaj(y3[r], col3);
        crtaj(y2[r], col2);
    }
    crtaj(y1[r], col1);
}

} // namespace

void pocni() {
    poc1 = poc2 = kraj1 = kraj2 = 0;
    KutP2 = Lmbd8 = 0.0f;
    t = 100;
    stop = 0;
}

namespace {

bool traje() {
    return poc1 <= rez || (dva() && poc2 <= doseg(program.drugi));
}

// Tells the layer's lesson tools what the run shows, and its figures.
void javi(layer::RunState s) {
    layer::lesson_state(s, (int)Lmbd8, dva() && kraj2 > doseg(program.drugi));
    layer::Figures m;
    mjere(m);
    layer::lesson_figures(m);
}

} // namespace

void kadar() {
    if (kbhit()) {
        ch = (signed char)getch();
        program.tipka();
        if (ch == 27) {
            closegraph();
            std::exit(0);
        }
    }
    javi(stop ? layer::run_off : layer::run_on);
    val1();
    if (dva()) {
        val2(program.drugi);
        rezultanta();
    }
    uzorci();
    setcolor(8);
    setlinestyle(0, 0, 1);
    line(15, ymax / 2, 624, ymax / 2);
    niti(show, ovaj());
    setvisualpage(prosli());
    delay(program.stanka ? brzi : 0);
    setactivepage(ovaj());
    niti(hide, prosli());
    if (program.bojaBrisaca)
        setfillstyle(1, 7);
    const short *b = program.brisac;
    bar(b[0], b[1], b[2], b[3]);
    t++;
}

void ugasi() {
    if (ch != 27 && poc2 == 0)
        stop = 1;
}

void play() {
    show(y3[0], col3);
    show(y2[0], col2);
    show(y1[0], col1);
    javi(layer::run_waiting);
    while (getch() != 27) {
        pocni();
        while (traje())
            kadar();
        javi(layer::run_waiting);
    }
}

} // namespace kymo
