// The pace: pages are shown on a schedule, page n of it due n / fps seconds
// after it began, on the device's clock. The program's pauses and its waits
// for a key move the schedule on by their length, or by the part of it after
// the schedule last began (a factor changed during a wait begins it then); a
// page late by more than one period, beyond the lateness that the device's waits have in their
// nature (late_ns), is shown at once and the schedule begins again from it,
// instead of catching up with a burst of pages. Within that lateness the
// pages due catch up at once: the browser's, due between two display
// refreshes, are all made at the second. The factor of the slower and faster
// keys (2^speed) divides every time of the schedule and every pause: at 1/4
// a page's period and a pause last four times as long.
#include "device.h"
#include "lesson.h"
#include "pace.h"
#include "tools.h"

namespace layer {
namespace {

long long schedule_ns; // when page 0 of the schedule was due
long long begun_ns;    // when the schedule last began
long long scheduled;   // the pages of the schedule shown so far
int rate;              // pages a second; 0 for no schedule
int speed;             // the factor 2^speed, -3 to 1

// A time of the program's own (a page's period, a pause) as it lasts at the
// factor in force.
long long at_factor(long long ns) {
    return speed >= 0 ? ns >> speed : ns << -speed;
}

// The factor changes: the schedule begins again from now, the figures and
// the title say it.
void set_speed(int s) {
    if (s < -3 || s > 1 || s == speed)
        return;
    speed = s;
    schedule_ns = begun_ns = device->now();
    scheduled = 0;
    lesson_pace(rate, speed);
    device->title(title_text().c_str());
}

// Waits until the device's clock reads until_ns; the device takes its
// events meanwhile.
void wait_until(long long until_ns) {
    while (device->now() < until_ns)
        device->wait(until_ns);
}

} // namespace

void pace_start(int fps) {
    rate = fps > 0 ? fps : device->unpaced;
    schedule_ns = begun_ns = device->now();
    scheduled = 0;
    speed = 0;
    lesson_pace(rate, 0);
}

int pace_speed() {
    return speed;
}
void pace_slower() {
    set_speed(speed - 1);
}
void pace_faster() {
    set_speed(speed + 1);
}

void pace_page() {
    if (rate <= 0)
        return;
    long long due = schedule_ns + at_factor((scheduled + 1) * 1000000000LL / rate);
    long long now = device->now();
    if (now - due > at_factor(1000000000LL / rate) + device->late_ns) {
        schedule_ns = begun_ns = now;
        scheduled = 0;
    } else {
        wait_until(due);
        scheduled++;
    }
}

void pace_delay(unsigned short ms) {
    long long ns = at_factor((long long)ms * 1000000);
    long long start = device->now();
    if (ns > 0)
        wait_until(start + ns);
    // A schedule begun during the pause counts only the rest of it.
    long long from = begun_ns > start ? begun_ns : start;
    if (start + ns > from)
        schedule_ns += start + ns - from;
}

void pace_waited(long long since_ns) {
    long long from = since_ns > begun_ns ? since_ns : begun_ns;
    long long now = device->now();
    if (now > from)
        schedule_ns += now - from;
}

} // namespace layer
