// pace.h - the pace (pace.cpp): the schedule of the pages shown, on the
// device's clock, and the factor of the slower and faster keys. Internal to
// the layer.
#pragma once

namespace layer {

// pace_start begins the schedule now, at fps pages a second (0: the
// device's unpaced rate); pace_page waits until the next page is due;
// pace_delay waits ms milliseconds and moves the schedule on by them;
// pace_waited moves it on by a wait that began at since_ns and has ended
// now (a wait for a key), counted from the schedule's last beginning when
// that came during the wait (a factor changed while the program waited),
// so that the next page is due a period after the wait's end. A factor
// changed during a pause counts only the rest of the pause the same way.
void pace_start(int fps);
void pace_page();
void pace_delay(unsigned short ms);
void pace_waited(long long since_ns);
// The factor of the pace, 2^speed: speed -3 (1/8), -2, -1, 0 (1) or 1 (2).
// slower and faster change it by a step within that range and give the
// device its title; the schedule of the pages begins again from now.
int pace_speed();
void pace_slower();
void pace_faster();

} // namespace layer
