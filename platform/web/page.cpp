// The page's side of the browser device: the functions that the page's
// scripts call, the picture for the canvas (kymo.js) and what the frame said
// for the lesson's tools (lesson.js).
#include "lesson.h"
#include "pace.h"
#include "pages.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <emscripten.h>

// The picture presented last, as the canvas takes it: only the parts of 32
// pixels that have changed since the page took it are converted again (show
// marks them, all of them for a new palette); web_picture_top and
// web_picture_bottom give the band of rows they lie in, top to bottom - 1
// (none when top == bottom), which is all the canvas needs to take anew. The
// rest holds the last picture's pixels, which are the same.
namespace {

uint32_t rgba[layer::H][layer::W]; // the canvas's byte order: red, green, blue, alpha
uint64_t pair[256];                // two pixels, colours a | b << 4, in the canvas's order
int band_top, band_bottom;

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const uint32_t *web_picture() {
    using namespace layer;
    band_top = changed_top;
    band_bottom = changed_bottom;
    if (band_top >= band_bottom)
        band_top = band_bottom = 0;
    changed_top = H;
    changed_bottom = 0;
    // A new palette comes with every row: the colours are made again then.
    if (band_top == 0 && band_bottom == H) {
        uint32_t colour[16];
        for (int i = 0; i < 16; i++) {
            const uint8_t *p = presented_palette[i];
            colour[i] = 0xFF000000u | (uint32_t)widen(p[2]) << 16 | (uint32_t)widen(p[1]) << 8 |
                        widen(p[0]);
        }
        for (int i = 0; i < 256; i++)
            pair[i] = colour[i & 15] | (uint64_t)colour[i >> 4] << 32;
    }
    // Eight pixels at a time, as four pairs: the low four bits of each byte
    // are its colour.
    for (int y = band_top; y < band_bottom; y++) {
        for (uint32_t parts = changed_parts[y]; parts != 0; parts &= parts - 1)
            for (int x = std::countr_zero(parts) * 32, end = x + 32; x < end; x += 8) {
                uint64_t b, out[4];
                std::memcpy(&b, &presented[y][x], 8);
                out[0] = pair[(b & 0x0F) | (b >> 4 & 0xF0)];
                out[1] = pair[(b >> 16 & 0x0F) | (b >> 20 & 0xF0)];
                out[2] = pair[(b >> 32 & 0x0F) | (b >> 36 & 0xF0)];
                out[3] = pair[(b >> 48 & 0x0F) | (b >> 52 & 0xF0)];
                std::memcpy(&rgba[y][x], out, sizeof out);
            }
        changed_parts[y] = 0;
    }
    return &rgba[0][0];
}
extern "C" EMSCRIPTEN_KEEPALIVE int web_picture_top() {
    return band_top;
}
extern "C" EMSCRIPTEN_KEEPALIVE int web_picture_bottom() {
    return band_bottom;
}

// The lesson's tools of the page (lesson.js) read what the frame said here.
// The figures as a line of text, Croatian or English.
// A plain buffer, which the program's end leaves in place.
extern "C" EMSCRIPTEN_KEEPALIVE const char *web_lesson_text(int english) {
    static char text[2048];
    std::snprintf(text, sizeof text, "%s", layer::lesson_text(english != 0).c_str());
    return text;
}

// Wave k's period in frames (k 0 or 1), 0 when it stands still; the length
// of a frame in seconds (0 unpaced); the rows of samples said so far and
// the points of the last.
extern "C" EMSCRIPTEN_KEEPALIVE double web_lesson_period(int k) {
    const layer::Figures &f = layer::lesson_said_figures();
    if (layer::lesson_figures_said() == 0 || k < 0 || k >= f.waves)
        return 0;
    const layer::WaveFigures &w = f.wave[k];
    return w.period;
}
// The beat period in frames of two waves, 0 when they do not beat.
extern "C" EMSCRIPTEN_KEEPALIVE double web_lesson_beat() {
    return layer::lesson_figures_said() ? layer::lesson_said_figures().beat : 0;
}
// Wave k's wavelength in pixels, 0 when it stands still.
extern "C" EMSCRIPTEN_KEEPALIVE double web_lesson_wavelength(int k) {
    return web_lesson_period(k) > 0 ? layer::lesson_said_figures().wave[k].wavelength : 0;
}
// The string's length in metres that the page's setting gives (0: none).
extern "C" EMSCRIPTEN_KEEPALIVE void web_lesson_length(double metres) {
    layer::lesson_length(metres);
}
// How many different figures the frame has said: the text changes only
// with them, the pace's factor and the language.
extern "C" EMSCRIPTEN_KEEPALIVE double web_lesson_said() {
    return (double)layer::lesson_figures_said();
}
extern "C" EMSCRIPTEN_KEEPALIVE int web_lesson_speed() {
    return layer::pace_speed();
}
extern "C" EMSCRIPTEN_KEEPALIVE double web_lesson_frame_seconds() {
    return layer::lesson_frame_seconds();
}
extern "C" EMSCRIPTEN_KEEPALIVE double web_lesson_rows() {
    return (double)layer::lesson_rows();
}
extern "C" EMSCRIPTEN_KEEPALIVE int web_lesson_points() {
    return layer::lesson_points();
}

// The sample of point p in the row said ago frames before the last;
// -32768 when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE int web_lesson_sample(int ago, int p) {
    short s;
    return layer::lesson_sample(ago, p, s) ? s : -32768;
}
