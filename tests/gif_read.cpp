/*
 * Decodes a whole GIF with giflib into one full-canvas copy of palette indices per picture; a file
 * that cannot be opened or slurped yields no pictures.
 */
#include "gif_read.h"

Gif decode_gif(const std::string &path) {
    Gif g;
    int err = 0;
    GifFileType *f = DGifOpenFileName(path.c_str(), &err);
    if (!f)
        return g;
    if (DGifSlurp(f) != GIF_OK) {
        DGifCloseFile(f, &err);
        return g;
    }
    // One canvas serves all pictures: each overwrites just its own rectangle, so the copy pushed
    // below still holds the earlier pixels around it.
    std::vector<uint8_t> canvas((size_t)f->SWidth * f->SHeight, 0);
    g.background_colour = f->SColorMap->Colors[0];
    for (int k = 0; k < f->ImageCount; k++) {
        const SavedImage &im = f->SavedImages[k];
        // Zeroed, so a picture without a control block has delay 0.
        GraphicsControlBlock gcb{};
        DGifSavedExtensionToGCB(f, k, &gcb);
        for (int y = 0; y < im.ImageDesc.Height; y++)
            for (int x = 0; x < im.ImageDesc.Width; x++)
                canvas[(size_t)(im.ImageDesc.Top + y) * f->SWidth + im.ImageDesc.Left + x] =
                    im.RasterBits[(size_t)y * im.ImageDesc.Width + x];
        g.pictures.push_back(canvas);
        g.delays.push_back(gcb.DelayTime);
        g.total += gcb.DelayTime;
        g.widths.push_back(im.ImageDesc.Width);
        g.heights.push_back(im.ImageDesc.Height);
    }
    DGifCloseFile(f, &err);
    return g;
}
