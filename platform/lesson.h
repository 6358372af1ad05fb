// lesson.h - what the wave display frame tells the graphics layer beside the
// PC interface, for the tools that stand around the picture (the page's live
// text and chart, the window's title). It is the frame's one extension of the
// layer; the programs' own files never call it.
//
// None of these calls draws or waits: the pages, the palette, the trace, the
// frames shown and their order are exactly what they are without them. A
// device that has no use for what it is told ignores it.
#pragma once

#include <string>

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

// FIGURES: what a teacher measures on the string, worked out by the frame
// from the program's own parameters.
//
// How a wave's pattern moves, from how far one frame turns its phase away
// from the nearest whole number of turns (the remainder r, in -1/2 to 1/2
// of a turn) and the sign of its speed:
enum Motion {
    moving_forward,  // 0 < |r| < 1/4 and the pattern moves away from the source
    moving_backward, // 0 < |r| < 1/4 and the pattern moves toward the source
    standing_still,  // r is 0: the pattern does not move at all
    stroboscopic,    // |r| is 1/4 or more: between two frames the crests jump a
                     // quarter of a wavelength or more, and the eye sees them
                     // stand or run backward as a stroboscope shows a wheel
};
struct WaveFigures {
    Motion motion;
    double wavelength; // in pixels: 2 pi |v| points of 600 / rez pixels each
    double period;     // in frames: 1 / |r|; 0 when the wave stands still
    double front;      // pixels a frame that the front advances on average
                       // on its way along the string, by the wave step's own
                       // rule; 0 when it does not get to the far end
};
enum { end_fixed = 1, end_free = 2 };
struct Figures {
    int waves;           // 1 or 2
    bool alike;          // wave 2 has wave 1's figures
    WaveFigures wave[2]; // wave 1, wave 2
    double pause_ms;     // the program's own pause after each frame
    double minima;       // spacing in pixels of the minima of the sum's amplitude,
                         // which stand where the waves have one |r|; 0: none,
                         // or further apart than the string is long
    double least;        // the sum's amplitude at the minima, ||A1| - |A2||:
                         // 0 where they are nodes, points at rest
    bool minima_half;    // the minima are half of the two waves' one wavelength
    double largest;      // the largest amplitude of the sum that the string
                         // reaches, in pixels (in KYMO-PHS the resultant's,
                         // 0 where the waves cancel); 0: not said otherwise
                         // (one wave, or a wave that stands or only changes
                         // sign)
    int end;             // the far end at which wave 2 is wave 1's reflection:
                         // 0 none, end_fixed (a node there) or end_free (an
                         // antinode there)
    double beat;         // beat period in frames of two |r|: 1 / ||r1| - |r2||; 0: none
    int eighths;         // path difference in eighths of a wavelength; -1: none
    double path;         // the path difference in pixels (the sources' distance)
};

// Said by the frame at the start of play and whenever a figure changes (in
// KYMO-PHS the path difference). Calls that repeat what was said cost a
// comparison. lesson_figures_said counts the changes of what the figures'
// text says, each different Figures said and each different string length
// set (lesson_length), so that a device sees a change.
void lesson_figures(const Figures &f);
const Figures &lesson_said_figures();
long lesson_figures_said();

// The figures as a line of text in UTF-8, Croatian (a decimal comma) or
// English (a point), each number to three significant digits (a no-break
// space between thousands), with the seconds from the pace in force
// (lesson_pace): for each wave "λ = 200 px, T = 1,88 s, f = 0,532 Hz,
// v = 107 px/s", once for two alike waves and "1. val: ...; 2. val: ..."
// otherwise; a wavelength longer than the string says so beside it; a wave
// whose pattern runs toward its source says so beside its speed, and a
// stroboscopic one what the eye sees in place of it, each with the speed at
// which its front advances; one that stands still says so in place of its
// period. Then the nodes or the minima of the sum, its largest amplitude,
// the beat period, the path and phase differences with the amplitude of the
// sum (and the words for reinforcement at 0/8 and 8/8 and for cancellation
// at 4/8), where the program has them. Unpaced (fps 0 in a window) the
// periods are in frames and f, v and the front's speed are left out. ""
// before the frame has said any figures. With a string length set, each
// length in px has the real one beside it, in m from 1 m up and in cm below
// ("λ = 200 px = 40,1 cm"), and each speed in m/s ("v = 107 px/s =
// 0,213 m/s"), to three significant digits as well.
std::string lesson_text(bool english);

// The string's length in metres, the 600 px from its first point to its
// last, for the real units of the figures (the driver file's length, or the
// page's setting); 0 (at the start) for none. A length of 0 or less, or not
// a number, is none.
void lesson_length(double metres);
double lesson_said_length();

// SAMPLES: the displacement of each point of the string that shows the
// waves' sum (wave 1 in a program with one wave), said by the frame once in
// every frame of a run, after the frame's samples are computed and before
// its page is shown. row holds the points 0 to n - 1; points before first
// are not drawn (KYMO-PHS draws its resultant from wave 2's source). The
// layer keeps the rows of the last lesson_kept frames.
constexpr int lesson_kept = 2048;
void lesson_samples(const short *row, int first, int n);
// Rows said so far.
long lesson_rows();
// The sample of point p in the row said `ago` frames before the last one (0:
// the last): false when that row is no longer kept, was never said, or does
// not draw point p.
bool lesson_sample(long ago, int p, short &s);
// Points of the last row said (0 before the first).
int lesson_points();

// THE PACE, which the layer itself tells (pace.cpp), not the frame: fps
// pages a second (0: unpaced) and the factor 2^speed of the slower and
// faster keys, for the figures' seconds.
void lesson_pace(int fps, int speed);
// How long a frame of the program lasts in that pace, in seconds: (1/fps +
// the program's pause) / 2^speed; 0 unpaced.
double lesson_frame_seconds();

} // namespace layer
