// icongen - the programs' menu icons, made from a frame of the program itself.
//
//   icongen FRAMES-FOLDER LEFT TOP WIDTH HEIGHT OUT-PREFIX SIZE...
//
// Takes the last PNG file (in name order) of FRAMES-FOLDER, a frame written
// by the frames setting of the driver file, cuts out the rectangle of WIDTH x
// HEIGHT pixels at (LEFT, TOP), and writes it as a SIZE x SIZE RGB PNG file
// OUT-PREFIX-SIZE.png for each SIZE. Each icon pixel is the average of the
// frame pixels it covers, weighted by the part covered, so the 640 x 350
// picture's tall pixels come out in the shape the screen gives them when
// WIDTH : HEIGHT is 4 x 350 : 3 x 640. Exit status 1 with a message on any
// error.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <png.h>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string &what) {
    std::fprintf(stderr, "icongen: %s\n", what.c_str());
    std::exit(1);
}

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb; // w * h * 3
};

Picture read_rgb(const std::string &path) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str()))
        fail(path + ": " + img.message);
    img.format = PNG_FORMAT_RGB;
    Picture p;
    p.w = (int)img.width;
    p.h = (int)img.height;
    p.rgb.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, p.rgb.data(), 0, nullptr))
        fail(path + ": " + img.message);
    return p;
}

void write_rgb(const std::string &path, const Picture &p) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = (png_uint_32)p.w;
    img.height = (png_uint_32)p.h;
    img.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&img, path.c_str(), 0, p.rgb.data(), 0, nullptr))
        fail(path + ": " + img.message);
}

// How much of source cell [i, i + 1) the span [a, b) covers.
double cover(int i, double a, double b) {
    double lo = a > i ? a : i, hi = b < i + 1 ? b : i + 1;
    return hi > lo ? hi - lo : 0;
}

Picture scale(const Picture &src, int left, int top, int w, int h, int size) {
    Picture out;
    out.w = out.h = size;
    out.rgb.resize((size_t)size * size * 3);
    double sx = (double)w / size, sy = (double)h / size;
    for (int oy = 0; oy < size; oy++)
        for (int ox = 0; ox < size; ox++) {
            double ya = top + oy * sy, yb = ya + sy, xa = left + ox * sx, xb = xa + sx;
            double sum[3] = {0, 0, 0}, weight = 0;
            for (int y = (int)ya; y < yb && y < top + h; y++)
                for (int x = (int)xa; x < xb && x < left + w; x++) {
                    double k = cover(y, ya, yb) * cover(x, xa, xb);
                    const unsigned char *px = &src.rgb[((size_t)y * src.w + x) * 3];
                    for (int c = 0; c < 3; c++)
                        sum[c] += k * px[c];
                    weight += k;
                }
            for (int c = 0; c < 3; c++)
                out.rgb[((size_t)oy * size + ox) * 3 + c] = (unsigned char)(sum[c] / weight + 0.5);
        }
    return out;
}

int whole(const char *s, int lo, int hi) {
    char *end;
    long v = std::strtol(s, &end, 10);
    if (*s == 0 || *end != 0 || v < lo || v > hi)
        fail(std::string("not a whole number from ") + std::to_string(lo) + " to " +
             std::to_string(hi) + ": " + s);
    return (int)v;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 8)
        fail("usage: icongen FRAMES-FOLDER LEFT TOP WIDTH HEIGHT OUT-PREFIX SIZE...");
    std::string last;
    std::error_code ec;
    for (const auto &e : std::filesystem::directory_iterator(argv[1], ec))
        if (e.path().extension() == ".png" && e.path().string() > last)
            last = e.path().string();
    if (ec || last.empty())
        fail(std::string("no frame in ") + argv[1]);
    Picture frame = read_rgb(last);
    int left = whole(argv[2], 0, frame.w - 1), top = whole(argv[3], 0, frame.h - 1);
    int w = whole(argv[4], 1, frame.w - left), h = whole(argv[5], 1, frame.h - top);
    for (int i = 7; i < argc; i++) {
        int size = whole(argv[i], 1, 1024);
        write_rgb(std::string(argv[6]) + "-" + argv[i] + ".png",
                  scale(frame, left, top, w, h, size));
    }
    return 0;
}
