// What the frame says of its run (lesson.h), kept for the devices.
#include "lesson.h"

namespace layer {
namespace {

RunState said_state = run_waiting;
int said_eighths;
bool said_covered;

} // namespace

void lesson_state(RunState state, int eighths, bool covered) {
    if (state == said_state && eighths == said_eighths && covered == said_covered)
        return;
    said_state = state;
    said_eighths = eighths;
    said_covered = covered;
}

RunState lesson_run_state() {
    return said_state;
}
int lesson_eighths() {
    return said_eighths;
}
bool lesson_covered() {
    return said_covered;
}

} // namespace layer
