// console.cpp - the text console: keys from the terminal or from a redirected
// standard input, the millisecond pause, and the 7-bit Croatian letters shown
// as UTF-8 on a terminal that expects it.
//
// The terminal is switched to raw mode (no echo, no line editing) only for
// the time of one read and put back at once, and also when a signal ends the
// program in the middle of a read. A key that sends an escape sequence gives
// 0 and then its PC scan code; an Esc that nothing follows within a short
// time is the Esc key.
#include "console.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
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

// The terminal settings from before the current read; raw is non-zero while
// the terminal is switched away from them.
termios saved;
volatile sig_atomic_t raw = 0;

const int exit_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void on_exit_signal(int sig) {
    if (raw)
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    signal(sig, SIG_DFL);
    raise(sig);
}

// The signals that end a program by default put the terminal back first.
// Looked at before every read: a signal that the program ignores or handles
// itself is left alone.
void catch_exit_signals() {
    for (int sig : exit_signals) {
        struct sigaction old {};
        sigaction(sig, nullptr, &old);
        if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL)
            continue;
        struct sigaction sa {};
        sa.sa_handler = on_exit_signal;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
}

// Keys one at a time, without echo; Enter gives 13, Ctrl+C still interrupts.
bool enter_raw() {
    if (tcgetattr(STDIN_FILENO, &saved) != 0)
        return false;
    catch_exit_signals();
    termios t = saved;
    t.c_lflag &= ~(ICANON | ECHO | IEXTEN);
    t.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    raw = 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &t);
    return true;
}

void leave_raw() {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    raw = 0;
}

// Waits up to timeout_ms (-1: as long as it takes) for one byte of standard
// input. -1 when none came in time or the input has ended.
int read_byte(int timeout_ms) {
    if (held_byte >= 0) {
        int b = held_byte;
        held_byte = -1;
        return b;
    }
    pollfd p{STDIN_FILENO, POLLIN, 0};
    if (timeout_ms >= 0) {
        int n;
        while ((n = poll(&p, 1, timeout_ms)) < 0 && errno == EINTR) {
        }
        if (n <= 0)
            return -1;
    }
    for (;;) {
        unsigned char c;
        ssize_t n = read(STDIN_FILENO, &c, 1);
        if (n == 1)
            return c;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN && poll(&p, 1, -1) >= 0)
            continue;
        return -1;
    }
}

// The scan code for the final letter of a cursor or function key sequence
// (ESC [ letter, ESC O letter); 0 for a key the PC keyboard does not have.
int letter_code(int c) {
    switch (c) {
    case 'A':
        return 72; // Up
    case 'B':
        return 80; // Down
    case 'C':
        return 77; // Right
    case 'D':
        return 75; // Left
    case 'H':
        return 71; // Home
    case 'F':
        return 79; // End
    case 'P':
        return 59; // F1
    case 'Q':
        return 60; // F2
    case 'R':
        return 61; // F3
    case 'S':
        return 62; // F4
    case 'Z':
        return 15; // Shift+Tab
    default:
        return 0;
    }
}

// The scan code for ESC [ number ~.
int tilde_code(int number) {
    switch (number) {
    case 1:
    case 7:
        return 71; // Home
    case 2:
        return 82; // Ins
    case 3:
        return 83; // Del
    case 4:
    case 8:
        return 79; // End
    case 5:
        return 73; // PgUp
    case 6:
        return 81; // PgDn
    case 23:
        return 133; // F11
    case 24:
        return 134; // F12
    }
    if (number >= 11 && number <= 15)
        return 59 + number - 11; // F1 to F5
    if (number >= 17 && number <= 21)
        return 64 + number - 17; // F6 to F10
    return 0;
}

// After an Esc: the scan code of the key whose sequence follows, 0 for a
// sequence of no known key, -1 when no sequence follows (the Esc key).
int read_sequence() {
    int lead = read_byte(sequence_wait_ms);
    int c = lead == 'O' || lead == '[' ? read_byte(sequence_wait_ms) : -1;
    if (c < 0) { // Esc, then perhaps a key of its own
        held_byte = lead;
        return -1;
    }
    if (lead == 'O')
        return letter_code(c);
    if (c == '[') { // the Linux console's F1 to F5: ESC [ [ A to E
        c = read_byte(sequence_wait_ms);
        return c >= 'A' && c <= 'E' ? 59 + c - 'A' : 0;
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
    return c == '~' ? tilde_code(number) : letter_code(c);
}

// One key from the terminal in raw mode.
int terminal_key() {
    for (;;) {
        int b = read_byte(-1);
        if (b < 0)
            return 27; // the terminal has gone
        if (b == 127)
            return 8; // Backspace
        if (b != 27)
            return b;
        int code = read_sequence();
        if (code < 0)
            return 27;
        if (code > 0) {
            next_code = code;
            return 0;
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
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

} // namespace layer
