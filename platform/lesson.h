// lesson.h - what the wave display frame tells the graphics layer beside the
// PC interface, for the tools that stand around the picture (the page's live
// text, the window's title). It is the frame's one extension of the layer;
// the programs' own files never call it.
//
// None of these calls draws or waits: the pages, the palette, the trace, the
// frames shown and their order are exactly what they are without them. A
// device that has no use for what it is told ignores it.
#pragma once

namespace layer {

// What the run shows now.
enum RunState {
    run_waiting, // play waits for a key: the strings at rest, or a run's last picture
    run_on,      // a run with its sources on
    run_off,     // a run whose sources are switched off, the trains running off
};

// Said by the frame when play starts to wait for a key and at each frame of
// a run. eighths is the path difference in eighths of a wavelength (the
// frame's Lmbd8, 0 in the programs that have none); covered is true once
// wave 2's front has passed the far end of the string (always false in a
// program without wave 2). Calls that repeat what was said last cost a
// comparison and nothing else.
void lesson_state(RunState state, int eighths, bool covered);

// What was said last: run_waiting, 0 and false before the first call.
RunState lesson_run_state();
int lesson_eighths();
bool lesson_covered();

} // namespace layer
