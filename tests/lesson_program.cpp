// The name of the program that a lesson test binary links (KYMO_PROGRAM,
// given by its build), for lesson_test.cpp, which is compiled once for all.
namespace kymo {
extern const char *const lesson_program;
const char *const lesson_program = KYMO_PROGRAM;
} // namespace kymo
