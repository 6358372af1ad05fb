// The driver file VGA.DRV and the key script it may carry.
//
// The file is text: "key = value" lines, lines whose first non-blank
// character is '#' are comments, blank lines are skipped. A key may appear
// more than once; its last value counts. A byte order mark at the start and
// lines that end in CR LF are accepted; a NUL byte anywhere is a bad line.
// Only a regular file of at most 64 KiB is read, and no output (trace,
// record, frames, sums) may name the driver file itself, nor may two name
// one file (frames by the folder's own path), nor may the trace, the
// recording or the sums be in the frames' folder. Every error names the
// file and line, in the file's own language (its `language` lines: Croatian
// in the programs' 7-bit encoding, since it is printed after "Gre{ka: ", or
// English), with each byte outside 0x20 to 0x7E shown as \xHH.
#include "driver.h"
#include "keys.h"
#include "language.h"
#include "places.h"
#include "png_file.h"
#include "trace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace layer {
namespace {

// The messages of the driver file's lines, Croatian and English, by the
// file's language. A file that cannot be read has chosen none: what is
// wrong with it as a whole is said in Croatian.
struct Texts {
    const char *bad_call, *not_larger, *unknown_key;            // the key script
    const char *line, *too_long, *nul, *expected;               // a line
    const char *bad_value, *for_key, *or_, *whole, *to, *empty; // a value
    const char *metres;                                         // the string's length
    const char *picture;                                        // the pictures' size
    const char *unknown, *itself, *itself_end, *same, *in_line; // a key, the outputs
    const char *in_frames, *frames_of, *of_line;                // an output in the frames' folder
};
const Texts texts[2] = {
    {
        .bad_call = "neispravan broj poziva \"",
        .not_larger = "\" je manji od prethodnog",
        .unknown_key = "nepoznata tipka \"",
        .line = ", redak ",
        .too_long = "predug redak",
        .nul = "nedopu{ten znak \\x00",
        .expected = "o~ekuje se \"klju~ = vrijednost\"",
        .bad_value = "neispravna vrijednost \"",
        .for_key = "\" za ",
        .or_ = " ili ",
        .whole = " (cijeli broj od ",
        .to = " do ",
        .empty = "prazna vrijednost za ",
        .metres = " (broj metara, ve}i od 0 i najvi{e 1000, npr. 1.5)",
        .picture = " (\"{irina x visina\", od 1 do 4096, na primjer 1280 x 960)",
        .unknown = "nepoznat klju~ \"",
        .itself = " je sama datoteka ",
        .itself_end = "",
        .same = " je ista datoteka kao ",
        .in_line = " u retku ",
        .in_frames = " je u direktoriju frames iz retka ",
        .frames_of = "frames je direktorij datoteke ",
        .of_line = " iz retka ",
    },
    {
        .bad_call = "bad call number \"",
        .not_larger = "\" is smaller than the one before",
        .unknown_key = "unknown key \"",
        .line = ", line ",
        .too_long = "line too long",
        .nul = "character not allowed \\x00",
        .expected = "expected \"key = value\"",
        .bad_value = "bad value \"",
        .for_key = "\" for ",
        .or_ = " or ",
        .whole = " (a whole number from ",
        .to = " to ",
        .empty = "empty value for ",
        .metres = " (a number of metres, above 0 and at most 1000, e.g. 1.5)",
        .picture = " (\"width x height\", from 1 to 4096, e.g. 1280 x 960)",
        .unknown = "unknown key \"",
        .itself = " is the file ",
        .itself_end = " itself",
        .same = " is the same file as ",
        .in_line = " in line ",
        .in_frames = " is in the frames folder of line ",
        .frames_of = "frames is the folder of the file ",
        .of_line = " of line ",
    },
};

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

// The saved pictures' size, "WIDTH x HEIGHT" (blanks around the x or none),
// each from 1 to max_picture.
bool picture_size(const std::string &s, int &w, int &h) {
    size_t x = s.find('x');
    long a, b;
    if (x == std::string::npos || !number(trim(s.substr(0, x)), 1, max_picture, a) ||
        !number(trim(s.substr(x + 1)), 1, max_picture, b))
        return false;
    w = (int)a;
    h = (int)b;
    return true;
}

// A length in metres, more than 0 and at most 1000: decimal digits with at
// most one point among them (1.5, 2, 0.75).
bool metres(const std::string &s, double &out) {
    size_t point = s.find('.');
    if (s.empty() || s.size() > 12 || s.find_first_not_of("0123456789.") != std::string::npos ||
        (point != std::string::npos && s.find('.', point + 1) != std::string::npos) ||
        s.front() == '.' || s.back() == '.')
        return false;
    double v = std::strtod(s.c_str(), nullptr);
    if (!(v > 0 && v <= 1000))
        return false;
    out = v;
    return true;
}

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
    for (int k = 0; k < pc_key_count; k++)
        if (pc_keys[k].name && strcasecmp(tok.c_str(), pc_keys[k].name) == 0) {
            uint8_t c[2];
            codes.append((const char *)c, (size_t)pc_codes((PcKey)k, c));
            return true;
        }
    return false;
}

