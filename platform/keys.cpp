// The PC keys without a printable character and their codes (keys.h).
#include "keys.h"

namespace layer {

// The order must follow PcKey, because pc_codes uses the enum value as the index. The last three
// entries have a null name, so a search by name has to test for null before it compares.
const PcKeyCodes pc_keys[pc_key_count] = {
    {"esc", 27, false},      {"enter", 13, false}, {"space", 32, false}, {"tab", 9, false},
    {"backspace", 8, false}, {"left", 75, true},   {"right", 77, true},  {"up", 72, true},
    {"down", 80, true},      {"home", 71, true},   {"end", 79, true},    {"pgup", 73, true},
    {"pgdn", 81, true},      {"ins", 82, true},    {"del", 83, true},    {"f1", 59, true},
    {"f2", 60, true},        {"f3", 61, true},     {"f4", 62, true},     {"f5", 63, true},
    {"f6", 64, true},        {"f7", 65, true},     {"f8", 66, true},     {"f9", 67, true},
    {"f10", 68, true},       {nullptr, 133, true}, {nullptr, 134, true}, {nullptr, 15, true},
};

// k is not checked, so it must be below pc_key_count.
int pc_codes(PcKey k, uint8_t codes[2]) {
    const PcKeyCodes &c = pc_keys[k];
    if (!c.scan) {
        codes[0] = c.code;
        return 1;
    }
    // pc_left, for example, gives 0 and then 75.
    codes[0] = 0;
    codes[1] = c.code;
    return 2;
}

} // namespace layer
