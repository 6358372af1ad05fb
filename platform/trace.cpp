// The call trace: one line for each call of the program into the layer (see
// trace.h).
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
    std::fprintf(stderr,
                 settings.language ? "VGA.DRV trace: trace %s cannot be written\n"
                                   : "VGA.DRV trace: trag %s se ne mo`e zapisati\n",
                 printable(settings.trace).c_str());
    std::fclose(trace_file);
    trace_file = nullptr;
}

} // namespace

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
