// conio.h - the PC keyboard and timer of the wave programs.
//
// KEYS. getch returns one code per call, as a PC keyboard gives them: a key
// with a character its code (Enter 13, Esc 27, Backspace 8, Tab 9, Ctrl+letter
// 1 to 26), a key without one first 0 and then, at the next call, its scan
// code (Left 75, Right 77, Up 72, Down 80, Home 71, End 79, PgUp 73, PgDn 81,
// Ins 82, Del 83, F1 to F10 59 to 68).
//
// While the graphics mode is open the keys come from its device: the key
// script of the driver file, then the window's keyboard (the headless device
// makes up an Esc instead). Otherwise they come from the text
// console: the terminal, read without echo and without waiting for Enter, and
// restored on every way out (also while Ctrl+Z has stopped the program); from
// a standard input that is not a terminal one byte per call, and 27 at once
// at the end of input, so that nothing waits forever.
//
// Text written with printf goes to the console unchanged, except on a
// terminal whose locale is UTF-8, where the 7-bit Croatian letters (YUSCII)
// appear as the letters they stand for: { s-caron, } c-acute, ~ c-caron,
// ` z-caron, | d-stroke, [ S-caron, ^ C-caron.
//
// In the browser the console is the page's text pane: printf's text appears
// there with the 7-bit letters shown as letters, getch waits for a key
// pressed in the page (the codes above), and kbhit and delay leave the page
// alive while the program polls or waits.
#pragma once

// Waits for a key and returns its next code.
int getch();
// Non-zero while a code waits to be read by getch; never waits.
int kbhit();
// Waits ms milliseconds (in the headless device, on its virtual clock).
// A negative pause passed here arrives as its unsigned 16-bit count.
void delay(unsigned short ms);
