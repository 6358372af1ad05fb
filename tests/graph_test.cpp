// initgraph and the driver file, the key script of the headless device, the
// call trace, the frames and their sums.
#include "conio.h"
#include "driver.h"
#include "graphics.h"
#include "harness.h"
#include "pages.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// Runs each test in a fresh folder holding the given VGA.DRV (none for "").
class Graph : public ::testing::Test {
  protected:
    std::string dir;
    void SetUp() override {
        dir = temp_dir();
        ASSERT_EQ(chdir(dir.c_str()), 0);
        // No driver file of the tester's own takes part.
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    void TearDown() override { closegraph(); }
    void driver(const std::string &text) { write_file(dir + "/VGA.DRV", text); }
    int open() {
        int d = 9, m = 1;
        initgraph(&d, &m, "");
        return graphresult();
    }
};

} // namespace

TEST_F(Graph, OpensTheHeadlessDevice) {
    driver("# a comment\n\n  device = headless  \r\nfps=0\n");
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(getmaxy(), 349);
    EXPECT_EQ(layer::palette[4][0], 42); // EGA red
    EXPECT_EQ(layer::palette[14][2], 21);
    setrgbpalette(0, 20, 64 + 5, 20);
    EXPECT_EQ(layer::palette[0][1], 5);
}

TEST_F(Graph, DriverFileErrorsSayWhatAndWhere) {
    struct {
        const char *file; // nullptr: no driver file at all
        const char *says;
    } cases[] = {
        {nullptr, "nema datoteke VGA.DRV"},
        {"device = headless\nsize = 2\n", "VGA.DRV, redak 2: nepoznat klju~ \"size\""},
        {"device = screen\n", "VGA.DRV, redak 1: neispravna vrijednost \"screen\" za device"},
        {"\n\nscale = 0\n", "VGA.DRV, redak 3: neispravna vrijednost \"0\" za scale"},
        {"scale = 2x\n", "redak 1: neispravna vrijednost \"2x\" za scale"},
        {"fullscreen = maybe\n", "neispravna vrijednost \"maybe\" za fullscreen"},
        {"fps = -1\n", "neispravna vrijednost \"-1\" za fps"},
        {"device headless\n", "VGA.DRV, redak 1: o~ekuje se"},
        {"keys = space @5 x @4 y\n", "VGA.DRV, redak 1: keys: \"@4\""},
        {"keys = space sapce\n", "nepoznata tipka \"sapce\""},
        {"keys = 256\n", "nepoznata tipka \"256\""},
        {"keys = @0 x\n", "neispravan broj poziva \"@0\""},
        {"trace =\n", "prazna vrijednost za trace"},
        {"device = headless\ntrace = no/such/folder/t.txt\n", "no/such/folder/t.txt"},
    };
    for (auto &c : cases) {
        unlink("VGA.DRV");
        if (c.file)
            driver(c.file);
        int r = open();
        EXPECT_NE(r, 0) << c.says;
        EXPECT_NE(std::string(grapherrormsg(r)).find(c.says), std::string::npos)
            << grapherrormsg(r) << " / " << c.says;
    }
}

TEST_F(Graph, NoDisplayIsAClearError) {
    driver("device = window\n");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    int r = open();
    EXPECT_NE(r, 0);
    EXPECT_NE(std::string(grapherrormsg(r)).find("nema zaslona"), std::string::npos)
        << grapherrormsg(r);
}

TEST_F(Graph, KeyScriptFeedsTheKeyboard) {
    driver("device = headless\nkeys = a left @3 b 7 @3 enter @5 # f10\n");
    ASSERT_EQ(open(), 0);
    // Keys before the first @ are there from the start.
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(getch(), 75);
    EXPECT_EQ(kbhit(), 0); // call 1
    EXPECT_EQ(kbhit(), 0); // call 2
    EXPECT_EQ(kbhit(), 1); // call 3: b, 7 and enter come
    EXPECT_EQ(getch(), 'b');
    EXPECT_EQ(getch(), 7);
    EXPECT_EQ(getch(), 13);
    // The buffer is empty: getch takes the next group at once.
    EXPECT_EQ(getch(), '#');
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(getch(), 68);
    // The script is used up.
    EXPECT_EQ(getch(), 27);
    EXPECT_EQ(getch(), 27);
}

