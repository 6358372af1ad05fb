// The outputs that the driver file names, all opened here: the trace file,
// the animated GIF recording and the folder of frames, and each frame
// written into it as a PNG file, each file as open_output opens it (no wait
// on a FIFO or a device). Also the one naming of the pictures that the
// screen's Print Screen key saves and of the recordings of its recording
// key, and the fresh files they are written into.
#include "driver.h"
#include "gif.h"
#include "outputs.h"
#include "pages.h"
#include "png_file.h"
#include "tools.h"
#include "trace.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace layer {
namespace {

long frame_number; // the frames written so far

} // namespace

bool outputs_open(std::string &err) {
    if (!settings.trace.empty() && !trace_file) {
        bool irregular;
        int fd = open_output(settings.trace.c_str(), irregular);
        trace_file = fd < 0 ? nullptr : fdopen(fd, "w");
        if (!trace_file) {
            if (fd >= 0)
                close(fd);
            static const char *const texts[2][3] = {
                {"datoteka traga ", " nije obi~na datoteka", " se ne mo`e otvoriti"},
                {"trace file ", " is not a regular file", " cannot be opened"}};
            const char *const *x = texts[settings.language];
            err = x[0] + printable(settings.trace) + (irregular ? x[1] : x[2]);
            return false;
        }
    }
    if (!settings.record.empty() && !record_open(settings.record.c_str(), err))
        return false;
    if (!settings.frames.empty()) {
        struct stat st;
        if (mkdir(settings.frames.c_str(), 0777) != 0 &&
            !(errno == EEXIST && stat(settings.frames.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
            static const char *const texts[2][2] = {{"direktorij slika ", " se ne mo`e napraviti"},
                                                    {"frames folder ", " cannot be made"}};
            const char *const *x = texts[settings.language];
            err = x[0] + printable(settings.frames) + x[1];
            return false;
        }
    }
    return true;
}

void write_frame() {
    if (settings.frames.empty())
        return;
    char name[32];
    std::snprintf(name, sizeof name, "/%06ld.png", ++frame_number);
    std::string path = settings.frames + name;
    // A frame that cannot be written is said once on the error output; the
    // program goes on.
    static bool said;
    bool irregular;
    int fd = open_output(path.c_str(), irregular);
    FILE *f = fd < 0 ? nullptr : fdopen(fd, "wb");
    if (!f && fd >= 0)
        close(fd);
    bool ok = f && write_png(f, page[visual], palette);
    if (f && std::fclose(f) != 0)
        ok = false;
    if (!ok && !said) {
        static const char *const texts[2] = {"VGA.DRV frames: slika %s se ne mo`e zapisati\n",
                                             "VGA.DRV frames: picture %s cannot be written\n"};
        std::fprintf(stderr, texts[settings.language], printable(path).c_str());
        said = true;
    }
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
