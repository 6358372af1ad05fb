// The driver file as a careless user or an attacker may leave it: not a
// regular file, too large, NUL bytes, control characters, a byte order mark,
// CR LF line ends, and outputs that would write into the driver file itself
// or into each other.
#include "driver.h"
#include "harness.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Comment lines of 64 bytes or fewer, n bytes in all.
std::string comments(size_t n) {
    // The text grows until it holds exactly n bytes, so a case can sit right on a size limit. For
    // n = 65537 that is 1024 lines of 64 bytes and then a lone line break; n = 0 gives an empty
    // string.
    std::string text;
    while (text.size() < n) {
        // At least 1 here, because the loop runs only while bytes are still wanted. So line - 1
        // cannot wrap below zero, and the last line is cut to fit: 65518 bytes end in a line of 45
        // '#' and its line break.
        size_t line = std::min<size_t>(64, n - text.size());
        text += std::string(line - 1, '#') + "\n";
    }
    return text;
}

// Each test in a fresh folder.
class DriverFile : public ::testing::Test {
  protected:
    // dir is the working folder while a test runs; home is where the process stood before and must
    // return to.
    std::string dir, home;
    void SetUp() override {
        char cwd[4096];
        // Read before the chdir below, or the way back would be lost. When the current folder
        // cannot be told, the root stands in for it.
        home = getcwd(cwd, sizeof cwd) ? cwd : "/";
        dir = temp_dir();
        // The cases use bare names such as VGA.DRV and x, which must land in the fresh folder. A
        // failure here is fatal, so GoogleTest skips the test body but still runs TearDown.
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override {
        // The working folder belongs to the whole process, so a test that stayed in dir would
        // change what relative paths mean for the tests after it.
        if (chdir(home.c_str()) != 0)
            ADD_FAILURE() << "cannot go back to " << home;
    }
    // No driver file and no output left from the case before.
    void fresh() {
        // remove_all takes a file, a FIFO or a folder alike, is content when nothing is there, and
        // removes a symbolic link itself, not its target. The cases leave all of these under this
        // name.
        std::filesystem::remove_all("VGA.DRV");
        // Some cases name a file as out/../x. With no folder out, the system cannot resolve that
        // path, so the clash must be found even though neither spelling can be looked up.
        std::filesystem::remove_all("out");
    }
};

} // namespace

