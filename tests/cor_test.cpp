// KYMO-COR and KYMO-CTR: the parameter line, the two waves stepped frame by
// frame, and the two programs run in the headless device.
#include "dva.h"
#include "harness.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

using namespace kymo;

namespace {

// The instructions' example: twelve numbers, no title.
std::vector<std::string> primjer() {
    return {"10", "50", "2.5", "45", "50", "1.97", "51", "4", "1", "15", "50", "3"};
}

// The example with the number at position pos (1 to 12) replaced.
std::vector<std::string> primjer(size_t pos, const std::string &tekst) {
    std::vector<std::string> a = primjer();
    a.at(pos - 1) = tekst;
    return a;
}

// The parameter line as the user types it after the program name.
const char *procitaj(std::vector<std::string> a) {
    std::vector<char *> argv{const_cast<char *>("KYMO-COR")};
    for (std::string &s : a)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    return citaj((short)(argv.size() - 1), argv.data());
}

// The variable read from position pos (1 to 12) of the parameter line.
double vrijednost(int pos) {
    const double v[] = {NAN, (double)brzi, A1,           v1,           Ni1, A2,      v2,
                        Ni2, (double)col1, (double)col2, (double)col3, rez, debljina};
    return v[pos];
}

// The run start of play, from empty sample buffers.
void pocetak() {
    std::memset(kymo::y1, 0, sizeof kymo::y1);
    std::memset(kymo::y2, 0, sizeof kymo::y2);
    std::memset(kymo::y3, 0, sizeof kymo::y3);
    pocni();
}

// The samples of one frame, as the frame of the program with wave 2 placed
// as s computes them.
void korak(Smjestaj s) {
    val1();
    val2(s);
    rezultanta();
}

bool traje() {
    return poc1 <= rez || poc2 <= rez;
}

// A key read in the key poll of the frame t.
void tipka() {
    ch = 'x';
    program.tipka();
}

Outcome pokreni(const std::string &ime, const std::vector<std::string> &args,
                const std::string &keys, const std::string &vise = "") {
    return run_program(ime, args, "device = headless\nfps = 0\nkeys = " + keys + "\n" + vise);
}

bool sedmobitni(const std::string &s) {
    for (char c : s)
        if ((unsigned char)c >= 0x80)
            return false;
    return true;
}

} // namespace

TEST(ParameterLine, TheInstructionsExample) {
    ASSERT_EQ(procitaj(primjer()), nullptr);
    EXPECT_EQ(brzi, 10);
    EXPECT_EQ(A1, 50.0f);
    EXPECT_EQ(v1, 2.5f);
    EXPECT_EQ(Ni1, 45.0f);
    EXPECT_EQ(A2, 50.0f);
    EXPECT_EQ((double)v2, 1.9700000286102295);
    EXPECT_EQ(Ni2, 51.0f);
    EXPECT_EQ(col1, 4);
    EXPECT_EQ(col2, 1);
    EXPECT_EQ(col3, 15);
    EXPECT_EQ(rez, 50.0f);
    EXPECT_EQ(debljina, 3.0f);
    EXPECT_STREQ(naslov, "");
    // Omg = Ni * 6.28, rounded to single precision.
    EXPECT_EQ(Omg1, 282.6f);
    EXPECT_EQ(Omg2, 320.28f);
}

TEST(ParameterLine, NumbersAreReadLikeAtolAndAtof) {
    struct {
        int pos;
        const char *tekst;
        double vrijednost;
    } slucajevi[] = {
        // The pause: read like atol, then held within 0 to 127.
        {1, "0", 0},
        {1, "127", 127},
        {1, "300", 127},
        {1, "-5", 0},
        {1, "12abc", 12},
        {1, "abc", 0},
        {1, "99999999999999999999", 127},
        // Decimals, rounded to single precision; not a number gives 0.
        {2, "abc", 0},
        {2, "-20.5", -20.5},
        {2, "  1e2", 100},
        {3, "0.1", (double)0.1f},
        {4, "45.5xyz", 45.5},
        // Colours keep their low 8 bits.
        {8, "12abc", 12},
        {8, "200", -56},
        {9, "271", 15},
        {10, "-1", -1},
        {10, "7.9", 7},
        // Segments and thickness keep their low 16 bits.
        {11, "7.9", 7},
        {11, "+54", 54},
        {11, "65586", 50},
        {12, "65539", 3},
        {12, "1", 1},
    };
    for (const auto &c : slucajevi) {
        ASSERT_EQ(procitaj(primjer(c.pos, c.tekst)), nullptr) << c.pos << " " << c.tekst;
        EXPECT_EQ(vrijednost(c.pos), c.vrijednost) << c.pos << " " << c.tekst;
    }
}

