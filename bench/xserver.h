// xserver.h - a private X server for the benchmark's runs in a real window,
// with no graphics card behind it: Xvfb on a display number it picks itself,
// KYMO-STA started on it in a folder of its own, its window found by name and
// keys typed into it with xdotool.
//
// Nothing here asserts anything or needs the tests' libraries: a step that
// fails gives an empty display, a pid of -1, a window of 0 or false, and the
// benchmark skips its reading.
#pragma once

#include <string>
#include <sys/types.h>

namespace xserver {

// The first of Xvfb and xdotool that is not on PATH, "" when both are.
std::string missing_tool();

// Starts Xvfb with one screen of width x height x 24 bits. Returns ":N" once
// it accepts clients, "" when it did not within 30 seconds. One at a time;
// it ends with the benchmark however that ends.
std::string start(int width, int height);
// Stops the server of start (nothing when none runs).
void stop();

// Starts program with dir as its current directory and display as its X
// display (SDL told to use X11), standard input from /dev/null, standard
// output and error to /dev/null. Returns its pid, -1 on failure.
pid_t run(const std::string &program, const std::string &dir, const std::string &display);
// Waits at most timeout_ms for pid to end, and kills it when it has not.
void wait_exit(pid_t pid, int timeout_ms);

// The viewable window named exactly name, waiting at most 30 seconds for it
// to appear; 0 when there is none.
unsigned long find_window(const std::string &display, const std::string &name);
// Types keys (xdotool key names separated by blanks) into the window.
bool send_keys(const std::string &display, unsigned long win, const std::string &keys);

} // namespace xserver
