// gif.h - the animated GIF recording (gif.cpp), one at a time. Internal to
// the layer.
#pragma once

#include "pages.h"

#include <cstdio>
#include <string>

namespace layer {

// record_start begins one into f, open for writing, which it owns from then
// on (it is closed even when the recording cannot begin), of pictures w x h
// pixels large (png_file.h, saved_column, saved_row; W x H is the page as it
// is, as the driver file's record keeps it); name is what a message about it
// names, path the file that f writes, removed when it cannot be written
// whole ("": none to remove). False when a recording is
// going on already or f is null. record_frame says that from time ns on the
// screen shows the visual page as it stands. record_close ends the recording
// at time ns and closes its file; false when the file could not be written
// whole (true with none going on): said once on the error output, the file
// removed, and output_lost set (trace.h).
bool record_start(FILE *f, const std::string &name, const std::string &path = "", int w = W,
                  int h = H);
bool recording();
void record_frame(long long ns);
bool record_close(long long ns);

} // namespace layer