// Titles as typed and as the title box shows them, in the PC's bytes.
struct Upis {
    std::string upisan, prikazan;
};

std::string puta(int n, const std::string &s) {
    std::string r;
    for (int i = 0; i < n; i++)
        r += s;
    return r;
}

const std::vector<Upis> &naslovi() {
    static const std::vector<Upis> n = {
        // 7-bit titles, the letters of the 7-bit variant included, as typed.
        {"VALOVI NA NITI", "VALOVI NA NITI"},
        {"[TO JE ~UDO: `uti | }ao; ]UP@\\", "[TO JE ~UDO: `uti | }ao; ]UP@\\"},
        {std::string(60, 'N'), std::string(54, 'N')},
        // UTF-8: the Croatian letters in their 7-bit bytes.
        {"\u017ei\u010dana nit", "`i~ana nit"},
        {"\u0161\u0107\u010d\u017e\u0111 \u0160\u0106\u010c\u017d\u0110", "{}~`| []^@\\"},
        // Cut at 54 letters, where a cut at 54 bytes would split the 54th or
        // keep 27 two-byte letters.
        {std::string(53, 'N') + "\u017ex", std::string(53, 'N') + "`"},
        {puta(60, "\u0161"), std::string(54, '{')},
        {"\u0160" + std::string(60, 'a'), "[" + std::string(53, 'a')},
        // Other letters: those of code page 437 in its bytes, the rest '?'.
        {"45\u00b0 \u00e9 \u03c0 \u00b2", "45\xf8 \x82 \xe3 \xfd"},
        {"\u03bb = 2\u03c0v, \u2192 \U0001F30A", "? = 2\xe3v, ? ?"},
        // Not UTF-8: byte for byte, cut at 54 bytes.
        {"[TO JE ~UDO: \xf8", "[TO JE ~UDO: \xf8"},
        {"\xc5\xbe\xc5", "\xc5\xbe\xc5"},                   // a letter cut short at the end
        {"\xc5\xbe\xbe", "\xc5\xbe\xbe"},                   // a stray continuation byte
        {"\xc0\xaf \xe0\x80\xaf", "\xc0\xaf \xe0\x80\xaf"}, // overlong forms of '/'
        {"\xed\xa0\x80 \xf4\x90\x80\x80",
         "\xed\xa0\x80 \xf4\x90\x80\x80"}, // a surrogate, above U+10FFFF
        {std::string(60, '\x82'), std::string(54, '\x82')},
        {"\xc5\xbe" + std::string(60, 'a') + "\xff", "\xc5\xbe" + std::string(52, 'a')},
    };
    return n;
}

TEST(ParameterLine, TheTitle) {
    struct {
        std::vector<std::string> iza; // the arguments after the twelve numbers
        std::string naslov;
    } slucajevi[] = {
        {{}, ""},
        {{"PRVI", "DRUGI"}, "PRVI"},
        {{"PRVI [UM", "DRUGI"}, "PRVI [UM"},
    };
    for (const auto &c : slucajevi) {
        std::vector<std::string> a = primjer();
        a.insert(a.end(), c.iza.begin(), c.iza.end());
        ASSERT_EQ(procitaj(a), nullptr);
        EXPECT_EQ(std::string(naslov), c.naslov);
    }
    // The parameter line copies the title's bytes, the first 54 of them; the
    // letters typed in UTF-8 are already in the PC's bytes when it reads them
    // (the programs' main), which the test below sees in the programs.
    for (const Upis &n : naslovi()) {
        std::vector<std::string> a = primjer();
        a.push_back(n.upisan);
        ASSERT_EQ(procitaj(a), nullptr);
        EXPECT_EQ(std::string(naslov), n.upisan.substr(0, 54)) << n.upisan;
    }
}

