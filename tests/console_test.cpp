// The text console under getch, kbhit and delay: a redirected standard
// input, the key codes of a terminal, the terminal settings around a read,
// and the signals that end a program or stop it in a wait.
#include "console.h"
#include "harness.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

using layer::console_getch;
using layer::console_kbhit;

namespace {

// Puts fd in place of standard input; returns the old one for restore_stdin.
int replace_stdin(int fd) {
    int saved = dup(STDIN_FILENO);
    dup2(fd, STDIN_FILENO);
    return saved;
}

void restore_stdin(int saved) {
    dup2(saved, STDIN_FILENO);
    close(saved);
}

bool same_settings(const termios &a, const termios &b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Waits until the terminal of master reads keys one by one without echo, as
// it does while a key is awaited. The bound only keeps a failure from hanging.
bool wait_raw(int master) {
    for (int i = 0; i < 2000; i++) {
        termios t;
        if (tcgetattr(master, &t) == 0 && !(t.c_lflag & (ICANON | ECHO)))
            return true;
        usleep(5000);
    }
    return false;
}

TEST(Console, PipeGivesItsBytesThenEscAtTheEnd) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    int saved = replace_stdin(p[0]);
    close(p[0]);

    EXPECT_EQ(console_kbhit(), 0); // empty, the writer still there
    const std::string bytes = "a\r\x1b[A\x7f";
    ASSERT_EQ(write(p[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    EXPECT_NE(console_kbhit(), 0);
    // Not a terminal: every byte as it is, escape sequences included.
    for (int code : {int('a'), 13, 27, int('['), int('A'), 127})
        EXPECT_EQ(console_getch(), code);
    EXPECT_EQ(console_kbhit(), 0);

    close(p[1]);
    EXPECT_NE(console_kbhit(), 0); // the end: getch does not wait
    EXPECT_EQ(console_getch(), 27);
    EXPECT_EQ(console_getch(), 27);
    restore_stdin(saved);
}

TEST(Console, TerminalKeysGiveTheirPcCodes) {
    struct Case {
        const char *key;
        std::string bytes;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"Up", "\x1b[A", {0, 72}},
        {"Down", "\x1b[B", {0, 80}},
        {"Left", "\x1b[D", {0, 75}},
        {"Right", "\x1b[C", {0, 77}},
        {"Right in application mode", "\x1bOC", {0, 77}},
        {"Ctrl+Right", "\x1b[1;5C", {0, 77}},
        {"Home", "\x1b[H", {0, 71}},
        {"End", "\x1b[4~", {0, 79}},
        {"PgUp", "\x1b[5~", {0, 73}},
        {"PgDn", "\x1b[6~", {0, 81}},
        {"Ins", "\x1b[2~", {0, 82}},
        {"Del", "\x1b[3~", {0, 83}},
        {"F1", "\x1bOP", {0, 59}},
        {"F1 of the Linux console", "\x1b[[A", {0, 59}},
        {"F5", "\x1b[15~", {0, 63}},
        {"F10", "\x1b[21~", {0, 68}},
        {"Esc", "\x1b", {27}},
        {"Alt+x", "\x1bx", {27, 'x'}},
        {"Enter", "\r", {13}},
        {"Backspace", "\x7f", {8}},
        {"Ctrl+S", "\x13", {19}},
        {"letter", "x", {'x'}},
        {"unknown sequence, then a letter", "\x1b[99~x", {'x'}},
    };
    int master, slave;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    int saved = replace_stdin(slave);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        termios before, after;
        tcgetattr(slave, &before);
        // The key is typed while getch waits, as on a real keyboard.
        std::thread typist([&] {
            EXPECT_TRUE(wait_raw(master));
            EXPECT_EQ(write(master, c.bytes.data(), c.bytes.size()), ssize_t(c.bytes.size()));
        });
        for (size_t i = 0; i < c.codes.size(); i++) {
            EXPECT_EQ(console_getch(), c.codes[i]);
            if (i == 0)
                typist.join();
            // The codes still to come count as a waiting key; none is left over.
            EXPECT_EQ(console_kbhit() != 0, i + 1 < c.codes.size());
        }
        tcgetattr(slave, &after);
        EXPECT_TRUE(same_settings(before, after));
        tcflush(slave, TCIFLUSH); // a failed case leaves nothing to the next
    }
    restore_stdin(saved);
    close(slave);
    close(master);
}

// Every signal whose default action ends a program, sent while a key is
// read from the terminal.
const int ending_signals[] = {SIGINT,  SIGTERM,   SIGHUP,    SIGQUIT, SIGUSR1,  SIGUSR2, SIGALRM,
                              SIGPIPE, SIGVTALRM, SIGXCPU,   SIGXFSZ, SIGPROF,  SIGPOLL, SIGPWR,
                              SIGSYS,  SIGABRT,   SIGSTKFLT, SIGTRAP, SIGRTMIN, SIGRTMAX};

// A child as a program starts: default signal actions and no core file, with
// the terminal slave as standard input, in a process group of its own (so
// that Ctrl+Z may stop it).
Launch as_a_program(int slave, int master) {
    Launch how;
    how.default_signals = true;
    how.no_core = true;
    how.own_group = true;
    how.in_fd = slave;
    how.closed = {master};
    return how;
}

// The wait status of pid; killed, and a failure, if it outlives the guard.
int wait_status(pid_t pid, int options = 0) {
    int status = 0;
    if (!wait_child(pid, 10000, status, options))
        ADD_FAILURE() << "not ended by the signal";
    return status;
}

TEST(Console, SignalDuringAReadRestoresTheTerminal) {
    for (int sig : ending_signals) {
        SCOPED_TRACE(strsignal(sig));
        int master, slave;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        termios before, after;
        tcgetattr(slave, &before);
        pid_t pid = launch([] { console_getch(); }, as_a_program(slave, master));
        ASSERT_GE(pid, 0);
        EXPECT_TRUE(wait_raw(master));
        kill(pid, sig);
        int status = wait_status(pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
        tcgetattr(slave, &after);
        EXPECT_TRUE(same_settings(before, after));
        close(slave);
        close(master);
    }
}

// The pipe on which the child's finish_outputs says that it ran.
int finished_fd = -1;
void say_finished() {
    (void)!write(finished_fd, "f", 1);
}

TEST(Console, SignalToEndInAWaitFinishesTheOutputsFirst) {
    // A delay of a minute, and a key from an input that stays open without
    // a byte: the signal ends either wait, once the outputs are finished.
    struct Case {
        const char *wait;
        void (*run)();
    } cases[] = {
        {"delay", [] { layer::console_delay(65535); }},
        {"getch", [] { console_getch(); }},
    };
    for (const Case &c : cases)
        for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(std::string(c.wait) + ", " + strsignal(sig));
            int ready[2], finished[2], in[2];
            ASSERT_EQ(pipe(ready), 0);
            ASSERT_EQ(pipe(finished), 0);
            ASSERT_EQ(pipe(in), 0);
            Launch how;
            how.default_signals = true;
            how.in_fd = in[0];
            pid_t pid = launch(
                [&] {
                    finished_fd = finished[1];
                    layer::finish_outputs = say_finished;
                    layer::catch_signals();
                    (void)!write(ready[1], "r", 1);
                    c.run();
                },
                how);
            ASSERT_GE(pid, 0);
            close(ready[1]);
            close(finished[1]);
            char b = 0;
            EXPECT_EQ(read(ready[0], &b, 1), 1);
            usleep(50000); // into the wait
            kill(pid, sig);
            int status = wait_status(pid);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
            b = 0;
            EXPECT_EQ(read(finished[0], &b, 1), 1);
            EXPECT_EQ(b, 'f');
            for (int fd : {ready[0], finished[0], in[0], in[1]})
                close(fd);
        }
}

TEST(Console, ASignalIgnoredAtTheStartStaysIgnored) {
    // Started as nohup starts it: SIGHUP does not end the wait for a key.
    int ready[2], in[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(in), 0);
    Launch how;
    how.default_signals = true;
    how.ignored = {SIGHUP};
    how.in_fd = in[0];
    pid_t pid = launch(
        [&] {
            layer::catch_signals();
            (void)!write(ready[1], "r", 1);
            _exit(console_getch());
        },
        how);
    ASSERT_GE(pid, 0);
    char b = 0;
    EXPECT_EQ(read(ready[0], &b, 1), 1);
    kill(pid, SIGHUP);
    usleep(50000);
    EXPECT_EQ(write(in[1], "k", 1), 1);
    int status = wait_status(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 'k') << "status " << status;
    for (int fd : {ready[0], ready[1], in[0], in[1]})
        close(fd);
}

// Outputs whose finishing never ends.
void finish_for_ever() {
    say_finished();
    for (;;)
        pause();
}

TEST(Console, ASecondSignalEndsTheProgramAtOnce) {
    // The first signal's finishing hangs in the middle of a read from the
    // terminal; a second signal ends the program, and the terminal is as it
    // was.
    int master, slave;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios before, after;
    tcgetattr(slave, &before);
    int finished[2];
    ASSERT_EQ(pipe(finished), 0);
    pid_t pid = launch(
        [&] {
            finished_fd = finished[1];
            layer::finish_outputs = finish_for_ever;
            console_getch();
        },
        as_a_program(slave, master));
    ASSERT_GE(pid, 0);
    close(finished[1]);
    EXPECT_TRUE(wait_raw(master));
    kill(pid, SIGTERM);
    char b = 0;
    EXPECT_EQ(read(finished[0], &b, 1), 1);
    kill(pid, SIGINT);
    int status = wait_status(pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status;
    tcgetattr(slave, &after);
    EXPECT_TRUE(same_settings(before, after));
    close(finished[0]);
    close(slave);
    close(master);
}

TEST(Console, CtrlZRestoresTheTerminalUntilTheProgramGoesOn) {
    int master, slave;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios before, stopped, after;
    tcgetattr(slave, &before);
    pid_t pid = launch([] { _exit(console_getch()); }, as_a_program(slave, master));
    ASSERT_GE(pid, 0);
    EXPECT_TRUE(wait_raw(master));
    kill(pid, SIGTSTP);
    int status = wait_status(pid, WUNTRACED);
    EXPECT_TRUE(WIFSTOPPED(status)) << "status " << status;
    tcgetattr(slave, &stopped);
    EXPECT_TRUE(same_settings(before, stopped)) << "raw while stopped";

    // Going on, it reads the key in raw mode again, and puts the terminal
    // back after it.
    kill(pid, SIGCONT);
    EXPECT_TRUE(wait_raw(master));
    EXPECT_EQ(write(master, "k", 1), 1);
    status = wait_status(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 'k') << "status " << status;
    tcgetattr(slave, &after);
    EXPECT_TRUE(same_settings(before, after));
    close(slave);
    close(master);
}

} // namespace
