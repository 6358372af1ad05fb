// When the window is given a new picture, and which rows of it have changed:
// the layer's own logic, with a stand-in for the window device that counts
// the pictures it is given and takes the band of changed rows, and the
// changed parts of 32 pixels of each row, with each, as the browser's page
// takes them at a display refresh.
#include "conio.h"
#include "device.h"
#include "graphics.h"
#include "harness.h"
#include "keyboard.h"
#include "pages.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

// The stand-in window: it opens at once, counts the pictures it is given
// and, when the program waits for a key, has Esc pressed.
namespace layer {
int presents;
bool taking = true; // the device takes the band at each picture
int took_top, took_bottom;
uint32_t took_parts[H];
namespace {
bool open(const char *, const Settings &, std::string &) {
    return true;
}
void present() {
    presents++;
    if (!taking)
        return;
    took_top = changed_top;
    took_bottom = changed_bottom;
    changed_top = H;
    changed_bottom = 0;
    std::memcpy(took_parts, changed_parts, sizeof took_parts);
    std::memset(changed_parts, 0, sizeof changed_parts);
}
void events() {}
void wait(long long until_ns) {
    if (until_ns == forever)
        key_push(27);
}
long long now() {
    return 0;
}
void title(const char *) {}
void close() {}
} // namespace
const Device screen_device = {open,  present, events, wait, now,    title,
                              close, nullptr, 0,      0,    nullptr};
} // namespace layer

namespace {

// Each test opens the graphics mode on the stand-in window, unpaced, in a
// scratch folder that holds its driver file, with no picture counted yet
// and the band taken at each picture; it ends with the mode closed, back in
// the folder it began in.
class Present : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string dir = temp_dir();
        ASSERT_EQ(chdir(dir.c_str()), 0);
        write_file(dir + "/VGA.DRV", "device = window\nfps = 0\n");
        layer::presents = 0;
        layer::taking = true;
        initgraph(&d, &m, "");
        ASSERT_EQ(graphresult(), 0);
    }
    void TearDown() override {
        closegraph();
        ASSERT_EQ(chdir(was.c_str()), 0);
    }
    std::string was = std::filesystem::current_path().string();
    int d = 9, m = 1;
};

TEST_F(Present, OnlyWhenTheVisiblePictureHasChanged) {

    // Each step, the number of pictures presented once it is done, the band
    // of rows the device took with the last one (a bar's rows are y1 to y2,
    // so its band ends at y2 + 1), and the parts of 32 pixels it took as
    // changed in the band's first and last rows (bit k: pixels 32 k to
    // 32 k + 31; a bar from x = 10 to 100 lies in parts 0 to 3, one from 200
    // to 210 in part 6; all 20 parts are 0xFFFFF).
    struct {
        const char *step;
        void (*run)();
        int presents, top, bottom;
        uint32_t top_parts, bottom_parts;
    } steps[] = {
        {"initgraph shows the cleared page, all of it", [] {}, 1, 0, 350, 0xFFFFF, 0xFFFFF},
        {"a pause with nothing changed", [] { delay(0); }, 1, 0, 350, 0xFFFFF, 0xFFFFF},
        {"drawing on the hidden page, then a pause",
         [] {
             setactivepage(1);
             bar(10, 10, 100, 100);
             delay(0);
         },
         1, 0, 350, 0xFFFFF, 0xFFFFF},
        {"the drawn page shown: the bar's rows", [] { setvisualpage(1); }, 2, 10, 101, 0xF, 0xF},
        {"the pause after the page shown", [] { delay(0); }, 2, 10, 101, 0xF, 0xF},
        {"a key poll", [] { kbhit(); }, 2, 10, 101, 0xF, 0xF},
        {"the same page shown again", [] { setvisualpage(1); }, 2, 10, 101, 0xF, 0xF},
        {"a palette change, then a pause: every row",
         [] {
             setrgbpalette(0, 20, 0, 20);
             delay(0);
         },
         3, 0, 350, 0xFFFFF, 0xFFFFF},
        {"drawing on the visible page, then a wait for a key",
         [] {
             setactivepage(1);
             bar(200, 200, 210, 210);
             getch();
         },
         4, 200, 211, 0x40, 0x40},
        {"the other page shown: the rows of both bars", [] { setvisualpage(0); }, 5, 10, 211, 0xF,
         0x40},
        {"a pause and a key poll after it",
         [] {
             delay(0);
             kbhit();
         },
         5, 10, 211, 0xF, 0x40},
    };
    for (const auto &s : steps) {
        s.run();
        EXPECT_EQ(layer::presents, s.presents) << s.step;
        EXPECT_EQ(layer::took_top, s.top) << s.step;
        EXPECT_EQ(layer::took_bottom, s.bottom) << s.step;
        EXPECT_EQ(layer::took_parts[s.top], s.top_parts) << s.step;
        EXPECT_EQ(layer::took_parts[s.bottom - 1], s.bottom_parts) << s.step;
    }

    // Three pictures that the device does not take in between: the band
    // spans the rows of all three, the topmost first, the lowest second.
    layer::taking = false;
    setactivepage(0);
    setfillstyle(1, 15);
    const int bars[3][2] = {{50, 52}, {300, 305}, {100, 102}};
    for (const auto &b : bars) {
        bar(20, b[0], 30, b[1]);
        delay(0);
    }
    EXPECT_EQ(layer::presents, 8);
    EXPECT_EQ(layer::changed_top, 50);
    EXPECT_EQ(layer::changed_bottom, 306);
    for (int y = 0; y < layer::H; y++) {
        bool in_bar = false;
        for (const auto &b : bars)
            in_bar = in_bar || (y >= b[0] && y <= b[1]);
        EXPECT_EQ(layer::presented[y][25], in_bar ? 15 : 0) << "row " << y;
    }
}

