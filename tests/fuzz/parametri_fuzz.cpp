// The parameter line of KYMO-COR and KYMO-CTR under arbitrary input. Reading
// any line must neither crash nor overflow nor write outside a buffer, and a
// line that is accepted must animate safely: in a run that starts where the
// frame counter is small and one that runs past its largest value, with the
// sources switched off halfway, with wave 2 placed directly and mirrored,
// every phase stays finite, every sample stays within its amplitude and
// nothing is written beyond point rez + 1 of a row.
//
// The input is the argument texts one after the other, each ended by a zero
// byte, at most 14 of them. With KYMO_LIBFUZZER this is a libFuzzer target
// built by clang++ with the address and undefined-behaviour sanitizers;
// otherwise a test that feeds it random lines from a fixed seed.
#include "dva.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace kymo;

namespace {

// How many lines were accepted and animated.
int animirano = 0;

// What a line broke, or nullptr.
const char *probaj(const uint8_t *data, size_t size) {
    std::vector<char> tekst(data, data + size);
    tekst.push_back(0);
    char ime[] = "KYMO-COR";
    char *argv[16] = {ime};
    short argc = 1;
    for (size_t p = 0; p < size && argc < 15; p += std::strlen(&tekst[p]) + 1)
        argv[argc++] = &tekst[p];
    argv[argc] = nullptr;

    const char *zasto = citaj(argc, argv);
    if (std::strlen(naslov) > 54)
        return "title longer than 54";
    if (zasto) {
        for (const char *c = zasto; *c; c++)
            if ((unsigned char)*c >= 0x80)
                return "refusal not in 7 bits";
        return nullptr;
    }
    if (!(rez >= 1 && rez <= 54) || !(debljina == 1 || debljina == 3))
        return "segments or thickness accepted out of range";
    if (brzi < 0)
        return "negative pause";
    animirano++;

    for (Smjestaj s : {izravno, zrcalno})
        for (short od : {(short)100, (short)32700}) {
            std::memset(kymo::y1, 0, sizeof kymo::y1);
            std::memset(kymo::y2, 0, sizeof kymo::y2);
            std::memset(kymo::y3, 0, sizeof kymo::y3);
            poc1 = poc2 = kraj1 = kraj2 = 0;
            KutP2 = 0;
            stop = 0;
            for (t = od; t != (short)(od + 100); t++) {
                if (t == od + 50)
                    stop = 1;
                val1();
                val2(s);
                rezultanta();
                if (!std::isfinite(KutK1) || !std::isfinite(KutK2))
                    return "phase not finite";
                for (int r = 0; r < 2; r++)
                    for (int e = 0; e < 56; e++) {
                        if (std::abs(kymo::y1[r][e]) > std::fabs(A1) ||
                            std::abs(kymo::y2[r][e]) > std::fabs(A2))
                            return "sample beyond its amplitude";
                        if (e > rez + 1 && (kymo::y1[r][e] || kymo::y2[r][e] || kymo::y3[r][e]))
                            return "entry beyond rez + 1 written";
                    }
            }
        }
    return nullptr;
}

} // namespace

#ifdef KYMO_LIBFUZZER

// Built without the graphics layer and the animation cycle: the title is
// never drawn and InitVar, which would use the program table, never called.
void outtextxy(int, int, const char *) {}
namespace kymo {
const Program program = {};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (const char *zasto = probaj(data, size)) {
        std::fprintf(stderr, "%s\n", zasto);
        std::abort();
    }
    return 0;
}

#else

#include <gtest/gtest.h>
#include <random>
#include <string>

TEST(ParameterLineFuzz, RandomLines) {
    // The instructions' example with some of its arguments replaced by texts
    // near the limits, numbers of every kind or bytes at random, and now and
    // then shortened or lengthened.
    const char *primjer[] = {"10", "50", "2.5", "45", "50", "1.97",  "51",
                             "4",  "1",  "15",  "50", "3",  "NASLOV"};
    const char *rijeci[] = {
        "0",        "1",      "3",       "54",    "55",    "-1",         "2.5",
        "1e30",     "1.1e30", "1e-30",   "1e-31", "1e-38", "-1e-40",     "1e38",
        "-0",       "inf",    "nan",     "1e39",  "1e400", "32767",      "32768",
        "-32767.5", "65586",  "200",     "-56",   "0x1p3", "4294967297", "99999999999999999999",
        "abc",      " 7",     "12abc",   "",      "+",     "-",          ".",
        "e5",       "1e",     "\xf8\xff"};
    std::mt19937 slucaj(20240601);
    for (int n = 0; n < 100000; n++) {
        int koliko = slucaj() % 8 ? 12 + (int)(slucaj() % 3) : (int)(slucaj() % 16);
        std::string ulaz;
        for (int k = 0; k < koliko; k++) {
            unsigned izbor = slucaj() % 8;
            if (izbor < 5) {
                ulaz += primjer[k % 13];
            } else if (izbor < 7) {
                ulaz += rijeci[slucaj() % (sizeof rijeci / sizeof *rijeci)];
            } else {
                int duljina = (int)(slucaj() % 70);
                for (int b = 0; b < duljina; b++)
                    ulaz += (char)(1 + slucaj() % 255);
            }
            ulaz += '\0';
        }
        const char *zasto = probaj((const uint8_t *)ulaz.data(), ulaz.size());
        if (zasto)
            FAIL() << zasto << " (line " << n << ")";
    }
    // Enough of them reach the animation.
    EXPECT_GT(animirano, 10000);
}

#endif
