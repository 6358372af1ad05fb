// The 8 x 8 font table, and fontgen's checking of the font file.

#include "font.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using layer::font8x8;

namespace {

// Indexes the table with c as it stands, so a caller must pass 0 to 255; the first row with a set
// pixel settles the answer.
bool empty(int c) {
    for (int r = 0; r < 8; ++r)
        if (font8x8[c][r])
            return false;
    return true;
}

// True when some clear pixel has a set pixel somewhere on each side of it.
bool has_hole(uint8_t row) {
    // Bits 0 and 7 are skipped, since an edge column has no pixel beyond it on one side. For
    // 0b01101100, bit 4 is clear, the mask 0x0f finds 0x0c below it and the shift by 5 leaves 3
    // above it, so there is a hole.
    for (int b = 1; b < 7; ++b)
        if (!(row & (1 << b)) && (row & ((1 << b) - 1)) && (row >> (b + 1)))
            return true;
    return false;
}

} // namespace

TEST(Font, DegreeSignIsARingAtTheTop) {
    const uint8_t *g = font8x8[0xf8];
    EXPECT_NE(g[0], 0);
    EXPECT_TRUE(has_hole(g[1]) || has_hole(g[2])) << "no hole in the ring";
    // Row 3 is checked by neither side, so the ring may be three or four rows high.
    for (int r = 4; r < 8; ++r)
        EXPECT_EQ(g[r], 0) << "row " << r;
}

TEST(Font, TildeOnlyInTheTopThreeRows) {
    const uint8_t *g = font8x8['~'];
    // One set pixel in the three rows together is enough; a single row among them may be blank.
    EXPECT_NE(g[0] | g[1] | g[2], 0);
    for (int r = 3; r < 8; ++r)
        EXPECT_EQ(g[r], 0) << "row " << r;
}

TEST(Font, Blocks) {
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(font8x8[0xdb][r], 0xff) << "full, row " << r;
        EXPECT_EQ(font8x8[0xdc][r], r < 4 ? 0x00 : 0xff) << "lower half, row " << r;
        EXPECT_EQ(font8x8[0xdf][r], r < 4 ? 0xff : 0x00) << "upper half, row " << r;
        // The high bit is the leftmost pixel: 0xf0 sets columns 0 to 3.
        EXPECT_EQ(font8x8[0xdd][r], 0xf0) << "left half, row " << r;
        EXPECT_EQ(font8x8[0xde][r], 0x0f) << "right half, row " << r;
    }
}

TEST(Font, BlanksAreEmpty) {
    EXPECT_TRUE(empty(0x00));
    EXPECT_TRUE(empty(' '));
    EXPECT_TRUE(empty(0xff));
}

TEST(Font, LettersAndDigitsAreDrawnAndLeaveTheLastColumnClear) {
    std::string chars;
    for (char c = 'A'; c <= 'Z'; ++c)
        chars += c;
    for (char c = 'a'; c <= 'z'; ++c)
        chars += c;
    for (char c = '0'; c <= '9'; ++c)
        chars += c;
    for (char c : chars) {
        EXPECT_FALSE(empty(c)) << c;
        for (int r = 0; r < 8; ++r)
            EXPECT_EQ(font8x8[uint8_t(c)][r] & 1, 0) << c << " row " << r;
    }
}

// Column 3 from the left is bit 7 - 3 = 4, hence 0x10 in the rows outside the horizontal bar.
TEST(Font, CrossReachesAllFourEdges) {
    // 0xc5, the single-line cross: column 3 top to bottom, row 3 edge to edge.
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(font8x8[0xc5][r], r == 3 ? 0xff : 0x10) << "row " << r;
}

TEST(Font, CapitalA) {
    const uint8_t a[8] = {
        0b00110000, // ..##....
        0b01111000, // .####...
        0b11001100, // ##..##..
        0b11001100, // ##..##..
        0b11111100, // ######..
        0b11001100, // ##..##..
        0b11001100, // ##..##..
        0b00000000, // ........
    };
    for (int r = 0; r < 8; ++r)
        EXPECT_EQ(font8x8['A'][r], a[r]) << "row " << r;
}

