/*
 * Starts the tests' child processes and turns what they leave behind, a call trace and PNG frames,
 * into values a test can compare. Both forms of launch fork through start_child, apply the Launch
 * settings in the child with prepare, then exec a program or call a function. run_program builds
 * on launch: it fills a fresh folder, waits for the child and reads its output and trace back. The
 * trace text becomes Call records in parse_trace, which frames_of cuts into frames and strings_of
 * reduces to polylines.
 */
#include "harness.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <png.h>
#include <pty.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

void write_file(const std::string &path, const std::string &text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

// A file that cannot be opened reads as "", the same as an empty one; run_program relies on this
// when a run left no trace.
std::string read_file(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string program_path(const std::string &name) {
    if (name.find('/') != std::string::npos)
        return name;
    return std::string(KYMO_BIN) + "/" + name;
}

namespace {

// In the child: everything of how but the program or body itself. False, and
// the child should end with status 126, when a folder or file fails.
bool prepare(const Launch &how) {
    // Ignored signals stay ignored across exec, so they are reset here. This comes before the loop
    // over how.ignored, which would otherwise be undone.
    if (how.default_signals)
        for (int s = 1; s < NSIG; s++)
            signal(s, SIG_DFL);
    for (int s : how.ignored)
        signal(s, SIG_IGN);
    if (how.parent_death)
        prctl(PR_SET_PDEATHSIG, how.parent_death);
    if (how.own_group)
        setpgid(0, 0);
    if (how.no_core) {
        rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
    }
    // Before the streams, so that their relative paths are resolved in dir.
    if (!how.dir.empty() && chdir(how.dir.c_str()) != 0)
        return false;
    struct Stream {
        int target;
        const std::string &path;
        int fd, flags;
    } streams[] = {{0, how.in, how.in_fd, O_RDONLY},
                   {1, how.out, how.out_fd, O_WRONLY | O_CREAT | O_TRUNC},
                   {2, how.err, how.err_fd, O_WRONLY | O_CREAT | O_TRUNC}};
    // A path wins over a descriptor; with neither, fd stays -1 and the stream is inherited. The
    // streams are replaced in the order 0, 1, 2, so err_fd = 1 sends errors to wherever output has
    // just been put.
    for (const Stream &s : streams) {
        int fd = s.fd;
        if (!s.path.empty() && (fd = open(s.path.c_str(), s.flags, 0644)) < 0)
            return false;
        if (fd >= 0 && fd != s.target && dup2(fd, s.target) < 0)
            return false;
    }
    // Only after the dup2 calls: a descriptor given as in_fd, out_fd or err_fd may itself be 3 or
    // more, and lives on as its copy in 0 to 2.
    if (how.close_others)
        for (int fd = 3; fd < 1024; fd++)
            close(fd);
    for (int fd : how.closed)
        close(fd);
    // Done before execvp, so a PATH set here also decides where the program is looked up.
    for (const auto &[name, value] : how.env)
        value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
    if (how.alarm)
        ::alarm(how.alarm);
    return true;
}

pid_t start_child(const Launch &how) {
    return how.terminal ? forkpty(how.terminal, nullptr, nullptr, nullptr) : fork();
}

} // namespace

pid_t launch(const std::vector<std::string> &argv, const Launch &how) {
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = start_child(how);
    // Covers the parent (a pid) and a failed fork (-1); only the child, with 0, goes on.
    if (pid != 0)
        return pid;
    // _exit, not exit: the child holds copies of the test's stdio buffers and exit handlers, which
    // must not be flushed or run a second time.
    if (!prepare(how))
        _exit(126);
    execvp(args[0], args.data());
    _exit(127);
}

pid_t launch(const std::function<void()> &body, const Launch &how) {
    pid_t pid = start_child(how);
    if (pid != 0)
        return pid;
    if (!prepare(how))
        _exit(126);
    body();
    // Output still in body's stdio buffers is dropped here; a body that needs it written, or its
    // exit handlers run, calls std::exit itself.
    _exit(0);
}

Outcome run_program(const std::string &name, const std::vector<std::string> &args,
                    const std::string &driver, const std::string &stdin_text, int timeout) {
    Outcome r;
    r.dir = temp_dir();
    if (!driver.empty())
        write_file(r.dir + "/VGA.DRV", driver + "\ntrace = trace.txt\n");
    write_file(r.dir + "/stdin.txt", stdin_text);
    std::vector<std::string> argv = {program_path(name)};
    argv.insert(argv.end(), args.begin(), args.end());
    Launch how;
    how.dir = r.dir;
    how.in = "stdin.txt";
    how.out = "stdout.txt";
    // The user's own driver file is looked for in the run's folder, so a
    // VGA.DRV in the tester's configuration never takes part.
    how.env = {{"DISPLAY", nullptr}, {"XDG_CONFIG_HOME", r.dir.c_str()}};
    // The limit is kept in the child: a pending alarm survives exec, and a death by SIGALRM gives
    // status -1 below.
    how.alarm = (unsigned)timeout;
    pid_t pid = launch(argv, how);
    int st = 0;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.out = read_file(r.dir + "/stdout.txt");
    r.trace = parse_trace(read_file(r.dir + "/trace.txt"));
    return r;
}

bool wait_child(pid_t pid, int timeout_ms, int &status, int options) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        // With WNOHANG the result is 0 while the child still runs. Polling before the deadline
        // check means that even a timeout of 0 looks once.
        pid_t r = waitpid(pid, &status, WNOHANG | options);
        if (r == pid)
            return true;
        if (r < 0 && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= end)
            break;
        usleep(10000);
    }
    // SIGKILL also ends a stopped child, so the blocking waitpid that follows returns and leaves
    // no zombie.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

std::vector<Call> parse_trace(const std::string &text) {
    std::vector<Call> calls;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        Call c;
        size_t p = line.find(' ');
        c.name = line.substr(0, p);
        // At the top of the loop p is on the blank before an argument, or npos after the last one.
        while (p != std::string::npos && p < line.size()) {
            p++;
            if (line[p] == '"') {
                c.has_text = true;
                for (p++; p < line.size() && line[p] != '"'; p++) {
                    // For \xf8 with the backslash at 10, the digits are at 12 and 13; p becomes 13
                    // and the loop's p++ moves on to 14.
                    if (line[p] == '\\' && line[p + 1] == 'x') {
                        c.text += (char)std::stoi(line.substr(p + 2, 2), nullptr, 16);
                        p += 3;
                    } else if (line[p] == '\\') {
                        c.text += line[++p];
                    } else {
                        c.text += line[p];
                    }
                }
                p = line.find(' ', p);
            } else {
                size_t e = line.find(' ', p);
                // For the last argument e is npos, and the huge count e - p simply takes the rest
                // of the line. stoll throws on anything that is not a number.
                c.a.push_back(std::stoll(line.substr(p, e - p)));
                p = e;
            }
        }
        calls.push_back(c);
    }
    return calls;
}