TEST(ParameterLine, WhatCannotBeAnimatedIsRefused) {
    struct {
        int pos;
        const char *tekst;
        const char *zasto; // a word of the refusal, or nullptr: accepted
    } slucajevi[] = {
        {11, "1", nullptr},           {11, "54", nullptr},      {11, "0", "segmenata"},
        {11, "55", "segmenata"},      {11, "-1", "segmenata"},  {11, "abc", "segmenata"},
        {12, "1", nullptr},           {12, "2", "debljina"},    {12, "0", "debljina"},
        {3, "0", "brzina"},           {6, "-0", "brzina"},      {3, "abc", "brzina"},
        {6, "1e-31", "brzina"},       {3, "1e-30", nullptr},    {6, "-1e-30", nullptr},
        {2, "32767.5", nullptr},      {5, "-32767.5", nullptr}, {2, "32768", "amplituda"},
        {5, "-32768", "amplituda"},   {4, "1e30", nullptr},     {7, "-1e30", nullptr},
        {4, "1.1e30", "frekvencija"}, {2, "inf", "kona~ni"},    {4, "nan", "kona~ni"},
        {6, "-infinity", "kona~ni"},  {7, "1e39", "kona~ni"}, // finite as a double, not as a float
        {5, "1e400", "kona~ni"},
    };
    for (const auto &c : slucajevi) {
        const char *m = procitaj(primjer(c.pos, c.tekst));
        if (!c.zasto) {
            EXPECT_EQ(m, nullptr) << c.pos << " " << c.tekst << ": " << m;
            continue;
        }
        ASSERT_NE(m, nullptr) << c.pos << " " << c.tekst;
        EXPECT_NE(std::strstr(m, c.zasto), nullptr) << c.pos << " " << c.tekst << ": " << m;
        EXPECT_TRUE(sedmobitni(m));
    }
    // Fewer than twelve numbers.
    EXPECT_EQ(procitaj({}), premalo[0]);
    std::vector<std::string> jedanaest = primjer();
    jedanaest.pop_back();
    EXPECT_EQ(procitaj(jedanaest), premalo[0]);
}

TEST(ParameterLine, TheBoundsKeepThePhaseFinite) {
    // The largest frequency, the smallest speed and the largest amplitude
    // accepted, stepped where the frame counter is largest and past it.
    std::vector<std::string> a = {"0",     "-32767.5", "1e-30", "1e30", "32767.5", "-1e-30",
                                  "-1e30", "4",        "1",     "15",   "54",      "1"};
    ASSERT_EQ(procitaj(a), nullptr);
    for (Smjestaj s : {izravno, zrcalno}) {
        pocetak();
        t = 32700;
        for (int n = 0; n < 200; n++, t++) {
            if (n == 100)
                tipka();
            korak(s);
            ASSERT_TRUE(std::isfinite(KutK1) && std::isfinite(KutK2)) << t;
            for (int e = 0; e < 56; e++)
                ASSERT_TRUE(std::abs(kymo::y1[ovaj()][e]) <= 32767 &&
                            std::abs(kymo::y2[ovaj()][e]) <= 32767);
        }
    }
}

TEST(TwoWaves, TheExampleFrontsAndTails) {
    // The frame in which each front and tail first reaches a distance from
    // its source; the key is read in the frame t = 400. Both programs give
    // each wave the same timing.
    signed char *const brojila[] = {&kraj1, &kraj2, &poc1, &poc2};
    struct {
        int brojilo, tocka, t;
    } ocekivano[] = {
        {1, 1, 107},                // wave 2's front leaves its source
        {0, 1, 121},                // wave 1's front leaves its source
        {0, 51, 261},               // wave 1's front stops beyond the far end
        {1, 51, 263}, {3, 1, 416},  // the tails leave the sources
        {2, 1, 428},  {2, 51, 567}, // and pass the far end
        {3, 51, 572},
    };
    for (Smjestaj s : {izravno, zrcalno}) {
        ASSERT_EQ(procitaj(primjer()), nullptr);
        pocetak();
        int kada[4][60];
        for (auto &k : kada)
            for (int &v : k)
                v = -1;
        int susret = -1, tockaSusreta = -1;
        for (; traje(); t++) {
            ASSERT_LT(t, 1000);
            if (t == 400)
                tipka();
            korak(s);
            for (int b = 0; b < 4; b++)
                if (kada[b][*brojila[b]] < 0)
                    kada[b][*brojila[b]] = t;
            // Wave 2's front stands at string point rez - kraj2 in KYMO-CTR.
            if (susret < 0 && kraj1 >= rez - kraj2) {
                susret = t;
                tockaSusreta = kraj1 == rez - kraj2 ? kraj1 : -1;
            }
        }
        for (const auto &o : ocekivano)
            EXPECT_EQ(kada[o.brojilo][o.tocka], o.t) << s << " " << o.brojilo << " " << o.tocka;
        EXPECT_EQ(t - 1, 572) << "the last frame of the run";
        if (s == zrcalno) {
            // The fronts meet: the first frame in which wave 1's front is no
            // longer left of wave 2's finds both on the same point, 24.
            EXPECT_EQ(susret, 185);
            EXPECT_EQ(tockaSusreta, 24);
        }
    }
}

