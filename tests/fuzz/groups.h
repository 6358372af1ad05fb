// groups.h - what the fuzz targets of the driver file and of the key script
// both hold a key script's groups to: the first one there from the start,
// and the rest in order. A device key's group, and the one after it, are at
// the moment of the group before them; every other group is at a poll from
// 1 on, after the group before it.
#pragma once

#include "driver.h"

#include <vector>

// What the groups broke, or nullptr.
inline const char *groups_broken(const std::vector<layer::KeyGroup> &groups) {
    if (groups.empty() || groups[0].at != 0)
        return "no first group";
    for (size_t g = 1; g < groups.size(); g++) {
        const layer::KeyGroup &k = groups[g], &before = groups[g - 1];
        bool split = k.key != layer::no_device_key || before.key != layer::no_device_key;
        if (k.at < before.at || (split ? k.at != before.at : k.at < 1))
            return "groups out of order";
    }
    return nullptr;
}
