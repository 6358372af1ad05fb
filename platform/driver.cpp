// The driver file VGA.DRV and the key script it may carry.
//
// The file is text: "key = value" lines, lines whose first non-blank
// character is '#' are comments, blank lines are skipped. A key may appear
// more than once; its last value counts. Every error names the file and line,
// in the programs' Croatian 7-bit encoding, since it is printed after
// "Gre{ka: ".
#include "layer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace layer {
namespace {

std::string trim(const std::string &s) {
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// A whole number from lo to hi, written in decimal digits alone.
bool number(const std::string &s, long lo, long hi, long &out) {
    if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::strtol(s.c_str(), nullptr, 10);
    return out >= lo && out <= hi;
}

struct Named {
    const char *name;
    int code; // the character code, or the scan code when two is set
    bool two; // gives 0 and then code
};
const Named named_keys[] = {
    {"esc", 27, false},      {"enter", 13, false}, {"space", 32, false}, {"tab", 9, false},
    {"backspace", 8, false}, {"left", 75, true},   {"right", 77, true},  {"up", 72, true},
    {"down", 80, true},      {"home", 71, true},   {"end", 79, true},    {"pgup", 73, true},
    {"pgdn", 81, true},      {"ins", 82, true},    {"del", 83, true},    {"f1", 59, true},
    {"f2", 60, true},        {"f3", 61, true},     {"f4", 62, true},     {"f5", 63, true},
    {"f6", 64, true},        {"f7", 65, true},     {"f8", 66, true},     {"f9", 67, true},
    {"f10", 68, true},
};

bool key_codes(const std::string &tok, std::string &codes) {
    long n;
    if (number(tok, 0, 255, n)) {
        codes += (char)n;
        return true;
    }
    if (tok.size() == 1 && tok[0] > ' ' && tok[0] < 0x7F && !(tok[0] >= '0' && tok[0] <= '9') &&
        tok[0] != '@') {
        codes += tok[0];
        return true;
    }
    for (const Named &k : named_keys)
        if (strcasecmp(tok.c_str(), k.name) == 0) {
            if (k.two)
                codes += '\0';
            codes += (char)k.code;
            return true;
        }
    return false;
}

} // namespace

bool parse_keys(const std::string &script, std::vector<KeyGroup> &groups, std::string &err) {
    groups.clear();
    groups.push_back({0, ""});
    size_t p = 0;
    while (true) {
        p = script.find_first_not_of(" \t", p);
        if (p == std::string::npos)
            break;
        size_t e = script.find_first_of(" \t", p);
        std::string tok = script.substr(p, e == std::string::npos ? std::string::npos : e - p);
        p = e;
        if (tok[0] == '@') {
            long n;
            if (!number(tok.substr(1), 1, 999999999, n)) {
                err = "neispravan broj poziva \"" + tok + "\"";
                return false;
            }
            if (n < groups.back().at) {
                err = "\"" + tok + "\" je manji od prethodnog";
                return false;
            }
            groups.push_back({n, ""});
        } else if (!key_codes(tok, groups.back().codes)) {
            err = "nepoznata tipka \"" + tok + "\"";
            return false;
        }
        if (p == std::string::npos)
            break;
    }
    return true;
}

DriverFile read_driver(const char *path, Settings &s, std::string &err) {
    s = Settings();
    FILE *f = std::fopen(path, "r");
    if (!f) {
        bool missing = errno == ENOENT;
        err = missing ? std::string("nema datoteke ") + path + " u teku}em direktoriju"
                      : std::string("datoteka ") + path + " se ne mo`e ~itati";
        return missing ? driver_missing : driver_bad;
    }
    char buf[4096];
    int line = 0;
    bool ok = true;
    while (ok && std::fgets(buf, sizeof buf, f)) {
        line++;
        std::string where = std::string(path) + ", redak " + std::to_string(line) + ": ";
        std::string text = buf;
        if (text.size() == sizeof buf - 1 && text.back() != '\n') {
            err = where + "predug redak";
            ok = false;
            break;
        }
        text = trim(text);
        if (text.empty() || text[0] == '#')
            continue;
        size_t eq = text.find('=');
        if (eq == std::string::npos) {
            err = where + "o~ekuje se \"klju~ = vrijednost\"";
            ok = false;
            break;
        }
        std::string key = trim(text.substr(0, eq)), value = trim(text.substr(eq + 1));
        std::string bad = where + "neispravna vrijednost \"" + value + "\" za " + key;
        long n;
        if (key == "device") {
            if (value == "window")
                s.headless = false;
            else if (value == "headless")
                s.headless = true;
            else
                err = bad + " (window ili headless)", ok = false;
        } else if (key == "scale") {
            if (number(value, 1, 64, n))
                s.scale = (int)n;
            else
                err = bad + " (cijeli broj od 1 do 64)", ok = false;
        } else if (key == "fullscreen") {
            if (value == "yes" || value == "no")
                s.fullscreen = value == "yes";
            else
                err = bad + " (yes ili no)", ok = false;
        } else if (key == "fps") {
            if (number(value, 0, 10000, n))
                s.fps = (int)n;
            else
                err = bad + " (cijeli broj od 0 do 10000)", ok = false;
        } else if (key == "keys") {
            std::string e;
            if (!parse_keys(value, s.keys, e))
                err = where + "keys: " + e, ok = false;
        } else if (key == "trace" || key == "frames" || key == "record") {
            if (value.empty())
                err = where + "prazna vrijednost za " + key, ok = false;
            else
                (key == "trace" ? s.trace : key == "frames" ? s.frames : s.record) = value;
        } else {
            err = where + "nepoznat klju~ \"" + key + "\"";
            ok = false;
        }
    }
    if (ok && std::ferror(f)) {
        err = std::string("datoteka ") + path + " se ne mo`e ~itati";
        ok = false;
    }
    std::fclose(f);
    return ok ? driver_ok : driver_bad;
}

} // namespace layer