TEST(TwoWaves, IdenticalWaves) {
    std::vector<std::string> a = {"0",  "50", "2.5", "45", "50", "2.5",
                                  "45", "4",  "1",   "15", "50", "3"};
    for (Smjestaj s : {izravno, zrcalno}) {
        ASSERT_EQ(procitaj(a), nullptr);
        pocetak();
        for (; traje(); t++) {
            ASSERT_LT(t, 1000);
            if (t == 300)
                tipka();
            korak(s);
            ASSERT_EQ(kraj1, kraj2);
            ASSERT_EQ(poc1, poc2);
            for (int r = 0; r < 2; r++)
                for (int p = 0; p <= 50; p++) {
                    if (s == izravno) {
                        // Wave 2 equals wave 1; the resultant is twice it.
                        ASSERT_EQ(kymo::y2[r][p], kymo::y1[r][p]) << t;
                        ASSERT_EQ(kymo::y3[r][p], 2 * kymo::y1[r][p]) << t;
                    } else {
                        // Wave 2 is wave 1's mirror image; so is the resultant
                        // of itself.
                        ASSERT_EQ(kymo::y2[r][50 - p], kymo::y1[r][p]) << t;
                        ASSERT_EQ(kymo::y3[r][50 - p], kymo::y3[r][p]) << t;
                    }
                }
        }
    }
}

TEST(TwoWaves, TheShortestAndTheLongestString) {
    // The fronts stop one point beyond the far end: point 2 or point 55, the
    // last entry of a row. Wave 2's point beyond the left end in KYMO-CTR
    // has no entry, and nothing is written beyond point rez + 1.
    for (int r : {1, 54})
        for (Smjestaj s : {izravno, zrcalno}) {
            ASSERT_EQ(procitaj(primjer(11, std::to_string(r))), nullptr);
            pocetak();
            int najdalje1 = 0, najdalje2 = 0;
            for (; traje(); t++) {
                ASSERT_LT(t, 1000);
                if (t == 400)
                    tipka();
                korak(s);
                najdalje1 = std::max<int>(najdalje1, kraj1);
                najdalje2 = std::max<int>(najdalje2, kraj2);
                for (int red = 0; red < 2; red++) {
                    for (int e = r + 2; e < 56; e++)
                        ASSERT_TRUE(kymo::y1[red][e] == 0 && kymo::y2[red][e] == 0)
                            << r << " " << s;
                    if (s == zrcalno) {
                        ASSERT_EQ(kymo::y2[red][r + 1], 0) << r;
                    }
                }
            }
            EXPECT_EQ(najdalje1, r + 1);
            EXPECT_EQ(najdalje2, r + 1);
        }
}

TEST(TwoWavePrograms, TheExampleRun) {
    // The key read in the frame t = 400: the run ends after the frame
    // t = 572, with 473 frames, in both programs; then the script is used up,
    // and the Esc that follows ends the program.
    Outcome cor = pokreni("KYMO-COR", primjer(), "space @301 x");
    Outcome ctr = pokreni("KYMO-CTR", primjer(), "space @301 x");
    ASSERT_EQ(cor.status, 0);
    ASSERT_EQ(ctr.status, 0);
    std::vector<Frame> fc = frames_of(cor.trace), ft = frames_of(ctr.trace);
    ASSERT_EQ(fc.size(), 473u);
    ASSERT_EQ(ft.size(), 473u);
    int nesimetricni = 0;
    for (size_t k = 0; k < fc.size(); k++) {
        for (const Frame *f : {&fc[k], &ft[k]}) {
            ASSERT_EQ(f->shown.size(), 3u);
            ASSERT_EQ(f->pause, 10);
            // The resultant, wave 2 and wave 1 on top, each through 51
            // points; the resultant is their point sum.
            const Polyline &w3 = f->shown[0], &w2 = f->shown[1], &w1 = f->shown[2];
            ASSERT_EQ(w3.colour, 15);
            ASSERT_EQ(w2.colour, 1);
            ASSERT_EQ(w1.colour, 4);
            ASSERT_EQ(w1.points.size(), 51u);
            for (size_t p = 0; p <= 50; p++)
                ASSERT_EQ(w3.sample(p), w1.sample(p) + w2.sample(p)) << k << " " << p;
            // The erase bar after the strings are erased.
            ASSERT_GE(f->calls.size(), 2u);
            const Call &fill = f->calls[f->calls.size() - 2], &bar = f->calls.back();
            if (k + 1 < fc.size()) {
                ASSERT_EQ(fill.name, "setfillstyle");
                ASSERT_EQ(fill.a, (std::vector<long long>{1, 7}));
                ASSERT_EQ(bar.name, "bar");
                ASSERT_EQ(bar.a, (std::vector<long long>{15, 167, 30, 181}));
            }
        }
        // Wave 1 is the same in both programs; wave 2 of KYMO-CTR is the
        // mirror image of KYMO-COR's, which enters from the left end.
        const Polyline &c1 = fc[k].shown[2], &c2 = fc[k].shown[1];
        const Polyline &t1 = ft[k].shown[2], &t2 = ft[k].shown[1];
        for (size_t p = 0; p <= 50; p++) {
            ASSERT_EQ(t1.sample(p), c1.sample(p)) << k << " " << p;
            ASSERT_EQ(t2.sample(50 - p), c2.sample(p)) << k << " " << p;
        }
        nesimetricni += c2.sample(0) != c2.sample(50);
    }
    EXPECT_GT(nesimetricni, 100);
}

