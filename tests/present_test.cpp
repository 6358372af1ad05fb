// When the window is given a new picture: the layer's own logic, with a
// stand-in for the window device that counts the pictures it is given.
#include "conio.h"
#include "device.h"
#include "graphics.h"
#include "harness.h"
#include "layer.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

// The stand-in window: it opens at once, counts the pictures it is given
// and, when the program waits for a key, has Esc pressed.
namespace layer {
int presents;
namespace {
bool open(const char *, const Settings &, std::string &) {
    return true;
}
void present() {
    presents++;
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
const Device screen_device = {open, present, events, wait, now, title, close, nullptr, 0};
} // namespace layer

namespace {

TEST(Present, OnlyWhenTheVisiblePictureHasChanged) {
    std::string dir = temp_dir(), was = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    write_file(dir + "/VGA.DRV", "device = window\nfps = 0\n");
    int d = 9, m = 1;
    initgraph(&d, &m, "");
    ASSERT_EQ(graphresult(), 0);

    // Each step, and the number of pictures presented once it is done.
    struct {
        const char *step;
        void (*run)();
        int presents;
    } steps[] = {
        {"initgraph shows the cleared page", [] {}, 1},
        {"a pause with nothing changed", [] { delay(0); }, 1},
        {"drawing on the hidden page, then a pause",
         [] {
             setactivepage(1);
             bar(10, 10, 100, 100);
             delay(0);
         },
         1},
        {"the drawn page shown", [] { setvisualpage(1); }, 2},
        {"the pause after the page shown", [] { delay(0); }, 2},
        {"a key poll", [] { kbhit(); }, 2},
        {"the same page shown again", [] { setvisualpage(1); }, 2},
        {"a palette change, then a pause",
         [] {
             setrgbpalette(0, 20, 0, 20);
             delay(0);
         },
         3},
        {"drawing on the visible page, then a wait for a key",
         [] {
             setactivepage(1);
             bar(200, 200, 210, 210);
             getch();
         },
         4},
        {"the other page shown", [] { setvisualpage(0); }, 5},
        {"a pause and a key poll after it",
         [] {
             delay(0);
             kbhit();
         },
         5},
    };
    for (const auto &s : steps) {
        s.run();
        EXPECT_EQ(layer::presents, s.presents) << s.step;
    }
    closegraph();
    ASSERT_EQ(chdir(was.c_str()), 0);
}

} // namespace
