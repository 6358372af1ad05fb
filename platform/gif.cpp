// The animated GIF recording of everything the screen shows, through giflib.
//
// Each picture that the screen shows is held for as long as it was shown, on
// the device's clock. A GIF frame lasts at least 2 hundredths of a second,
// since viewers slow shorter ones down: a picture that would end less than 2
// hundredths after the end of the last frame written is left out, and the
// next frame written covers its time, so that the frames left out are spread
// evenly and the recording lasts as long as the run. Each frame after the
// first stores only the rectangle in which it differs from the frame before.
#include "layer.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <gif_lib.h>

namespace layer {
namespace {

GifFileType *gif;
uint8_t pending[H][W], last[H][W]; // the picture shown now, the last one written
uint8_t pending_pal[16][3], last_pal[16][3], global_pal[16][3];
bool have_pending, have_written;
long long start_ns, written_cs; // the time of the first picture; the end of the last frame

long long hundredths(long long ns) {
    return (ns - start_ns + 5000000) / 10000000;
}

ColorMapObject *colour_map(const uint8_t pal[16][3]) {
    GifColorType c[16];
    for (int i = 0; i < 16; i++) {
        c[i].Red = (GifByteType)(pal[i][0] * 4 + pal[i][0] / 16);
        c[i].Green = (GifByteType)(pal[i][1] * 4 + pal[i][1] / 16);
        c[i].Blue = (GifByteType)(pal[i][2] * 4 + pal[i][2] / 16);
    }
    return GifMakeMapObject(16, c);
}

// One frame: the part of pending that differs from the last frame, held for
// delay hundredths (a frame longer than a GIF delay can say is followed by
// frames that change nothing).
void put(long long delay) {
    int l = 0, t = 0, r = W - 1, b = H - 1;
    bool same_pal = std::memcmp(pending_pal, last_pal, sizeof last_pal) == 0;
    if (!have_written) {
        ColorMapObject *map = colour_map(pending_pal);
        EGifPutScreenDesc(gif, W, H, 4, 0, map);
        GifFreeMapObject(map);
        std::memcpy(global_pal, pending_pal, sizeof global_pal);
        // Loop for ever, as viewers expect of an animation.
        GifByteType loop[] = {1, 0, 0};
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
        EGifPutExtensionBlock(gif, 3, loop);
        EGifPutExtensionTrailer(gif);
    } else if (same_pal) {
        // The bounding box of the changed pixels; one pixel when none changed.
        while (t < H && std::memcmp(pending[t], last[t], W) == 0)
            t++;
        if (t == H) {
            t = b = 0;
            r = 0;
        } else {
            while (std::memcmp(pending[b], last[b], W) == 0)
                b--;
            l = W - 1;
            r = 0;
            for (int y = t; y <= b; y++)
                for (int x = 0; x < W; x++)
                    if (pending[y][x] != last[y][x]) {
                        l = x < l ? x : l;
                        r = x > r ? x : r;
                    }
        }
    }
    do {
        long long d = delay > 65535 ? 65535 : delay;
        delay -= d;
        GifByteType gce[4] = {1 << 2, (GifByteType)(d & 255), (GifByteType)(d >> 8), 0};
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce);
        bool local = std::memcmp(pending_pal, global_pal, sizeof global_pal) != 0;
        ColorMapObject *map = local ? colour_map(pending_pal) : nullptr;
        EGifPutImageDesc(gif, l, t, r - l + 1, b - t + 1, false, map);
        if (map)
            GifFreeMapObject(map);
        for (int y = t; y <= b; y++)
            EGifPutLine(gif, &pending[y][l], r - l + 1);
        l = t = r = b = 0;
    } while (delay > 0);
    std::memcpy(last, pending, sizeof last);
    std::memcpy(last_pal, pending_pal, sizeof last_pal);
    have_written = true;
}

} // namespace

bool record_open(const char *path, std::string &err) {
    int e = 0, fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    gif = fd < 0 ? nullptr : EGifOpenFileHandle(fd, &e);
    if (!gif) {
        if (fd >= 0)
            close(fd);
        err = "datoteka snimke " + printable(path) + " se ne mo`e otvoriti";
        return false;
    }
    EGifSetGifVersion(gif, true);
    have_pending = have_written = false;
    written_cs = 0;
    return true;
}

void record_frame(long long ns) {
    if (!gif)
        return;
    if (!have_pending) {
        start_ns = ns;
    } else if (hundredths(ns) - written_cs >= 2) {
        put(hundredths(ns) - written_cs);
        written_cs = hundredths(ns);
    }
    std::memcpy(pending, page[visual], sizeof pending);
    std::memcpy(pending_pal, palette, sizeof pending_pal);
    have_pending = true;
}

void record_close(long long ns) {
    if (!gif)
        return;
    if (have_pending) {
        long long d = hundredths(ns) - written_cs;
        put(d < 2 ? 2 : d);
    }
    int e = 0;
    if (EGifCloseFile(gif, &e) != GIF_OK)
        std::fprintf(stderr, "VGA.DRV record: snimka se ne mo`e zapisati (%s)\n",
                     GifErrorString(e));
    gif = nullptr;
}

} // namespace layer
