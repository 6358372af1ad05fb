// What the frame says of its run (lesson.h), kept for the devices.
#include "lesson.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's live text hears each change (web/kymo.js).
EM_JS(void, js_state, (int state, int eighths, int covered), {
    if (Module.kymo && Module.kymo.state)
        Module.kymo.state(state, eighths, covered);
});
#endif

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
#ifdef __EMSCRIPTEN__
    js_state(state, eighths, covered);
#endif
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
