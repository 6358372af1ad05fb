// Whole runs of the programs under arbitrary driver files, key scripts and
// command lines, in the headless device with every output.
//
// The input is text. Its first line is the command line: a program's name
// (KYMO-GEN, KYMO-STA, KYMO-PHS, KYMO-COR, KYMO-CTR, UPUTE; any other word
// picks one of them by its bytes) and the arguments, split at blanks. The
// rest is the driver file as it stands, with two lines added at its end,
// device = headless and limit = the file's own limit (5000 when it has none)
// but at most 20, so that each run is short; a line "#! fsize=N" in it,
// which the driver file reads as a comment, limits the size of the files
// the run writes to N bytes (RLIMIT_FSIZE, SIGXFSZ ignored), as a full disk
// does. An output (trace, frames, record, sums) whose name leaves the
// scratch folder (an absolute path, a "..") is left out as a comment.
//
// Each run has a scratch folder of its own, the target's kymo-run-* in
// $TMPDIR, made anew for each input and removed at the end: its folder w is
// the run's current folder, holding the driver file VGA.DRV, old.txt and
// old.gif, a folder dir with dir/old.txt, link (a link to dir), fifo (a FIFO)
// and full (a link to /dev/full). The program's main runs in the process
// (run_hooks.h), and after it these are checked:
//   - the run ends: it polls (kbhit) at most limit + K + 2 times, K being
//     the codes and groups of the key script, whatever the script says:
//     each poll either finds a key, which the program reads, or counts
//     towards the limit, and the Esc that ends the limit is one more key;
//   - its status is one that the README lists: 0 or 1, and 2 for the
//     parameter line of KYMO-COR and KYMO-CTR; 1 for a start that went on
//     exactly when the trace, the sums or a recording was lost, and said so;
//   - no output grows past what the limit allows: each poll shows at most
//     one page, each key at most one more, and the start and each wait for
//     a key one each, so at most F = 2 (limit + K) + 8 frames; a trace of at
//     most 64 KiB a frame (a frame's calls are a few hundred lines of some
//     30 bytes); sums of at most F lines of 16 bytes, one a frame; a
//     recording of at most 400 KiB a picture, F + 2 of them (a picture
//     differs from the one before only where a page was shown or the
//     palette set, and one of 640 x 350 is at most as many codes of 12
//     bits, 330 KiB);
//   - the trace is whole lines from initgraph on (two outputs in one file
//     show there); the sums whole lines, "NUMBER CRC" in 6 and 8 digits; a
//     recording (the driver file's, or one of the key script's record) is
//     a complete GIF that giflib reads,
//     640 x 350, with at least one picture; each frame a complete PNG that
//     libpng reads, 640 x 350, and none lost (they run from 000001 on);
//   - the error output holds no library's own text ("libpng", giflib's
//     "Failed to ...") and at most one message about the trace, one about
//     the sums and one about the frames;
//   - a refused start (the parameter line refused, or initgraph failing)
//     leaves every file as it was;
//   - nothing is written outside the scratch folder's w, and in it no file
//     changes, appears or goes that no output of the run names.
//
// Built by clang++ with libFuzzer and the address and undefined-behaviour
// sanitizers (tests/fuzz/run.cmake).
#include "conio.h"
#include "console.h"
#include "device.h"
#include "graphics.h"
#include "driver.h"
#include "pages.h"
#include "trace.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gif_lib.h>
#include <iterator>
#include <map>
#include <png.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#define PROGRAM(P)                                                                                 \
    namespace kymo_##P {                                                                           \
        void fuzz_reset();                                                                         \
    }                                                                                              \
    int kymo_main_##P(int, char **);
PROGRAM(GEN)
PROGRAM(STA)
PROGRAM(PHS)
PROGRAM(COR)
PROGRAM(CTR)
int kymo_main_UPUTE();
extern "C" void __sanitizer_set_report_fd(void *fd);

