// A page as an indexed PNG file, through libpng: 640 x 350, or the saved
// pictures' size (saved_column, saved_row, png_file.h), 4 bits per pixel,
// the 16 palette entries widened from 6 to 8 bits (widen, pages.h),
// compressed at zlib's fastest level. A file that cannot be written is said
// by the caller, in the programs' words: libpng's own texts are not printed.
#include "pages.h"
#include "png_file.h"

#include <png.h>

namespace layer {
namespace {

[[noreturn]] void png_failed(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void png_warned(png_structp, png_const_charp) {}

} // namespace

bool write_png(FILE *f, const uint8_t (*pixels)[W], const uint8_t pal[16][3], int w, int h) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_failed, png_warned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    // zlib's fastest level: a third larger than its default, a third of
    // the time, for pictures written while the program runs.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, 4, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[16];
    for (int i = 0; i < 16; i++) {
        colours[i].red = widen(pal[i][0]);
        colours[i].green = widen(pal[i][1]);
        colours[i].blue = widen(pal[i][2]);
    }
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    // Kept in static storage, which libpng's jump back on an error leaves
    // alone.
    static png_byte row[max_picture / 2];
    static short column[max_picture];
    for (int i = 0; i < w; i++)
        column[i] = (short)saved_column(i, w);
    for (int j = 0; j < h; j++) {
        const uint8_t *src = pixels[saved_row(j, h)];
        for (int i = 0; i < w; i += 2) {
            int right = i + 1 < w ? src[column[i + 1]] & 15 : 0;
            row[i / 2] = (png_byte)((src[column[i]] & 15) << 4 | right);
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fflush(f) == 0;
}

} // namespace layer
