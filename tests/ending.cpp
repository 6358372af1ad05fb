/*
 * Judges the two files that a run leaves behind. A GIF is decoded through giflib and its last byte
 * compared with the trailer; a trace is split into lines, and each is matched against a table of
 * call names and argument counts. A line that does not match is handed back as it stands, so that
 * a test can print it.
 */
#include "ending.h"
#include "harness.h"

#include <gif_lib.h>
#include <map>
#include <sstream>

bool whole_gif(const std::string &path, int &pictures) {
    int err = 0;
    pictures = 0;
    GifFileType *f = DGifOpenFileName(path.c_str(), &err);
    if (!f)
        return false;
    bool ok = DGifSlurp(f) == GIF_OK;
    // The count is taken before the close, which frees f.
    pictures = f->ImageCount;
    DGifCloseFile(f, &err);
    std::string bytes = read_file(path);
    return ok && !bytes.empty() && bytes.back() == 0x3B;
}

namespace {

// Whether line is one whole call: a known name, its number of integer
// arguments, and a quoted text that ends the line for the two calls that
// have one.
bool whole_call(const std::string &line) {
    // The number of integer arguments of each call.
    static const std::map<std::string, size_t> arity = {
        {"bar", 4},          {"bar3d", 6},         {"cleardevice", 0},   {"closegraph", 0},
        {"delay", 1},        {"getch", 1},         {"initgraph", 2},     {"kbhit", 1},
        {"line", 4},         {"lineto", 2},        {"moveto", 2},        {"outtextxy", 2},
        {"rectangle", 4},    {"setactivepage", 1}, {"setcolor", 1},      {"setfillstyle", 2},
        {"setlinestyle", 3}, {"setrgbpalette", 4}, {"setvisualpage", 1},
    };
    size_t p = line.find(' ');
    std::string name = line.substr(0, p);
    auto a = arity.find(name);
    if (a == arity.end())
        return false;
    size_t numbers = 0;
    bool text = false;
    while (p != std::string::npos) {
        p++;
        if (p < line.size() && line[p] == '"') {
            size_t q = p + 1;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // text; with no closing quote q passes the last index and the line is refused.
            while (q < line.size() && line[q] != '"')
                q += line[q] == '\\' ? 2 : 1;
            if (q != line.size() - 1)
                return false;
            text = true;
            break;
        }
        size_t e = line.find(' ', p);
        std::string n = line.substr(p, e == std::string::npos ? e : e - p);
        size_t digits = n.size() > 0 && n[0] == '-' ? 1 : 0;
        // Two spaces in a row, a space at the end and a lone minus are refused here, having no
        // digits.
        if (n.size() == digits || n.find_first_not_of("0123456789", digits) != std::string::npos)
            return false;
        numbers++;
        p = e;
    }
    return numbers == a->second && text == (name == "outtextxy" || name == "initgraph");
}

} // namespace

std::vector<std::string> broken_lines(const std::string &text) {
    std::vector<std::string> bad;
    // An empty trace passes. A cut last line is also checked below, so it can add two entries.
    if (!text.empty() && text.back() != '\n')
        bad.push_back("(no line break at the end)");
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!whole_call(line))
            bad.push_back(line);
    return bad;
}
