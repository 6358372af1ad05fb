// ending.h - what a run leaves behind, checked whole: a GIF that giflib reads
// to its trailer, a trace of whole lines.
#pragma once

#include <string>
#include <vector>

// Whether the GIF file at path is whole: giflib reads every picture and the
// file ends in the trailer byte. pictures: how many it holds.
bool whole_gif(const std::string &path, int &pictures);

// The lines of a trace that are not a whole call: a known name, its number
// of integer arguments, and a quoted text for the two calls that have one;
// a last line without its line break is one of them.
std::vector<std::string> broken_lines(const std::string &text);