// A pause or a step of the key script holds back the groups after it in its
// kbhit call until the next call (a pause takes them at once instead, the
// first keys ending it and going no further); the other device keys hold
// back nothing. x is the group after the device key, in call 3.
TEST_F(Graph, APauseOrAStepHoldsBackTheRestOfItsCall) {
    struct {
        const char *keys;
        int comes; // the kbhit call that finds x, 0 for none
    } cases[] = {
        {"@3 x", 3},        {"@3 slower x", 3},
        {"@3 faster x", 3}, {"@3 step x", 4}, // outside a pause a step does nothing else
        {"@3 pause x", 0},
    };
    for (const auto &c : cases) {
        driver(std::string("device = headless\nkeys = ") + c.keys + "\n");
        ASSERT_EQ(open(), 0);
        int comes = 0;
        for (int call = 1; call <= 6 && !comes; call++)
            if (kbhit())
                comes = call;
        EXPECT_EQ(comes, c.comes) << c.keys;
        EXPECT_EQ(getch(), comes ? 'x' : 27) << c.keys;
        closegraph();
    }
}

TEST_F(Graph, KeyNamesGiveTheirPcCodes) {
    driver("device = headless\nkeys = esc enter space tab backspace left right up down home "
           "end pgup pgdn ins del f1 f10 255 0 ~\n");
    ASSERT_EQ(open(), 0);
    const int expected[] = {27, 13, 32, 9, 8,  0, 75, 0, 77, 0, 72, 0, 80, 0,   71, 0,
                            79, 0,  73, 0, 81, 0, 82, 0, 83, 0, 59, 0, 68, 255, 0,  '~'};
    for (int e : expected)
        EXPECT_EQ(getch(), e);
}

TEST_F(Graph, TheLongestKeyScriptEntersTheBufferWhole) {
    // The longest line, its codes one byte each: all of them are read, in
    // order, then the Esc of a used-up script.
    std::string line = "keys =", codes;
    for (int n = 0; line.size() + 2 <= layer::max_line; n++) {
        char c = (char)('a' + n % 26);
        line += ' ';
        line += c;
        codes += c;
    }
    ASSERT_EQ(line.size(), layer::max_line);
    driver("device = headless\n" + line + "\n");
    ASSERT_EQ(open(), 0);
    std::string read;
    while (read.size() < codes.size())
        read += (char)getch();
    EXPECT_EQ(read, codes);
    EXPECT_EQ(getch(), 27);
}

TEST_F(Graph, AnIdleHeadlessRunEndsWithEsc) {
    // Once limit polls of the run have found nothing, the waits of the script
    // among them, the next one finds Esc, whatever keys the script still
    // holds: a wait of the script's never takes a run past its limit.
    struct {
        const char *setting;
        std::string keys; // what the polls find: . nothing, a key, or Esc
    } cases[] = {
        {"keys = @2 x\n", std::string(".x").append(4999, '.').append("\x1b")},
        {"keys = @2 x\nlimit = 0\n", "\x1b"},
        {"keys = @2 x\nlimit = 1\n", ".x\x1b"},
        {"keys = @2 x\nlimit = 3\n", ".x..\x1b"},
        {"keys = @2 x\nlimit = 20000\n", ".x" + std::string(19999, '.') + "\x1b"},
        // A wait longer than the limit: Esc before the key.
        {"keys = @999999999 x\nlimit = 3\n", "...\x1b"},
        {"keys = @3 x @5 y @999999999 z\nlimit = 3\n", "..x.y\x1b"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting);
        driver(std::string("device = headless\n") + c.setting);
        ASSERT_EQ(open(), 0);
        for (size_t n = 0; n < c.keys.size(); n++)
            if (c.keys[n] == '.') {
                ASSERT_EQ(kbhit(), 0) << n;
            } else {
                ASSERT_EQ(kbhit(), 1) << n;
                ASSERT_EQ(getch(), (unsigned char)c.keys[n]) << n;
            }
        closegraph();
    }
}

TEST_F(Graph, TraceHasOneLinePerCall) {
    driver("device = headless\ntrace = t.txt\n");
    pid_t pid = launch([this] {
        open();
        setrgbpalette(0, 0, 0, 20);
        setlinestyle(4, 0x01FF, 3);
        outtextxy(500, 330, "Brumo TEKA\xf8 inc.");
        outtextxy(0, 0, "a\"b\\c\n");
        getmaxy();
        getx();
        kbhit();
        getch();
        delay((unsigned short)(short)(signed char)-56);
        std::exit(0); // the lines still reach the file
    });
    int st;
    waitpid(pid, &st, 0);
    EXPECT_EQ(read_file("t.txt"), "initgraph 9 1 \"\"\n"
                                  "setrgbpalette 0 0 0 20\n"
                                  "setlinestyle 4 511 3\n"
                                  "outtextxy 500 330 \"Brumo TEKA\\xf8 inc.\"\n"
                                  "outtextxy 0 0 \"a\\\"b\\\\c\\x0a\"\n"
                                  "kbhit 0\n"
                                  "getch 27\n"
                                  "delay 65480\n");
}

