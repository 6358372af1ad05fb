// graphics.h - the PC graphics interface of the wave programs: the 640 x 350,
// 16-colour mode with two video pages, drawn through a small set of calls.
//
// What this layer does, exactly:
//
// SCREEN. Two pages of 640 x 350 palette indices, page 0 and page 1. Drawing
// goes to the active page, the device shows the visual page; the two are set
// independently. Pixel (0, 0) is the top left, x grows to the right, y
// downward. Every call is clipped to the screen: a pixel outside 0..639 x
// 0..349 is simply not set, whatever the arguments, so no call can write
// outside the pages. A page number other than 0 or 1 is ignored (the call does
// nothing). A colour argument uses its low four bits: setcolor(23) is colour 7.
//
// PALETTE. 16 entries of 6-bit red, green, blue components (0..63; a larger
// value keeps its low six bits). They start as the standard EGA/VGA colours:
// 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 light grey,
// 8 dark grey, 9 light blue, 10 light green, 11 light cyan, 12 light red,
// 13 light magenta, 14 yellow, 15 white. Changing an entry changes how both
// pages look at once; the pages hold indices.
//
// STATE. One current colour (start 15), one fill colour (start 15, solid), a
// line style (start solid, thickness 1) and a current position (start 0, 0).
//
// LINES. line, lineto and the edges of rectangle and bar3d are drawn the same
// way:
//   - The pixels of a line from (x1, y1) to (x2, y2) are those of Bresenham's
//     algorithm: both end points and one pixel per step along the longer axis
//     (the x axis when |dx| >= |dy|), k = 0 at (x1, y1) up to k = max(|dx|,
//     |dy|) at (x2, y2); the shorter coordinate is the exact one rounded to
//     nearest, a tie (exactly half) going away from the first point.
//   - Thickness 3 sets, with each such pixel, its two neighbours across the
//     line: the pixels above and below for a line that is wider than tall
//     (|dx| > |dy|), the pixels left and right otherwise (a diagonal, |dx| =
//     |dy|, included). Any thickness other than 3 draws one pixel wide.
//   - Style 0 (solid) sets every pixel k. Style 4 (user pattern) sets pixel k,
//     with its neighbours, where bit (k mod 16) of the 16-bit pattern (the low
//     16 bits of setlinestyle's) is 1, and leaves it untouched otherwise; k
//     restarts at 0 with every line call, each lineto and each edge of a
//     rectangle being one. The pattern 0x01FF gives nine pixels on and seven
//     off. Every other style (1 to 3 among them) is drawn solid.
//   - Clipping takes each pixel on its own: a neighbour on the screen is set
//     even where the pixel k beside it is off the screen.
//   - Pixels are set in the current colour.
//
// FILLS. bar(l, t, r, b) sets every pixel of the closed rectangle from
// (min(l, r), min(t, b)) to (max(l, r), max(t, b)) in the fill colour. Only
// the solid fill exists: setfillstyle(pattern, colour) records the colour, and
// any pattern fills solid.
//
// TEXT. outtextxy(x, y, text) draws each byte of text with the 8 x 8 glyph of
// code page 437 for that byte, the first cell's top-left corner at (x, y) and
// each further cell 8 pixels right of the one before. Only the glyph's set
// pixels are drawn, in the current colour; the rest of the cell is left as it
// was (transparent text). Byte 0xF8 is the degree sign; '~' sits at the top
// of its cell. The one exception is the two-wave programs' title typed in
// UTF-8: its Croatian letters, each kept as its 7-bit character, are drawn
// with glyphs of their own in the font's style, and traced as typed
// (letters.h).
//
// DRIVER FILE. initgraph reads the first VGA.DRV it finds: in the current
// directory; else the user's, $XDG_CONFIG_HOME/kymo/VGA.DRV (or
// ~/.config/kymo/VGA.DRV when XDG_CONFIG_HOME is unset, empty or not an
// absolute path; not looked for without an absolute HOME); else the default
// installed with the programs, share/kymo/VGA.DRV beside the programs' bin/
// folder. Its errors name the file read ("VGA.DRV" for the current
// directory's, the full path for the others); when there is none, the error
// names every place looked in. Files named inside it are relative to the
// current directory, whichever file was read.
//
// DEVICES. The driver file VGA.DRV names the device. The window shows the
// visual page stretched to 4:3; at each setvisualpage and whenever the program
// waits in getch or delay it presents the picture anew if the visual page or
// the palette differs from what it last presented, and it redraws it when the
// window is uncovered or resized. In the browser the window is the page's
// canvas. The headless device shows nothing and keeps a virtual clock, which
// only its waits move on.
//
// KEY SCRIPT. Every device plays the driver file's key script: its groups
// enter the keyboard buffer at their kbhit call, and a getch that finds no
// key brings the next group at once; once it is used up, the keyboard of the
// window (of the page) takes over and the headless device makes up an Esc.
//
// PACE. In every device pages are shown on a schedule: setvisualpage waits
// until its page is due, 1/fps of a second after the page before it was due
// (not after it was shown), and every delay (as many milliseconds as asked)
// and every wait for a key in getch (as long as it lasted) moves the schedule
// on by its length. A page that finds itself more than 1/fps late (in the
// browser, beyond the 50 ms by which a wait there may end late, at a display
// refresh) is shown at once and the schedule starts again from it: lateness
// is never caught up with a burst of pages. The device's keys that slow the
// pace down and speed it up (and the key script's slower and faster) divide
// every time of the schedule and every delay by the factor, 1/8 to 2. fps 0:
// no schedule; setvisualpage does not wait, and the headless clock moves on
// as at 70 pages a second, so that a recording still has its time.
//
// OUTPUTS. The driver file may also ask for a trace of every call, for the
// visual page as a PNG file at each setvisualpage and each getch that finds
// no key waiting, and for an animated GIF of what the screen shows: one
// picture every 2 hundredths of a second, each the visual page as the screen
// shows it at that moment, alike pictures in a row merged into one. A signal
// that asks the program to end (SIGTERM, SIGINT, SIGHUP) finishes these as
// closegraph does, in whichever call of the layer or wait it comes, before the
// program ends with it (console.h).
//
// ERRORS. initgraph records its result for graphresult: 0 when the graphics
// mode is open, a negative code otherwise, and grapherrormsg gives a text in
// the programs' Croatian 7-bit encoding that says what went wrong and where.
#pragma once