// The device keys of the key script, by name (any case).
DeviceKey device_key(const std::string &tok) {
    static const char *const names[] = {nullptr, "pause", "step", "slower", "faster", "record"};
    for (int k = key_pause; k <= key_record; k++)
        if (strcasecmp(tok.c_str(), names[k]) == 0)
            return (DeviceKey)k;
    return no_device_key;
}

} // namespace

bool parse_keys(const std::string &script, std::vector<KeyGroup> &groups, std::string &err,
                int language) {
    const Texts &x = texts[language];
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
                err = x.bad_call + tok + "\"";
                return false;
            }
            if (n < groups.back().at) {
                err = "\"" + tok + x.not_larger;
                return false;
            }
            groups.push_back({n, ""});
        } else if (DeviceKey k = device_key(tok)) {
            // Alone in its group; the keys after it in a group of their own.
            long at = groups.back().at;
            groups.push_back({at, "", k});
            groups.push_back({at, ""});
        } else if (!key_codes(tok, groups.back().codes)) {
            err = x.unknown_key + tok + "\"";
            return false;
        }
        if (p == std::string::npos)
            break;
    }
    return true;
}

namespace {

// The largest driver file read, far above any real one (the longest line is
// max_line, driver.h).
constexpr size_t max_file = 64 * 1024;

// Reads the whole driver file into text. Only a regular file of at most
// max_file bytes is read: a FIFO, a device or a directory is refused without
// opening it where stat tells it apart, and never read from (opened without
// waiting, so that a FIFO with no writer cannot hold the program, should one
// take the name meanwhile); a larger file is refused too.
DriverFile read_whole(const char *path, std::string &text, struct stat &st, std::string &err) {
    const std::string irregular = std::string("datoteka ") + path + " nije obi~na datoteka";
    if (stat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
        err = irregular;
        return driver_bad;
    }
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        bool missing = errno == ENOENT;
        err = missing ? std::string("nema datoteke ") + path + " u teku}em direktoriju"
                      : std::string("datoteka ") + path + " se ne mo`e ~itati";
        return missing ? driver_missing : driver_bad;
    }
    const std::string unreadable = std::string("datoteka ") + path + " se ne mo`e ~itati";
    const std::string too_large =
        std::string("datoteka ") + path + " je prevelika (vi{e od 64 KiB)";
    DriverFile r = driver_bad;
    if (fstat(fd, &st) != 0)
        err = unreadable;
    else if (!S_ISREG(st.st_mode))
        err = irregular;
    else if ((unsigned long long)st.st_size > max_file)
        err = too_large;
    else
        r = driver_ok;
    char buf[4096];
    while (r == driver_ok) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            break;
        if (n < 0)
            err = unreadable, r = driver_bad;
        else if (text.size() + (size_t)n > max_file) // it grew since fstat
            err = too_large, r = driver_bad;
        else
            text.append(buf, (size_t)n);
    }
    close(fd);
    return r;
}

// The language that the file's `language` lines choose: the last of them
// whose value is hr (0) or en (1) counts; 0 where none does.
int language_of(const std::string &text) {
    int language = 0;
    for (size_t p = 0; p < text.size();) {
        size_t e = text.find('\n', p);
        std::string t = trim(text.substr(p, e == std::string::npos ? std::string::npos : e - p));
        p = e == std::string::npos ? text.size() : e + 1;
        size_t eq = t.find('=');
        if (t.empty() || t[0] == '#' || eq == std::string::npos ||
            trim(t.substr(0, eq)) != "language")
            continue;
        std::string value = trim(t.substr(eq + 1));
        if (value == "hr" || value == "en")
            language = value == "en";
    }
    return language;
}

