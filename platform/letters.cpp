// The 7-bit Croatian letters and the letters they stand for, in UTF-8: the
// one table of the consoles that show them as letters and of the texts typed
// in UTF-8 (letters.h).
#include "letters.h"

#include <cstring>

namespace layer {

namespace {

struct Letter {
    char pc;          // the 7-bit character
    const char *utf8; // the letter it stands for
};

// The letters of the programs' texts first, then the rest of the variant.
const Letter letters[] = {
    {'{', "\xc5\xa1"},  // s caron
    {'}', "\xc4\x87"},  // c acute
    {'~', "\xc4\x8d"},  // c caron
    {'`', "\xc5\xbe"},  // z caron
    {'|', "\xc4\x91"},  // d stroke
    {'[', "\xc5\xa0"},  // S caron
    {'^', "\xc4\x8c"},  // C caron
    {']', "\xc4\x86"},  // C acute
    {'@', "\xc5\xbd"},  // Z caron
    {'\\', "\xc4\x90"}, // D stroke
};
constexpr int in_texts = 7;

// The letters of code page 437's bytes 0x80 to 0xFF, as Unicode code points.
const unsigned short cp437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0, //
};

// The length of the UTF-8 sequence at s, or 0 when none starts there; the
// letter goes to *letter.
int utf8_sequence(const unsigned char *s, unsigned *letter) {
    if (s[0] < 0x80) {
        *letter = s[0];
        return 1;
    }
    int n;
    unsigned least; // the smallest letter of that length: below it is overlong
    if ((s[0] & 0xE0) == 0xC0) {
        n = 2, least = 0x80, *letter = s[0] & 0x1Fu;
    } else if ((s[0] & 0xF0) == 0xE0) {
        n = 3, least = 0x800, *letter = s[0] & 0x0Fu;
    } else if ((s[0] & 0xF8) == 0xF0) {
        n = 4, least = 0x10000, *letter = s[0] & 0x07u;
    } else {
        return 0;
    }
    for (int i = 1; i < n; i++) {
        if ((s[i] & 0xC0) != 0x80) // the end of the text included
            return 0;
        *letter = *letter << 6 | (s[i] & 0x3Fu);
    }
    if (*letter < least || *letter > 0x10FFFF || (*letter >= 0xD800 && *letter <= 0xDFFF))
        return 0;
    return n;
}

// The PC's byte for a letter that is not 7-bit.
char pc_byte(unsigned letter, const unsigned char *utf8, int n) {
    for (const Letter &l : letters)
        if ((int)std::strlen(l.utf8) == n && std::memcmp(l.utf8, utf8, n) == 0)
            return l.pc;
    for (int b = 0; b < 128; b++)
        if (cp437[b] == letter)
            return (char)(0x80 + b);
    return letter == 0x2013 ? '-' : '?';
}

// The title that the program draws and the marks of its characters.
const char *kept_title;
char kept_marks[128];
bool any_marked;

} // namespace

// Rows top to bottom, '#' a set pixel.
#define ROW(a, b, c, d, e, f, g, h)                                                                \
    (uint8_t)((a) << 7 | (b) << 6 | (c) << 5 | (d) << 4 | (e) << 3 | (f) << 2 | (g) << 1 | (h))
