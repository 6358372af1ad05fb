// The programs in English, chosen by `language = en` in the driver file:
// each text of the pictures at its place and in its box, every other call as
// in the Croatian run; the console's messages and refusals in both languages;
// UPUTE's English pages; which lines and which driver file choose.
#include "harness.h"
#include "driver.h"
#include "trace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct Text {
    long long x, y;
    std::string text;
};

// The texts drawn on page 0 as DrawText draws them: the outtextxy calls
// between the first setactivepage(0) and the following setactivepage.
std::vector<Text> texts_of_page_0(const std::vector<Call> &trace) {
    std::vector<Text> r;
    bool on = false;
    for (const Call &c : trace) {
        if (c.name == "setactivepage") {
            if (on)
                break;
            on = c.a.at(0) == 0;
        } else if (on && c.name == "outtextxy") {
            r.push_back({c.a.at(0), c.a.at(1), c.text});
        }
    }
    return r;
}

bool has_call(const std::vector<Call> &trace, const std::string &name,
              const std::vector<long long> &a) {
    for (const Call &c : trace)
        if (c.name == name && c.a == a)
            return true;
    return false;
}

// A title's box, worked out from the title's length: as wide as the title's
// 8 pixels a character and the room the Croatian box has beyond the Croatian
// title (8 pixels; 16 for KYMO-PHS's label), centred on column 320, the
// title `margin` pixels into it; the outline a pixel up and left of it.
struct TitleBox {
    std::vector<long long> box, outline;
    long long x;
};
TitleBox title_box(const std::string &title, long long room, long long margin, long long top,
                   long long bottom) {
    long long w = 8 * (long long)title.size(), left = 320 - (w + room) / 2, right = left + w + room;
    return {{left, top, right, bottom, 0, 1},
            {left - 1, top - 1, right - 1, bottom - 1},
            left + margin};
}

const char *const credits[] = {"Brumo TEKA\xf8 inc.", "tel. 555-0123", "Ro-vanta"};

// What a program shows in one language before its first key: the title (its
// box worked out as above), the markers at their places.
struct Picture {
    const char *program;
    int language;
    std::string title;
    long long room, margin, title_y, box_top, box_bottom;
    std::vector<Text> markers;
};

const std::string phs_hr = "     Razlika hoda valova: 0/8 valne duljine";
const std::string phs_en = "     Path difference of the waves: 0/8 of a wavelength";

const Picture pictures[] = {
    // "valna duljina" (13 characters) and "wavelength" (10) centred on one
    // column between the bars, 122 in KYMO-GEN (bars at 21 and 221), 172 in
    // KYMO-STA (71 and 271): 122 - 52 = 70, 122 - 40 = 82; 172 - 52 = 120,
    // 172 - 40 = 132.
    {"KYMO-GEN", 0, "   POSTANAK VALA   ", 8, 6, 20, 17, 29, {{70, 260, "valna duljina"}}},
    {"KYMO-GEN", 1, "   THE ORIGIN OF A WAVE   ", 8, 6, 20, 17, 29, {{82, 260, "wavelength"}}},
    // The node's label, four letters either way, under the arrow at column
    // 17400 / 48 + 9 = 371: columns 357 to 388.
    {"KYMO-STA",
     0,
     "S T O J N I   V A L",
     8,
     6,
     20,
     17,
     29,
     {{120, 275, "valna duljina"}, {356, 279, "~"}, {357, 279, "cvor"}}},
    {"KYMO-STA",
     1,
     "S T A N D I N G   W A V E",
     8,
     6,
     20,
     17,
     29,
     {{132, 275, "wavelength"}, {357, 279, "node"}}},
    {"KYMO-PHS", 0, phs_hr, 16, 10, 24, 17, 40, {{17, 308, "0          1/2          1"}}},
    {"KYMO-PHS", 1, phs_en, 16, 10, 24, 17, 40, {{17, 308, "0          1/2          1"}}},
};

