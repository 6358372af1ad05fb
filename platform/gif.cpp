// The animated GIF recording of what the screen shows, through giflib.
//
// A GIF frame shorter than 2 hundredths of a second is slowed down by
// viewers, so the recording samples the screen at that rate: picture k is
// the visual page as the screen shows it 2k hundredths after the recording
// began, on the device's clock (a page shown at that very moment counts).
// Pictures in a row that are alike are merged into one frame that lasts as
// long as all of them; the last frame lasts until the recording ends, so that
// the recording lasts as long as the run. A last picture that would last less
// than 2 hundredths is left out and its time goes to the frame before it.
// Each frame after the first stores only the rectangle in which it differs
// from the frame before. The pictures are the page as it is (the driver
// file's record) or the saved pictures' size, each pixel the page pixel under
// its centre (saved_column, saved_row, png_file.h).
//
// One recording at a time: the driver file's, for the whole run, or one
// started and stopped while the program runs (the window's recording key,
// the page's button, the key script's record); the file (or the memory
// behind it) is written as the pictures come, through giflib's output
// function. A recording that cannot be written whole is said once, when it
// ends, and its file removed.
#include "gif.h"
#include "pages.h"
#include "png_file.h"
#include "trace.h"

#include <cstdio>
#include <cstring>
#include <gif_lib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace layer {
namespace {

GifFileType *gif;
FILE *out;                              // where the recording goes
std::string called;                     // how messages name it
std::string out_path;                   // its file, removed when unwritten
bool out_failed;                        // a write to out has failed
constexpr long long slot_ns = 20000000; // one picture every 2 hundredths
// The page shown since the last record_frame; the picture of the last slot
// begun; the frame being gathered from the slots before it; the last frame
// written.
uint8_t pending[H][W], sampled[H][W], frame[H][W], last[H][W];
uint8_t pending_pal[16][3], sampled_pal[16][3], frame_pal[16][3], last_pal[16][3];
uint8_t global_pal[16][3];
bool have_pending, have_sampled, have_frame, have_written;
int out_w, out_h;                                  // the pictures' size
short column_of[max_picture], row_of[max_picture]; // their page column, row
GifPixelType line[max_picture];                    // one row of a picture

// The first and last place pixel (of n, whose page pixels are at) that show
// page pixels lo to hi; one place pixel when none does.
void span(const short *at, int n, int lo, int hi, int &from, int &to) {
    from = 0;
    while (from < n - 1 && at[from] < lo)
        from++;
    to = n - 1;
    while (to > from && at[to] > hi)
        to--;
}
long long start_ns;    // the time of the first picture
long long next_slot;   // the slot whose moment has not come yet
long long frame_slot;  // the first slot of frame
long long frame_slots; // how many slots frame has gathered

long long hundredths(long long ns) {
    return (ns - start_ns + 5000000) / 10000000;
}

ColorMapObject *colour_map(const uint8_t pal[16][3]) {
    GifColorType c[16];
    for (int i = 0; i < 16; i++) {
        c[i].Red = widen(pal[i][0]);
        c[i].Green = widen(pal[i][1]);
        c[i].Blue = widen(pal[i][2]);
    }
    return GifMakeMapObject(16, c);
}

// Writes frame: the part that differs from the last frame written, held for
// delay hundredths (a frame longer than a GIF delay can say is followed by
// frames that change nothing).
void put(long long delay) {
    int l = 0, t = 0, r = W - 1, b = H - 1;
    bool same_pal = std::memcmp(frame_pal, last_pal, sizeof last_pal) == 0;
    if (!have_written) {
        ColorMapObject *map = colour_map(frame_pal);
        EGifPutScreenDesc(gif, out_w, out_h, 4, 0, map);
        GifFreeMapObject(map);
        std::memcpy(global_pal, frame_pal, sizeof global_pal);
        // Loop for ever, as viewers expect of an animation.
        GifByteType loop[] = {1, 0, 0};
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
        EGifPutExtensionBlock(gif, 3, loop);
        EGifPutExtensionTrailer(gif);
    } else if (same_pal) {
        // The bounding box of the changed pixels; one pixel when none changed.
        while (t < H && std::memcmp(frame[t], last[t], W) == 0)
            t++;
        if (t == H) {
            t = b = 0;
            r = 0;
        } else {
            while (std::memcmp(frame[b], last[b], W) == 0)
                b--;
            l = W - 1;
            r = 0;
            for (int y = t; y <= b; y++)
                for (int x = 0; x < W; x++)
                    if (frame[y][x] != last[y][x]) {
                        l = x < l ? x : l;
                        r = x > r ? x : r;
                    }
        }
    }
    // The rectangle in the recording's pixels.
    int x0, x1, y0, y1;
    span(column_of, out_w, l, r, x0, x1);
    span(row_of, out_h, t, b, y0, y1);
    do {
        long long d = delay > 65535 ? 65535 : delay;
        delay -= d;
        GifByteType gce[4] = {1 << 2, (GifByteType)(d & 255), (GifByteType)(d >> 8), 0};
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, gce);
        bool local = std::memcmp(frame_pal, global_pal, sizeof global_pal) != 0;
        ColorMapObject *map = local ? colour_map(frame_pal) : nullptr;
        EGifPutImageDesc(gif, x0, y0, x1 - x0 + 1, y1 - y0 + 1, false, map);
        if (map)
            GifFreeMapObject(map);
        for (int y = y0; y <= y1; y++) {
            const uint8_t *src = frame[row_of[y]];
            for (int x = x0; x <= x1; x++)
                line[x - x0] = src[column_of[x]];
            EGifPutLine(gif, line, x1 - x0 + 1);
        }
        // The rest of a long frame: one pixel that changes nothing.
        x0 = y0 = x1 = y1 = 0;
    } while (delay > 0);
    std::memcpy(last, frame, sizeof last);
    std::memcpy(last_pal, frame_pal, sizeof last_pal);
    have_written = true;
}