bool read_png(const std::string &path, std::vector<uint8_t> &pixels, int &w, int &h,
              std::vector<uint8_t> *palette) {
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, so a damaged file ends in this branch, which
    // frees everything and returns false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    w = (int)png_get_image_width(png, info);
    h = (int)png_get_image_height(png, info);
    if (palette) {
        png_colorp colours = nullptr;
        int n = 0;
        palette->clear();
        if (png_get_PLTE(png, info, &colours, &n) & PNG_INFO_PLTE)
            for (int i = 0; i < n; i++)
                palette->insert(palette->end(),
                                {colours[i].red, colours[i].green, colours[i].blue});
    }
    // Indices narrower than 8 bits are spread to one byte each, values unchanged, so a row fills w
    // bytes of pixels. It must be set before png_read_update_info, which puts it into effect.
    png_set_packing(png);
    png_read_update_info(png, info);
    pixels.assign((size_t)w * h, 0);
    for (int y = 0; y < h; y++)
        png_read_row(png, pixels.data() + (size_t)y * w, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

std::vector<uint8_t> scaled(const std::vector<uint8_t> &page, int w, int h) {
    std::vector<uint8_t> out;
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++)
            out.push_back(
                page.at((size_t)((j + 0.5) * 350 / h) * 640 + (size_t)((i + 0.5) * 640 / w)));
    return out;
}

std::vector<Polyline> strings_of(const std::vector<Call> &calls) {
    std::vector<Polyline> strings;
    long long colour = 15;
    bool after_bar = false;
    for (const Call &c : calls) {
        if (c.name == "setcolor")
            colour = c.a[0];
        else if (c.name == "setlinestyle" && c.a[0] == 4)
            strings.push_back({(int)colour, {}, {}});
        else if (strings.empty())
            continue;
        else if (c.name == "bar")
            strings.back().bars.push_back(c.a);
        else if ((c.name == "moveto" && !after_bar) || c.name == "lineto")
            strings.back().points.push_back({c.a[0], c.a[1]});
        // Only a moveto directly after a bar is skipped: lineto 10 100, bar, moveto 10 100, lineto
        // 11 101 gives the points (10,100) and (11,101).
        after_bar = c.name == "bar";
    }
    return strings;
}

std::vector<Frame> frames_of(const std::vector<Call> &trace) {
    std::vector<Frame> frames;
    for (const Call &c : trace) {
        if (c.name == "kbhit")
            frames.emplace_back();
        if (frames.empty())
            continue;
        Frame &f = frames.back();
        f.calls.push_back(c);
        // Of several such calls in a frame the last one counts; with none the field stays -1.
        if (c.name == "setvisualpage")
            f.visual = c.a[0];
        else if (c.name == "setactivepage")
            f.active = c.a[0];
        else if (c.name == "delay")
            f.pause = c.a[0];
    }
    // strings_of sees one frame at a time, so a colour set in an earlier frame does not carry
    // over: a string drawn before the frame's first setcolor counts as colour 15.
    for (Frame &f : frames)
        for (Polyline &p : strings_of(f.calls))
            (p.colour == 7 ? f.erased : f.shown).push_back(p);
    return frames;
}

size_t count_calls(const std::vector<Call> &trace, const std::string &name) {
    size_t n = 0;
    for (const Call &c : trace)
        n += c.name == name;
    return n;
}

std::vector<Call> calls_before(const std::vector<Call> &trace, const std::string &name) {
    std::vector<Call> before;
    for (const Call &c : trace) {
        if (c.name == name)
            break;
        before.push_back(c);
    }
    return before;
}