// The rows of the visual page that differ from the picture presented, in
// the picture as the device is given it: the first differing row, or -1.
int stale_row() {
    for (int y = 0; y < layer::H; y++)
        if (std::memcmp(layer::presented[y], layer::page[layer::visual][y], layer::W) != 0)
            return y;
    return -1;
}

// Whatever a call draws on a page that has been shown before reaches the
// picture once that page is shown again, and so does the other page when it
// comes back; a new graphics mode presents its cleared page, not what the
// last one presented.
TEST_F(Present, EveryDrawingCallReachesThePicture) {
    setvisualpage(1);
    setvisualpage(0);

    struct {
        const char *call;
        void (*draw)();
    } calls[] = {
        {"a line inside the screen", [] { line(20, 30, 200, 60); }},
        {"a steep thick dashed line",
         [] {
             setlinestyle(4, 0x01FF, 3);
             line(300, 40, 320, 300);
             setlinestyle(0, 0, 1);
         }},
        {"a flat thick line",
         [] {
             setlinestyle(0, 0, 3);
             line(30, 250, 600, 252);
             setlinestyle(0, 0, 1);
         }},
        {"a line that leaves the screen", [] { line(-50, 340, 100, 400); }},
        {"a line along the top row", [] { line(0, 0, 639, 0); }},
        {"the rest line", [] { line(15, 175, 624, 175); }},
        {"a bar", [] { bar(400, 100, 420, 120); }},
        {"a rectangle", [] { rectangle(500, 300, 600, 349); }},
        {"text", [] { outtextxy(100, 200, "KYMO"); }},
        {"text again in another colour",
         [] {
             setcolor(2);
             outtextxy(100, 200, "KYMO");
         }},
        {"the page cleared", [] { cleardevice(); }},
    };
    for (const auto &c : calls) {
        // The same bar on both pages, both shown: rows that each page holds
        // as the picture does.
        for (int p : {0, 1}) {
            setactivepage(p);
            bar(200, 140, 260, 160);
        }
        setvisualpage(1);
        setvisualpage(0);
        setactivepage(1);
        c.draw();
        setvisualpage(1);
        EXPECT_EQ(stale_row(), -1) << c.call;
        setvisualpage(0);
        EXPECT_EQ(stale_row(), -1) << c.call << ", then the other page";
    }

    setactivepage(0);
    bar(0, 0, 639, 349);
    delay(0);
    closegraph();
    initgraph(&d, &m, "");
    EXPECT_EQ(stale_row(), -1) << "a new graphics mode";
    EXPECT_EQ(layer::presented[10][10], 0);
}

} // namespace