std::string driver(int language, const std::string &rest = "") {
    return "device = headless\nfps = 0\n" + rest + (language ? "language = en\n" : "");
}

// The calls of a run apart from its texts and its title box: every
// outtextxy left out, the box and its outline named as such.
std::vector<std::string> apart_from_texts(const std::vector<Call> &trace, const TitleBox &b) {
    std::vector<std::string> r;
    for (const Call &c : trace) {
        if (c.name == "outtextxy")
            continue;
        std::string s = c.name;
        if (c.name == "bar3d" && c.a == b.box)
            s += " title box";
        else if (c.name == "rectangle" && c.a == b.outline)
            s += " title outline";
        else
            for (long long a : c.a)
                s.append(" ").append(std::to_string(a));
        r.push_back(s);
    }
    return r;
}

} // namespace

TEST(English, EachTextAtItsPlaceInItsBoxAndNoneOverAnother) {
    for (const Picture &p : pictures) {
        SCOPED_TRACE(std::string(p.program) + (p.language ? " en" : " hr"));
        Outcome r = run_program(p.program, {}, driver(p.language, "keys = esc\n"));
        ASSERT_EQ(r.status, 0);
        TitleBox b = title_box(p.title, p.room, p.margin, p.box_top, p.box_bottom);
        EXPECT_TRUE(has_call(r.trace, "bar3d", b.box));
        EXPECT_TRUE(has_call(r.trace, "rectangle", b.outline));
        std::vector<Text> want = p.markers;
        want.push_back({b.x, p.title_y, p.title});
        std::vector<Text> got = texts_of_page_0(r.trace);
        std::set<std::string> seen;
        for (const Text &t : got) {
            bool credit = false;
            for (const char *c : credits)
                credit = credit || t.text == c;
            if (credit)
                continue;
            seen.insert(t.text);
            bool found = false;
            for (const Text &w : want)
                found = found || (w.x == t.x && w.y == t.y && w.text == t.text);
            EXPECT_TRUE(found) << t.x << " " << t.y << " \"" << t.text << "\"";
        }
        EXPECT_EQ(seen.size(), want.size());
        // The title within its box; the markers within the panel, at rows
        // 65 to 295 or more; no text over another (but the credits'
        // shadow under the credits, and the tilde over the c of "cvor").
        const Text &title = want.back();
        EXPECT_GT(title.x, b.box[0]);
        EXPECT_LE(title.x + 8 * (long long)title.text.size(), b.box[2]);
        for (const Text &m : p.markers) {
            EXPECT_GE(m.x, 5);
            EXPECT_LE(m.x + 8 * (long long)m.text.size(), 632);
            EXPECT_GE(m.y, 70);
        }
        for (size_t i = 0; i < got.size(); i++)
            for (size_t k = i + 1; k < got.size(); k++) {
                const Text &u = got[i], &v = got[k];
                if (u.text == v.text || u.text == "~" || v.text == "~")
                    continue;
                bool apart = u.x + 8 * (long long)u.text.size() <= v.x ||
                             v.x + 8 * (long long)v.text.size() <= u.x || u.y + 8 <= v.y ||
                             v.y + 8 <= u.y;
                EXPECT_TRUE(apart) << "\"" << u.text << "\" and \"" << v.text << "\"";
            }
    }
}

