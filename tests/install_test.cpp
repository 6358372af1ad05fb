// The installed suite: make install's files, where an installed program finds
// its driver file, the Debian package, and the checkers of the menu entries,
// the metainfo and the manual page.
#include "harness.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char *const programs[] = {"KYMO-GEN", "KYMO-STA", "KYMO-PHS", "KYMO-COR",
                                "KYMO-CTR", "KYMO-REF", "UPUTE"};
const char *const example[] = {"10", "50", "2.5", "45", "50", "1.97",
                               "51", "4",  "1",   "15", "50", "3"};

struct Ran {
    int status = -1; // exit status, -1 when killed
    std::string out, err;
};

// An environment change for the child: a value, or nullptr to unset it.
using Env = std::vector<std::pair<std::string, const char *>>;

// Runs argv[0] (looked up on PATH when it has no '/') in folder dir with the
// environment changed by env and stdin_text as standard input; the output
// goes through files in io, outside dir, so that dir holds only what the test
// put there.
Ran run(const std::vector<std::string> &argv, const std::string &dir, const std::string &io,
        const Env &env = {}, const std::string &stdin_text = "") {
    write_file(io + "/stdin", stdin_text);
    Launch how;
    how.dir = dir;
    how.in = io + "/stdin";
    how.out = io + "/stdout";
    how.err = io + "/stderr";
    how.env = env;
    how.alarm = 240;
    pid_t pid = launch(argv, how);
    int st = 0;
    waitpid(pid, &st, 0);
    Ran r;
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.out = read_file(io + "/stdout");
    r.err = read_file(io + "/stderr");
    return r;
}

// The files (and links) under root, as paths relative to it.
std::set<std::string> files_under(const std::string &root) {
    std::set<std::string> found;
    for (const auto &e : fs::recursive_directory_iterator(root))
        if (!e.is_directory() || e.is_symlink())
            found.insert(e.path().lexically_relative(root).string());
    return found;
}

const int icon_sizes[] = {16, 32, 48, 64, 128, 256};

// What an installation into prefix (relative, such as "usr/local") holds.
std::set<std::string> expected_files(const std::string &prefix) {
    std::set<std::string> want;
    std::string share = prefix + "/share/";
    for (const char *p : programs) {
        std::string lower = p;
        for (char &c : lower)
            c = (char)std::tolower((unsigned char)c);
        if (lower == "upute")
            lower = "kymo-upute";
        want.insert(prefix + "/bin/" + p);
        want.insert(share + "man/man1/" + p + ".1.gz");
        want.insert(share + "applications/" + lower + ".desktop");
        for (int s : icon_sizes)
            want.insert(share + "icons/hicolor/" + std::to_string(s) + "x" + std::to_string(s) +
                        "/apps/" + lower + ".png");
    }
    for (const char *f :
         {"kymo/VGA.DRV", "man/man1/kymo.1.gz", "metainfo/hr.kymo.kymo.metainfo.xml",
          "doc/kymo/copyright", "doc/kymo/changelog.gz"})
        want.insert(share + f);
    return want;
}

// The paths of one set missing from the other, for a failure message.
std::string missing(const std::set<std::string> &from, const std::set<std::string> &in) {
    std::string s;
    for (const std::string &f : from)
        if (!in.count(f))
            s += " " + f;
    return s;
}
#define EXPECT_SAME_FILES(found, want)                                                             \
    EXPECT_TRUE(found == want) << "missing:" << missing(want, found)                               \
                               << "\nnot expected:" << missing(found, want)

// Width and height from a PNG file's header.
std::pair<int, int> png_size(const std::string &path) {
    std::string b = read_file(path);
    if (b.size() < 24 || b.compare(1, 3, "PNG") != 0)
        return {0, 0};
    auto be = [&](size_t i) {
        return (int)((unsigned char)b[i] << 24 | (unsigned char)b[i + 1] << 16 |
                     (unsigned char)b[i + 2] << 8 | (unsigned char)b[i + 3]);
    };
    return {be(16), be(20)};
}