// A device that holds nothing and never waits: /dev/null, /dev/zero or
// /dev/full, under whatever name.
bool sink(const struct stat &st) {
    if (!S_ISCHR(st.st_mode))
        return false;
    for (const char *name : {"/dev/null", "/dev/zero", "/dev/full"}) {
        struct stat d;
        if (stat(name, &d) == 0 && S_ISCHR(d.st_mode) && d.st_rdev == st.st_rdev)
            return true;
    }
    return false;
}

// A path as the real folder it names, links followed, where that folder
// exists; else as an absolute path without "." or "..".
std::string real_path(const std::string &path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec).lexically_normal();
    std::filesystem::path real = std::filesystem::canonical(p, ec);
    return ec ? p.string() : real.string();
}

// What a file name stands for when outputs are compared: the file itself
// where it exists, else its name in the real folder that holds it; and that
// folder, as the frames' folder is compared with it. A slash at the end
// changes neither ("frames = a.gif/" is a.gif).
struct Identity {
    bool exists = false, regular = false;
    dev_t dev = 0;
    ino_t ino = 0;
    std::string name, folder, itself;
};
Identity identity(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    Identity id;
    if (path.empty())
        return id;
    std::filesystem::path p(path);
    id.folder = real_path(p.has_parent_path() ? p.parent_path().string() : ".");
    id.itself = real_path(path);
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        id.exists = true;
        id.regular = S_ISREG(st.st_mode);
        id.dev = st.st_dev;
        id.ino = st.st_ino;
    } else {
        id.name = (std::filesystem::path(id.folder) / p.filename()).lexically_normal().string();
    }
    return id;
}

// Whether two outputs would write into one file. A device such as /dev/null
// holds nothing to spoil and may be named twice.
bool same_file(const Identity &a, const Identity &b) {
    if (a.exists != b.exists)
        return false;
    if (a.exists)
        return a.regular && b.regular && a.dev == b.dev && a.ino == b.ino;
    return a.name == b.name;
}

} // namespace

