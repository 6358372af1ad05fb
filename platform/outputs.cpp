// The outputs that the driver file names, all opened here: the trace file,
// the animated GIF recording, the folder of frames, each frame written into
// it as a PNG file, and the file of the frames' sums, each file as
// open_output opens it (no wait on a FIFO or a device). Also the one naming
// of the pictures that the screen's Print Screen key saves and of the
// recordings of its recording key, and the fresh files they are written
// into.
#include "driver.h"
#include "gif.h"
#include "outputs.h"
#include "pages.h"
#include "png_file.h"
#include "tools.h"
#include "trace.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace layer {
namespace {

long frame_number;     // the frames of the graphics mode so far
bool frames_failed;    // a frame could not be written: no more are
FILE *sums_file;       // the sums' file of the graphics mode, null for none
std::string sums_name; // its name, as the driver file of its mode gives it

// The CRC-32 of zlib and PNG: a register started at all ones, the bits of
// each byte taken from the lowest by the polynomial 0xEDB88320, and the
// register inverted at the end. crc_tables[0][b] is the register that byte
// b makes of 0, crc_tables[k][b] the same after k zero bytes more, so that
// the 4 bytes of a register and the bytes after them are taken at once
// (the remainders add: they are sums modulo 2).
constexpr std::array<std::array<uint32_t, 256>, 12> crc_tables = [] {
    std::array<std::array<uint32_t, 256>, 12> t{};
    for (uint32_t n = 0; n < 256; n++) {
        uint32_t c = n;
        for (int k = 0; k < 8; k++)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][n] = c;
    }
    for (int k = 1; k < 12; k++)
        for (int n = 0; n < 256; n++)
            t[k][n] = t[0][t[k - 1][n] & 0xFF] ^ (t[k - 1][n] >> 8);
    return t;
}();

// What a register becomes through n zero bytes, n from 4 to 12.
inline uint32_t crc_zeros(uint32_t reg, int n) {
    const auto &t = crc_tables;
    return t[n - 1][reg & 0xFF] ^ t[n - 2][(reg >> 8) & 0xFF] ^ t[n - 3][(reg >> 16) & 0xFF] ^
           t[n - 4][reg >> 24];
}

// The CRC-32 of the visual page as RGB bytes, row by row from the top left,
// each pixel its palette colour widened to 8 bits (widen), as the frame's
// PNG holds it. Four pixels at a time, 12 bytes: the register that each
// pair of colours makes of 0 (near), and the same through 6 zero bytes
// more (far), worked out once for the palette, added to what the register
// becomes through 12 zero bytes; a row is a whole number of fours.
uint32_t page_sum() {
    static_assert(W % 4 == 0, "a row is fours of pixels");
    uint32_t near[256], far[256];
    for (int p = 0; p < 256; p++) {
        uint32_t reg = 0;
        for (int c : {p >> 4, p & 15})
            for (int i = 0; i < 3; i++)
                reg = crc_tables[0][(reg ^ widen(palette[c][i])) & 0xFF] ^ (reg >> 8);
        near[p] = reg;
        far[p] = crc_zeros(reg, 6);
    }
    uint32_t reg = 0xFFFFFFFF;
    for (int y = 0; y < H; y++) {
        const uint8_t *row = page[visual][y];
        for (int x = 0; x < W; x += 4)
            reg = crc_zeros(reg, 12) ^ far[(row[x] & 15) << 4 | (row[x + 1] & 15)] ^
                  near[(row[x + 2] & 15) << 4 | (row[x + 3] & 15)];
    }
    return ~reg;
}

// The sums' file that cannot be written (a full disk) is said once on the
// error output and removed (a regular file: a device stays), so that no line
// cut short is left; the rest is left out, the program goes on, and its run
// ends with status 1 (closegraph), as for the trace.
void check_sums() {
    if (!std::ferror(sums_file))
        return;
    std::fprintf(stderr,
                 settings.language ? "VGA.DRV sums: sums %s cannot be written\n"
                                   : "VGA.DRV sums: zbrojevi %s se ne mogu zapisati\n",
                 printable(sums_name).c_str());
    struct stat st;
    bool regular = fstat(fileno(sums_file), &st) == 0 && S_ISREG(st.st_mode);
    std::fclose(sums_file);
    sums_file = nullptr;
    if (regular)
        unlink(sums_name.c_str());
    output_lost = true;
}

} // namespace