TEST(English, ApartFromTheTextsTheSameCallsAsTheCroatianRun) {
    struct Run {
        const char *program;
        std::vector<std::string> args;
        std::string keys;
    } runs[] = {
        {"KYMO-GEN", {"3"}, "space @40 x @60 esc"},
        {"KYMO-STA", {}, "space @40 x @60 esc"},
        // Wave 2 covers the string after about 410 frames: the arrows then
        // draw the screen again with the label's new path difference.
        {"KYMO-PHS", {}, "space @450 right @460 right @470 left @480 esc"},
        {"KYMO-COR",
         {"10", "50", "2.5", "45", "50", "1.97", "51", "4", "1", "15", "50", "3", "Naslov"},
         "space @40 x @60 esc"},
        {"KYMO-CTR",
         {"10", "50", "2.5", "45", "50", "1.97", "51", "4", "1", "15", "50", "3"},
         "space @40 x @60 esc"},
    };
    for (const Run &run : runs) {
        SCOPED_TRACE(run.program);
        Outcome hr = run_program(run.program, run.args, driver(0, "keys = " + run.keys + "\n"));
        Outcome en = run_program(run.program, run.args, driver(1, "keys = " + run.keys + "\n"));
        ASSERT_EQ(hr.status, 0);
        ASSERT_EQ(en.status, 0);
        // Each language's own title box, or none of the programs'.
        TitleBox hb{{-1}, {-1}, 0}, eb{{-1}, {-1}, 0};
        for (const Picture &p : pictures)
            if (p.program == std::string(run.program))
                (p.language ? eb : hb) =
                    title_box(p.title, p.room, p.margin, p.box_top, p.box_bottom);
        EXPECT_EQ(apart_from_texts(en.trace, eb), apart_from_texts(hr.trace, hb));
        // Every text of the English run is English: no text of the Croatian
        // run's but the credits, the ruler's figures and the user's title.
        std::set<std::string> croatian, english;
        for (const Call &c : hr.trace)
            if (c.name == "outtextxy")
                croatian.insert(c.text);
        for (const Call &c : en.trace)
            if (c.name == "outtextxy")
                english.insert(c.text);
        std::set<std::string> shared = {
            credits[0], credits[1], credits[2], "0          1/2          1", "Naslov", ""};
        for (const std::string &t : english)
            EXPECT_TRUE(!croatian.count(t) || shared.count(t)) << "\"" << t << "\"";
        if (run.program == std::string("KYMO-PHS")) {
            // The label drawn again for 1/8 and 2/8, and back to 1/8.
            for (const char *n : {"0", "1", "2"})
                EXPECT_TRUE(english.count(std::string("     Path difference of the waves: ")
                                              .append(n)
                                              .append("/8 of a wavelength")))
                    << n;
            EXPECT_EQ(english.size(), 3u + 3u);
        }
    }
}