namespace {

void no_reset() {}
int upute(int argc, char **argv) {
    (void)argc;
    (void)argv;
    return kymo_main_UPUTE();
}

struct Program {
    const char *name;
    int (*main)(int, char **);
    void (*reset)();
    bool parameters; // takes the parameter line (status 2 when refused)
} const programs[] = {
    {"KYMO-GEN", kymo_main_GEN, kymo_GEN::fuzz_reset, false},
    {"KYMO-STA", kymo_main_STA, kymo_STA::fuzz_reset, false},
    {"KYMO-PHS", kymo_main_PHS, kymo_PHS::fuzz_reset, false},
    {"KYMO-COR", kymo_main_COR, kymo_COR::fuzz_reset, true},
    {"KYMO-CTR", kymo_main_CTR, kymo_CTR::fuzz_reset, true},
    {"UPUTE", upute, no_reset, false},
};

constexpr long limit_cap = 20;

// The run going on: where exit returns to, its status, its polls.
jmp_buf run_end;
bool running;
int exit_status;
long long polls, poll_bound;
bool opened; // the program asked for the graphics mode

std::string root, work; // the scratch folder and its w
int saved_err = -1;     // the error output while a run's is caught
const uint8_t *input;
size_t input_size;

void fail(const char *what, const std::string &detail = "") {
    if (saved_err >= 0)
        dup2(saved_err, 2);
    std::fprintf(stderr, "run_fuzz: %s%s%s\ninput:\n", what, detail.empty() ? "" : ": ",
                 detail.c_str());
    std::fwrite(input, 1, input_size, stderr);
    std::fprintf(stderr, "\nscratch folder kept: %s\n", root.c_str());
    std::abort();
}

std::string read_all(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// What a tree holds: each path under it (links not followed) with its kind
// and, for a regular file, its contents.
struct Entry {
    char kind; // f file, d folder, l link, p FIFO, ? other
    std::string data;
    dev_t dev;
    ino_t ino;
    bool operator==(const Entry &o) const { return kind == o.kind && data == o.data; }
};
using Tree = std::map<std::string, Entry>;
void walk(const std::string &dir, const std::string &rel, Tree &t) {
    DIR *d = opendir(dir.c_str());
    if (!d)
        return;
    while (dirent *e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        std::string path = dir + "/" + name, r = rel.empty() ? name : rel + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0)
            continue;
        Entry en{'?', "", st.st_dev, st.st_ino};
        if (S_ISREG(st.st_mode)) {
            en.kind = 'f';
            en.data = read_all(path);
        } else if (S_ISDIR(st.st_mode)) {
            en.kind = 'd';
        } else if (S_ISLNK(st.st_mode)) {
            en.kind = 'l';
            char to[256];
            ssize_t n = readlink(path.c_str(), to, sizeof to);
            en.data.assign(to, n > 0 ? (size_t)n : 0);
        } else if (S_ISFIFO(st.st_mode)) {
            en.kind = 'p';
        }
        t[r] = en;
        if (en.kind == 'd')
            walk(path, r, t);
    }
    closedir(d);
}

void make_file(const std::string &path, const std::string &data) {
    std::ofstream(path, std::ios::binary) << data;
}

void make_scratch() {
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    if (mkdir(work.c_str(), 0777) != 0 || mkdir((work + "/dir").c_str(), 0777) != 0)
        fail("the scratch folder cannot be made", work);
    make_file(work + "/old.txt", "old\n");
    make_file(work + "/old.gif", "old\n");
    make_file(work + "/dir/old.txt", "old\n");
    if (symlink("dir", (work + "/link").c_str()) != 0 ||
        symlink("/dev/full", (work + "/full").c_str()) != 0 ||
        mkfifo((work + "/fifo").c_str(), 0666) != 0)
        fail("the scratch folder cannot be made", work);
}

std::string trim(const std::string &s) {
    size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Whether an output's name stays inside w.
bool inside(const std::string &name) {
    if (!name.empty() && name[0] == '/')
        return false;
    size_t p = 0;
    while (p <= name.size()) {
        size_t e = name.find('/', p);
        if (name.substr(p, e == std::string::npos ? std::string::npos : e - p) == "..")
            return false;
        if (e == std::string::npos)
            break;
        p = e + 1;
    }
    return true;
}

// A complete GIF of w x h pixels: the driver file's record 640 x 350, the
// record key's at the saved pictures' size.
bool is_gif(const std::string &path, int w, int h) {
    int e = 0;
    GifFileType *g = DGifOpenFileName(path.c_str(), &e);
    if (!g)
        return false;
    bool ok = DGifSlurp(g) == GIF_OK && g->SWidth == w && g->SHeight == h && g->ImageCount >= 1;
    DGifCloseFile(g, &e);
    return ok;
}

bool is_png(const std::string &path) {
    png_image im;
    std::memset(&im, 0, sizeof im);
    im.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&im, path.c_str()))
        return false;
    bool size = im.width == (unsigned)layer::W && im.height == (unsigned)layer::H;
    im.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(im));
    bool ok = png_image_finish_read(&im, nullptr, px.data(), 0, nullptr) != 0;
    png_image_free(&im);
    return ok && size && im.warning_or_error == 0;
}

