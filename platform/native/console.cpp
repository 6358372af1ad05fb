// The text console: keys from the terminal or from a redirected
// standard input, the millisecond pause, and the 7-bit Croatian letters shown
// as UTF-8 on a terminal that expects it.
//
// The terminal is switched to raw mode (no echo, no line editing) only for
// the time of one read and put back at once, and also when a signal ends the
// program in the middle of a read, and while Ctrl+Z stops it there. The
// signals that end the program are handled here (console.h). A key that
// sends an escape sequence gives 0 and then its PC scan code; an Esc that
// nothing follows within a short time is the Esc key.
#include "console.h"
#include "keys.h"
#include "letters.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <strings.h>
#include <termios.h>
#include <unistd.h>

namespace layer {
namespace {

// How long the bytes of one escape sequence may lag behind each other.
constexpr int sequence_wait_ms = 50;

// The scan code that the next getch gives after a 0, and a byte read after an
// Esc that turned out not to start a sequence; -1 when there is none.
int next_code = -1;
int held_byte = -1;

// The terminal settings from before the current read, and those of raw
// mode; raw is non-zero while the terminal is switched away from saved.
termios saved, raw_settings;
volatile sig_atomic_t raw = 0;

// The signals that ask the program to end, and all the others whose default
// action ends it.
const int ending_signals[] = {SIGTERM, SIGINT, SIGHUP};
const int fatal_signals[] = {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE,  SIGVTALRM, SIGXCPU,
                             SIGXFSZ, SIGPROF, SIGPOLL, SIGPWR,  SIGSYS,   SIGTRAP,   SIGABRT,
                             SIGBUS,  SIGFPE,  SIGILL,  SIGSEGV, SIGSTKFLT};

// The default action of sig, at once: in its own handler too, where sig is
// blocked.
void raise_default(int sig) {
    signal(sig, SIG_DFL);
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, sig);
    sigprocmask(SIG_UNBLOCK, &s, nullptr);
    raise(sig);
}

// In a signal handler: the terminal back as it was, then the default action
// of sig.
void die_now(int sig) {
    if (raw)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    raise_default(sig);
}

void on_ending_signal(int sig) {
    if (ending_signal)
        die_now(sig);
    else
        ending_signal = sig;
}

void install(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
}

// Ctrl+Z: the terminal as it was while the program is stopped; raw mode
// again when it goes on in the middle of a read.
void on_stop(int sig) {
    int e = errno;
    if (raw)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    raise_default(sig); // stopped here until SIGCONT
    install(sig, on_stop);
    if (raw)
        tcsetattr(STDIN_FILENO, TCSANOW, &raw_settings);
    errno = e;
}

// Whether sig still has its default action.
bool by_default(int sig) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    return !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_DFL;
}

// A signal still pending when the program exits ends it as the signal does.
void end_at_exit() {
    check_signal();
}

// Keys one at a time, without echo; Enter gives 13, Ctrl+C still interrupts.
bool enter_raw() {
    if (tcgetattr(STDIN_FILENO, &saved) != 0)
        return false;
    catch_signals();
    raw_settings = saved;
    raw_settings.c_lflag &= ~(ICANON | ECHO | IEXTEN);
    raw_settings.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
    raw_settings.c_cc[VMIN] = 1;
    raw_settings.c_cc[VTIME] = 0;
    raw = 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw_settings);
    return true;
}

void leave_raw() {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    raw = 0;
}