// A scratch folder for each test (scratch.h: removed when the test passes,
// kept and named when it fails).
class Installed : public ::testing::Test {
  protected:
    std::string dir, io;
    void SetUp() override {
        dir = temp_dir();
        io = dir + "/io";
        fs::create_directory(io);
    }
    // make install DESTDIR=dir/root, by the script the Makefile runs, with
    // its record of the installed files in dir/installed.txt.
    std::string install() {
        std::string root = dir + "/a 'stage'"; // blank and quote: no quoting in the way
        Ran r = run({"sh", KYMO_SOURCE "/tools/install.sh", KYMO_BUILD, dir + "/installed.txt"},
                    dir, io, {{"DESTDIR", root.c_str()}, {"PREFIX", nullptr}});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        return root;
    }
    std::string folder(const std::string &name) {
        fs::create_directories(dir + "/" + name);
        return dir + "/" + name;
    }
};

TEST_F(Installed, MakeInstallPutsTheListedFilesAndNothingElse) {
    std::string root = install();
    EXPECT_SAME_FILES(files_under(root), expected_files("usr/local"));
    std::string share = root + "/usr/local/share/";
    EXPECT_EQ(read_file(share + "kymo/VGA.DRV"), read_file(KYMO_SOURCE "/VGA.DRV"));
    for (const char *p : programs) {
        EXPECT_EQ(access((root + "/usr/local/bin/" + p).c_str(), X_OK), 0) << p;
        EXPECT_EQ(fs::read_symlink(share + "man/man1/" + p + ".1.gz"), "kymo.1.gz") << p;
    }
    for (const auto &e : fs::recursive_directory_iterator(share + "icons/hicolor"))
        if (e.path().extension() == ".png") {
            int n = std::atoi(e.path().parent_path().parent_path().filename().c_str());
            EXPECT_EQ(png_size(e.path()), std::make_pair(n, n)) << e.path();
        }
}

TEST_F(Installed, UninstallRemovesWhatWasInstalled) {
    std::string root = install();
    // The record names each installed file below DESTDIR, once.
    std::set<std::string> recorded;
    std::istringstream lines(read_file(dir + "/installed.txt"));
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(recorded.insert(line).second) << line;
    std::set<std::string> want;
    for (const std::string &f : expected_files("usr/local"))
        want.insert(root + "/" + f);
    EXPECT_SAME_FILES(recorded, want);
    fs::create_directories(root + "/usr/local/share/kymo-other");
    Ran r = run({"sh", KYMO_SOURCE "/tools/uninstall.sh", dir + "/installed.txt"}, dir, io);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(files_under(root).empty());
    EXPECT_FALSE(fs::exists(root + "/usr/local/share/kymo"));
    EXPECT_FALSE(fs::exists(root + "/usr/local/share/doc/kymo"));
    EXPECT_TRUE(fs::exists(root + "/usr/local/share/applications")); // not the suite's own
    EXPECT_TRUE(fs::exists(root + "/usr/local/share/kymo-other"));
    EXPECT_FALSE(fs::exists(dir + "/installed.txt"));
}

