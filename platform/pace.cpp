// The pace: pages are shown on a schedule, page n of it due n / fps seconds
// after it began, on the device's clock. The program's pauses and its waits
// for a key move the schedule on by their length; a page late by more than
// one period is shown at once and the schedule begins again from it, instead
// of catching up with a burst of pages.
#include "device.h"
#include "layer.h"

namespace layer {
namespace {

long long schedule_ns; // when page 0 of the schedule was due
long long scheduled;   // the pages of the schedule shown so far
int rate;              // pages a second; 0 for no schedule

// Waits until the device's clock reads until_ns; the device takes its
// events meanwhile.
void wait_until(long long until_ns) {
    while (device->now() < until_ns)
        device->wait(until_ns);
}

} // namespace

void pace_start(int fps) {
    rate = fps > 0 ? fps : device->unpaced;
    schedule_ns = device->now();
    scheduled = 0;
}

void pace_page() {
    if (rate <= 0)
        return;
    long long due = schedule_ns + (scheduled + 1) * 1000000000LL / rate;
    long long now = device->now();
    if (now - due > 1000000000LL / rate) {
        schedule_ns = now;
        scheduled = 0;
    } else {
        wait_until(due);
        scheduled++;
    }
}

void pace_delay(unsigned short ms) {
    long long ns = (long long)ms * 1000000;
    if (ns > 0)
        wait_until(device->now() + ns);
    schedule_ns += ns;
}

void pace_add(long long ns) {
    schedule_ns += ns;
}

} // namespace layer