#ifdef FONTGEN_PATH

namespace {

// What one run left behind: the exit code, or -1 when there was no normal exit, the whole error
// output, and whether the output file exists.
struct Outcome {
    int status;
    std::string err;
    bool wrote;
};

class Fontgen : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override { dir = temp_dir(); }

    // Runs fontgen on a file holding text.
    Outcome run(const std::string &text) {
        fs::path in = dir / "bad.txt", out = dir / "out.cpp", err = dir / "err.txt";
        // The unnamed stream is destroyed at the end of this statement, which writes out and
        // closes the file before the command reads it.
        std::ofstream(in, std::ios::binary) << text;
        std::string cmd = std::string("'") + FONTGEN_PATH + "' '" + in.string() + "' '" +
                          out.string() + "' 2>'" + err.string() + "'";
        int st = std::system(cmd.c_str());
        std::ifstream e(err);
        std::string msg{std::istreambuf_iterator<char>(e), {}};
        // system returns a wait status, not the exit code, so it is unpacked here; -1 can match
        // neither expected code. The last field only tests existence, so a second run in the same
        // folder would also see the first one's output.
        return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, msg, fs::exists(out)};
    }

    // A refusal must exit with 1, leave no output file and begin its message with "path:line: ".
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the wording after it is free.
    void expect_error(const std::string &text, int line) {
        Outcome r = run(text);
        EXPECT_EQ(r.status, 1);
        EXPECT_FALSE(r.wrote);
        std::string where = (dir / "bad.txt").string() + ":" + std::to_string(line) + ": ";
        EXPECT_EQ(r.err.rfind(where, 0), 0u) << "message: " << r.err;
    }
};

// Gives the header and eight rows, nine lines in all. The header has two hex digits up to 0xff: 5
// becomes 0x05 and 200 becomes 0xc8.
std::string blank_glyph(int code) {
    std::ostringstream s;
    s << "0x" << std::hex << (code < 16 ? "0" : "") << code << "\n";
    for (int r = 0; r < 8; ++r)
        s << "........\n";
    return s.str();
}

// All 256 glyphs blank: 9 lines each, 2304 lines.
std::string whole_font() {
    std::string s;
    for (int c = 0; c < 256; ++c)
        s += blank_glyph(c);
    return s;
}

} // namespace

TEST_F(Fontgen, AcceptsAWholeFont) {
    Outcome r = run(whole_font());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.wrote);
}

TEST_F(Fontgen, RowOfTheWrongLength) {
    // Comment and blank line count: the short row is line 5.
    expect_error("# a font\n\n0x00\n........\n.......\n", 5);
}

TEST_F(Fontgen, WrongCharacterInARow) {
    expect_error("0x00\n........\n...o....\n", 3);
}

TEST_F(Fontgen, JunkAfterTheHeader) {
    expect_error("0x00x\n", 1);
}

TEST_F(Fontgen, GlyphMissing) {
    expect_error(blank_glyph(0) + blank_glyph(2), 10);
}

TEST_F(Fontgen, GlyphRepeated) {
    expect_error(blank_glyph(0) + blank_glyph(0), 10);
}

TEST_F(Fontgen, TooManyRows) {
    expect_error(blank_glyph(0) + "........\n", 10);
}

TEST_F(Fontgen, TooFewRows) {
    // Seven rows, then the next header on line 9.
    std::string seven;
    for (int r = 0; r < 7; ++r)
        seven += "........\n";
    expect_error("0x00\n" + seven + "0x01\n", 9);
}

TEST_F(Fontgen, FileEndsEarly) {
    // With nothing after glyph 0, the error is expected at the last line present, 9, not at the
    // one after it.
    expect_error(blank_glyph(0), 9);
}

TEST_F(Fontgen, TextAfterTheLastGlyph) {
    // The extra header, one past the last code 0xff, follows 256 * 9 = 2304 lines.
    expect_error(whole_font() + "0x100\n", 2305);
}

#endif
