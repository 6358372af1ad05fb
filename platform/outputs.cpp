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

long frame_number;  // the frames written so far
bool frames_failed; // a frame could not be written: no more are

} // namespace

bool outputs_open(std::string &err) {
    frame_number = 0;
    frames_failed = false;
    output_lost = false;
    static const char *const texts[2][5] = {
        {"datoteka traga ", "datoteka snimke ", " nije obi~na datoteka", " se ne mo`e otvoriti",
         "direktorij slika "},
        {"trace file ", "recording file ", " is not a regular file", " cannot be opened",
         "frames folder "}};
    static const char *const cannot_be_made[2] = {" se ne mo`e napraviti", " cannot be made"};
    const char *const *x = texts[settings.language];
    // Every output is opened, and the frames' folder made, before any file is
    // emptied or written, so that a start refused for one of them leaves
    // every file as it was: what was made for it is removed.
    int t = -1, r = -1;
    bool t_made = false, r_made = false, folder_made = false, irregular = false;
    if (!settings.trace.empty() && !trace_file) {
        t = open_output(settings.trace.c_str(), irregular, false, &t_made);
        if (t < 0)
            err = x[0] + printable(settings.trace) + (irregular ? x[2] : x[3]);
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
    FILE *tf = nullptr;
    if (err.empty() && t >= 0 &&
        ((fstat(t, &st) == 0 && S_ISREG(st.st_mode) && ftruncate(t, 0) != 0) ||
         !(tf = fdopen(t, "w"))))
        err = x[0] + printable(settings.trace) + x[3];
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
        return true;
    }
    if (tf)
        std::fclose(tf);
    else if (t >= 0)
        close(t);
    if (r >= 0)
        close(r);
    if (t_made)
        unlink(settings.trace.c_str());
    if (r_made)
        unlink(settings.record.c_str());
    if (folder_made)
        rmdir(settings.frames.c_str());
    return false;
}

void write_frame() {
    if (settings.frames.empty() || frames_failed)
        return;
    char name[32];
    std::snprintf(name, sizeof name, "/%06ld.png", ++frame_number);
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
