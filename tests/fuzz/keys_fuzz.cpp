// The key script under arbitrary text. Parsing any script must neither crash
// nor overflow nor write outside a buffer; a script that is refused says why;
// a script that is accepted gives groups in order, the first one there from
// the start, and the same groups again when they are written back as a
// script of decimal codes, device keys and @N marks. A device key stands
// alone in a group at the moment of the group before it, and the keys after
// it in a group of their own at that moment too.
//
// With KYMO_LIBFUZZER this is a libFuzzer target built by clang++ with the
// address and undefined-behaviour sanitizers; otherwise it is linked with
// replay.cpp, which feeds it the files of its corpus.
#include "driver.h"
#include "groups.h"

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
    if (const char *broken = groups_broken(groups))
        return broken;
    static const char *const names[] = {"", "pause", "step", "slower", "faster", "record"};
    std::string again;
    for (size_t g = 0; g < groups.size(); g++) {
        const layer::KeyGroup &k = groups[g];
        // A device key's group, and the one after it, split off the group
        // before them: no @N mark.
        bool split =
            g > 0 && (k.key != layer::no_device_key || groups[g - 1].key != layer::no_device_key);
        if (k.key != layer::no_device_key && !k.codes.empty())
            return "a device key with codes";
        if (g > 0 && !split)
            again.append(" @").append(std::to_string(k.at));
        if (k.key != layer::no_device_key)
            again.append(" ").append(names[k.key]);
        for (unsigned char c : k.codes)
            again.append(" ").append(std::to_string(c));
    }
    std::vector<layer::KeyGroup> back;
    if (!layer::parse_keys(again, back, err))
        return "the script written back is refused";
    if (back.size() != groups.size())
        return "the script written back has other groups";
    for (size_t g = 0; g < groups.size(); g++)
        if (back[g].at != groups[g].at || back[g].codes != groups[g].codes ||
            back[g].key != groups[g].key)
            return "the script written back has other keys";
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