// A name as its real folder and its last part, "" for none.
std::string real_name(const std::string &name) {
    if (name.empty())
        return "";
    size_t slash = name.rfind('/');
    std::string folder = slash == std::string::npos ? "." : name.substr(0, slash);
    char *real = realpath(folder.empty() ? "/" : folder.c_str(), nullptr);
    std::string r = real ? std::string(real) + "/" + name.substr(slash + 1) : name;
    std::free(real);
    return r;
}

bool same_node(const Entry &e, const std::string &path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && st.st_dev == e.dev &&
           st.st_ino == e.ino;
}

void check_run(const Program &p, const layer::Settings &s, long long keys, const Tree &before,
               const std::string &err) {
    int st = exit_status;
    if (!(st == 0 || st == 1 || (p.parameters && st == 2)))
        fail("a status the README does not list", std::to_string(st));

    if (err.find("libpng") != std::string::npos || err.find("Failed") != std::string::npos ||
        err.find("GIF-LIB") != std::string::npos)
        fail("a library's own text on the error output", err);
    for (unsigned char c : err)
        if ((c < 0x20 || c > 0x7E) && c != '\n')
            fail("a control byte on the error output", err);
    for (const char *kind : {"VGA.DRV frames:", "VGA.DRV trace:", "VGA.DRV sums:"}) {
        size_t n = 0;
        for (size_t at = err.find(kind); at != std::string::npos; at = err.find(kind, at + 1))
            n++;
        if (n > 1)
            fail("an output's failure said more than once", err);
    }

    Tree top;
    walk(root, "", top);
    for (auto &[path, e] : top)
        if (path != "w" && path.compare(0, 2, "w/") != 0)
            fail("a file written outside the run's folder", path);

    Tree after;
    walk(work, "", after);
    bool refused = st == 2 || (p.main != upute && opened && graphresult() != 0);
    if (refused) {
        for (auto &[path, e] : before)
            if (!after.count(path) || !(after.at(path) == e))
                fail("a refused start changed a file", path);
        for (auto &[path, e] : after)
            if (!before.count(path))
                fail("a refused start made a file", path);
        return;
    }

    // A lost trace, sums or recording fails the run, and the run fails only
    // so, saying which.
    bool lost = err.find("VGA.DRV trace:") != std::string::npos ||
                err.find("VGA.DRV sums:") != std::string::npos ||
                err.find(": snimka se ne mo`e zapisati") != std::string::npos ||
                err.find(": the recording cannot be written") != std::string::npos;
    if (p.main != upute && lost != (st == 1))
        fail(lost ? "a lost output reported as success" : "a failed run that does not say why",
             err);

    long long frames_bound = 2 * (s.limit + keys) + 8;
    long long frames = 0, last_frame = 0;
    struct stat fs;
    bool have_frames = !s.frames.empty() && stat(s.frames.c_str(), &fs) == 0 && S_ISDIR(fs.st_mode);
    std::string shown = std::string(p.name) + "-";
    for (auto &[path, e] : after) {
        auto old = before.find(path);
        if (old != before.end() && old->second == e)
            continue;
        if (e.kind == 'd' && old == before.end() && !s.frames.empty() && same_node(e, s.frames))
            continue;
        if (e.kind != 'f')
            fail("an entry changed that no output names", path);
        std::string full = work + "/" + path;
        std::string name =
            path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
        std::string folder = full.substr(0, full.rfind('/'));
        struct stat ds;
        bool in_frames = have_frames && stat(folder.c_str(), &ds) == 0 && ds.st_dev == fs.st_dev &&
                         ds.st_ino == fs.st_ino;
        bool trace = same_node(e, s.trace);
        if (trace) {
            // Two outputs in one file show as a trace that is not one.
            if (!e.data.empty() &&
                (e.data.back() != '\n' || e.data.compare(0, 10, "initgraph ") != 0))
                fail("a trace that is not whole lines from initgraph on", path);
            if ((long long)e.data.size() > 65536 * frames_bound)
                fail("a trace larger than the limit allows", std::to_string(e.data.size()));
        }
        bool sums = same_node(e, s.sums);
        if (sums) {
            bool whole = e.data.size() % 16 == 0;
            for (size_t at = 0; whole && at < e.data.size(); at += 16)
                whole = e.data.find_first_not_of("0123456789", at) == at + 6 &&
                        e.data[at + 6] == ' ' &&
                        e.data.find_first_not_of("0123456789abcdef", at + 7) == at + 15 &&
                        e.data[at + 15] == '\n';
            if (!whole)
                fail("sums that are not whole lines of a number and a CRC", path);
            if ((long long)e.data.size() > 16 * frames_bound)
                fail("sums larger than the limit allows", std::to_string(e.data.size()));
        }
        if ((trace || sums) && !same_node(e, s.record)) {
        } else if (same_node(e, s.record) ||
                   (path.find('/') == std::string::npos && name.size() == shown.size() + 8 &&
                    name.compare(0, shown.size(), shown) == 0 &&
                    name.compare(name.size() - 4, 4, ".gif") == 0)) {
            bool driver = same_node(e, s.record);
            int w = driver ? layer::W : s.picture_w, h = driver ? layer::H : s.picture_h;
            if (!is_gif(full, w, h))
                fail("a recording that is not a complete GIF", path);
            long long area = ((long long)w * h + layer::W * layer::H - 1) / (layer::W * layer::H);
            if ((long long)e.data.size() > 400 * 1024 * (frames_bound + 2) * area)
                fail("a recording larger than the limit allows", std::to_string(e.data.size()));
        } else if (in_frames && name.size() == 10 && name.compare(6, 4, ".png") == 0 &&
                   name.find_first_not_of("0123456789") == 6) {
            if (!is_png(full))
                fail("a frame that is not a complete PNG", path);
            frames++;
            last_frame = std::max(last_frame, std::strtoll(name.c_str(), nullptr, 10));
        } else {
            fail("a file written that no output names", path);
        }
    }
    if (frames > frames_bound)
        fail("more frames than the limit allows", std::to_string(frames));
    // Frames are written from 000001 on, each under a new number.
    if (frames != last_frame)
        fail("a frame lost", std::to_string(last_frame - frames));
    // An output that failed is removed.
    for (auto &[path, e] : before)
        if (!after.count(path) &&
            !(e.kind == 'f' && (real_name(work + "/" + path) == real_name(s.trace) ||
                                real_name(work + "/" + path) == real_name(s.sums) ||
                                real_name(work + "/" + path) == real_name(s.record))))
            fail("a file gone that no output names", path);
}

