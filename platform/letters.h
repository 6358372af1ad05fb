// letters.h - the 7-bit Croatian letters (the Croatian variant of ISO 646,
// YUSCII) and the UTF-8 letters they stand for: one table (letters.cpp) for
// the consoles, which show the letters of the programs' texts, and for the
// texts that a user types, which reach a program in UTF-8.
//
// The table: { s-caron, } c-acute, ~ c-caron, ` z-caron, | d-stroke,
// [ S-caron, ^ C-caron (the letters of the programs' own texts), and
// ] C-acute, @ Z-caron, \ D-stroke (the rest of the variant).
#pragma once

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
// '?'. Any other text (one with a byte above 0x7F that is not UTF-8, such as
// a title written in code page 437) is copied unchanged, its first max bytes.
// A 7-bit text is the same either way.
int pc_text(char *out, const char *text, int max);

} // namespace layer