// The sampled slot, which is whole, joins frame when it is alike; otherwise
// frame is written and the slot begins a new one.
void gather() {
    if (have_frame && std::memcmp(sampled, frame, sizeof frame) == 0 &&
        std::memcmp(sampled_pal, frame_pal, sizeof frame_pal) == 0) {
        frame_slots++;
        return;
    }
    if (have_frame)
        put(2 * frame_slots);
    std::memcpy(frame, sampled, sizeof frame);
    std::memcpy(frame_pal, sampled_pal, sizeof frame_pal);
    have_frame = true;
    frame_slot = next_slot - 1;
    frame_slots = 1;
}

// The slots whose moments come before ns show pending.
void sample(long long ns) {
    long long begun = ns > start_ns ? (ns - start_ns + slot_ns - 1) / slot_ns : 0;
    for (int i = 0; next_slot < begun; i++, next_slot++) {
        if (i == 2) {
            // From the third on, each slot is pending once more, as frame
            // already is: a long wait costs no more than a short one.
            frame_slots += begun - next_slot;
            next_slot = begun;
            break;
        }
        if (have_sampled)
            gather(); // the slot before this one is whole
        std::memcpy(sampled, pending, sizeof sampled);
        std::memcpy(sampled_pal, pending_pal, sizeof sampled_pal);
        have_sampled = true;
    }
}

int put_bytes(GifFileType *, const GifByteType *bytes, int n) {
    if (std::fwrite(bytes, 1, (size_t)n, out) != (size_t)n) {
        out_failed = true;
        return 0;
    }
    return n;
}

} // namespace

namespace {

// Closes out; a regular file that could not be written whole is removed.
bool close_out(bool ok) {
    struct stat st;
    bool regular = fstat(fileno(out), &st) == 0 && S_ISREG(st.st_mode);
    ok = std::fclose(out) == 0 && ok;
    out = nullptr;
    if (!ok && regular && !out_path.empty())
        unlink(out_path.c_str());
    return ok;
}

} // namespace

bool record_start(FILE *f, const std::string &name, const std::string &path, int w, int h) {
    if (gif || !f) {
        if (f)
            std::fclose(f);
        return false;
    }
    int e = 0;
    out = f;
    out_failed = false;
    called = name;
    out_path = path;
    gif = EGifOpen(nullptr, put_bytes, &e);
    if (!gif) {
        close_out(false);
        return false;
    }
    EGifSetGifVersion(gif, true);
    out_w = w;
    out_h = h;
    for (int i = 0; i < w; i++)
        column_of[i] = (short)saved_column(i, w);
    for (int j = 0; j < h; j++)
        row_of[j] = (short)saved_row(j, h);
    have_pending = have_sampled = have_frame = have_written = false;
    return true;
}

bool recording() {
    return gif != nullptr;
}

void record_frame(long long ns) {
    if (!gif)
        return;
    if (!have_pending) {
        start_ns = ns;
        next_slot = 0;
    }
    sample(ns);
    std::memcpy(pending, page[visual], sizeof pending);
    std::memcpy(pending_pal, palette, sizeof pending_pal);
    have_pending = true;
}

bool record_close(long long ns) {
    if (!gif)
        return true;
    if (have_pending) {
        sample(ns);
        // The last slot begun joins when it is whole, or when it is all
        // there is; a recording of no time at all has the page shown.
        if (have_sampled && (start_ns + next_slot * slot_ns <= ns || !have_frame))
            gather();
        if (!have_frame) {
            std::memcpy(sampled, pending, sizeof sampled);
            std::memcpy(sampled_pal, pending_pal, sizeof sampled_pal);
            next_slot = 1;
            gather();
        }
        long long d = hundredths(ns) - 2 * frame_slot;
        put(d < 2 ? 2 : d);
    }
    int e = 0;
    bool ok = EGifCloseFile(gif, &e) == GIF_OK;
    gif = nullptr;
    ok = close_out(ok && !out_failed);
    if (!ok) {
        std::fprintf(stderr,
                     settings.language ? "%s: the recording cannot be written\n"
                                       : "%s: snimka se ne mo`e zapisati\n",
                     called.c_str());
        output_lost = true;
    }
    return ok;
}

} // namespace layer