// What the programs say on the console, in Croatian and in English: the
// driver file's errors with the prompt after them, and the two-wave
// programs' refusals of their parameter line.
TEST(English, TheConsolesMessagesInBothLanguages) {
    const std::string gen_hr = "[iknite bilo koji botun za prekid:",
                      other_hr = "[ikni bilo koji botun za prekid:",
                      prompt_en = "Hit any key to stop:";
    struct Case {
        const char *program;
        std::vector<std::string> args;
        std::string driver; // the language line added after it
        int status;
        std::string hr, en; // the whole output
    } cases[] = {
        // The language is taken before the lines before it.
        {"KYMO-GEN",
         {},
         "device = headless\nscale = 0\n",
         1,
         "Gre{ka: VGA.DRV, redak 2: neispravna vrijednost \"0\" za scale (cijeli broj od 1 do "
         "64)\n" +
             gen_hr,
         "Error: VGA.DRV, line 2: bad value \"0\" for scale (a whole number from 1 to 64)\n" +
             prompt_en},
        {"KYMO-STA",
         {},
         "device = glass\n",
         1,
         "Gre{ka: VGA.DRV, redak 1: neispravna vrijednost \"glass\" za device (window ili "
         "headless)\n" +
             other_hr,
         "Error: VGA.DRV, line 1: bad value \"glass\" for device (window or headless)\n" +
             prompt_en},
        {"KYMO-PHS",
         {},
         "colour = red\n",
         1,
         "Gre{ka: VGA.DRV, redak 1: nepoznat klju~ \"colour\"\n" + other_hr,
         "Error: VGA.DRV, line 1: unknown key \"colour\"\n" + prompt_en},
        {"KYMO-PHS",
         {},
         "keys = @3 x @2\n",
         1,
         "Gre{ka: VGA.DRV, redak 1: keys: \"@2\" je manji od prethodnog\n" + other_hr,
         "Error: VGA.DRV, line 1: keys: \"@2\" is smaller than the one before\n" + prompt_en},
        {"KYMO-COR",
         {"10", "50", "2.5", "45", "50", "1.97", "51", "4", "1", "15", "50", "3"},
         "device = headless\nframes = /proc/kymo-none\n",
         1,
         "Gre{ka: direktorij slika /proc/kymo-none se ne mo`e napraviti\n" + other_hr,
         "Error: frames folder /proc/kymo-none cannot be made\n" + prompt_en},
        {"KYMO-COR",
         {"10", "50", "2.5", "45", "50", "1.97", "51", "4", "1", "15", "50", "3"},
         "device = headless\nsums = /proc/kymo-none\n",
         1,
         "Gre{ka: datoteka zbrojeva /proc/kymo-none se ne mo`e otvoriti\n" + other_hr,
         "Error: sums file /proc/kymo-none cannot be opened\n" + prompt_en},
        {"KYMO-CTR",
         {"10", "50", "2.5", "45", "50", "1.97", "51", "4", "1", "15", "50", "3"},
         "device = headless\nrecord = x\nframes = ./x\n",
         1,
         "Gre{ka: VGA.DRV, redak 3: frames je ista datoteka kao record u retku 2\n" + other_hr,
         "Error: VGA.DRV, line 3: frames is the same file as record in line 2\n" + prompt_en},
        // The refusals of the parameter line, before the graphics mode.
        {"KYMO-COR",
         {"10"},
         "",
         2,
         "KYMO-COR: premalo parametara. Redom upi{ite usporenje, amplitudu, brzinu i\n"
         "frekvenciju prvog vala, amplitudu, brzinu i frekvenciju drugog vala, boje\n"
         "prvog, drugog i tre}eg vala, broj segmenata (1 do 54), debljinu niti\n"
         "(1 ili 3) i naslov u navodnicima, na primjer:\n"
         "  KYMO-COR 10 50 2.5 45 50 1.97 51 4 1 15 50 3\n",
         "KYMO-COR: too few parameters. Type in this order the slowdown, the amplitude,\n"
         "speed and frequency of the first wave, the amplitude, speed and frequency of\n"
         "the second wave, the colours of the first, second and third wave, the number\n"
         "of segments (1 to 54), the thickness of the string (1 or 3) and the title in\n"
         "quotes, for example:\n"
         "  KYMO-COR 10 50 2.5 45 50 1.97 51 4 1 15 50 3\n"},
        {"KYMO-CTR",
         {"10", "50", "2.5", "45", "50", "1.97", "51", "4", "1", "15", "55", "3"},
         "",
         2,
         "KYMO-CTR: broj segmenata mora biti izme|u 1 i 54\n",
         "KYMO-CTR: the number of segments must be between 1 and 54\n"},
        {"KYMO-COR",
         {"10", "50", "2.5", "45", "50", "1.97", "51", "4", "1", "15", "50", "2"},
         "",
         2,
         "KYMO-COR: debljina niti mora biti 1 ili 3\n",
         "KYMO-COR: the thickness of the string must be 1 or 3\n"},
        {"KYMO-COR",
         {"10", "inf", "2.5", "45", "50", "1.97", "51", "4", "1", "15", "50", "3"},
         "",
         2,
         "KYMO-COR: amplitude, brzine i frekvencije moraju biti kona~ni brojevi\n",
         "KYMO-COR: amplitudes, speeds and frequencies must be finite numbers\n"},
        {"KYMO-CTR",
         {"10", "50", "2.5", "45", "-32768", "1.97", "51", "4", "1", "15", "50", "3"},
         "",
         2,
         "KYMO-CTR: amplituda mora po iznosu biti manja od 32768\n",
         "KYMO-CTR: the amplitude must be less than 32768 either way\n"},
        {"KYMO-COR",
         {"10", "50", "0", "45", "50", "1.97", "51", "4", "1", "15", "50", "3"},
         "",
         2,
         "KYMO-COR: brzina vala ne smije biti 0\n",
         "KYMO-COR: the speed of a wave must not be 0\n"},
        {"KYMO-CTR",
         {"10", "50", "2.5", "45", "50", "-1e-31", "51", "4", "1", "15", "50", "3"},
         "",
         2,
         "KYMO-CTR: brzina vala mora po iznosu biti barem 1e-30\n",
         "KYMO-CTR: the speed of a wave must be at least 1e-30 either way\n"},
        {"KYMO-COR",
         {"10", "50", "2.5", "1.1e30", "50", "1.97", "51", "4", "1", "15", "50", "3"},
         "",
         2,
         "KYMO-COR: frekvencija mora po iznosu biti najvi{e 1e30\n",
         "KYMO-COR: the frequency must be at most 1e30 either way\n"},
    };
    for (const Case &c : cases)
        for (int language : {0, 1}) {
            std::string drv = c.driver + (language ? "language = en\n" : "language = hr\n");
            Outcome r = run_program(c.program, c.args, drv, "x");
            EXPECT_EQ(r.status, c.status) << c.program << " " << drv;
            EXPECT_EQ(r.out, language ? c.en : c.hr) << c.program << " " << drv;
        }
}