// The error output of a run, caught in a pipe, which no limit of a file's
// size reaches: 1 MiB of it, more than any run's messages; what goes past
// that is lost rather than waited on.
int caught_err[2] = {-1, -1};
void catch_err() {
    if (caught_err[0] < 0) {
        if (pipe2(caught_err, O_CLOEXEC | O_NONBLOCK) != 0)
            fail("the error output cannot be caught");
        fcntl(caught_err[1], F_SETPIPE_SZ, 1 << 20);
    }
    std::fflush(stderr);
    dup2(caught_err[1], 2);
}
std::string release_err() {
    std::fflush(stderr);
    dup2(saved_err, 2);
    std::clearerr(stderr);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(caught_err[0], buf, sizeof buf)) > 0)
        out.append(buf, (size_t)n);
    return out;
}

void one_run(const uint8_t *data, size_t size) {
    std::string text(data, data + size);
    size_t nl = text.find('\n');
    std::string line = text.substr(0, nl),
                driver = nl == std::string::npos ? "" : text.substr(nl + 1);

    // The command line.
    std::vector<std::string> words;
    for (size_t p = line.find_first_not_of(" \t\r"); p != std::string::npos;
         p = line.find_first_not_of(" \t\r", p)) {
        size_t e = line.find_first_of(" \t\r", p);
        words.push_back(line.substr(p, e == std::string::npos ? std::string::npos : e - p));
        p = e;
    }
    if (words.empty())
        words.push_back("KYMO-STA");
    const Program *p = nullptr;
    for (const Program &q : programs)
        if (words[0] == q.name)
            p = &q;
    if (!p) {
        unsigned h = 0;
        for (unsigned char c : words[0])
            h = h * 31 + c;
        p = &programs[h % (sizeof programs / sizeof *programs)];
    }
    if (words.size() > 20)
        words.resize(20);

    // The driver file: outputs kept inside w, the knobs read, the limit.
    std::string file;
    long limit = 5000;
    long long fsize = -1;
    for (size_t a = 0; a <= driver.size();) {
        size_t e = driver.find('\n', a);
        std::string l = driver.substr(a, e == std::string::npos ? std::string::npos : e - a);
        a = e == std::string::npos ? driver.size() + 1 : e + 1;
        std::string t = trim(l);
        if (t.compare(0, 9, "#! fsize=") == 0)
            fsize = std::strtoll(t.c_str() + 9, nullptr, 10);
        size_t eq = t.find('=');
        std::string key = eq == std::string::npos ? "" : trim(t.substr(0, eq));
        std::string value = eq == std::string::npos ? "" : trim(t.substr(eq + 1));
        if ((key == "trace" || key == "frames" || key == "record" || key == "sums") &&
            !inside(value))
            l = "# " + l;
        if (key == "limit" && !value.empty() && value.size() <= 9 &&
            value.find_first_not_of("0123456789") == std::string::npos)
            limit = std::strtol(value.c_str(), nullptr, 10);
        file += l;
        if (e != std::string::npos)
            file += '\n';
    }
    file += "\ndevice = headless\nlimit = " + std::to_string(std::min(limit, limit_cap)) + "\n";

    make_scratch();
    make_file(work + "/VGA.DRV", file);
    Tree before;
    walk(work, "", before);
    std::string here = std::filesystem::current_path().string();
    if (chdir(work.c_str()) != 0)
        fail("the run's folder cannot be entered");

    // The driver file as the program will read it, for the bounds.
    layer::Settings s;
    std::string why;
    layer::read_driver("VGA.DRV", s, why);
    long long keys = 0;
    for (const layer::KeyGroup &g : s.keys)
        keys += (long long)g.codes.size() + 1;

    static char name[16];
    std::snprintf(name, sizeof name, "%s", p->name);
    program_invocation_short_name = name;
    std::vector<std::vector<char>> args;
    for (const std::string &w : words)
        args.emplace_back(w.begin(), w.end()), args.back().push_back(0);
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(a.data());
    argv[0] = name;
    argv.push_back(nullptr);

    p->reset();
    polls = 0;
    poll_bound = s.limit + keys + 2;
    opened = false;
    std::clearerr(stdout);
    catch_err();
    // A full disk is said by write's error, not by the signal (which
    // libFuzzer catches outside the run).
    struct sigaction ignore = {}, fuzzer_xfsz;
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &fuzzer_xfsz);
    struct rlimit old_fsize;
    getrlimit(RLIMIT_FSIZE, &old_fsize);
    if (fsize >= 0) {
        struct rlimit r = old_fsize;
        r.rlim_cur = (rlim_t)std::min<long long>(fsize, 1 << 30);
        setrlimit(RLIMIT_FSIZE, &r);
    }
    running = true;
    if (setjmp(run_end) == 0)
        exit_status = p->main((int)argv.size() - 1, argv.data());
    running = false;
    // What exit would do after: the graphics mode left (its atexit), the
    // streams written out.
    if (layer::finish_outputs)
        layer::finish_outputs();
    std::fflush(stdout);
    if (layer::trace_file) {
        std::fclose(layer::trace_file);
        layer::trace_file = nullptr;
    }
    setrlimit(RLIMIT_FSIZE, &old_fsize);
    sigaction(SIGXFSZ, &fuzzer_xfsz, nullptr);
    std::string err = release_err();
    // The outputs' names are the run's, from its folder.
    check_run(*p, s, keys, before, err);
    if (chdir(here.c_str()) != 0)
        fail("the fuzzer's folder cannot be entered again");
}

} // namespace

