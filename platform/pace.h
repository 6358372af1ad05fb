// pace.h - the pace (pace.cpp): the schedule of the pages shown, on the
// device's clock, and the factor of the slower and faster keys. Internal to
// the layer.
#pragma once

namespace layer {

// pace_start begins the schedule now, at fps pages a second (0: the
// device's unpaced rate); pace_page waits until the next page is due;
// pace_delay waits ms milliseconds and moves the schedule on by them;
// pace_add moves it on by a wait of ns that has passed (a wait for a key).
void pace_start(int fps);
void pace_page();
void pace_delay(unsigned short ms);
void pace_add(long long ns);
// The factor of the pace, 2^speed: speed -3 (1/8), -2, -1, 0 (1) or 1 (2).
// slower and faster change it by a step within that range and give the
// device its title; the schedule of the pages begins again from now.
int pace_speed();
void pace_slower();
void pace_faster();

} // namespace layer
