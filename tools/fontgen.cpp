// fontgen - compiles the hand-drawn 8 x 8 font into the layer's glyph table.
//
//   fontgen IN.txt OUT.cpp
//
// IN.txt holds the 256 glyphs, 0x00 to 0xFF in order, each a header line
// "0xHH [description]" followed by exactly 8 rows of 8 characters ('#' set,
// '.' clear, top row first, leftmost pixel first). Lines starting with '#'
// between glyphs are comments and blank lines between glyphs are ignored;
// inside a glyph every line is a row. A line of only '#' and '.' between
// glyphs that is 8 long or has a '.' in it is a stray row, not a comment.
//
// OUT.cpp defines layer::font8x8[256][8], row r of glyph c in font8x8[c][r],
// bit 7 the leftmost pixel. On any error fontgen prints "IN.txt:LINE: what is
// wrong" to stderr, leaves OUT.cpp alone and exits with status 1.

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int glyphs = 256;
constexpr int rows = 8;
constexpr int cols = 8;

struct Glyph {
    std::array<uint8_t, rows> bits{};
    std::string description;
};

struct Error {
    int line;
    std::string what;
};

std::string hex2(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02x", v);
    return buf;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool only_pixels(const std::string &s) {
    return !s.empty() && s.find_first_not_of("#.") == std::string::npos;
}

// A line between glyphs that would pass for a pixel row.
bool looks_like_row(const std::string &s) {
    return only_pixels(s) && (s.size() == cols || s.find('.') != std::string::npos);
}

// Parses a header line; returns the code or sets err.
std::optional<int> parse_header(const std::string &s, std::string &err) {
    if (s.size() < 4 || s[0] != '0' || s[1] != 'x') {
        err = "expected a glyph header 0xHH, found \"" + s + "\"";
        return std::nullopt;
    }
    int hi = hex_digit(s[2]), lo = hex_digit(s[3]);
    if (hi < 0 || lo < 0) {
        err = "glyph header needs two hex digits after 0x, found \"" + s + "\"";
        return std::nullopt;
    }
    if (s.size() > 4 && s[4] != ' ') {
        err = "junk after the glyph header 0x" + s.substr(2, 2) +
              " (a description must follow a space)";
        return std::nullopt;
    }
    return hi * 16 + lo;
}

// Checks one pixel row of glyph code; returns its bits or sets err.
std::optional<uint8_t> parse_row(const std::string &s, int code, int row, std::string &err) {
    std::string where = "row " + std::to_string(row + 1) + " of glyph " + hex2(code);
    for (size_t i = 0; i < s.size() && i < cols; ++i) {
        if (s[i] != '#' && s[i] != '.') {
            err = where + ": '" + std::string(1, s[i]) + "' in column " + std::to_string(i + 1) +
                  ", expected '#' or '.'";
            return std::nullopt;
        }
    }
    if (s.size() != cols) {
        err = where + " has " + std::to_string(s.size()) + " characters, expected " +
              std::to_string(cols);
        return std::nullopt;
    }
    uint8_t bits = 0;
    for (int i = 0; i < cols; ++i)
        if (s[i] == '#')
            bits |= uint8_t(0x80 >> i);
    return bits;
}

std::optional<Error> parse(std::istream &in, std::vector<Glyph> &font) {
    font.assign(glyphs, Glyph{});
    std::string line;
    int lineno = 0;
    int next = 0;   // the code whose header comes next
    int row = rows; // rows read of glyph next - 1; rows: between glyphs
    int header = 0; // line of the current glyph's header
    auto short_glyph = [&](int at) {
        return Error{at, "glyph " + hex2(next - 1) + " (line " + std::to_string(header) +
                             ") has only " + std::to_string(row) + " rows, expected " +
                             std::to_string(rows)};
    };
    while (std::getline(in, line)) {
        ++lineno;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (row < rows) {
            if (!only_pixels(line) && (line.empty() || line.rfind("0x", 0) == 0))
                return short_glyph(lineno);
            std::string err;
            auto bits = parse_row(line, next - 1, row, err);
            if (!bits)
                return Error{lineno, err};
            font[next - 1].bits[row++] = *bits;
            continue;
        }
        if (line.empty())
            continue;
        if (looks_like_row(line)) {
            if (next == 0)
                return Error{lineno, "pixel row before the first glyph header"};
            return Error{lineno, "pixel row after the 8 rows of glyph " + hex2(next - 1)};
        }
        if (line[0] == '#')
            continue;
        if (next == glyphs)
            return Error{lineno, "text after the last glyph 0xff: \"" + line + "\""};
        std::string err;
        auto code = parse_header(line, err);
        if (!code)
            return Error{lineno, err};
        if (*code != next) {
            std::string what = "expected glyph " + hex2(next) + ", found " + hex2(*code);
            if (*code < next)
                what += " again or out of order";
            else
                what += next + 1 == *code
                            ? " (" + hex2(next) + " is missing)"
                            : " (" + hex2(next) + " to " + hex2(*code - 1) + " are missing)";
            return Error{lineno, what};
        }
        font[next].description = line.size() > 5 ? line.substr(5) : "";
        ++next;
        row = 0;
        header = lineno;
    }
    int last = lineno > 0 ? lineno : 1;
    if (row < rows)
        return short_glyph(last);
    if (next < glyphs)
        return Error{last, "end of file: glyphs " + hex2(next) + " to 0xff are missing"};
    return std::nullopt;
}

std::string render(const std::vector<Glyph> &font, const std::string &source) {
    std::ostringstream out;
    out << "// Generated by fontgen from " << source << ". Do not edit.\n"
        << "#include <cstdint>\n\n"
        << "namespace layer {\n"
        << "extern const uint8_t font8x8[256][8];\n"
        << "const uint8_t font8x8[256][8] = {\n";
    for (int c = 0; c < glyphs; ++c) {
        out << "    {";
        for (int r = 0; r < rows; ++r) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "0x%02x", font[c].bits[r]);
            out << buf << (r + 1 < rows ? ", " : "");
        }
        out << "}, // " << hex2(c);
        std::string d = font[c].description;
        // A backslash at the end would continue the comment onto the next line.
        if (!d.empty() && d.back() == '\\')
            d += " (backslash)";
        if (!d.empty())
            out << ' ' << d;
        out << '\n';
    }
    out << "};\n"
        << "} // namespace layer\n";
    return out.str();
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::cerr << "usage: fontgen IN.txt OUT.cpp\n";
        return 2;
    }
    const std::string in_path = argv[1], out_path = argv[2];
    std::ifstream in(in_path, std::ios::binary);
    if (!in) {
        std::cerr << in_path << ": cannot open\n";
        return 1;
    }
    std::vector<Glyph> font;
    if (auto err = parse(in, font)) {
        std::cerr << in_path << ':' << err->line << ": " << err->what << '\n';
        return 1;
    }
    if (in.bad()) {
        std::cerr << in_path << ": read error\n";
        return 1;
    }

    // Written beside the target and renamed, so a failed run never leaves
    // half a table behind.
    const std::string text = render(font, std::filesystem::path(in_path).filename().string());
    const std::string tmp = out_path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::cerr << tmp << ": cannot write\n";
            std::remove(tmp.c_str());
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, out_path, ec);
    if (ec) {
        std::cerr << out_path << ": cannot write: " << ec.message() << '\n';
        std::remove(tmp.c_str());
        return 1;
    }
    return 0;
}
