// A page as an indexed PNG file, written without a library: 640 x 350, 4 bits
// per pixel, the 16 palette entries widened from 6 to 8 bits (v * 4 + v / 16,
// so 63 is 255), as png.cpp writes it. The image data is a zlib stream of
// stored (uncompressed) deflate blocks, each row with filter type 0: the
// pixels and the palette are those of png.cpp's file, only larger.
#include "layer.h"

namespace layer {
namespace {

uint32_t crc_table[256];

uint32_t crc(uint32_t c, const uint8_t *p, size_t n) {
    if (!crc_table[1])
        for (uint32_t i = 0; i < 256; i++) {
            uint32_t v = i;
            for (int k = 0; k < 8; k++)
                v = v & 1 ? 0xEDB88320u ^ (v >> 1) : v >> 1;
            crc_table[i] = v;
        }
    c = ~c;
    for (size_t i = 0; i < n; i++)
        c = crc_table[(c ^ p[i]) & 255] ^ (c >> 8);
    return ~c;
}

void put32(std::vector<uint8_t> &out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back((uint8_t)(v >> s));
}

// A chunk: length, type, data, CRC of type and data.
void chunk(std::vector<uint8_t> &out, const char *type, const std::vector<uint8_t> &data) {
    put32(out, (uint32_t)data.size());
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc(0, out.data() + start, out.size() - start));
}

} // namespace

bool write_png(FILE *f, const uint8_t (*pixels)[W], const uint8_t pal[16][3]) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> out(signature, signature + 8), data;

    put32(data, W);
    put32(data, H);
    data.insert(data.end(), {4, 3, 0, 0, 0}); // 4 bits, palette, no interlace
    chunk(out, "IHDR", data);

    data.clear();
    for (int i = 0; i < 16; i++)
        for (int k = 0; k < 3; k++)
            data.push_back((uint8_t)(pal[i][k] * 4 + pal[i][k] / 16));
    chunk(out, "PLTE", data);

    // The rows, each a filter byte 0 and two pixels a byte.
    std::vector<uint8_t> raw;
    raw.reserve((size_t)H * (W / 2 + 1));
    for (int y = 0; y < H; y++) {
        raw.push_back(0);
        for (int x = 0; x < W; x += 2)
            raw.push_back((uint8_t)(pixels[y][x] << 4 | (pixels[y][x + 1] & 15)));
    }
    data.assign({0x78, 0x01}); // deflate, 32 KB window, no dictionary
    for (size_t at = 0; at < raw.size();) {
        size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        bool last = at + n == raw.size();
        data.insert(data.end(), {(uint8_t)last, (uint8_t)n, (uint8_t)(n >> 8), (uint8_t)~n,
                                 (uint8_t)(~n >> 8)});
        data.insert(data.end(), raw.begin() + (long)at, raw.begin() + (long)(at + n));
        at += n;
    }
    uint32_t a = 1, b = 0; // Adler-32 of the uncompressed rows
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32(data, b << 16 | a);
    chunk(out, "IDAT", data);
    chunk(out, "IEND", {});

    return std::fwrite(out.data(), 1, out.size(), f) == out.size() && std::fflush(f) == 0;
}

} // namespace layer
