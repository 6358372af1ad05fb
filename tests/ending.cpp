#include "ending.h"
#include "harness.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sstream>

Scratch::Scratch() : dir(temp_dir()) {}

Scratch::~Scratch() {
    if (::testing::Test::HasFailure())
        std::printf("scratch folder kept: %s\n", dir.c_str());
    else
        std::filesystem::remove_all(dir);
}

bool whole_gif(const std::string &path, int &pictures) {
    int err = 0;
    pictures = 0;
    GifFileType *f = DGifOpenFileName(path.c_str(), &err);
    if (!f)
        return false;
    bool ok = DGifSlurp(f) == GIF_OK;
    pictures = f->ImageCount;
    DGifCloseFile(f, &err);
    std::string bytes = read_file(path);
    return ok && !bytes.empty() && bytes.back() == 0x3B;
}

std::vector<std::string> broken_lines(const std::string &text) {
    // The number of integer arguments of each call.
    static const std::map<std::string, size_t> arity = {
        {"bar", 4},          {"bar3d", 6},         {"cleardevice", 0},   {"closegraph", 0},
        {"delay", 1},        {"getch", 1},         {"initgraph", 2},     {"kbhit", 1},
        {"line", 4},         {"lineto", 2},        {"moveto", 2},        {"outtextxy", 2},
        {"rectangle", 4},    {"setactivepage", 1}, {"setcolor", 1},      {"setfillstyle", 2},
        {"setlinestyle", 3}, {"setrgbpalette", 4}, {"setvisualpage", 1},
    };
    static const std::regex form(R"(([a-z0-9]+)((?: -?[0-9]+)*)( "(?:[^"\\]|\\.)*")?)");
    std::vector<std::string> bad;
    if (!text.empty() && text.back() != '\n')
        bad.push_back("(no line break at the end)");
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        bool ok = std::regex_match(line, m, form) && arity.count(m[1]);
        if (ok) {
            size_t n = (size_t)std::count(m[2].first, m[2].second, ' ');
            bool with_text = m[1] == "outtextxy" || m[1] == "initgraph";
            ok = n == arity.at(m[1]) && m[3].matched == with_text;
        }
        if (!ok)
            bad.push_back(line);
    }
    return bad;
}
