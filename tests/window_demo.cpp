// A small program for the window tests: two still pictures drawn with the
// layer's calls, page 0 shown first and page 1 drawn behind it. Each key
// switches to the other page; Esc ends with status 0. Every code that getch
// returns is written to standard output, one a line, so that a test can check
// which codes the keys gave. When the graphics mode cannot open, the error is
// written as the programs write it and the status is 1.
#include "conio.h"
#include "graphics.h"

#include <cstdio>

namespace {

// Page 0: a dark purple background (entry 0 changed), a blue bar with a white
// outline, lines in several colours and directions, and text.
void first_picture() {
    setactivepage(0);
    setrgbpalette(0, 20, 0, 20);
    setfillstyle(1, 1);
    bar(40, 30, 299, 169);
    setcolor(15);
    rectangle(40, 30, 299, 169);
    for (int i = 0; i < 7; i++) {
        setcolor(2 + i);
        line(340, 30 + 20 * i, 600, 60 + 20 * i);
    }
    setcolor(10);
    line(340, 200, 420, 330);
    setcolor(12);
    setlinestyle(0, 0, 3);
    line(460, 330, 600, 200);
    setlinestyle(0, 0, 1);
    setcolor(14);
    outtextxy(48, 200, "KYMO: prozor 640 x 350");
    setcolor(11);
    outtextxy(48, 220, "16 boja, dvije stranice");
}

// Page 1: other bars and lines, so that most of the picture differs.
void second_picture() {
    setactivepage(1);
    setfillstyle(1, 4);
    bar(0, 0, 639, 120);
    setfillstyle(1, 2);
    bar(320, 121, 639, 349);
    setcolor(14);
    for (int x = 20; x < 300; x += 40)
        line(x, 140, x + 20, 340);
    setcolor(15);
    outtextxy(340, 60, "druga stranica");
}

} // namespace

int main() {
    int driver = 9, mode = 1;
    initgraph(&driver, &mode, "");
    if (int r = graphresult()) {
        std::printf("Gre{ka: %s\n", grapherrormsg(r));
        return 1;
    }
    first_picture();
    second_picture();
    setvisualpage(0);
    for (int shown = 0;;) {
        int c = getch();
        std::printf("%d\n", c);
        std::fflush(stdout);
        if (c == 27)
            break;
        shown ^= 1;
        setvisualpage(shown);
    }
    closegraph();
    return 0;
}