// Each case gives the driver file as text or has make build it, and read_driver must refuse it
// with exactly the message in says. Line numbers in messages start at 1 and count blank lines and
// comments. Where two outputs clash, the message is placed at the later line and points back to
// the earlier one. Texts with a NUL byte carry their length, as 24 for the hidden record line,
// since a plain literal would stop at the NUL.
TEST_F(DriverFile, RefusedFilesAndLinesAreNamedWithTheirBytesShownSafely) {
    struct Case {
        const char *name;
        std::string text; // the contents of VGA.DRV
        void (*make)();   // or this makes it instead
        const char *says; // the whole message
    } cases[] = {
        {"a FIFO, refused without waiting for a writer", "", [] { mkfifo("VGA.DRV", 0644); },
         "datoteka VGA.DRV nije obi~na datoteka"},
        {"a link to an endless device", "", [] { (void)!symlink("/dev/zero", "VGA.DRV"); },
         "datoteka VGA.DRV nije obi~na datoteka"},
        {"a folder", "", [] { mkdir("VGA.DRV", 0755); }, "datoteka VGA.DRV nije obi~na datoteka"},
        {"one byte over 64 KiB", comments(65537), nullptr,
         "datoteka VGA.DRV je prevelika (vi{e od 64 KiB)"},
        {"1 GiB, refused without reading it", "",
         [] {
             // The file begins with a valid line and goes on with zero bytes up to 1,073,741,824.
             // The expected message is about the size, not about the NUL bytes, so the size has to
             // be judged first.
             write_file("VGA.DRV", "device = headless\n");
             (void)!truncate("VGA.DRV", 1LL << 30); // sparse: takes no room
         },
         "datoteka VGA.DRV je prevelika (vi{e od 64 KiB)"},
        {"a NUL byte in a comment hides no line", std::string("# x\0record = hidden.gif\n", 24),
         nullptr, "VGA.DRV, redak 1: nedopu{ten znak \\x00"},
        {"a NUL byte in a line", std::string("device = headless\0junk\n", 23) + comments(100),
         nullptr, "VGA.DRV, redak 1: nedopu{ten znak \\x00"},
        {"a NUL byte early in a line too long",
         "device = headless\n#" + std::string(1, '\0') + std::string(5000, '#') + "\n", nullptr,
         "VGA.DRV, redak 2: predug redak"},
        {"a line one byte too long", std::string(4095, '#') + "\n", nullptr,
         "VGA.DRV, redak 1: predug redak"},
        {"a line one byte too long, ending in CR LF", std::string(4095, '#') + "\r\n", nullptr,
         "VGA.DRV, redak 1: predug redak"},
        {"a line one byte too long, the last, ending in CR",
         "device = headless\r\n" + std::string(4095, '#') + "\r", nullptr,
         "VGA.DRV, redak 2: predug redak"},
        {"escape sequences in a value", "device = \x1b]0;X\x07\x1b[2Jheadless\n", nullptr,
         "VGA.DRV, redak 1: neispravna vrijednost \"\\x1b]0;X\\x07\\x1b[2Jheadless\" za device "
         "(window ili headless)"},
        {"bytes above 0x7E in a key", "d\xc3\xa9vice = headless\n", nullptr,
         "VGA.DRV, redak 1: nepoznat klju~ \"d\\xc3\\xa9vice\""},
        {"a byte order mark after the start",
         "\n\xef\xbb\xbf"
         "device = headless\n",
         nullptr, "VGA.DRV, redak 2: nepoznat klju~ \"\\xef\\xbb\\xbfdevice\""},
        {"a lone CR inside a value", "device = head\rless\n", nullptr,
         "VGA.DRV, redak 1: neispravna vrijednost \"head\\x0dless\" za device (window ili "
         "headless)"},
        {"record over the driver file", "device = headless\nrecord = VGA.DRV\n", nullptr,
         "VGA.DRV, redak 2: record je sama datoteka VGA.DRV"},
        {"record over the driver file, spelt another way", "record = .//VGA.DRV\n", nullptr,
         "VGA.DRV, redak 1: record je sama datoteka VGA.DRV"},
        {"trace over the driver file through a hard link", "",
         [] {
             write_file("VGA.DRV", "device = headless\n\ntrace = link\n");
             (void)!link("VGA.DRV", "link");
         },
         "VGA.DRV, redak 3: trace je sama datoteka VGA.DRV"},
        {"trace over the driver file, the last value counting",
         "trace = t.txt\ntrace = ./VGA.DRV\n", nullptr,
         "VGA.DRV, redak 2: trace je sama datoteka VGA.DRV"},
        {"trace and record into one new file", "trace = out/../x\nrecord = ./x\n", nullptr,
         "VGA.DRV, redak 2: record je ista datoteka kao trace u retku 1"},
        {"record and trace into one existing file", "",
         [] {
             // Here x exists, so the two names can be matched as files; the earlier case with
             // out/../x and ./x has to match names of a file not yet made.
             write_file("VGA.DRV", "record = x\ntrace = x\n");
             write_file("x", "");
         },
         "VGA.DRV, redak 2: trace je ista datoteka kao record u retku 1"},
        {"sums over the driver file", "device = headless\nsums = ./VGA.DRV\n", nullptr,
         "VGA.DRV, redak 2: sums je sama datoteka VGA.DRV"},
        {"sums and trace into one new file", "trace = s.txt\nsums = out/../s.txt\n", nullptr,
         "VGA.DRV, redak 2: sums je ista datoteka kao trace u retku 1"},
        {"a recording over existing sums", "",
         [] {
             write_file("VGA.DRV", "sums = x\nrecord = x\n");
             write_file("x", "");
         },
         "VGA.DRV, redak 2: record je ista datoteka kao sums u retku 1"},
        {"sums in the place of frames", "frames = x/\nsums = x\n", nullptr,
         "VGA.DRV, redak 2: sums je ista datoteka kao frames u retku 1"},
        {"sums in the frames folder", "frames = x\nsums = x/000001.png\n", nullptr,
         "VGA.DRV, redak 2: sums je u direktoriju frames iz retka 1"},
        {"a limit below 0", "limit = -1\n", nullptr,
         "VGA.DRV, redak 1: neispravna vrijednost \"-1\" za limit (cijeli broj od 0 do "
         "999999999)"},
        {"a limit above 999999999", "device = headless\nlimit = 1000000000\n", nullptr,
         "VGA.DRV, redak 2: neispravna vrijednost \"1000000000\" za limit (cijeli broj od 0 "
         "do 999999999)"},
        {"a limit that is not a whole number", "limit = 5e3\n", nullptr,
         "VGA.DRV, redak 1: neispravna vrijednost \"5e3\" za limit (cijeli broj od 0 do "
         "999999999)"},
        {"frames made in the place of an existing recording", "",
         [] {
             // The existing x is a regular file, not a folder, and the clash is still reported as
             // one of frames with record.
             write_file("VGA.DRV", "record = x\nframes = x\n");
             write_file("x", "GIF89a");
         },
         "VGA.DRV, redak 2: frames je ista datoteka kao record u retku 1"},
        {"frames over the driver file", "device = headless\nframes = ./VGA.DRV\n", nullptr,
         "VGA.DRV, redak 2: frames je sama datoteka VGA.DRV"},
        {"frames and a later trace into one new name, a slash at its end", "",
         [] { write_file("VGA.DRV", "frames = out/\n#\ntrace = out\n"); },
         "VGA.DRV, redak 3: trace je ista datoteka kao frames u retku 1"},
        {"a trace in the place of existing frames, named with a slash", "",
         [] {
             // As x is a regular file, the system refuses to look up x/ with its slash, yet it
             // must count as the same place as x. The record line names another file and stays out
             // of the message.
             write_file("VGA.DRV", "frames = x\ntrace = x/\nrecord = r.gif\n");
             write_file("x", "");
         },
         "VGA.DRV, redak 2: trace je ista datoteka kao frames u retku 1"},
        {"all three in one file: the first pair in the order trace, record, frames", "",
         [] {
             write_file("VGA.DRV", "frames = x\nrecord = x\ntrace = x\n");
             write_file("x", "");
         },
         "VGA.DRV, redak 3: trace je ista datoteka kao record u retku 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        // Names that fresh() does not clear. An x left by one case would turn the next case's new
        // file or folder into an existing regular file.
        std::filesystem::remove_all("link");
        std::filesystem::remove_all("x");
        // A null make means the contents are in text.
        if (c.make)
            c.make();
        else
            write_file("VGA.DRV", c.text);
        // Opening a FIFO with no writer, or reading /dev/zero to its end, would never return.
        // SIGALRM ends the whole test program by default, so the cases after it do not run either.
        alarm(20); // a read that waits for ever ends the test
        // New for each case, so that no value or message of the case before can pass for this
        // one's.
        layer::Settings s;
        std::string err;
        EXPECT_EQ(layer::read_driver("VGA.DRV", s, err), layer::driver_bad);
        // Cancels the alarm, which would otherwise go off during a later test.
        alarm(0);
        // Compared whole, so the escapes count too: a NUL byte must appear as the four characters
        // \x00, never as the raw byte.
        EXPECT_EQ(err, c.says);
    }
}

// The string's length in metres: decimal digits with at most one point,
// more than 0 and at most 1000; anything else refused with the rule.
TEST_F(DriverFile, TheStringsLengthInMetres) {
    // The upper bound 1000 is itself taken, and leading and trailing zeros do not matter: 007.50
    // is 7.5.
    const std::pair<const char *, double> taken[] = {
        {"1.5", 1.5}, {"2", 2}, {"0.75", 0.75}, {"1000", 1000}, {"0.001", 0.001}, {"007.50", 7.5},
    };
    for (const auto &[text, metres] : taken) {
        SCOPED_TRACE(text);
        fresh();
        write_file("VGA.DRV", std::string("device = headless\nlength = ") + text + "\n");
        layer::Settings s;
        std::string err;
        EXPECT_EQ(layer::read_driver("VGA.DRV", s, err), layer::driver_ok) << err;
        // An exact comparison of doubles: 0.001 has no exact binary form, so the value read must
        // be the same nearest double the compiler picks for the literal.
        EXPECT_EQ(s.length, metres);
    }
    // A point needs digits on both sides, which rules out 1. and .5. Forms that strtod would take,
    // such as 1e2, inf, nan and 0x10, are refused as well, and so is an empty value.
    for (const char *text : {"0", "0.0", "-1", "1,5", "1.", ".5", "1.2.3", "1001", "1e2", "inf",
                             "nan", "1.5 m", "0x10", ""}) {
        SCOPED_TRACE(text);
        fresh();
        write_file("VGA.DRV", std::string("length = ") + text + "\n");
        layer::Settings s;
        std::string err;
        EXPECT_EQ(layer::read_driver("VGA.DRV", s, err), layer::driver_bad);
        EXPECT_EQ(err, std::string("VGA.DRV, redak 1: neispravna vrijednost \"") + text +
                           "\" za length (broj metara, ve}i od 0 i najvi{e 1000, npr. 1.5)");
    }
    // Without the key the length stays 0, which no accepted value can be, so 0 is free to mean
    // that none was given.
    fresh();
    write_file("VGA.DRV", "device = headless\n");
    layer::Settings s;
    std::string err;
    EXPECT_EQ(layer::read_driver("VGA.DRV", s, err), layer::driver_ok) << err;
    EXPECT_EQ(s.length, 0) << "none without the key";
}

// The accepted side of the limits above. A line may hold 4094 bytes before its end, and a CR
// before the line break or at the end of the file is not counted: "trace = " is 8 bytes, leaving
// 4086 for the name. The first line of the 64 KiB case takes 18 bytes, so the comments fill 65536
// - 18. Two outputs may share /dev/null, unlike a regular file.
TEST_F(DriverFile, FilesFromOtherEditorsAndSeparateOutputsAreAccepted) {
    struct Case {
        const char *name;
        std::string text;
        bool headless;
        std::string trace, record;
    } cases[] = {
        {"a byte order mark and CR LF line ends",
         "\xef\xbb\xbf"
         "device = headless\r\n# comment\r\n\r\ntrace = t.txt\r\n",
         true, "t.txt", ""},
        {"exactly 64 KiB", "device = headless\n" + comments(65536 - 18), true, "", ""},
        {"a line of the longest length", std::string(4094, '#') + "\ndevice = headless", true, "",
         ""},
        {"a line of the longest length ending in CR LF",
         std::string(4094, '#') + "\r\ndevice = headless\r\n", true, "", ""},
        {"a value line of the longest length ending in CR LF",
         "device = headless\r\ntrace = " + std::string(4086, 't') + "\r\n", true,
         std::string(4086, 't'), ""},
        {"the last line of the longest length ending in CR",
         "device = headless\r\n" + std::string(4094, '#') + "\r", true, "", ""},
        {"trace and record into two files", "trace = VGA.DRV.txt\nrecord = VGA.DRV.gif\n", false,
         "VGA.DRV.txt", "VGA.DRV.gif"},
        {"trace and record both into a device", "trace = /dev/null\nrecord = /dev/null\n", false,
         "/dev/null", "/dev/null"},
        {"frames in a folder beside the recording", "frames = x.gif.d\nrecord = x.gif\n", false, "",
         "x.gif"},
        {"sums beside the frames folder", "frames = f\nsums = f.txt\n", false, "", ""},
        {"sums and the trace both into a device", "sums = /dev/null\ntrace = /dev/null\n", false,
         "/dev/null", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        write_file("VGA.DRV", c.text);
        layer::Settings s;
        std::string err;
        EXPECT_EQ(layer::read_driver("VGA.DRV", s, err), layer::driver_ok) << err;
        // Cases without a device line expect false, the value the settings start with.
        EXPECT_EQ(s.headless, c.headless);
        // Names are kept as written, with the byte order mark and the CR of the line end gone:
        // t.txt, not t.txt and a CR. Frames and sums are not compared here; their cases only show
        // that the file is accepted.
        EXPECT_EQ(s.trace, c.trace);
        EXPECT_EQ(s.record, c.record);
    }
}