// Waits up to timeout_ms (-1: as long as it takes) until fd can be read, or
// only for the time when fd is -1; true when it can be read. A signal that
// asks the program to end ends it here, also one that comes just before the
// wait: those signals are blocked from the look at ending_signal until
// ppoll, which lets them in and waits in one step.
bool wait_for(int fd, int timeout_ms) {
    timespec until;
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += timeout_ms / 1000;
    until.tv_nsec += (timeout_ms % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec++;
        until.tv_nsec -= 1000000000L;
    }
    sigset_t block, old;
    sigemptyset(&block);
    for (int sig : ending_signals)
        sigaddset(&block, sig);
    sigprocmask(SIG_BLOCK, &block, &old);
    int n;
    for (;;) {
        if (ending_signal) {
            sigprocmask(SIG_SETMASK, &old, nullptr);
            end_by_signal();
            sigprocmask(SIG_BLOCK, &block, nullptr);
        }
        timespec left, *limit = nullptr;
        if (timeout_ms >= 0) {
            timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            long long ns = (until.tv_sec - now.tv_sec) * 1000000000LL + until.tv_nsec - now.tv_nsec;
            if (ns < 0)
                ns = 0;
            left = {(time_t)(ns / 1000000000), (long)(ns % 1000000000)};
            limit = &left;
        }
        pollfd p{fd, POLLIN, 0};
        n = ppoll(fd >= 0 ? &p : nullptr, fd >= 0 ? 1 : 0, limit, &old);
        if (n >= 0 || errno != EINTR)
            break;
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return n > 0;
}

// Waits up to timeout_ms (-1: as long as it takes) for one byte of standard
// input. -1 when none came in time or the input has ended.
int read_byte(int timeout_ms) {
    if (held_byte >= 0) {
        int b = held_byte;
        held_byte = -1;
        return b;
    }
    for (;;) {
        if (!wait_for(STDIN_FILENO, timeout_ms))
            return -1;
        unsigned char c;
        ssize_t n = read(STDIN_FILENO, &c, 1);
        if (n == 1)
            return c;
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        return -1;
    }
}

// The key of the final letter of a cursor or function key sequence (ESC [
// letter, ESC O letter); -1 for a key the PC keyboard does not have.
int letter_key(int c) {
    switch (c) {
    case 'A':
        return pc_up;
    case 'B':
        return pc_down;
    case 'C':
        return pc_right;
    case 'D':
        return pc_left;
    case 'H':
        return pc_home;
    case 'F':
        return pc_end;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
        return pc_f1 + c - 'P'; // F1 to F4
    case 'Z':
        return pc_shift_tab;
    default:
        return -1;
    }
}

// The key of ESC [ number ~.
int tilde_key(int number) {
    switch (number) {
    case 1:
    case 7:
        return pc_home;
    case 2:
        return pc_ins;
    case 3:
        return pc_del;
    case 4:
    case 8:
        return pc_end;
    case 5:
        return pc_pgup;
    case 6:
        return pc_pgdn;
    case 23:
        return pc_f11;
    case 24:
        return pc_f12;
    }
    if (number >= 11 && number <= 15)
        return pc_f1 + number - 11; // F1 to F5
    if (number >= 17 && number <= 21)
        return pc_f1 + 5 + number - 17; // F6 to F10
    return -1;
}

// After an Esc: the key whose sequence follows, -1 for a sequence of no
// known key, -2 when no sequence follows (the Esc key).
int read_sequence() {
    int lead = read_byte(sequence_wait_ms);
    int c = lead == 'O' || lead == '[' ? read_byte(sequence_wait_ms) : -1;
    if (c < 0) { // Esc, then perhaps a key of its own
        held_byte = lead;
        return -2;
    }
    if (lead == 'O')
        return letter_key(c);
    if (c == '[') { // the Linux console's F1 to F5: ESC [ [ A to E
        c = read_byte(sequence_wait_ms);
        return c >= 'A' && c <= 'E' ? pc_f1 + c - 'A' : -1;
    }
    // Parameters such as "3" or "1;5" (the modifier keys are not told apart),
    // then the final byte.
    int number = 0;
    bool first = true;
    for (; c >= 0x20 && c <= 0x3f; c = read_byte(sequence_wait_ms)) {
        if (c == ';')
            first = false;
        else if (first && c >= '0' && c <= '9' && number < 1000)
            number = number * 10 + c - '0';
    }
    return c == '~' ? tilde_key(number) : letter_key(c);
}

// One key from the terminal in raw mode.
int terminal_key() {
    for (;;) {
        int b = read_byte(-1);
        if (b < 0)
            return 27; // the terminal has gone
        if (b == 127)
            return pc_keys[pc_backspace].code;
        if (b != 27)
            return b;
        int key = read_sequence();
        if (key == -2)
            return pc_keys[pc_esc].code;
        if (key >= 0) {
            uint8_t codes[2];
            pc_codes((PcKey)key, codes);
            next_code = codes[1];
            return codes[0];
        }
        // A sequence of a key that a PC keyboard does not have: skipped.
    }
}

bool write_all(const char *buf, size_t size) {
    while (size > 0) {
        ssize_t n = write(STDOUT_FILENO, buf, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        buf += n;
        size -= n;
    }
    return true;
}

// The write function of the stream that replaces stdout on a UTF-8 terminal.
ssize_t write_letters(void *, const char *buf, size_t size) {
    char out[1024];
    size_t n = 0;
    for (size_t i = 0; i < size; i++) {
        if (n + 2 > sizeof out) {
            if (!write_all(out, n))
                return 0;
            n = 0;
        }
        if (const char *u = utf8_letter(buf[i])) {
            out[n++] = u[0];
            out[n++] = u[1];
        } else {
            out[n++] = buf[i];
        }
    }
    return write_all(out, n) ? size : 0;
}

// Before anything else, even before the other constructors: descriptors 0,
// 1 and 2 that are closed are opened on /dev/null. Otherwise the first files
// the program opens would take their numbers, and what it prints would land
// in its trace or its recording. open takes the lowest free number, which is
// the closed one itself.
[[gnu::constructor(101)]] void open_standard_descriptors() {
    for (int fd = 0; fd <= 2; fd++)
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF)
            open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
}

// Before main: when standard output is a terminal whose locale is UTF-8,
// stdout becomes a line-buffered stream that shows the 7-bit letters as
// UTF-8. The program's own locale stays "C". Redirected output, and a
// terminal in any other locale, get the bytes as they are.
[[gnu::constructor]] void show_letters_in_utf8() {
    if (!isatty(STDOUT_FILENO))
        return;
    setlocale(LC_CTYPE, "");
    bool utf8 = strcasecmp(nl_langinfo(CODESET), "UTF-8") == 0;
    setlocale(LC_CTYPE, "C");
    if (!utf8)
        return;
    FILE *f = fopencookie(nullptr, "w", {nullptr, write_letters, nullptr, nullptr});
    if (!f)
        return;
    setvbuf(f, nullptr, _IOLBF, BUFSIZ);
    fflush(stdout);
    stdout = f;
}

} // namespace

