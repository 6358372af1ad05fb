// The lesson's device keys in the key script of the headless device (pause,
// step, slower, faster, record): a run paused and stepped, slowed down, sped
// up or recorded shows the frames of the same run without them, in the same
// order, and reads the same keys; only the times of the frames change.
#include "harness.h"

#include "gif_read.h"
#include <gtest/gtest.h>

namespace {

// The frames of a headless run (frames = f) in order, as pixels.
std::vector<std::vector<uint8_t>> frames(const Outcome &r) {
    std::vector<std::vector<uint8_t>> all;
    for (int n = 1;; n++) {
        char name[32];
        std::snprintf(name, sizeof name, "/f/%06d.png", n);
        std::vector<uint8_t> px;
        int w, h;
        if (!read_png(r.dir + name, px, w, h))
            break;
        all.push_back(px);
    }
    return all;
}

std::vector<std::string> lines(const std::vector<Call> &trace) {
    std::vector<std::string> r;
    for (const Call &c : trace) {
        std::string l = c.name;
        for (long long a : c.a)
            l.append(" ").append(std::to_string(a));
        r.push_back(l + (c.has_text ? " \"" + c.text + "\"" : ""));
    }
    return r;
}

Outcome run(const char *program, const std::vector<std::string> &args, const std::string &keys,
            const std::string &more = "", const char *output = "frames = f") {
    return run_program(program, args,
                       std::string("device = headless\n") + output + "\nkeys = " + keys + "\n" +
                           more);
}

// The sums of a run's frames (sums = s.txt), a line each.
std::vector<std::string> sums(const Outcome &r) {
    std::vector<std::string> all;
    std::string text = read_file(r.dir + "/s.txt");
    for (size_t p = 0, e; (e = text.find('\n', p)) != std::string::npos; p = e + 1)
        all.push_back(text.substr(p, e - p));
    return all;
}

const std::vector<std::string> example = {"10", "50", "2.5", "45", "50", "1.97",
                                          "51", "4",  "1",   "15", "50", "3"};

} // namespace

// Each case a run with the device keys and the same run without them. Their
// frames are compared by their sums (sums = s.txt): a line for each frame,
// its number and the CRC-32 of its picture, so that no picture is written
// or decoded.
struct Case {
    const char *name, *program;
    std::vector<std::string> args;
    const char *plain, *with;
};

// Named in the test's output by its name.
void PrintTo(const Case &c, std::ostream *os) {
    *os << c.name;
}

class DeviceKeys : public ::testing::TestWithParam<Case> {};

TEST_P(DeviceKeys, TheFramesAndTheTraceAreThoseOfThePlainRun) {
    const Case &c = GetParam();
    SCOPED_TRACE(std::string(c.program) + ": " + c.with);
    Outcome plain = run(c.program, c.args, c.plain, "", "sums = s.txt");
    Outcome with = run(c.program, c.args, c.with, "", "sums = s.txt");
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(with.status, 0);
    std::vector<std::string> a = sums(plain), b = sums(with);
    for (size_t k = 0; k < a.size() && k < b.size(); k++)
        ASSERT_EQ(a[k], b[k]) << "frame " << k + 1;
    ASSERT_EQ(a.size(), b.size());
    EXPECT_GT(a.size(), 100u);
    EXPECT_EQ(lines(plain.trace), lines(with.trace));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DeviceKeys,
    ::testing::Values(
        // Paused in frame 50, three steps let three frames through, y ends
        // the pause and goes no further; x at frame 200 as in the plain run.
        Case{"steps", "KYMO-GEN", {}, "space @200 x", "space @50 pause step step step y @200 x"},
        // Paused and ended by a second pause, then paused again.
        Case{"pauses",
             "KYMO-STA",
             {},
             "space @300 x",
             "space @20 pause pause @40 pause step q @300 x"},
        // Slower, slower still, back, and faster than at first.
        Case{"factors",
             "KYMO-STA",
             {},
             "space @300 x",
             "space @10 slower slower @60 faster @90 faster faster @300 x"},
        // KYMO-PHS, which reads no pause, slowed; its arrows in a pause go
        // no further, after it as before.
        Case{"arrows",
             "KYMO-PHS",
             {},
             "space @560 right @700 esc",
             "space @5 slower @100 pause right step step @560 right @700 esc"},
        Case{"stepped_and_slowed", "KYMO-COR", example, "space @300 x",
             "space @10 pause step slower step faster x @300 x"},
        // A recording begun and ended by the script's key.
        Case{"recorded", "KYMO-CTR", example, "space @300 x",
             "space @10 record @100 record @300 x"},
        // KYMO-REF's free end: a pause with two steps, slower and faster, a
        // recording, through the reflection.
        Case{"free_end",
             "KYMO-REF",
             {"0", "1"},
             "space @500 x",
             "space @50 pause step step y @100 slower @150 faster @400 record @450 record @500 x"},
        // At the start screen: slowed before the start key, the run's
        // frames are the plain run's, with no picture added.
        Case{"slowed_at_the_start",
             "KYMO-GEN",
             {},
             "space @150 esc",
             "slower slower space @150 esc"},
        // A pause at the start screen ended by y, which goes no further; z
        // then starts the run, where the start screen waits for it in both.
        Case{"paused_at_the_start", "KYMO-GEN", {}, "@50 z @150 esc", "pause y @50 z @150 esc"},
        Case{"keys_at_the_start",
             "KYMO-STA",
             {},
             "@50 z @150 esc",
             "pause record faster slower pause @50 z @150 esc"},
        // After a run, at its last picture: q starts the next run.
        Case{"keys_after_a_run",
             "KYMO-STA",
             {},
             "space @5 x @600 q @620 esc",
             "space @5 x @600 faster pause record pause slower q @620 esc"}),
    [](const ::testing::TestParamInfo<Case> &i) { return std::string(i.param.name); });