TEST(TwoWavePrograms, AKeyWaitingAtTheStartLeavesTheStringAtRest) {
    // Left arrow gives two codes: the first starts the run, the second is
    // read by the first key poll and switches the sources off. The run ends
    // after rez + 1 frames, every string at rest in every frame.
    for (const char *ime : {"KYMO-COR", "KYMO-CTR"}) {
        Outcome r = pokreni(ime, primjer(), "left");
        EXPECT_EQ(r.status, 0);
        std::vector<Frame> f = frames_of(r.trace);
        ASSERT_EQ(f.size(), 51u) << ime;
        for (const Frame &fr : f) {
            ASSERT_EQ(fr.shown.size(), 3u);
            for (const Polyline &s : fr.shown)
                for (size_t p = 0; p < s.points.size(); p++)
                    ASSERT_EQ(s.sample(p), 0) << ime;
        }
    }
}

TEST(TwoWavePrograms, TheColumnsOfTheShortestAndTheLongestString) {
    // Point x at column (x * 600) / rez + 20, truncated.
    struct {
        const char *rez;
        std::vector<std::pair<size_t, long long>> stupci; // point, column
        size_t tocaka;
    } slucajevi[] = {
        {"1", {{0, 20}, {1, 620}}, 2},
        {"54", {{0, 20}, {1, 31}, {27, 320}, {53, 608}, {54, 620}}, 55},
    };
    for (const auto &c : slucajevi)
        for (const char *ime : {"KYMO-COR", "KYMO-CTR"}) {
            Outcome r = pokreni(ime, primjer(11, c.rez), "space @200 x");
            EXPECT_EQ(r.status, 0);
            std::vector<Frame> f = frames_of(r.trace);
            ASSERT_GT(f.size(), 100u);
            for (const Polyline &s : f[100].shown) {
                ASSERT_EQ(s.points.size(), c.tocaka) << ime << " " << c.rez;
                for (auto [p, stupac] : c.stupci)
                    EXPECT_EQ(s.points[p].first, stupac) << ime << " " << c.rez << " " << p;
            }
        }
}

