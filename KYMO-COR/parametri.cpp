// The parameter line of the two-wave programs, and their title.
//
// Thirteen arguments, in this order: the pause per frame; amplitude, speed
// and frequency of wave 1; the same of wave 2; the colours of wave 1, wave 2
// and the resultant; the segments of the string; the line thickness; the
// title. Whole numbers are read like atol and keep their low bits (8 for the
// colours, 16 for the segments and the thickness), decimals are read like
// atof and rounded to single precision, and a text that is not a number
// gives 0. The title is copied byte for byte, at most 54 of them.
//
// What the animation cannot draw or compute is refused before the graphics
// mode opens, with a text on the console and exit status 2: fewer than
// twelve numbers, segments outside 1 to 54 (a row holds 56 points, and the
// animation writes one beyond point rez), a thickness other than 1 or 3,
// amplitudes, speeds or frequencies that are not finite, an amplitude of
// 32768 or more either way (its samples would not fit 16 bits), a speed of
// 0 or below 1e-30 either way, and a frequency above 1e30 either way.
//
// The last two bounds keep the phase of every point, t * Omg + x / v, finite
// in single precision: the frame counter stays within -32768 to 32767 and
// the distance x within 0 to 55, so the phase stays below
// 32768 * 6.28e30 + 55 * 1e30, about 2.1e35, far from the largest float,
// 3.4e38.
#include "dva.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kymo {

const char *const premalo[2] = {
    "premalo parametara. Redom upi{ite usporenje, amplitudu, brzinu i\n"
    "frekvenciju prvog vala, amplitudu, brzinu i frekvenciju drugog vala, boje\n"
    "prvog, drugog i tre}eg vala, broj segmenata (1 do 54), debljinu niti\n"
    "(1 ili 3) i naslov u navodnicima, na primjer:",
    "too few parameters. Type in this order the slowdown, the amplitude,\n"
    "speed and frequency of the first wave, the amplitude, speed and frequency of\n"
    "the second wave, the colours of the first, second and third wave, the number\n"
    "of segments (1 to 54), the thickness of the string (1 or 3) and the title in\n"
    "quotes, for example:",
};

namespace {

// The other refusals, by language.
struct Odbijanja {
    const char *konacni, *amplituda, *nula, *brzina, *frekvencija, *segmenti, *debljina;
};
const Odbijanja odbijanja[2] = {
    {
        .konacni = "amplitude, brzine i frekvencije moraju biti kona~ni brojevi",
        .amplituda = "amplituda mora po iznosu biti manja od 32768",
        .nula = "brzina vala ne smije biti 0",
        .brzina = "brzina vala mora po iznosu biti barem 1e-30",
        .frekvencija = "frekvencija mora po iznosu biti najvi{e 1e30",
        .segmenti = "broj segmenata mora biti izme|u 1 i 54",
        .debljina = "debljina niti mora biti 1 ili 3",
    },
    {
        .konacni = "amplitudes, speeds and frequencies must be finite numbers",
        .amplituda = "the amplitude must be less than 32768 either way",
        .nula = "the speed of a wave must not be 0",
        .brzina = "the speed of a wave must be at least 1e-30 either way",
        .frekvencija = "the frequency must be at most 1e30 either way",
        .segmenti = "the number of segments must be between 1 and 54",
        .debljina = "the thickness of the string must be 1 or 3",
    },
};

// Bounds of frequency and speed that keep the phase finite (above).
constexpr float najvecaFrekvencija = 1e30f;
constexpr float najmanjaBrzina = 1e-30f;

// A whole number read like atol. strtol stops at the largest or smallest
// long where atol would overflow; the low bits are then taken through an
// unsigned type, where narrowing is always defined.
unsigned long cijeli(const char *s) {
    return (unsigned long)std::strtol(s, nullptr, 10);
}

// Its low 8 bits, in two's complement: 200 gives -56.
signed char osam(const char *s) {
    return (signed char)(unsigned char)cijeli(s);
}

// Its low 16 bits, in two's complement, as a float.
float sesnaest(const char *s) {
    return (float)(short)(unsigned short)cijeli(s);
}

// A decimal number read like atof, rounded to single precision. A value
// beyond the range of a float becomes infinite, and is refused as such.
float decimalni(const char *s) {
    return (float)std::strtod(s, nullptr);
}

// What the animation cannot take in one wave's amplitude, speed and
// frequency, or nullptr.
const char *val(float A, float v, float Ni) {
    const Odbijanja &o = odbijanja[jezik];
    if (!std::isfinite(A) || !std::isfinite(v) || !std::isfinite(Ni))
        return o.konacni;
    if (std::fabs(A) >= 32768)
        return o.amplituda;
    if (v == 0)
        return o.nula;
    if (std::fabs(v) < najmanjaBrzina)
        return o.brzina;
    if (std::fabs(Ni) > najvecaFrekvencija)
        return o.frekvencija;
    return nullptr;
}

} // namespace

const char *citaj(short argc, char **argv) {
    if (argc < 13)
        return premalo[jezik];
    brzi = pauza(argv[1]);
    A1 = decimalni(argv[2]);
    v1 = decimalni(argv[3]);
    Ni1 = decimalni(argv[4]);
    A2 = decimalni(argv[5]);
    v2 = decimalni(argv[6]);
    Ni2 = decimalni(argv[7]);
    col1 = osam(argv[8]);
    col2 = osam(argv[9]);
    col3 = osam(argv[10]);
    rez = sesnaest(argv[11]);
    debljina = sesnaest(argv[12]);
    // A line that ends after the twelfth number has an empty title.
    const char *s = argc > 13 ? argv[13] : "";
    int n = 0;
    for (; n < 54 && s[n] != 0; n++)
        naslov[n] = s[n];
    naslov[n] = 0;

    if (rez < 1 || rez > 54)
        return odbijanja[jezik].segmenti;
    if (debljina != 1 && debljina != 3)
        return odbijanja[jezik].debljina;
    const char *zasto = val(A1, v1, Ni1);
    if (!zasto)
        zasto = val(A2, v2, Ni2);
    if (zasto)
        return zasto;
    kutneBrzine();
    return nullptr;
}

void InitVar(short argc, char **argv) {
    const char *zasto = citaj(argc, argv);
    if (!zasto)
        return;
    const char *ime = program.drugi == zrcalno ? "KYMO-CTR" : "KYMO-COR";
    std::printf("%s: %s\n", ime, zasto);
    if (zasto == premalo[jezik])
        std::printf("  %s 10 50 2.5 45 50 1.97 51 4 1 15 50 3\n", ime);
    std::exit(2);
}

// The title in the title box, from column 200 whatever its length.
void Naslov() {
    outtextxy(200, 20, naslov);
}

// The two-wave programs draw no markers.
void Oznake() {}

} // namespace kymo
