// The one rule by which the layer shows a byte of text that may not reach a
// terminal as it is (trace.h): for the trace, and for the messages about the
// driver file, which UPUTE reads too without the rest of the layer.
#include "trace.h"

namespace layer {

int escape_byte(unsigned char c, bool quoting, char out[5]) {
    static const char hex[] = "0123456789abcdef";
    if (quoting && (c == '"' || c == '\\')) {
        out[0] = '\\';
        out[1] = (char)c;
        out[2] = 0;
        return 2;
    }
    if (c >= 0x20 && c <= 0x7E) {
        out[0] = (char)c;
        out[1] = 0;
        return 1;
    }
    out[0] = '\\';
    out[1] = 'x';
    out[2] = hex[c >> 4];
    out[3] = hex[c & 15];
    out[4] = 0;
    return 4;
}

std::string printable(const std::string &text) {
    std::string out;
    char e[5];
    for (unsigned char c : text)
        out.append(e, (size_t)escape_byte(c, false, e));
    return out;
}

} // namespace layer
