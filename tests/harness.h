// Test harness: runs a program of the suite in a fresh folder with a driver
// file of the test's choosing, and reads back its call trace and frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Call {
    std::string name;
    std::vector<long long> a; // integer arguments, in order
    std::string text;         // the quoted text, unescaped
    bool has_text = false;
};

struct Run {
    int status = -1;          // exit status, or -1 when killed by a signal
    std::string out;          // what it wrote to standard output
    std::vector<Call> trace;  // the call trace
    std::string dir;          // the folder it ran in
};

// A fresh empty folder under the system's temporary folder.
std::string temp_dir();
void write_file(const std::string &path, const std::string &text);
std::string read_file(const std::string &path);

// Runs bin/NAME (NAME a program of the suite, found beside the test's own
// build) with args in a fresh folder. When driver is not empty it is written
// as VGA.DRV, with a trace line added, so that the trace comes back in the
// result. stdin_text is the program's standard input. A run that takes more
// than timeout seconds is killed.
Run run_program(const std::string &name, const std::vector<std::string> &args,
                const std::string &driver, const std::string &stdin_text = "",
                int timeout = 120);

// Parses a trace file's text.
std::vector<Call> parse_trace(const std::string &text);

// Reads an indexed PNG written by the frames setting: 640 x 350 indices.
bool read_png(const std::string &path, std::vector<uint8_t> &pixels, int &w, int &h);

// The path of a program of the suite in the build.
std::string program_path(const std::string &name);