TEST(TwoWavePrograms, TheStaticScreen) {
    const std::string natpis = "VALOVI NA NITI";
    for (const char *ime : {"KYMO-COR", "KYMO-CTR"}) {
        std::vector<std::string> a = primjer();
        a.push_back(natpis);
        Outcome r = pokreni(ime, a, "esc");
        EXPECT_EQ(r.status, 0);
        // Every call up to the strings at rest, without texts; then the
        // texts of the title and the maker.
        std::vector<std::string> pozivi;
        std::vector<std::string> tekstovi;
        for (const Call &c : r.trace) {
            if (c.name == "setlinestyle" && c.a[0] == 4)
                break;
            std::string s = c.name;
            for (long long v : c.a)
                s.append(" ").append(std::to_string(v));
            pozivi.push_back(s);
            if (c.name == "outtextxy" && c.a[1] != 342 && c.a[1] != 340)
                tekstovi.push_back(c.text);
        }
        std::vector<std::string> ocekivano = {"initgraph 9 1", "setrgbpalette 0 39 30 30",
                                              "setlinestyle 0 0 3", "setlinestyle 0 0 1"};
        for (int j = 0; j <= 1; j++) {
            std::vector<std::string> stranica = {
                "setactivepage " + std::to_string(j),
                "cleardevice",
                "setcolor 8",
                "outtextxy 504 332",
                "outtextxy 529 342",
                "setcolor 4",
                "outtextxy 500 330",
                "outtextxy 525 340",
                "setcolor 8",
                "setfillstyle 1 1",
                "bar3d 50 17 590 30 0 1",
                "setcolor 9",
                "rectangle 49 16 589 29",
                "setcolor 11",
                "outtextxy 200 20",
                "setcolor 8",
                "setfillstyle 1 7",
                "bar3d 5 65 632 295 0 1",
                "setcolor 15",
                "rectangle 4 64 631 294",
            };
            ocekivano.insert(ocekivano.end(), stranica.begin(), stranica.end());
        }
        ocekivano.push_back("setvisualpage 1");
        ocekivano.push_back("setlinestyle 0 0 3");
        ocekivano.push_back("setcolor 15"); // the resultant at rest begins
        EXPECT_EQ(pozivi, ocekivano) << ime;
        std::string autor = "Brumo TEKA\xf8 inc.";
        EXPECT_EQ(tekstovi, (std::vector<std::string>{autor, autor, natpis, autor, autor, natpis}))
            << ime;
    }
}

TEST(TwoWavePrograms, TheTitleAsTypedIsDrawnInThePCsBytes) {
    // The title of each page, as the trace shows outtextxy's text.
    for (const char *ime : {"KYMO-COR", "KYMO-CTR"})
        for (const Upis &n : naslovi()) {
            std::vector<std::string> a = primjer();
            a.push_back(n.upisan);
            Outcome r = pokreni(ime, a, "esc");
            EXPECT_EQ(r.status, 0);
            std::vector<std::string> tekstovi;
            for (const Call &c : r.trace)
                if (c.name == "outtextxy" && c.a == std::vector<long long>{200, 20})
                    tekstovi.push_back(c.text);
            EXPECT_EQ(tekstovi, (std::vector<std::string>{n.prikazan, n.prikazan}))
                << ime << " " << n.upisan;
        }
}

TEST(TwoWavePrograms, ALongTitleEndsAtColumn631) {
    // 60 underscores, cut to 54: the underscore fills the bottom row of its
    // cell, so the title's last pixel is at column 200 + 54 * 8 - 1 = 631.
    std::vector<std::string> a = primjer();
    a.push_back(std::string(60, '_'));
    Outcome r = pokreni("KYMO-COR", a, "esc", "frames = f");
    EXPECT_EQ(r.status, 0);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(read_png(r.dir + "/f/000001.png", px, w, h));
    ASSERT_EQ(w, 640);
    int prvi = -1, zadnji = -1;
    for (int x = 0; x < w; x++)
        if (px[27 * w + x] == 11) {
            zadnji = x;
            if (prvi < 0)
                prvi = x;
        }
    EXPECT_EQ(prvi, 200);
    EXPECT_EQ(zadnji, 631);
}

TEST(TwoWavePrograms, RefusalsComeBeforeTheGraphicsMode) {
    struct {
        const char *ime;
        std::vector<std::string> args;
    } slucajevi[] = {
        {"KYMO-COR", {}},
        {"KYMO-CTR", {"10", "50", "2.5"}},
        {"KYMO-COR", primjer(11, "55")},
        {"KYMO-CTR", primjer(12, "2")},
        {"KYMO-COR", primjer(3, "0")},
        {"KYMO-CTR", primjer(5, "40000")},
        {"KYMO-COR", primjer(7, "nan")},
    };
    for (const auto &c : slucajevi) {
        Outcome r = pokreni(c.ime, c.args, "esc");
        EXPECT_EQ(r.status, 2) << c.ime << " " << c.args.size();
        EXPECT_TRUE(r.trace.empty()) << c.ime; // no graphics call at all
        EXPECT_EQ(r.out.rfind(std::string(c.ime) + ": ", 0), 0u) << r.out;
        EXPECT_TRUE(sedmobitni(r.out));
        if (c.args.size() < 12) {
            std::string redak =
                "\n  " + std::string(c.ime) + " 10 50 2.5 45 50 1.97 51 4 1 15 50 3\n";
            EXPECT_NE(r.out.find(redak), std::string::npos) << r.out;
        }
    }
}
