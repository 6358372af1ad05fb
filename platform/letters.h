// letters.h - the 7-bit Croatian letters (the Croatian variant of ISO 646,
// YUSCII) and the UTF-8 letters they stand for: one table (letters.cpp) for
// the consoles, which show the letters of the programs' texts, and for the
// texts that a user types, which reach a program in UTF-8.
//
// The table: { s-caron, } c-acute, ~ c-caron, ` z-caron, | d-stroke,
// [ S-caron, ^ C-caron (the letters of the programs' own texts), and
// ] C-acute, @ Z-caron, \ D-stroke (the rest of the variant).
//
// A title typed in UTF-8 shows its Croatian letters as letters: the title
// (the two-wave programs' naslov) is in the PC's bytes as the program keeps
// it, each of those letters its 7-bit character, and beside it the layer
// keeps which of its characters were typed as one of the ten letters
// (keep_title). outtextxy draws each of those with the letter's own glyph
// (title_glyph), in the style of the 8 x 8 font, when it draws that title;
// everything else (the programs' own texts, a title typed in 7-bit or in
// the PC's bytes, every other character of the title) is drawn with the font
// as before, and the 7-bit characters stay what the programs' texts mean by
// them. The call trace of such a title writes each of those letters as its
// UTF-8 bytes, so that it says what was drawn (\xc4\x8d for c-caron where
// the program's byte is ~).
#pragma once

#include <cstdint>

namespace layer {

// The letter that a 7-bit character stands for in the programs' own texts,
// in UTF-8: { } ~ ` | [ ^ as above; null for every other byte, ] @ and the
// backslash included, which those texts use as themselves. The consoles show
// these seven as letters.
const char *utf8_letter(char c);

// A text typed in UTF-8, in the PC's bytes, for a text that the program
// draws (out holds max + 1 bytes, and ends in a zero; the result is the
// number of bytes before it). out may be text itself: each letter written
// takes no more bytes than it took in text, so the text is turned in place.
//
// A text that is valid UTF-8 as a whole (no stray or missing continuation
// byte, no overlong form, no surrogate, nothing above U+10FFFF) is read as
// letters, and its first max letters are written one byte each: a 7-bit
// character as itself, the ten Croatian letters of the table as their 7-bit
// characters, a letter that code page 437 has (e-acute, the degree sign,
// pi, ...) as its byte there, which the font draws, and any other letter as
// '?' (the en dash, U+2013, as '-'). Any other text (one with a byte above
// 0x7F that is not UTF-8, such as a title written in code page 437) is
// copied unchanged, its first max bytes. A 7-bit text is the same either
// way.
int pc_text(char *out, const char *text, int max);

// Where a text typed in UTF-8 has the ten letters of the table, as pc_text
// turns it: marks[k] is 1 to 10 when the k-th character that pc_text writes
// (k < max) is the table's letter of that number, in the table's order ({ }
// ~ ` | [ ^ ] @ \), 0 for every other character and from the end of the text
// to max. All 0 for a text that is not valid UTF-8 as a whole.
void letter_marks(const char *text, char *marks, int max);

// The title that the program draws (its buffer, which it no longer changes)
// and the marks of its characters (letter_marks, as many as the title has
// characters); outtextxy draws the marked ones with title_glyph.
void keep_title(const char *title, const char *marks);
// The marks of the kept title when text is that very buffer; null for every
// other text and when no character of the title is marked.
const char *title_letters(const char *text);

// The glyphs of the ten letters, number 1 to 10 (index 0 is unused), rows
// as font8x8 has them (bit 7 the leftmost pixel): the font's own c, s, z, d,
// C, S, Z and D with the mark over (the caron, the acute) or through (the
// stroke of d and D) them. The small letters keep the font's x-height
// (rows 2 to 6) with the mark on rows 0 and 1 (d-stroke: the stroke across
// its stem on row 1); the capitals with a mark are shortened to rows 1 to 6
// under a mark on row 0, as the font's accented capitals are; D-stroke is
// the D a column to the right, rows 0 to 6, the stroke across its stem on
// row 3. Column 7 stays clear.
extern const uint8_t title_glyph[11][8];
// The UTF-8 bytes of letter number n (1 to 10).
const char *marked_letter(int n);

} // namespace layer