bool outputs_open(std::string &err) {
    // The sums of a graphics mode whose device could not be opened end here.
    sums_close();
    frame_number = 0;
    frames_failed = false;
    output_lost = false;
    static const char *const texts[2][6] = {
        {"datoteka traga ", "datoteka snimke ", " nije obi~na datoteka", " se ne mo`e otvoriti",
         "direktorij slika ", "datoteka zbrojeva "},
        {"trace file ", "recording file ", " is not a regular file", " cannot be opened",
         "frames folder ", "sums file "}};
    static const char *const cannot_be_made[2] = {" se ne mo`e napraviti", " cannot be made"};
    const char *const *x = texts[settings.language];
    // Every output is opened, and the frames' folder made, before any file is
    // emptied or written, so that a start refused for one of them leaves
    // every file as it was: what was made for it is removed.
    int t = -1, r = -1, u = -1;
    bool t_made = false, r_made = false, u_made = false, folder_made = false, irregular = false;
    if (!settings.trace.empty() && !trace_file) {
        t = open_output(settings.trace.c_str(), irregular, false, &t_made);
        if (t < 0)
            err = x[0] + printable(settings.trace) + (irregular ? x[2] : x[3]);
    }
    if (err.empty() && !settings.sums.empty()) {
        u = open_output(settings.sums.c_str(), irregular, false, &u_made);
        if (u < 0)
            err = x[5] + printable(settings.sums) + (irregular ? x[2] : x[3]);
    }
    if (err.empty() && !settings.record.empty()) {
        r = open_output(settings.record.c_str(), irregular, false, &r_made);
        if (r < 0)
            err = x[1] + printable(settings.record) + (irregular ? x[2] : x[3]);
    }
    struct stat st;
    if (err.empty() && !settings.frames.empty()) {
        folder_made = mkdir(settings.frames.c_str(), 0777) == 0;
        if (!folder_made &&
            !(errno == EEXIST && stat(settings.frames.c_str(), &st) == 0 && S_ISDIR(st.st_mode)))
            err = x[4] + printable(settings.frames) + cannot_be_made[settings.language];
    }
    // All of them there: emptied, and written from now on; one that cannot
    // be is one that cannot be opened.
    FILE *tf = nullptr, *uf = nullptr;
    if (err.empty() && t >= 0 &&
        ((fstat(t, &st) == 0 && S_ISREG(st.st_mode) && ftruncate(t, 0) != 0) ||
         !(tf = fdopen(t, "w"))))
        err = x[0] + printable(settings.trace) + x[3];
    if (err.empty() && u >= 0 &&
        ((fstat(u, &st) == 0 && S_ISREG(st.st_mode) && ftruncate(u, 0) != 0) ||
         !(uf = fdopen(u, "w"))))
        err = x[5] + printable(settings.sums) + x[3];
    if (err.empty() && r >= 0) {
        FILE *rf = nullptr;
        if (!(fstat(r, &st) == 0 && S_ISREG(st.st_mode) && ftruncate(r, 0) != 0) &&
            (rf = fdopen(r, "wb")))
            r = -1; // record_start's from now on, closed even when it fails
        if (!record_start(rf, "VGA.DRV record", settings.record))
            err = x[1] + printable(settings.record) + x[3];
    }
    if (err.empty()) {
        if (tf)
            trace_file = tf;
        if (uf) {
            sums_file = uf;
            sums_name = settings.sums;
        }
        return true;
    }
    if (tf)
        std::fclose(tf);
    else if (t >= 0)
        close(t);
    if (uf)
        std::fclose(uf);
    else if (u >= 0)
        close(u);
    if (r >= 0)
        close(r);
    if (t_made)
        unlink(settings.trace.c_str());
    if (r_made)
        unlink(settings.record.c_str());
    if (u_made)
        unlink(settings.sums.c_str());
    if (folder_made)
        rmdir(settings.frames.c_str());
    return false;
}

void write_frame() {
    if (settings.frames.empty() && !sums_file)
        return;
    frame_number++;
    if (sums_file) {
        std::fprintf(sums_file, "%06ld %08x\n", frame_number, (unsigned)page_sum());
        check_sums();
    }
    if (settings.frames.empty() || frames_failed)
        return;
    char name[32];
    std::snprintf(name, sizeof name, "/%06ld.png", frame_number);
    std::string path = settings.frames + name;
    // A frame that cannot be written is said once on the error output and
    // removed (a regular file that was opened for it); no further frame is
    // written, and the program goes on.
    bool irregular;
    int fd = open_output(path.c_str(), irregular);
    FILE *f = fd < 0 ? nullptr : fdopen(fd, "wb");
    if (!f && fd >= 0)
        close(fd);
    struct stat st;
    bool regular = f && fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
    bool ok = f && write_png(f, page[visual], palette);
    if (f && std::fclose(f) != 0)
        ok = false;
    if (!ok) {
        if (regular)
            unlink(path.c_str());
        static const char *const texts[2] = {"VGA.DRV frames: slika %s se ne mo`e zapisati\n",
                                             "VGA.DRV frames: picture %s cannot be written\n"};
        std::fprintf(stderr, texts[settings.language], printable(path).c_str());
        frames_failed = true;
    }
}

void sums_close() {
    if (!sums_file)
        return;
    std::fflush(sums_file);
    check_sums();
    if (sums_file)
        std::fclose(sums_file);
    sums_file = nullptr;
}

FILE *fresh_file(const char *ext, std::string &name) {
    for (int n = 1; n <= 9999; n++) {
        name = picture_name(program_name_shown, n, ext);
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        FILE *f = fd < 0 ? nullptr : fdopen(fd, "wb");
        if (!f && fd >= 0) {
            int e = errno;
            close(fd);
            errno = e;
        }
        return f;
    }
    errno = EEXIST;
    return nullptr;
}

std::string picture_name(const std::string &program, int n, const char *ext) {
    char number[16];
    std::snprintf(number, sizeof number, "-%04d.", n);
    return program + number + ext;
}

} // namespace layer