// At a quarter of the pace a frame lasts 4/70 s instead of 1/70 s, and the
// recording shows every one of them, for four times as long. KYMO-STA's 200
// frames, from the first poll at 1/70 s (the static screen's page) on: at
// 1/70 s each the run ends at 201/70 s, 287 hundredths; slowed at the
// script's start, before the static screen's page, at 4/70 s each at
// 4 x 201/70 s, 1149 hundredths.
TEST(DeviceKeys, ARecordingMadeWhileSlowedShowsTheSlowedMotion) {
    Outcome plain = run("KYMO-STA", {}, "space @201 esc", "record = run.gif\n");
    Outcome slowed = run("KYMO-STA", {}, "space slower slower @201 esc", "record = run.gif\n");
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(slowed.status, 0);
    Gif p = decode_gif(plain.dir + "/run.gif"), s = decode_gif(slowed.dir + "/run.gif");
    EXPECT_EQ(p.total, 287);
    EXPECT_EQ(s.total, 1149);
    // Every page shown is a picture of the slowed recording, each page
    // after the one before, but the last, shown as the run ends; the plain
    // one leaves out two of every seven.
    std::vector<std::vector<uint8_t>> shown = frames(slowed);
    ASSERT_EQ(shown.size(), 201u);
    shown.pop_back();
    size_t k = 0;
    for (const std::vector<uint8_t> &page : shown) {
        while (k < s.pictures.size() && s.pictures[k] != page)
            k++;
        ASSERT_LT(k, s.pictures.size()) << "a page left out";
    }
    EXPECT_LT(p.pictures.size(), shown.size() * 6 / 7);
}

// The script's record key writes NAME-0001.gif beside the program, from
// the press to the next: the pages shown in between, at the saved pictures'
// size (1280 x 960 unless the driver file says otherwise), while the frames
// stay 640 x 350.
TEST(DeviceKeys, TheRecordKeyWritesAFreshFileFromPressToPress) {
    struct Size {
        const char *setting;
        int w, h;
    };
    for (const Size &c : {Size{"", 1280, 960}, Size{"picture = 640 x 350\n", 640, 350},
                          Size{"picture=1024x768\n", 1024, 768}}) {
        Outcome r =
            run("KYMO-GEN", {}, "space @10 record @80 record @100 record @120 esc", c.setting);
        ASSERT_EQ(r.status, 0) << c.setting;
        Gif first = decode_gif(r.dir + "/KYMO-GEN-0001.gif"),
            second = decode_gif(r.dir + "/KYMO-GEN-0002.gif");
        // 70 frames at 1/70 s: one second, 100 hundredths; the second
        // recording ends with the program, 20 frames after it began.
        EXPECT_EQ(first.total, 100) << c.setting;
        EXPECT_EQ(second.total, 29) << c.setting;
        ASSERT_GT(first.pictures.size(), 40u) << c.setting;
        std::vector<std::vector<uint8_t>> shown = frames(r);
        ASSERT_EQ(shown[9].size(), 640u * 350) << c.setting;
        std::vector<std::vector<uint8_t>> big;
        for (size_t j = 9; j < 80 && j < shown.size(); j++)
            big.push_back(scaled(shown[j], c.w, c.h));
        EXPECT_TRUE(first.pictures.front() == big.front())
            << c.setting << ": the page on the screen at the press";
        // Each later picture is a page shown then, scaled, in order.
        size_t j = 0;
        for (size_t k = 1; k < first.pictures.size(); k++) {
            while (j < big.size() && first.pictures[k] != big[j])
                j++;
            EXPECT_LT(j, big.size()) << c.setting << ": picture " << k;
        }
    }
}
