// run_hooks.h - put before every file of the programs and of the layer that
// the fuzz target of whole runs (run_fuzz.cpp) is built from, by the
// compiler's -include: exit returns to the target, which runs the next
// input, instead of ending the process. In the programs' own files (with
// KYMO_FUZZ_PROGRAM) also kbhit and initgraph go through the target, which
// counts the polls and sees that the graphics mode was asked for; their
// namespace and main are renamed on the command line, so that the six
// programs live side by side in one process.
#pragma once

#include <cstdlib>

[[noreturn]] void kymo_fuzz_exit(int status) noexcept;
namespace std {
using ::kymo_fuzz_exit;
}
#define exit kymo_fuzz_exit

#ifdef KYMO_FUZZ_PROGRAM
#include "conio.h"
#include "graphics.h"
int kymo_fuzz_kbhit();
void kymo_fuzz_initgraph(int *driver, int *mode, const char *path);
#define kbhit kymo_fuzz_kbhit
#define initgraph kymo_fuzz_initgraph
#endif