TEST_F(Graph, FramesAreWrittenAtEachPageShown) {
    driver("device = headless\nframes = shots\nkeys = @1 x\n");
    ASSERT_EQ(open(), 0);
    setrgbpalette(3, 63, 0, 0);
    setcolor(3);
    line(0, 0, 9, 0);
    setvisualpage(0); // 000001.png
    setactivepage(1);
    setcolor(5);
    line(0, 1, 0, 1);
    getch();          // no key waiting: 000002.png, still page 0
    setvisualpage(1); // 000003.png
    std::vector<uint8_t> px;
    int w, h;
    ASSERT_TRUE(read_png("shots/000001.png", px, w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 350);
    EXPECT_EQ(px[9], 3);
    EXPECT_EQ(px[10], 0);
    ASSERT_TRUE(read_png("shots/000002.png", px, w, h));
    EXPECT_EQ(px[640], 0);
    ASSERT_TRUE(read_png("shots/000003.png", px, w, h));
    EXPECT_EQ(px[640], 5);
    EXPECT_EQ(px[0], 0);
}

TEST_F(Graph, FramesAreCompressedAtZlibsFastestLevel) {
    // A zlib stream says its level in the top two bits of its second byte:
    // 0 for the fastest level, 2 for the default one.
    driver("device = headless\nframes = shots\nfps = 0\n");
    ASSERT_EQ(open(), 0);
    setvisualpage(0);
    std::string png;
    for (const auto &e : std::filesystem::directory_iterator("shots"))
        png = read_file(e.path().string());
    size_t idat = png.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    ASSERT_GT(png.size(), idat + 6);
    EXPECT_EQ((uint8_t)png[idat + 4], 0x78); // deflate, 32 KiB window
    EXPECT_EQ((uint8_t)png[idat + 5] >> 6, 0) << "level bits of " << +(uint8_t)png[idat + 5];
}

// The sums: a line for each frame, at the moments the frames are written,
// with or without them: its number as the frames name it and the CRC-32 of
// its picture as RGB bytes, here worked out by zlib from the frame's PNG
// file, its indices through the file's own palette.
TEST_F(Graph, EachFramesSumIsTheCrcOfItsPictureInRgb) {
    auto draw = [] {
        setrgbpalette(3, 37, 0, 63); // 37 widened: 37 x 4 + 37 / 16 = 150
        setcolor(3);
        line(0, 0, 9, 0);
        setvisualpage(0); // 000001
        setactivepage(1);
        setcolor(5);
        line(0, 1, 0, 1);
        getch();          // no key waiting: 000002, still page 0
        setvisualpage(1); // 000003
        setrgbpalette(5, 1, 2, 3);
        setvisualpage(1); // 000004, the palette changed alone
        closegraph();
    };
    driver("device = headless\nframes = shots\nsums = sums.txt\nkeys = @1 x\n");
    ASSERT_EQ(open(), 0);
    draw();
    std::vector<std::string> lines;
    for (int n = 1; n <= 4; n++) {
        char name[32];
        std::snprintf(name, sizeof name, "shots/%06d.png", n);
        std::vector<uint8_t> px, pal;
        int w, h;
        ASSERT_TRUE(read_png(name, px, w, h, &pal)) << name;
        ASSERT_EQ(px.size(), 640u * 350);
        std::vector<uint8_t> rgb;
        for (uint8_t i : px)
            rgb.insert(rgb.end(), pal.begin() + 3 * i, pal.begin() + 3 * i + 3);
        if (n <= 2) { // page 0: pixel 9 of the line in colour 3
            EXPECT_EQ(std::vector<uint8_t>(rgb.begin() + 27, rgb.begin() + 30),
                      (std::vector<uint8_t>{150, 0, 255}));
        }
        std::snprintf(name, sizeof name, "%06d %08lx", n,
                      crc32(0, rgb.data(), (unsigned)rgb.size()));
        lines.push_back(name);
    }
    EXPECT_FALSE(std::filesystem::exists("shots/000005.png"));
    std::string all;
    for (const std::string &l : lines)
        all += l + "\n";
    EXPECT_EQ(read_file("sums.txt"), all);
    // Without the frames, a mode of its own, the sums' file made anew.
    std::filesystem::remove_all("shots");
    driver("device = headless\nsums = sums.txt\nkeys = @1 x\n");
    ASSERT_EQ(open(), 0);
    draw();
    EXPECT_EQ(read_file("sums.txt"), all);
    EXPECT_FALSE(std::filesystem::exists("shots"));
}