// Each place holds a driver file whose trace goes to a file named after the
// place, so the trace that appears says which file was read.
TEST_F(Installed, TheDriverFileIsTheFirstFoundOfThreePlaces) {
    std::string root = install();
    std::string installed = root + "/usr/local/share/kymo/VGA.DRV";
    std::string config = folder("config"), user = config + "/kymo/VGA.DRV";
    fs::create_directories(config + "/kymo");
    auto drv = [](const char *name) {
        return std::string("device = headless\nkeys = esc\ntrace = ") + name + ".txt\n";
    };
    struct {
        bool here, users, default_;
        const char *read; // the place whose trace appears
    } cases[] = {
        {true, true, true, "here"},   {false, true, true, "user"}, {false, false, true, "default"},
        {true, false, false, "here"}, {true, false, true, "here"}, {false, true, false, "user"},
    };
    int n = 0;
    for (auto &c : cases) {
        std::string work = folder("work" + std::to_string(n++));
        fs::remove(user);
        fs::remove(installed);
        if (c.here)
            write_file(work + "/VGA.DRV", drv("here"));
        if (c.users)
            write_file(user, drv("user"));
        if (c.default_)
            write_file(installed, drv("default"));
        Ran r = run({root + "/usr/local/bin/KYMO-STA"}, work, io,
                    {{"XDG_CONFIG_HOME", config.c_str()}, {"DISPLAY", nullptr}});
        EXPECT_EQ(r.status, 0) << c.read << ": " << r.out;
        for (const char *place : {"here", "user", "default"})
            EXPECT_EQ(fs::exists(work + "/" + place + ".txt"), std::string(place) == c.read)
                << c.read << " / " << place;
    }
}

TEST_F(Installed, TheInstalledDefaultIsFoundFromAnEmptyFolder) {
    // The default asks for a window; without a display that is the error, so
    // the message shows the default was read and accepted.
    std::string root = install(), work = folder("work"), config = folder("config");
    Ran r = run(
        {root + "/usr/local/bin/KYMO-GEN"}, work, io,
        {{"XDG_CONFIG_HOME", config.c_str()}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("Gre{ka: nema zaslona", 0), 0u) << r.out;
    EXPECT_TRUE(fs::is_empty(work));
}

TEST_F(Installed, WithoutADriverFileTheMessageNamesThePlacesLookedIn) {
    std::string root = install(), work = folder("work"), config = folder("config");
    std::string home = folder("home"), installed = root + "/usr/local/share/kymo/VGA.DRV";
    fs::remove(installed);
    const char *prompt = "\n[ikni bilo koji botun za prekid:";
    struct {
        const char *config, *home; // nullptr: unset
        std::string user;          // the user's place, "" for none
    } cases[] = {
        {config.c_str(), home.c_str(), config + "/kymo/VGA.DRV"},
        {nullptr, home.c_str(), home + "/.config/kymo/VGA.DRV"},
        {"", home.c_str(), home + "/.config/kymo/VGA.DRV"},
        {"config", home.c_str(), home + "/.config/kymo/VGA.DRV"}, // not absolute
        {nullptr, nullptr, ""},
    };
    for (auto &c : cases) {
        Ran r = run({root + "/usr/local/bin/KYMO-STA"}, work, io,
                    {{"XDG_CONFIG_HOME", c.config}, {"HOME", c.home}, {"DISPLAY", nullptr}}, "x");
        std::string says = "Gre{ka: nema datoteke VGA.DRV: ni u teku}em direktoriju, ni ";
        if (!c.user.empty())
            says += c.user + ", ni ";
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, says + installed + prompt);
    }
}

TEST_F(Installed, AnErrorInTheUsersDriverFileNamesThatFile) {
    std::string root = install(), work = folder("work"), config = folder("config");
    fs::create_directories(config + "/kymo");
    write_file(config + "/kymo/VGA.DRV", "device = headless\nfps = fast\n");
    Ran r = run({root + "/usr/local/bin/KYMO-STA"}, work, io, {{"XDG_CONFIG_HOME", config.c_str()}},
                "x");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("Gre{ka: " + config +
                              "/kymo/VGA.DRV, redak 2: neispravna vrijednost \"fast\" za fps",
                          0),
              0u)
        << r.out;
}