constexpr uint8_t o = 0, X = 1;
const uint8_t title_glyph[11][8] = {
    {},
    {// s caron
     ROW(o, X, o, o, X, o, o, o), ROW(o, o, X, X, o, o, o, o), ROW(o, X, X, X, X, X, o, o),
     ROW(X, X, o, o, o, o, o, o), ROW(o, X, X, X, X, o, o, o), ROW(o, o, o, o, X, X, o, o),
     ROW(X, X, X, X, X, o, o, o), ROW(o, o, o, o, o, o, o, o)},
    {// c acute
     ROW(o, o, o, X, X, o, o, o), ROW(o, o, X, X, o, o, o, o), ROW(o, X, X, X, X, o, o, o),
     ROW(X, X, o, o, X, X, o, o), ROW(X, X, o, o, o, o, o, o), ROW(X, X, o, o, X, X, o, o),
     ROW(o, X, X, X, X, o, o, o), ROW(o, o, o, o, o, o, o, o)},
    {// c caron
     ROW(o, X, o, o, X, o, o, o), ROW(o, o, X, X, o, o, o, o), ROW(o, X, X, X, X, o, o, o),
     ROW(X, X, o, o, X, X, o, o), ROW(X, X, o, o, o, o, o, o), ROW(X, X, o, o, X, X, o, o),
     ROW(o, X, X, X, X, o, o, o), ROW(o, o, o, o, o, o, o, o)},
    {// z caron
     ROW(o, X, o, o, X, o, o, o), ROW(o, o, X, X, o, o, o, o), ROW(X, X, X, X, X, X, o, o),
     ROW(o, o, o, X, X, o, o, o), ROW(o, o, X, X, o, o, o, o), ROW(o, X, X, o, o, o, o, o),
     ROW(X, X, X, X, X, X, o, o), ROW(o, o, o, o, o, o, o, o)},
    {// d stroke
     ROW(o, o, o, o, X, X, o, o), ROW(o, o, o, X, X, X, X, o), ROW(o, X, X, X, X, X, o, o),
     ROW(X, X, o, o, X, X, o, o), ROW(X, X, o, o, X, X, o, o), ROW(X, X, o, o, X, X, o, o),
     ROW(o, X, X, X, X, X, o, o), ROW(o, o, o, o, o, o, o, o)},
    {// S caron
     ROW(o, o, X, o, X, o, o, o), ROW(o, X, X, X, X, o, o, o), ROW(X, X, o, o, o, o, o, o),
     ROW(o, X, X, X, X, o, o, o), ROW(o, o, o, o, X, X, o, o), ROW(X, X, o, o, X, X, o, o),
     ROW(o, X, X, X, X, o, o, o), ROW(o, o, o, o, o, o, o, o)},
    {// C caron
     ROW(o, o, X, o, X, o, o, o), ROW(o, X, X, X, X, o, o, o), ROW(X, X, o, o, X, X, o, o),
     ROW(X, X, o, o, o, o, o, o), ROW(X, X, o, o, o, o, o, o), ROW(X, X, o, o, X, X, o, o),
     ROW(o, X, X, X, X, o, o, o), ROW(o, o, o, o, o, o, o, o)},
    {// C acute
     ROW(o, o, o, X, X, o, o, o), ROW(o, X, X, X, X, o, o, o), ROW(X, X, o, o, X, X, o, o),
     ROW(X, X, o, o, o, o, o, o), ROW(X, X, o, o, o, o, o, o), ROW(X, X, o, o, X, X, o, o),
     ROW(o, X, X, X, X, o, o, o), ROW(o, o, o, o, o, o, o, o)},
    {// Z caron
     ROW(o, o, X, o, X, o, o, o), ROW(X, X, X, X, X, X, o, o), ROW(o, o, o, o, X, X, o, o),
     ROW(o, o, o, X, X, o, o, o), ROW(o, o, X, X, o, o, o, o), ROW(o, X, X, o, o, o, o, o),
     ROW(X, X, X, X, X, X, o, o), ROW(o, o, o, o, o, o, o, o)},
    {// D stroke
     ROW(o, X, X, X, X, o, o, o), ROW(o, X, X, o, X, X, o, o), ROW(o, X, X, o, o, X, X, o),
     ROW(X, X, X, X, o, X, X, o), ROW(o, X, X, o, o, X, X, o), ROW(o, X, X, o, X, X, o, o),
     ROW(o, X, X, X, X, o, o, o), ROW(o, o, o, o, o, o, o, o)},
};
#undef ROW

const char *marked_letter(int n) {
    return n >= 1 && n <= 10 ? letters[n - 1].utf8 : nullptr;
}

void letter_marks(const char *text, char *marks, int max) {
    const unsigned char *s = (const unsigned char *)text;
    unsigned letter;
    bool utf8 = true;
    for (int i = 0, n; s[i] != 0 && utf8; i += n)
        utf8 = (n = utf8_sequence(s + i, &letter)) > 0;
    for (int k = 0; k < max; k++)
        marks[k] = 0;
    for (int i = 0, n, k = 0; utf8 && k < max && s[i] != 0; i += n, k++) {
        n = utf8_sequence(s + i, &letter);
        for (int j = 0; n > 1 && j < 10; j++)
            if ((int)std::strlen(letters[j].utf8) == n &&
                std::memcmp(letters[j].utf8, s + i, n) == 0)
                marks[k] = (char)(j + 1);
    }
}

void keep_title(const char *title, const char *marks) {
    kept_title = title;
    any_marked = false;
    size_t n = std::strlen(title);
    if (n >= sizeof kept_marks)
        return; // no title of the programs is as long
    for (size_t k = 0; k < n; k++)
        any_marked |= (kept_marks[k] = marks[k]) != 0;
}

const char *title_letters(const char *text) {
    return any_marked && text == kept_title ? kept_marks : nullptr;
}

const char *utf8_letter(char c) {
    for (int i = 0; i < in_texts; i++)
        if (letters[i].pc == c)
            return letters[i].utf8;
    return nullptr;
}

int pc_text(char *out, const char *text, int max) {
    const unsigned char *s = (const unsigned char *)text;
    unsigned letter;
    bool utf8 = true;
    for (int i = 0, n; s[i] != 0 && utf8; i += n)
        utf8 = (n = utf8_sequence(s + i, &letter)) > 0;
    int k = 0;
    for (int i = 0, n; k < max && s[i] != 0; i += n, k++) {
        if (!utf8) {
            out[k] = (char)s[i];
            n = 1;
            continue;
        }
        n = utf8_sequence(s + i, &letter);
        out[k] = n == 1 ? (char)s[i] : pc_byte(letter, s + i, n);
    }
    out[k] = 0;
    return k;
}

} // namespace layer
