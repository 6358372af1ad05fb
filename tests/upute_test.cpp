// UPUTE: its two pages of text, byte for byte, with one key awaited between
// them; redirected and on a terminal, in a UTF-8 and in a plain locale.
#include "harness.h"
#include "scratch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The bound of every wait: a program that hangs fails instead of stopping the
// test. Not a measure of speed.
constexpr auto guard = 10s;
// How long the second page must stay away while the key is awaited.
constexpr auto no_key_yet = 300ms;

std::string contents(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

const std::string text = contents(UPUTE_FIXTURE);
const std::string pause_line = "\n...Pritisnite bilo koju tipku za nastavak...";

// Lines 1 to 21, up to the key.
std::string first_page() {
    return text.substr(0, text.find(pause_line) + pause_line.size());
}

// As a terminal shows it: each line break as carriage return and line feed.
std::string on_terminal(const std::string &s) {
    std::string out;
    for (char c : s)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// The 7-bit Croatian letters as a UTF-8 terminal shows them.
std::string in_utf8(const std::string &s) {
    static const std::map<char, std::string> letters = {
        {'{', "š"}, {'}', "ć"}, {'~', "č"}, {'`', "ž"}, {'|', "đ"}, {'[', "Š"}, {'^', "Č"}};
    std::string out;
    for (char c : s)
        out += letters.count(c) ? letters.at(c) : std::string(1, c);
    return out;
}

// Starts UPUTE as how says, with default signal actions, in the given locale.
pid_t start_upute(const char *locale, Launch how, const std::vector<std::string> &args = {}) {
    how.default_signals = true;
    how.env.push_back({"LC_ALL", locale});
    std::vector<std::string> argv = {UPUTE_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return launch(argv, how);
}

// The exit status of pid; killed, and a failure, if it outlives the guard.
int wait_end(pid_t pid) {
    int status = 0;
    if (!wait_child(pid, (int)std::chrono::milliseconds(guard).count(), status))
        ADD_FAILURE() << "UPUTE did not end";
    return status;
}

void expect_normal_end(pid_t pid) {
    int status = wait_end(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// Adds what the terminal shows to screen until it holds until (if given),
// the time is up or the terminal is closed. False when closed.
bool read_screen(int master, std::string &screen, std::chrono::milliseconds time,
                 const std::string &until = "") {
    for (auto end = Clock::now() + time; Clock::now() < end;) {
        if (!until.empty() && screen.find(until) != std::string::npos)
            return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, int(left.count()) + 1) <= 0)
            continue;
        char buf[4096];
        ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0)
            return false;
        screen.append(buf, n);
    }
    return true;
}

// Waits until the terminal reads keys one by one without echo, as it does
// while UPUTE waits for its key.
bool wait_raw(int master) {
    for (auto end = Clock::now() + guard; Clock::now() < end;) {
        termios t;
        if (tcgetattr(master, &t) == 0 && !(t.c_lflag & (ICANON | ECHO)))
            return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// Runs UPUTE on a terminal in the given locale: checks that after
// first_screen it waits for a key, types key, and returns the whole screen
// once the program has ended.
std::string run_on_terminal(const char *locale, const std::string &key,
                            const std::string &first_screen) {
    int master;
    Launch how;
    how.terminal = &master;
    pid_t pid = start_upute(locale, how);
    EXPECT_GT(pid, 0);
    if (pid < 0)
        return "";
    std::string screen;
    read_screen(master, screen, guard, first_screen);
    EXPECT_TRUE(wait_raw(master));
    read_screen(master, screen, no_key_yet);
    EXPECT_EQ(screen, first_screen) << "the second page came without a key";

    EXPECT_EQ(write(master, key.data(), key.size()), ssize_t(key.size()));
    EXPECT_FALSE(read_screen(master, screen, guard)) << "the terminal stayed open";
    expect_normal_end(pid);
    termios t;
    tcgetattr(master, &t);
    EXPECT_TRUE((t.c_lflag & ICANON) && (t.c_lflag & ECHO)) << "the terminal stayed raw";
    close(master);
    return screen;
}

TEST(Upute, RedirectedOutputIsTheTextByteForByte) {
    struct Case {
        const char *name;
        const char *input; // in a pipe that stays open; null: /dev/null
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"input at its end", nullptr, {}},
        {"one key in a pipe", "x", {}},
        {"Esc in a pipe", "\x1b", {}},
        {"arguments are ignored", nullptr, {"--help", "KYMO-COR", "10", "50"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string out_path = temp_dir() + "/out.txt";
        int out = open(out_path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(out, 0);
        int in_pipe[2] = {-1, -1};
        int in = -1;
        if (c.input) {
            ASSERT_EQ(pipe2(in_pipe, O_CLOEXEC), 0);
            ASSERT_EQ(write(in_pipe[1], c.input, strlen(c.input)), ssize_t(strlen(c.input)));
            in = in_pipe[0];
        } else {
            in = open("/dev/null", O_RDONLY | O_CLOEXEC);
        }
        Launch how;
        how.in_fd = in;
        how.out_fd = out;
        pid_t pid = start_upute("C.UTF-8", how, c.args); // redirected: no letters translated
        ASSERT_GE(pid, 0);
        expect_normal_end(pid);
        EXPECT_EQ(contents(out_path), text);
        close(in);
        if (c.input)
            close(in_pipe[1]);
        close(out);
    }
}

TEST(Upute, TextThatCannotBeWrittenIsAFailure) {
    // A full device takes nothing: status 1 and one short line on the error
    // output. A pipe whose reader has gone ends it by SIGPIPE at its first
    // write, as it ends any program, with nothing said.
    struct Case {
        const char *name;
        bool pipe; // else /dev/full
        int status, signal;
        std::string says;
    } cases[] = {
        {"a full device", false, 1, 0,
         "UPUTE: tekst se ne mo`e ispisati (No space left on device)\n"},
        {"a pipe with no reader", true, -1, SIGPIPE, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string err_path = temp_dir() + "/err.txt";
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(err, 0);
        int out[2] = {-1, -1};
        Launch how;
        how.in = "/dev/null";
        how.err_fd = err;
        if (c.pipe) {
            ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
            close(out[0]);
            how.out_fd = out[1];
        } else {
            how.out = "/dev/full";
        }
        pid_t pid = start_upute("C", how);
        ASSERT_GE(pid, 0);
        int status = wait_end(pid);
        if (c.signal)
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "status " << status;
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status)
                << "status " << status;
        EXPECT_EQ(contents(err_path), c.says);
        close(err);
        if (c.pipe)
            close(out[1]);
    }
}

TEST(Upute, RedirectedOutputWaitsForTheKeyAfterTheFirstPage) {
    std::string out_path = temp_dir() + "/out.txt";
    int out = open(out_path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(out, 0);
    int in[2];
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
    Launch how;
    how.in_fd = in[0];
    how.out_fd = out;
    pid_t pid = start_upute("C", how);
    ASSERT_GE(pid, 0);
    for (auto end = Clock::now() + guard; Clock::now() < end && contents(out_path) != first_page();)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(contents(out_path), first_page());
    std::this_thread::sleep_for(no_key_yet);
    EXPECT_EQ(contents(out_path), first_page()) << "the second page came without a key";

    EXPECT_EQ(write(in[1], "x", 1), 1);
    expect_normal_end(pid);
    EXPECT_EQ(contents(out_path), text);
    close(in[0]);
    close(in[1]);
    close(out);
}

TEST(Upute, AnyKeyOnTheTerminalShowsTheSecondPage) {
    struct Case {
        const char *name;
        std::string bytes;
    };
    const Case cases[] = {
        {"Esc", "\x1b"},
        {"Enter", "\r"},
        {"Right arrow", "\x1b[C"}, // two codes; UPUTE reads one and still ends
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The key is neither echoed nor left behind: the screen is the text alone.
        EXPECT_EQ(run_on_terminal("C", c.bytes, on_terminal(first_page())), on_terminal(text));
    }
}

TEST(Upute, TerminalShowsTheCroatianLettersInAUtf8Locale) {
    struct Case {
        const char *locale;
        bool utf8;
    };
    const Case cases[] = {{"C.UTF-8", true}, {"C", false}, {"POSIX", false}};
    // One phrase for each letter, as typed in 7 bits and as shown in UTF-8.
    const std::pair<std::string, std::string> phrases[] = {
        {"dobit }e te tako", "dobit će te tako"},
        {"ve{ se mo`ete prepustiti u`ivanju", "veš se možete prepustiti uživanju"},
        {"u~itate", "učitate"},
        {"odre|eni", "određeni"},
        {"KORI[TENJE", "KORIŠTENJE"},
        {"TRE^EG", "TREČEG"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        auto shown = [&](const std::string &s) { return on_terminal(c.utf8 ? in_utf8(s) : s); };
        std::string screen = run_on_terminal(c.locale, "x", shown(first_page()));
        EXPECT_EQ(screen, shown(text));
        for (const auto &[seven_bit, utf8] : phrases)
            EXPECT_NE(screen.find(c.utf8 ? utf8 : seven_bit), std::string::npos) << seven_bit;
    }
}

} // namespace
