// The 7-bit Croatian letters and the letters they stand for, in UTF-8: the
// one table of the consoles that show them as letters.
#include "console.h"

namespace layer {

const char *utf8_letter(char c) {
    switch (c) {
    case '{':
        return "\xc5\xa1"; // s caron
    case '}':
        return "\xc4\x87"; // c acute
    case '~':
        return "\xc4\x8d"; // c caron
    case '`':
        return "\xc5\xbe"; // z caron
    case '|':
        return "\xc4\x91"; // d stroke
    case '[':
        return "\xc5\xa0"; // S caron
    case '^':
        return "\xc4\x8c"; // C caron
    default:
        return nullptr;
    }
}

} // namespace layer
