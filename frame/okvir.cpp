// The graphics start-up of every animation program and the common screen:
// credits, title box and string panel on both pages.
#include "kymo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kymo {

// The contact telephone number of the credits.
static const char telefon[] = "tel. 555-0123";

// Needs jezik and debljina set beforehand. When graphics fail to start, the messages stay up until
// a key is pressed, and the program ends with status 1.
void InitGraphics() {
    // BGI driver 9 in mode 1 is VGA at 640 x 350 with two pages, which the page flipping in kadar
    // needs.
    int gdriver = 9, gmode = 1, errorcode;
    initgraph(&gdriver, &gmode, "");
    errorcode = graphresult();
    if (errorcode != 0) {
        static const char *const greska[2] = {"Gre{ka: %s\n", "Error: %s\n"};
        std::printf(greska[jezik], grapherrormsg(errorcode));
        std::printf("%s", program.poruka[jezik]);
        getch();
        std::exit(1);
    }
    setrgbpalette(0, program.pozadina[0], program.pozadina[1], program.pozadina[2]);
    setlinestyle(0, 0, (int)debljina);
    ymax = (short)getmaxy();
}

void DrawText() {
    const Program &p = program;
    setlinestyle(0, 0, 1);
    // Both pages get the same picture because kadar redraws only the strings, the rest line and
    // the erase bar. j is program-wide, so Naslov and Oznake must not change it.
    for (j = 0; j <= 1; j++) {
        setactivepage(j);
        cleardevice();
        setcolor(p.sjena);
        outtextxy(504, 332, p.autor);
        outtextxy(529, 342, telefon);
        setcolor(p.prednja);
        outtextxy(500, 330, p.autor);
        outtextxy(525, 340, telefon);
        setcolor(8);
        setfillstyle(1, 1);
        const short *k = p.kutija[jezik], *o = p.obrub[jezik];
        bar3d(k[0], k[1], k[2], k[3], 0, 1);
        setcolor(9);
        rectangle(o[0], o[1], o[2], o[3]);
        setcolor(11);
        Naslov();
        setcolor(8);
        setfillstyle(1, 7);
        bar3d(p.ploca[0], p.ploca[1], p.ploca[2], p.ploca[3], 0, 1);
        setcolor(15);
        rectangle(p.rub[0], p.rub[1], p.rub[2], p.rub[3]);
        Oznake();
    }
    // Page 1 is still active from the loop, so play's resting strings show at once; the first
    // run's opening frame, t = 100, also draws on page 1 and shows it.
    setvisualpage(1);
    setlinestyle(0, 0, (int)debljina);
}

void mjera(int lb, int la, int rb, int ra, int dno, int red) {
    line(lb, 240, lb, dno);
    line(la, red - 3, lb, red);
    line(la, red + 3, lb, red);
    line(rb, 240, rb, dno);
    line(ra, red - 3, rb, red);
    line(ra, red + 3, rb, red);
    line(lb, red, rb, red);
}

void IntPrint(short integer) {
    static const char *const pocetak[2] = {"     Razlika hoda valova: ",
                                           "     Path difference of the waves: "};
    static const char *const kraj[2] = {"/8 valne duljine", "/8 of a wavelength"};
    static const int stupac[2] = {150, 106};
    // The English label is the longest: 35 characters, up to 6 for a number such as -32768, and 18
    // more make 59, which fits with the terminator.
    char tekst[64], broj[8];
    std::strcpy(tekst, pocetak[jezik]);
    std::snprintf(broj, sizeof broj, "%d", integer);
    std::strcat(tekst, broj);
    std::strcat(tekst, kraj[jezik]);
    outtextxy(stupac[jezik], 24, tekst);
}

} // namespace kymo
