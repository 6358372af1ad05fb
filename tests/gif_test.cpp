// The animated GIF recording, decoded back through giflib frame by frame and
// compared with the frames of the same headless run.
#include "harness.h"

#include "gif_read.h"
#include <gtest/gtest.h>

namespace {

// The pages a headless run showed, as its frames: DrawText's page, then one
// per frame. Picture 0 is the page that initgraph cleared.
std::vector<std::vector<uint8_t>> pages_shown(const std::string &dir) {
    std::vector<std::vector<uint8_t>> shown = {std::vector<uint8_t>(640 * 350, 0)};
    for (int n = 1;; n++) {
        char name[32];
        std::snprintf(name, sizeof name, "/f/%06d.png", n);
        std::vector<uint8_t> px;
        int w, h;
        if (!read_png(dir + name, px, w, h))
            break;
        shown.push_back(px);
    }
    return shown;
}

} // namespace

// Times in units of 1/7000 s, in which every moment below is whole. Page n
// of a run (n = 1 the static screen, then one per frame) is shown at n
// periods of 1/fps, plus the pauses of the frames before it; the run ends
// one pause after its last page. Picture k is taken at 2k hundredths (140 k
// units). Each case a test of its own, so that the runs go side by side.
struct Timing {
    const char *name;
    const char *fps;
    std::vector<std::string> args;
    int pages; // pages shown: the static screen and one per frame
    long period, pause;
    size_t pictures; // as counted by hand
    int total;       // hundredths
};

// Named in the test's output by its name.
void PrintTo(const Timing &c, std::ostream *os) {
    *os << c.name;
}

class Recordings : public ::testing::TestWithParam<Timing> {};

TEST_P(Recordings, OnePictureEveryTwoHundredthsEachThePageShownAtItsMoment) {
    const Timing &c = GetParam();
    Outcome r = run_program("KYMO-STA", c.args,
                            std::string("device = headless\nfps = ") + c.fps + "\nkeys = space @" +
                                std::to_string(c.pages) + " esc\nrecord = run.gif\nframes = f\n");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(count_calls(r.trace, "setvisualpage"), (size_t)c.pages);
    std::vector<std::vector<uint8_t>> shown = pages_shown(r.dir);
    ASSERT_EQ(shown.size(), (size_t)c.pages + 1);

    // The pictures by the rule: the page shown at each moment 140 k in the
    // whole slots, alike ones in a row merged; the last lasts until the end.
    auto at = [&](int n) { return n * c.period + (n > 1 ? (n - 2) * c.pause : 0); };
    long end = at(c.pages) + c.pause;
    std::vector<size_t> page_of;
    std::vector<int> delay_of;
    for (long k = 0; 140 * (k + 1) <= end; k++) {
        size_t n = 0;
        while (n < (size_t)c.pages && at((int)n + 1) <= 140 * k)
            n++;
        if (!page_of.empty() && shown[page_of.back()] == shown[n]) {
            delay_of.back() += 2;
        } else {
            page_of.push_back(n);
            delay_of.push_back(2);
        }
    }
    delay_of.back() += c.total - 2 * (int)(end / 140);
    EXPECT_EQ(page_of.size(), c.pictures);

    Gif g = decode_gif(r.dir + "/run.gif");
    ASSERT_EQ(g.pictures.size(), page_of.size()) << "the recording is not a complete GIF";
    int total = 0;
    for (size_t k = 0; k < g.pictures.size(); k++) {
        EXPECT_TRUE(g.pictures[k] == shown[page_of[k]])
            << "picture " << k << " is not page " << page_of[k];
        EXPECT_EQ(g.delays[k], delay_of[k]) << k;
        total += g.delays[k];
    }
    EXPECT_EQ(total, c.total);
}

INSTANTIATE_TEST_SUITE_P(Paces, Recordings,
                         ::testing::Values(
                             // 1,200 pages at 70 a second: 17.14 s, 857 whole slots of 2
                             // hundredths; 5 of every 7 pages are taken.
                             Timing{"at_70_a_second", "70", {}, 1200, 100, 0, 857, 1714},
                             // Unpaced, the clock moves as at 70 a second.
                             Timing{"unpaced", "0", {}, 1200, 100, 0, 857, 1714},
                             // 300 pages at 35 a second: 8.57 s, 428 slots; each page lasts 2.86
                             // hundredths and is taken once or twice; the last two pages come
                             // after the last whole slot began.
                             Timing{"at_35_a_second", "35", {}, 300, 200, 0, 299, 857},
                             // A pause of 10 ms per frame is added to the 1/70 s of each: 299
                             // frames make 7.28 s, 363 slots, every page taken but the last.
                             Timing{"with_a_pause", "70", {"10"}, 300, 100, 70, 299, 728},
                             // A pause of 100 ms: each page lasts 5.7 slots, and every one of
                             // them, the cleared page and the last page too, is a picture.
                             Timing{"with_a_long_pause", "70", {"100"}, 300, 100, 700, 301, 3419}),
                         [](const ::testing::TestParamInfo<Timing> &i) {
                             return std::string(i.param.name);
                         });

TEST(Recording, StoresOnlyWhatChangedInTheProgramsColours) {
    Outcome r =
        run_program("KYMO-STA", {}, "device = headless\nkeys = space @200 esc\nrecord = run.gif\n");
    ASSERT_EQ(r.status, 0);
    Gif g = decode_gif(r.dir + "/run.gif");
    ASSERT_GT(g.pictures.size(), 2u) << "the recording is not a complete GIF";
    // Only the changed area is stored: the strings, not the whole screen.
    for (size_t k = 2; k < g.pictures.size(); k++)
        EXPECT_LT(g.heights[k], 120) << k;
    // The background of KYMO-STA, 20, 0, 20 in 6-bit components.
    EXPECT_EQ(g.background_colour.Red, 81);
    EXPECT_EQ(g.background_colour.Green, 0);
    EXPECT_EQ(g.background_colour.Blue, 81);
}
