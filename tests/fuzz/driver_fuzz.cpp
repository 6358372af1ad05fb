// The driver file under arbitrary contents. Reading any file must neither
// crash nor overflow nor write outside a buffer; a file that is refused is
// refused with a message that names the file and holds only bytes 0x20 to
// 0x7E, so that nothing in the file can act on the terminal; a file that is
// accepted gives settings within their ranges and a key script, if any,
// whose groups come in order, the first one there from the start.
//
// The input is the file's contents, written into a file in memory (memfd)
// that is read through its /proc/self/fd name, so that a run leaves no file
// behind. With KYMO_LIBFUZZER this is a libFuzzer target built by clang++
// with the address and undefined-behaviour sanitizers; otherwise it is
// linked with replay.cpp, which feeds it the files of its corpus.
#include "driver.h"
#include "groups.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// What a file broke, or nullptr.
const char *probaj(const uint8_t *data, size_t size) {
    static int fd = memfd_create("VGA.DRV", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || (size && pwrite(fd, data, size, 0) != (ssize_t)size))
        return "the file in memory cannot be written";

    layer::Settings s;
    std::string err;
    layer::DriverFile r = layer::read_driver(path.c_str(), s, err);
    if (r == layer::driver_missing)
        return "an existing file missing";
    if (r == layer::driver_bad) {
        if (err.find(path) == std::string::npos)
            return "refusal does not name the file";
        for (unsigned char c : err)
            if (c < 0x20 || c > 0x7E)
                return "refusal holds a byte outside 0x20 to 0x7E";
        return nullptr;
    }
    if (!err.empty())
        return "an accepted file with an error";
    if (s.scale < 0 || s.scale > 64 || s.fps < 0 || s.fps > 10000 || s.limit < 0 ||
        s.limit > 999999999)
        return "scale, fps or limit accepted out of range";
    if (s.language != 0 && s.language != 1)
        return "a language other than hr and en";
    if (!s.keys.empty())
        return groups_broken(s.keys);
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (const char *zasto = probaj(data, size)) {
        std::fprintf(stderr, "%s\n", zasto);
        std::abort();
    }
    return 0;
}