void kymo_fuzz_exit(int status) noexcept {
    if (!running)
        std::_Exit(status);
    exit_status = status;
    longjmp(run_end, 1);
}

int kymo_fuzz_kbhit() {
    if (++polls > poll_bound)
        fail("the run went past the limit of polls", std::to_string(poll_bound));
    return kbhit();
}

void kymo_fuzz_initgraph(int *driver, int *mode, const char *path) {
    opened = true;
    initgraph(driver, mode, path);
}

// The window is never chosen: every driver file of the target ends in
// device = headless.
namespace layer {
namespace {
bool no_window(const char *, const Settings &, std::string &err) {
    err = "nema prozora";
    return false;
}
void nothing() {}
void no_wait(long long) {}
long long no_time() {
    return 0;
}
void no_title(const char *) {}
void no_key(DeviceKey) {}
} // namespace
const Device screen_device = {no_window, nullptr, nothing, no_wait, no_time, no_title,
                              nothing,   no_key,  0,       0,       nullptr};
} // namespace layer

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    const char *tmp = std::getenv("TMPDIR");
    std::string t = (tmp && *tmp ? tmp : "/tmp") + std::string("/kymo-run-XXXXXX");
    std::vector<char> b(t.begin(), t.end());
    b.push_back(0);
    if (!mkdtemp(b.data()))
        fail("the scratch folder cannot be made");
    root = b.data();
    work = root + "/w";
    // The programs' text goes nowhere, their keyboard is at its end.
    int null_in = open("/dev/null", O_RDONLY), null_out = open("/dev/null", O_WRONLY);
    dup2(null_in, 0);
    dup2(null_out, 1);
    close(null_in);
    close(null_out);
    saved_err = dup(2);
    __sanitizer_set_report_fd((void *)(intptr_t)saved_err);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    input = data;
    input_size = size;
    one_run(data, size);
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    return 0;
}