int open_output(const char *path, bool &irregular, bool empty, bool *made) {
    // What stat tells apart is refused without being opened; what takes the
    // name meanwhile is opened without waiting, and looked at before a byte
    // of it changes.
    struct stat st;
    bool there = stat(path, &st) == 0;
    irregular = there && !S_ISREG(st.st_mode) && !sink(st);
    if (made)
        *made = !there;
    if (irregular)
        return -1;
    int fd = open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        irregular = errno == ENXIO; // a FIFO with no reader
        return -1;
    }
    int flags = fcntl(fd, F_GETFL);
    irregular = fstat(fd, &st) == 0 && !S_ISREG(st.st_mode) && !sink(st);
    if (irregular || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        (empty && S_ISREG(st.st_mode) && ftruncate(fd, 0) != 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

DriverFile read_driver(const char *path, Settings &s, std::string &err) {
    s = Settings();
    std::string text;
    struct stat file;
    DriverFile r = read_whole(path, text, file, err);
    // A byte order mark, as editors of another system write it, is no text.
    if (r == driver_ok && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    // The file's messages in its own language.
    s.language = r == driver_ok ? language_of(text) : 0;
    const Texts &x = texts[s.language];
    // The line of the value that counts, for each output.
    int line = 0, trace_at = 0, record_at = 0, frames_at = 0, sums_at = 0;
    for (size_t p = 0; r == driver_ok && p < text.size();) {
        size_t e = text.find('\n', p);
        std::string raw = text.substr(p, e == std::string::npos ? std::string::npos : e - p);
        p = e == std::string::npos ? text.size() : e + 1;
        line++;
        std::string where = std::string(path) + x.line + std::to_string(line) + ": ";
        r = driver_bad;
        // The CR of a CR LF line end is no part of the line's length.
        if (raw.size() - (!raw.empty() && raw.back() == '\r') > max_line) {
            err = where + x.too_long;
            break;
        }
        if (raw.find('\0') != std::string::npos) {
            err = where + x.nul;
            break;
        }
        r = driver_ok;
        std::string t = trim(raw);
        if (t.empty() || t[0] == '#')
            continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos) {
            err = where + x.expected;
            r = driver_bad;
            break;
        }
        std::string key = trim(t.substr(0, eq)), value = trim(t.substr(eq + 1));
        std::string bad = where + x.bad_value + value + x.for_key + key;
        // What the key takes: one of two words, or a whole number in a range.
        auto either = [&](const char *a, const char *b) {
            return std::string(" (") + a + x.or_ + b + ")";
        };
        auto range = [&](long lo, long hi) {
            return x.whole + std::to_string(lo) + x.to + std::to_string(hi) + ")";
        };
        bool ok = true;
        long n;
        if (key == "device") {
            if (value == "window")
                s.headless = false;
            else if (value == "headless")
                s.headless = true;
            else
                err = bad + either("window", "headless"), ok = false;
        } else if (key == "scale") {
            if (number(value, 1, 64, n))
                s.scale = (int)n;
            else
                err = bad + range(1, 64), ok = false;
        } else if (key == "fullscreen") {
            if (value == "yes" || value == "no")
                s.fullscreen = value == "yes";
            else
                err = bad + either("yes", "no"), ok = false;
        } else if (key == "fps") {
            if (number(value, 0, 10000, n))
                s.fps = (int)n;
            else
                err = bad + range(0, 10000), ok = false;
        } else if (key == "length") {
            if (!metres(value, s.length))
                err = bad + x.metres, ok = false;
        } else if (key == "limit") {
            if (number(value, 0, 999999999, n))
                s.limit = n;
            else
                err = bad + range(0, 999999999), ok = false;
        } else if (key == "picture") {
            if (!picture_size(value, s.picture_w, s.picture_h))
                err = bad + x.picture, ok = false;
        } else if (key == "language") {
            // Taken before the other lines (language_of); here only checked.
            if (value != "hr" && value != "en")
                err = bad + either("hr", "en"), ok = false;
        } else if (key == "keys") {
            std::string why;
            if (!parse_keys(value, s.keys, why, s.language))
                err = where + "keys: " + why, ok = false;
        } else if (key == "trace" || key == "frames" || key == "record" || key == "sums") {
            std::string &output = key == "trace"    ? s.trace
                                  : key == "frames" ? s.frames
                                  : key == "record" ? s.record
                                                    : s.sums;
            if (value.empty())
                err = where + x.empty + key, ok = false;
            else
                output = value;
            (key == "trace"    ? trace_at
             : key == "frames" ? frames_at
             : key == "record" ? record_at
                               : sums_at) = line;
        } else {
            err = where + x.unknown + key + "\"";
            ok = false;
        }
        if (!ok)
            r = driver_bad;
    }
    // No output may write into the driver file itself, nor two into one
    // file: a recording over VGA.DRV, a trace inside a GIF, frames made in
    // the place of a recording, sums over the trace. Checked before any of
    // them is opened.
    if (r == driver_ok) {
        Identity driver;
        driver.exists = driver.regular = true;
        driver.dev = file.st_dev;
        driver.ino = file.st_ino;
        struct Output {
            const char *key;
            int at;
            Identity id;
        } outputs[] = {
            {"trace", trace_at, identity(s.trace)},
            {"record", record_at, identity(s.record)},
            {"frames", frames_at, identity(s.frames)},
            {"sums", sums_at, identity(s.sums)},
        };
        auto where = [&](int at) { return std::string(path) + x.line + std::to_string(at) + ": "; };
        for (const Output &o : outputs)
            if (r == driver_ok && o.at && same_file(o.id, driver)) {
                err = where(o.at) + o.key + x.itself + path + x.itself_end;
                r = driver_bad;
            }
        // Two outputs in one file: the later line is refused, naming the other.
        for (const Output &a : outputs)
            for (const Output &b : outputs)
                if (r == driver_ok && &a < &b && a.at && b.at && same_file(a.id, b.id)) {
                    const Output &later = a.at > b.at ? a : b, &other = a.at > b.at ? b : a;
                    err = where(later.at) + later.key + x.same + other.key + x.in_line +
                          std::to_string(other.at);
                    r = driver_bad;
                }
        // The trace, the recording or the sums in the frames' folder, where
        // a frame may take its name: the later line is refused too.
        const Output &frames = outputs[2];
        for (const Output &o : {outputs[0], outputs[1], outputs[3]})
            if (r == driver_ok && o.at && frames.at && o.id.folder == frames.id.itself) {
                err =
                    o.at > frames.at
                        ? where(o.at) + o.key + x.in_frames + std::to_string(frames.at)
                        : where(frames.at) + x.frames_of + o.key + x.of_line + std::to_string(o.at);
                r = driver_bad;
            }
    }
    if (r != driver_ok)
        err = printable(err);
    return r;
}

} // namespace layer

int language() {
    static int chosen = -1;
    if (chosen < 0) {
        std::string none, text, err;
        std::string path = layer::find_driver(none);
        struct stat st;
        chosen = 0;
        if (!path.empty() && layer::read_whole(path.c_str(), text, st, err) == layer::driver_ok)
            chosen =
                layer::language_of(text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text);
    }
    return chosen;
}
