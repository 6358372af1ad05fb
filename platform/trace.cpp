// The call trace: one line for each call of the program into the layer (see
// trace.h), and the one rule by which the layer shows a byte of text that
// may not reach a terminal as it is.
#include "pages.h"
#include "trace.h"

namespace layer {

FILE *trace_file;

namespace {

// A trace that cannot be written (a full disk) is said once on the error
// output; the rest of it is left out, and the program goes on.
void check_trace() {
    if (!std::ferror(trace_file))
        return;
    std::fprintf(stderr, "VGA.DRV trace: trag %s se ne mo`e zapisati\n",
                 printable(settings.trace).c_str());
    std::fclose(trace_file);
    trace_file = nullptr;
}

} // namespace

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

void trace_line(const char *name, std::initializer_list<long long> args, const char *text) {
    std::fputs(name, trace_file);
    for (long long a : args)
        std::fprintf(trace_file, " %lld", a);
    if (text) {
        std::fputs(" \"", trace_file);
        char e[5];
        for (const unsigned char *p = (const unsigned char *)text; *p; p++)
            std::fwrite(e, 1, (size_t)escape_byte(*p, true, e), trace_file);
        std::fputc('"', trace_file);
    }
    std::fputc('\n', trace_file);
    check_trace();
}

void trace_flush() {
    if (!trace_file)
        return;
    std::fflush(trace_file);
    check_trace();
}

} // namespace layer