// The driver file's own messages in English, line by line, as read_driver
// gives them.
TEST(English, TheDriverFilesErrorsInEnglish) {
    std::string dir = temp_dir(), path = dir + "/VGA.DRV";
    struct Case {
        std::string text;
        std::string says; // after "PATH, line "
    } cases[] = {
        {std::string("language = en\n").append(4095, '#').append("\n"), "2: line too long"},
        {std::string("language = en\n# \0\n", 18), "2: character not allowed \\x00"},
        {"language = en\ndevice headless\n", "2: expected \"key = value\""},
        {"fps = 10001\nlanguage = en\n", "1: bad value \"10001\" for fps (a whole number from 0 "
                                         "to 10000)"},
        {"fullscreen = maybe\nlanguage = en\n",
         "1: bad value \"maybe\" for fullscreen (yes or no)"},
        {"language = en\nlimit = x\n", "2: bad value \"x\" for limit (a whole number from 0 to "
                                       "999999999)"},
        {"language = en\ntrace =\n", "2: empty value for trace"},
        {"length = 1001\nlanguage = en\n",
         "1: bad value \"1001\" for length (a number of metres, above 0 and at most 1000, e.g. "
         "1.5)"},
        {"language = en\nkeys = @0\n", "2: keys: bad call number \"@0\""},
        {"language = en\nkeys = shift\n", "2: keys: unknown key \"shift\""},
        {"language = en\nrecord = " + path + "\n", "2: record is the file " + path + " itself"},
        {"language = en\nsums = " + path + "\n", "2: sums is the file " + path + " itself"},
        {"language = en\ntrace = t\nsums = ./t\n", "3: sums is the same file as trace in line 2"},
        {"language = en\nframes = f\nsums = f/s.txt\n",
         "3: sums is in the frames folder of line 2"},
        {"language = en\nsums = f/s.txt\nframes = f/\n",
         "3: frames is the folder of the file sums of line 2"},
        // The last language line that says hr or en counts; one that says
        // anything else is refused in the language chosen.
        {"language = hr\nlanguage = en\nlanguage = de\n", "3: bad value \"de\" for language (hr or "
                                                          "en)"},
        {"\xef\xbb\xbf  language  =  en  \r\nlanguage = EN\r\n",
         "2: bad value \"EN\" for language (hr or en)"},
    };
    for (const Case &c : cases) {
        write_file(path, c.text);
        layer::Settings s;
        std::string err;
        EXPECT_EQ(layer::read_driver(path.c_str(), s, err), layer::driver_bad) << c.text;
        EXPECT_EQ(err, layer::printable(path) + ", line " + c.says) << c.text;
        EXPECT_EQ(s.language, 1);
    }
    struct Chosen {
        std::string text;
        int language;
    } chosen[] = {
        {"", 0},
        {"language = hr\n", 0},
        {"language = en\n", 1},
        {"language = en\nlanguage = hr\n", 0},
        {"# language = en\n", 0},
        {"language = en\r\n", 1},
    };
    for (const Chosen &c : chosen) {
        write_file(path, c.text);
        layer::Settings s;
        std::string err;
        EXPECT_EQ(layer::read_driver(path.c_str(), s, err), layer::driver_ok) << c.text << err;
        EXPECT_EQ(s.language, c.language) << c.text;
    }
}