// Opens the graphics mode: *driver 9, *mode 1 (640 x 350, 16 colours, two
// pages). Reads the driver file VGA.DRV found as above (path is not used;
// "" means the current directory) and opens the device it names.
// On success: both pages are cleared to colour 0, page 0 is active and
// visual, the palette and the state are as above, graphresult() is 0.
void initgraph(int *driver, int *mode, const char *path);
// The result of the last initgraph: 0 or a negative error code.
int graphresult();
// The text for an error code of graphresult, Croatian in 7-bit YUSCII.
const char *grapherrormsg(int code);
// Leaves the graphics mode: the window closes, recordings are finished.
void closegraph();

// Sets palette entry (low 4 bits of entry) to the 6-bit components.
void setrgbpalette(int entry, int red, int green, int blue);
// 349, the last row.
int getmaxy();

// Drawing goes to page p (0 or 1; any other value is ignored).
void setactivepage(int p);
// Page p (0 or 1) is shown; the device waits here until it is due (PACE).
void setvisualpage(int p);
// Sets every pixel of the active page to 0; the current position is (0, 0).
void cleardevice();

// The colour of lines, outlines and text (low 4 bits).
void setcolor(int colour);
// The fill of bar and bar3d: solid in colour (low 4 bits).
void setfillstyle(int pattern, int colour);
// style 0 solid or 4 user pattern (bits of pattern, low 16 used);
// thickness 1 or 3.
void setlinestyle(int style, unsigned pattern, int thickness);

// A line from (x1, y1) to (x2, y2); the current position is not changed.
void line(int x1, int y1, int x2, int y2);
// The current position becomes (x, y); nothing is drawn.
void moveto(int x, int y);
// A line from the current position to (x, y), which becomes current.
void lineto(int x, int y);
int getx();
int gety();

// The filled closed rectangle, no outline.
void bar(int left, int top, int right, int bottom);
// bar, then (for depth 0) its outline as rectangle draws it. A depth other
// than 0 draws the same, without the 3-D side.
void bar3d(int left, int top, int right, int bottom, int depth, int topflag);
// The four edges, as the lines (l, t)-(r, t), (r, t)-(r, b), (r, b)-(l, b)
// and (l, b)-(l, t), each a line call of its own.
void rectangle(int left, int top, int right, int bottom);

// Text in the 8 x 8 font at (x, y); the current position is not changed.
void outtextxy(int x, int y, const char *text);
