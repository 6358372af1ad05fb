// The private X server of xserver.h: processes through fork and exec, the
// window and its keys through xdotool.
#include "xserver.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace xserver {
namespace {

// Pid of the running Xvfb, or -1 when there is none. stop resets it once the process has been
// waited for, so a later stop cannot signal a pid the system has since reused.
pid_t server = -1;

// The steady clock keeps the deadlines right when the system time is changed.
long long now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool on_path(const std::string &name) {
    const char *path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // b may equal dirs.size(), so an empty last entry still counts as the current directory: "/a:"
    // tries "/a", then "." at b = 3.
    for (size_t b = 0; b <= dirs.size();) {
        size_t e = dirs.find(':', b);
        if (e == std::string::npos)
            e = dirs.size();
        std::string dir = e > b ? dirs.substr(b, e - b) : ".";
        if (access((dir + "/" + name).c_str(), X_OK) == 0)
            return true;
        b = e + 1;
    }
    return false;
}

// In a child: standard input, output and error on /dev/null.
void quiet() {
    int null = open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; fd++)
        dup2(null, fd);
}

// xdotool on display with the given arguments, its first line of output in
// out; true when it succeeds.
bool xdotool(const std::string &display, const std::string &args, std::string *out = nullptr) {
    // The shell splits args into words, so a caller quotes whatever must stay one word, as
    // find_window does with its pattern.
    std::string cmd = "DISPLAY='" + display + "' xdotool " + args + " 2>/dev/null";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return false;
    char line[64] = "";
    if (!std::fgets(line, sizeof line, p))
        line[0] = 0;
    if (out)
        *out = line;
    // pclose waits for the command and yields its exit status, so a search without a match gives
    // false.
    return pclose(p) == 0;
}

} // namespace

std::string missing_tool() {
    for (const char *tool : {"Xvfb", "xdotool"})
        if (!on_path(tool))
            return tool;
    return "";
}

std::string start(int width, int height) {
    stop();
    int fds[2];
    if (pipe(fds) != 0)
        return "";
    pid_t pid = fork();
    if (pid == 0) {
        // The request survives the exec, so Xvfb is told to end even when the benchmark crashes
        // before calling stop.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        quiet();
        std::string fd = std::to_string(fds[1]);
        std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", (char *)nullptr);
        _exit(127);
    }
    // With the parent's copy of the write end closed, an Xvfb that dies early gives end of file at
    // once instead of a 30-second wait.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return "";
    }
    server = pid;
    // With -displayfd the server writes the number it took, ended by a
    // newline, once it accepts clients.
    std::string number;
    long long deadline = now_ms() + 30000;
    for (;;) {
        // Each byte gets only the time that remains, so the 30 seconds cover the whole number:
        // "99" and a newline become ":99".
        long long left = deadline - now_ms();
        pollfd p = {fds[0], POLLIN, 0};
        char c;
        if (left <= 0 || poll(&p, 1, (int)left) <= 0 || read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    // A failed exec closes the pipe with nothing written, and stop then reaps that child.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        stop();
        return "";
    }
    return ":" + number;
}

void stop() {
    if (server <= 0)
        return;
    kill(server, SIGTERM);
    wait_exit(server, 10000);
    server = -1;
}

pid_t run(const std::string &program, const std::string &dir, const std::string &display) {
    pid_t pid = fork();
    // The parent returns here with the child's pid, or with -1 when fork failed.
    if (pid != 0)
        return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (chdir(dir.c_str()) != 0)
        _exit(126);
    unsetenv("WAYLAND_DISPLAY");
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    quiet();
    execl(program.c_str(), program.c_str(), (char *)nullptr);
    _exit(127);
}

void wait_exit(pid_t pid, int timeout_ms) {
    if (pid <= 0)
        return;
    long long deadline = now_ms() + timeout_ms;
    int status;
    // waitpid gives 0 only while the child still runs; an error, such as a child already reaped,
    // also ends the loop.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (now_ms() >= deadline) {
            kill(pid, SIGKILL);
            // The killed child must still be collected, or it would stay a zombie.
            waitpid(pid, &status, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

unsigned long find_window(const std::string &display, const std::string &name) {
    long long deadline = now_ms() + 30000;
    for (;;) {
        std::string found;
        // The name is a regular expression to xdotool, and the anchors keep longer titles from
        // matching.
        if (xdotool(display, "search --onlyvisible --name '^" + name + "$'", &found))
            if (unsigned long win = std::strtoul(found.c_str(), nullptr, 10))
                return win;
        if (now_ms() >= deadline)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

bool send_keys(const std::string &display, unsigned long win, const std::string &keys) {
    return xdotool(display, "key --window " + std::to_string(win) + " " + keys);
}

} // namespace xserver