namespace {

std::string fixture(const char *name) {
    return read_file(std::string(FIXTURES) + "/" + name);
}

// UPUTE's output with stdin_text as its keys, in a folder holding the
// driver file `here` (none when empty) and a user's configuration folder
// holding `own` (none when empty).
std::string upute(const std::string &here, const std::string &own) {
    std::string dir = temp_dir();
    if (!here.empty())
        write_file(dir + "/VGA.DRV", here);
    std::filesystem::create_directories(dir + "/config/kymo");
    if (!own.empty())
        write_file(dir + "/config/kymo/VGA.DRV", own);
    write_file(dir + "/in.txt", "x");
    Launch how;
    how.dir = dir;
    how.in = "in.txt";
    how.out = "out.txt";
    std::string config = dir + "/config";
    how.env = {{"XDG_CONFIG_HOME", config.c_str()}};
    pid_t pid = launch({program_path("UPUTE")}, how);
    int st = 0;
    if (pid < 0 || !wait_child(pid, 20000, st))
        return "(did not end)";
    return read_file(dir + "/out.txt");
}

} // namespace

TEST(English, UputeReadsTheLanguageFromTheDriverFileWhereTheGraphicsProgramsDo) {
    const std::string hr = fixture("upute.txt"), en = fixture("upute-en.txt");
    struct Case {
        const char *name;
        std::string here, own;
        const std::string &pages;
    } cases[] = {
        {"no driver file", "", "", hr},
        {"the current folder's", "language = en\n", "", en},
        {"the user's own", "", "device = window\nlanguage = en\n", en},
        {"the current folder's before the user's", "language = hr\n", "language = en\n", hr},
        {"a driver file with a bad line still chooses", "language = en\nscale = 0\n", "", en},
        {"a key other than hr and en chooses nothing", "language = english\n", "", hr},
    };
    for (const Case &c : cases)
        EXPECT_EQ(upute(c.here, c.own), c.pages) << c.name;
}

TEST(English, UputeSaysInEnglishThatItsTextCannotBeWritten) {
    std::string dir = temp_dir();
    write_file(dir + "/VGA.DRV", "language = en\n");
    write_file(dir + "/in.txt", "x");
    Launch how;
    how.dir = dir;
    how.in = "in.txt";
    how.out = "/dev/full";
    how.err = "err.txt";
    how.env = {{"XDG_CONFIG_HOME", dir.c_str()}, {"LC_ALL", "C"}};
    pid_t pid = launch({program_path("UPUTE")}, how);
    int st = 0;
    ASSERT_TRUE(pid > 0 && wait_child(pid, 20000, st));
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 1);
    EXPECT_EQ(read_file(dir + "/err.txt"),
              "UPUTE: the text cannot be written (No space left on device)\n");
}