TEST_F(Installed, TheMenuEntriesMetainfoAndManualPagePassTheirCheckers) {
    std::string root = install(), share = root + "/usr/local/share/";
    for (const auto &e : fs::directory_iterator(share + "applications")) {
        Ran r = run({"desktop-file-validate", e.path().string()}, dir, io);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        // Not an error, a warning or even a hint (such as that of two main
        // categories, which would show the entry twice in a menu).
        EXPECT_EQ(r.out, "");
    }
    Ran a = run({"appstreamcli", "validate", "--no-net", "--explain",
                 share + "metainfo/hr.kymo.kymo.metainfo.xml"},
                dir, io);
    EXPECT_EQ(a.status, 0) << a.out << a.err;
    Ran m = run({"man", "--warnings=all", "-l", share + "man/man1/kymo.1.gz"}, dir, io,
                {{"MANWIDTH", "80"}, {"LC_ALL", "C.UTF-8"}, {"MANPAGER", "cat"}, {"PAGER", "cat"}});
    EXPECT_EQ(m.status, 0) << m.err;
    EXPECT_EQ(m.err, "");
    for (const char *p : programs)
        EXPECT_NE(m.out.find(p), std::string::npos) << p;
    for (const char *part : {"EXIT STATUS", "KEYS", "FILES", "VGA.DRV", "XDG_CONFIG_HOME"})
        EXPECT_NE(m.out.find(part), std::string::npos) << part;
}

// What the menu entries say: the Croatian names beside the English ones, the
// categories (one main category, Education, and Physics within it), an icon
// of each entry's own, installed in every size, the terminal for UPUTE, and
// the instructions' example line for the two programs that need one.
TEST_F(Installed, TheMenuEntriesStartTheProgramsAsTheInstructionsSay) {
    std::string share = install() + "/usr/local/share/", apps = share + "applications/";
    struct {
        const char *file, *exec, *terminal;
    } cases[] = {
        {"kymo-gen", "Exec=KYMO-GEN\n", "false"},
        {"kymo-sta", "Exec=KYMO-STA\n", "false"},
        {"kymo-phs", "Exec=KYMO-PHS\n", "false"},
        {"kymo-cor", "Exec=KYMO-COR 10 50 2.5 45 50 1.97 51 4 1 15 50 3\n", "false"},
        {"kymo-ctr", "Exec=KYMO-CTR 10 50 2.5 45 50 1.97 51 4 1 15 50 3\n", "false"},
        // Its action: the free end.
        {"kymo-ref", "Exec=KYMO-REF\n", "false"},
        {"kymo-ref", "\n[Desktop Action slobodni]\nName=Free end\nName[hr]=Slobodni kraj\n"
                     "Exec=KYMO-REF 0 1\n",
         "false"},
        // The terminal stays open after the second page until Enter.
        {"kymo-upute", "Exec=sh -c \"UPUTE; read odgovor\"\n", "true"},
    };
    for (auto &c : cases) {
        std::string text = read_file(apps + c.file + ".desktop");
        std::string exec = c.exec;
        EXPECT_NE(text.find(exec), std::string::npos) << c.file;
        EXPECT_NE(text.find("\nTerminal=" + std::string(c.terminal) + "\n"), std::string::npos)
            << c.file;
        EXPECT_NE(text.find("\nCategories=Education;Physics;\n"), std::string::npos) << c.file;
        EXPECT_NE(text.find("\nIcon=" + std::string(c.file) + "\n"), std::string::npos) << c.file;
        for (int s : icon_sizes) {
            std::string size = std::to_string(s) + "x" + std::to_string(s);
            EXPECT_TRUE(fs::exists(share + "icons/hicolor/" + size + "/apps/" + c.file + ".png"))
                << c.file << " " << size;
        }
        for (const char *key : {"\nName=", "\nName[hr]=", "\nComment=", "\nComment[hr]="})
            EXPECT_NE(text.find(key), std::string::npos) << c.file << key;
    }
}

