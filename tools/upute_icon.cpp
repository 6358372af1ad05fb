// upute_icon - the picture from which icongen makes UPUTE's menu icon, as it
// makes the animations' icons from a frame of each: a page of instructions.
//
//   upute_icon        (run where a VGA.DRV asks for the headless device and
//                      frames; it writes one frame and ends)
//
// Drawn in the rectangle that icongen cuts for every icon, (202, 88) to
// (437, 259), square on the 4:3 screen: a blue page with a light grey edge,
// "UPUTE" across its top in yellow letters of the 8 x 8 font, each pixel of
// the font a block 5 wide and 4 tall (about square on the screen), and below
// it in white the names of the five animations, as the first page of the
// instructions lists them. Exit status 1 with a message when the graphics
// mode cannot be opened.
#include "font.h"
#include "graphics.h"

#include "conio.h"
#include <cstdio>

int main() {
    int driver = 9, mode = 1;
    initgraph(&driver, &mode, "");
    if (graphresult() != 0) {
        std::fprintf(stderr, "upute_icon: %s\n", grapherrormsg(graphresult()));
        return 1;
    }
    const int left = 202, top = 88, right = 437, bottom = 259;
    setfillstyle(1, 1);
    setcolor(7);
    bar3d(left, top, right, bottom, 0, 1);

    const char title[] = "UPUTE";
    const int bw = 5, bh = 4, tx = left + (right - left + 1 - 5 * 8 * bw) / 2, ty = top + 12;
    setfillstyle(1, 14);
    for (int i = 0; title[i]; i++)
        for (int r = 0; r < 8; r++)
            for (int c = 0; c < 8; c++)
                if (layer::font8x8[(unsigned char)title[i]][r] >> (7 - c) & 1) {
                    int x = tx + (i * 8 + c) * bw, y = ty + r * bh;
                    bar(x, y, x + bw - 1, y + bh - 1);
                }

    const char *const names[] = {"KYMO-GEN", "KYMO-STA", "KYMO-PHS", "KYMO-COR", "KYMO-CTR"};
    setcolor(15);
    for (int i = 0; i < 5; i++)
        outtextxy(left + (right - left + 1 - 8 * 8) / 2, ty + 8 * bh + 14 + i * 22, names[i]);
    getch(); // the frame is written here, and the headless device answers Esc
    closegraph();
    return 0;
}
