// places.h - where the driver file is looked for (places.cpp). Internal to
// the layer.
#pragma once

#include <string>
#include <vector>

namespace layer {

// The places the driver file is looked for, in this order: VGA.DRV in the
// current directory (the path "VGA.DRV"); $XDG_CONFIG_HOME/kymo/VGA.DRV, or
// $HOME/.config/kymo/VGA.DRV when XDG_CONFIG_HOME is unset, empty or not an
// absolute path (left out when HOME is not an absolute path either); the
// installed default, found from the folder of the running program the way
// the build installs it (share/kymo/VGA.DRV beside bin/), left out when the
// system does not say where the program is (or the build installs none).
std::vector<std::string> driver_places();
// The first of those places where there is something under the name (a file,
// or a name that cannot be looked at, whose reading then fails), or "" when
// there is none. none is set to the Croatian 7-bit text that says there is no
// driver file and names every place looked in, each byte of a place outside
// 0x20 to 0x7E shown as \xHH.
std::string find_driver(std::string &none);

} // namespace layer