// The Debian package, made by CPack from the build as make deb makes it.
TEST_F(Installed, TheDebianPackage) {
    std::string arch = run({"dpkg", "--print-architecture"}, dir, io).out;
    arch = arch.substr(0, arch.find('\n'));
    Ran c =
        run({"cpack", "-G", "DEB", "--config", KYMO_BUILD "/CPackConfig.cmake", "-B", dir + "/pkg"},
            dir, io);
    ASSERT_EQ(c.status, 0) << c.out << c.err;
    std::string deb = dir + "/pkg/kymo_" KYMO_VERSION "_" + arch + ".deb";
    ASSERT_TRUE(fs::exists(deb)) << c.out;

    // No error and no warning (the remarks it makes at level I are advice).
    // Lintian leaves a file of its own in TMPDIR, here the scratch folder.
    std::string tmp = folder("tmp");
    Ran l = run({"lintian", "--fail-on", "error,warning", deb}, dir, io, {{"TMPDIR", tmp.c_str()}});
    EXPECT_EQ(l.status, 0) << l.out << l.err;
    EXPECT_EQ(("\n" + l.out).find("\nE: "), std::string::npos) << l.out;
    EXPECT_EQ(("\n" + l.out).find("\nW: "), std::string::npos) << l.out;

    // The contents: exactly the installed files, under /usr.
    Ran contents = run({"dpkg-deb", "--contents", deb}, dir, io);
    ASSERT_EQ(contents.status, 0);
    std::set<std::string> listed;
    std::istringstream lines(contents.out);
    for (std::string line; std::getline(lines, line);) {
        size_t p = line.find(" ./");
        std::string path = line.substr(p + 3);
        path = path.substr(0, path.find(" -> "));
        if (!path.empty() && path.back() != '/')
            listed.insert(path);
    }
    EXPECT_SAME_FILES(listed, expected_files("usr"));

    Ran f =
        run({"dpkg-deb", "--field", deb, "Package", "Version", "Depends", "Description"}, dir, io);
    EXPECT_NE(f.out.find("Package: kymo\n"), std::string::npos) << f.out;
    EXPECT_NE(f.out.find("Version: " KYMO_VERSION "\n"), std::string::npos) << f.out;
    for (const char *lib : {"libsdl2-2.0-0", "libpng16-16", "libgif7", "libc6"})
        EXPECT_NE(f.out.find(lib), std::string::npos) << lib << " in " << f.out;
    EXPECT_NE(f.out.find("Description: transverse waves"), std::string::npos) << f.out;

    // Unpacked, its programs run headless from a folder with such a driver
    // file; from an empty folder they find the unpacked default.
    std::string root = folder("unpacked");
    ASSERT_EQ(run({"dpkg", "-x", deb, root}, dir, io).status, 0);
    std::string work = folder("work");
    write_file(work + "/VGA.DRV", "device = headless\nkeys = space @40 esc\ntrace = trace.txt\n");
    for (const char *p : programs) {
        std::vector<std::string> argv = {root + "/usr/bin/" + p};
        std::string name = p;
        if (name == "KYMO-COR" || name == "KYMO-CTR")
            argv.insert(argv.end(), std::begin(example), std::end(example));
        fs::remove(work + "/trace.txt");
        Ran r = run(argv, work, io, {{"DISPLAY", nullptr}}, "x");
        EXPECT_EQ(r.status, 0) << p << ": " << r.out << r.err;
        if (name == "UPUTE") {
            EXPECT_EQ(r.out.rfind("\n  Valoviriziranje zaslona", 0), 0u) << r.out;
            continue;
        }
        std::vector<Call> trace = parse_trace(read_file(work + "/trace.txt"));
        ASSERT_FALSE(trace.empty()) << p;
        EXPECT_EQ(trace.front().name, "initgraph") << p;
        EXPECT_EQ(count_calls(trace, "kbhit"), 40u) << p;
    }
    std::string empty = folder("empty"), config = folder("config");
    Ran r = run(
        {root + "/usr/bin/KYMO-STA"}, empty, io,
        {{"XDG_CONFIG_HOME", config.c_str()}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}},
        "x");
    EXPECT_EQ(r.out.rfind("Gre{ka: nema zaslona", 0), 0u) << r.out;
}

} // namespace
