// outputs.h - the outputs that the driver file names (outputs.cpp), and the
// names and fresh files of the pictures and recordings that the screen's
// keys save. Internal to the layer.
#pragma once

#include <cstdio>
#include <string>

namespace layer {

// outputs_open opens the trace, the sums' file and the recording and makes
// the frames' folder, or returns false with err set, every file as it was
// (one made for it removed); the trace, once open, goes on through the
// later graphics modes, the sums' file is made anew for each. write_frame
// takes the visual page as the next frame, numbered from 000001 in each
// graphics mode: the frames write it as the PNG file NUMBER.png, and the
// sums' file receives the line "NUMBER CRC", NUMBER in 6 digits and CRC the
// CRC-32 of zlib and PNG in 8 lowercase hex digits of the page as RGB
// bytes: 640 x 350 pixels row by row from the top left, 3 bytes a pixel,
// the 8-bit red, green and blue of its palette colour (widen, pages.h), as
// the PNG file holds them. A frame that cannot be written is said once on
// the error output and removed, and no further frame is written; a sums'
// file that cannot be written is said once, written no further and removed
// (a regular file: a device stays), and fails the run as a lost trace does
// (output_lost, trace.h). sums_close writes the sums out and closes their
// file, at the end of each graphics mode.
bool outputs_open(std::string &err);
void write_frame();
void sums_close();
// The name of the n-th picture that the program named program saves on the
// screen's Print Screen key: NAME-0001.png, NAME-0002.png and so on; with
// ext "gif", of the n-th recording of its recording key.
std::string picture_name(const std::string &program, int n, const char *ext = "png");
// A fresh file NAME-0001.EXT, NAME-0002.EXT, ... (picture_name) in the
// current folder, the first name not taken, made with O_EXCL so that no file
// is ever overwritten; null with errno set when none can be made, name then
// holding the name tried last.
FILE *fresh_file(const char *ext, std::string &name);

} // namespace layer
