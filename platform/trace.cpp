// The call trace: one line for each call of the program into the layer (see
// trace.h).
#include "pages.h"
#include "trace.h"

#include <sys/stat.h>
#include <unistd.h>

namespace layer {

FILE *trace_file;
bool output_lost;

namespace {

// A trace that cannot be written (a full disk) is said once on the error
// output and removed (a regular file: a device stays), so that no trace
// that ends within a line is left; the rest of it is left out, the program
// goes on, and its run ends with status 1 (closegraph).
void check_trace() {
    if (!std::ferror(trace_file))
        return;
    std::fprintf(stderr,
                 settings.language ? "VGA.DRV trace: trace %s cannot be written\n"
                                   : "VGA.DRV trace: trag %s se ne mo`e zapisati\n",
                 printable(settings.trace).c_str());
    struct stat st;
    bool regular = fstat(fileno(trace_file), &st) == 0 && S_ISREG(st.st_mode);
    std::fclose(trace_file);
    trace_file = nullptr;
    if (regular)
        unlink(settings.trace.c_str());
    output_lost = true;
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
