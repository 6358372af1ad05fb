// gif_read.h - an animated GIF decoded back through giflib: each picture
// laid on the whole canvas as the pictures before it left it, in palette
// indices, with its delay and the area it stores.
#pragma once

#include <gif_lib.h>

#include <cstdint>
#include <string>
#include <vector>

struct Gif {
    std::vector<std::vector<uint8_t>> pictures; // each frame on the whole canvas
    std::vector<int> delays;                    // hundredths of a second
    int total = 0;                              // the delays added up
    std::vector<int> widths, heights;           // the stored area of each frame
    GifColorType background_colour{};
};

// The GIF file at path; no pictures when it cannot be read whole.
Gif decode_gif(const std::string &path);
