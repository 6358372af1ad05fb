// The key script under arbitrary text. Parsing any script must neither crash
// nor overflow nor write outside a buffer; a script that is refused says why;
// a script that is accepted gives groups in order, the first one there from
// the start, and the same groups again when they are written back as a
// script of decimal codes and @N marks.
//
// With KYMO_LIBFUZZER this is a libFuzzer target built by clang++ with the
// address and undefined-behaviour sanitizers; otherwise it is linked with
// replay.cpp, which feeds it the files of its corpus.
#include "layer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What a script broke, or nullptr.
const char *probaj(const uint8_t *data, size_t size) {
    std::string script(data, data + size);
    std::vector<layer::KeyGroup> groups;
    std::string err;
    if (!layer::parse_keys(script, groups, err))
        return err.empty() ? "refusal without a reason" : nullptr;
    if (groups.empty() || groups[0].at != 0)
        return "no first group";
    std::string again;
    for (size_t g = 0; g < groups.size(); g++) {
        if (g > 0 && (groups[g].at < 1 || groups[g].at < groups[g - 1].at))
            return "groups out of order";
        if (g > 0)
            again += " @" + std::to_string(groups[g].at);
        for (unsigned char c : groups[g].codes)
            again += " " + std::to_string(c);
    }
    std::vector<layer::KeyGroup> back;
    if (!layer::parse_keys(again, back, err))
        return "the script written back is refused";
    if (back.size() != groups.size())
        return "the script written back has other groups";
    for (size_t g = 0; g < groups.size(); g++)
        if (back[g].at != groups[g].at || back[g].codes != groups[g].codes)
            return "the script written back has other keys";
    return nullptr;
}

} // namespace

#ifdef KYMO_LIBFUZZER
// Built with the driver file's reader, the PC keys and the trace's escaping
// alone: the settings that the trace names are this file's.
namespace layer {
Settings settings;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (const char *zasto = probaj(data, size)) {
        std::fprintf(stderr, "%s\n", zasto);
        std::abort();
    }
    return 0;
}
