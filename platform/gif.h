// gif.h - the animated GIF recording (gif.cpp), one at a time. Internal to
// the layer.
#pragma once

#include <cstdio>
#include <string>

namespace layer {

// record_start begins one into f, open for writing, which it owns from then
// on (it is closed even when the recording cannot begin); name is what a
// message about it names, path the file that f writes, removed when it
// cannot be written whole ("": none to remove). False when a recording is
// going on already or f is null. record_frame says that from time ns on the
// screen shows the visual page as it stands. record_close ends the recording
// at time ns and closes its file; false when the file could not be written
// whole (true with none going on): said once on the error output, the file
// removed, and output_lost set (trace.h).
bool record_start(FILE *f, const std::string &name, const std::string &path = "");
bool recording();
void record_frame(long long ns);
bool record_close(long long ns);

} // namespace layer