int console_getch() {
    fflush(stdout); // what was printed is on the screen before the wait
    if (next_code >= 0) {
        int c = next_code;
        next_code = -1;
        return c;
    }
    if (!isatty(STDIN_FILENO) || !enter_raw()) {
        int b = read_byte(-1);
        return b < 0 ? 27 : b;
    }
    int key = terminal_key();
    leave_raw();
    return key;
}

int console_kbhit() {
    fflush(stdout);
    if (next_code >= 0 || held_byte >= 0)
        return 1;
    // On a terminal a key is only readable before Enter in raw mode. At the
    // end of a redirected input poll reports a hang-up: getch returns at once.
    bool switched = isatty(STDIN_FILENO) && enter_raw();
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int n = poll(&p, 1, 0);
    if (switched)
        leave_raw();
    return n > 0;
}

void console_delay(unsigned short ms) {
    fflush(stdout);
    wait_for(-1, ms);
}

void (*finish_outputs)();
volatile sig_atomic_t ending_signal;

void catch_signals() {
    static bool registered = std::atexit(end_at_exit) == 0;
    (void)registered;
    for (int sig : ending_signals)
        if (by_default(sig))
            install(sig, on_ending_signal);
    for (int sig : fatal_signals)
        if (by_default(sig))
            install(sig, die_now);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; sig++)
        if (by_default(sig))
            install(sig, die_now);
    if (by_default(SIGTSTP))
        install(SIGTSTP, on_stop);
}

void end_by_signal() {
    static bool ending = false;
    if (ending)
        return;
    ending = true;
    int sig = ending_signal;
    if (finish_outputs)
        finish_outputs();
    if (raw)
        leave_raw();
    raise_default(sig);
    _exit(128 + sig); // not reached: the default action of sig ends the program
}

} // namespace layer
