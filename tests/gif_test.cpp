// The animated GIF recording, decoded back through giflib frame by frame and
// compared with the frames of the same headless run.
#include "harness.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

namespace {

struct Gif {
    std::vector<std::vector<uint8_t>> pictures; // each frame on the whole canvas
    std::vector<int> delays;                    // hundredths of a second
    std::vector<int> widths, heights;           // the stored area of each frame
    GifColorType background_colour{};
};

Gif decode(const std::string &path) {
    Gif g;
    int err = 0;
    GifFileType *f = DGifOpenFileName(path.c_str(), &err);
    if (!f || DGifSlurp(f) != GIF_OK)
        return g;
    std::vector<uint8_t> canvas((size_t)f->SWidth * f->SHeight, 0);
    g.background_colour = f->SColorMap->Colors[0];
    for (int k = 0; k < f->ImageCount; k++) {
        const SavedImage &im = f->SavedImages[k];
        GraphicsControlBlock gcb{};
        DGifSavedExtensionToGCB(f, k, &gcb);
        for (int y = 0; y < im.ImageDesc.Height; y++)
            for (int x = 0; x < im.ImageDesc.Width; x++)
                canvas[(size_t)(im.ImageDesc.Top + y) * f->SWidth + im.ImageDesc.Left + x] =
                    im.RasterBits[(size_t)y * im.ImageDesc.Width + x];
        g.pictures.push_back(canvas);
        g.delays.push_back(gcb.DelayTime);
        g.widths.push_back(im.ImageDesc.Width);
        g.heights.push_back(im.ImageDesc.Height);
    }
    DGifCloseFile(f, &err);
    return g;
}

} // namespace

TEST(Recording, TheGifShowsTheHeadlessFramesForAsLongAsTheyWereShown) {
    // 200 frames at 70 frames per second, ended by Esc during the run.
    Outcome r = run_program("KYMO-STA", {},
                            "device = headless\nkeys = space @200 esc\n"
                            "record = run.gif\nframes = f\n");
    ASSERT_EQ(r.status, 0);
    Gif g = decode(r.dir + "/run.gif");
    ASSERT_FALSE(g.pictures.empty()) << "the recording is not a complete GIF";

    // The frames written as PNG: DrawText's page, then one per frame.
    std::vector<std::vector<uint8_t>> shown;
    for (int n = 1;; n++) {
        char name[32];
        std::snprintf(name, sizeof name, "/f/%06d.png", n);
        std::vector<uint8_t> px;
        int w, h;
        if (!read_png(r.dir + name, px, w, h))
            break;
        shown.push_back(px);
    }
    ASSERT_EQ(shown.size(), 200u);

    // Every GIF frame is one of them, in order; none lasts less than 2
    // hundredths; at 70 frames per second (1.43 hundredths each) about every
    // other one is left out, evenly.
    size_t j = 0;
    int total = 0;
    for (size_t k = 1; k < g.pictures.size(); k++) {
        while (j < shown.size() && shown[j] != g.pictures[k])
            j++;
        ASSERT_LT(j, shown.size()) << "GIF frame " << k << " was never shown";
        EXPECT_GE(g.delays[k], 2) << k;
        EXPECT_LE(g.delays[k], 3) << k;
    }
    for (int d : g.delays)
        total += d;
    // Frames of 2 or 3 hundredths over 286 hundredths: 95 to 143 of them.
    EXPECT_GE(g.pictures.size(), 95u);
    EXPECT_LE(g.pictures.size(), 143u);
    // 200 pages shown 1/70 second apart: 2.86 seconds in all.
    EXPECT_NEAR(total, 286, 3);
    // Only the changed area is stored: the strings, not the whole screen.
    for (size_t k = 2; k < g.pictures.size(); k++)
        EXPECT_LT(g.heights[k], 120) << k;
    // The background of KYMO-STA, 20, 0, 20 in 6-bit components.
    EXPECT_EQ(g.background_colour.Red, 81);
    EXPECT_EQ(g.background_colour.Green, 0);
    EXPECT_EQ(g.background_colour.Blue, 81);
}
