// device.h - the device that shows the pages and brings the keys: what the
// graphics mode asks of it. Internal to the layer.
//
// Three devices stand behind this table, each in a file of its own:
//   - headless (headless.cpp): no window, nothing shown, a virtual clock;
//   - the window (native/window.cpp): an SDL window on the desktop;
//   - the browser (web/browser.cpp): the page's canvas (web/page.cpp holds
//     what the page calls).
// The driver file's device = headless chooses the first; device = window the
// second in the native build and the third in the browser edition, which
// each have one of them (screen_device).
//
// What each entry does:
//   open    Opens the device for the program named name, with the driver
//           file's settings. On failure returns false and sets err to a
//           Croatian 7-bit text. The headless device always opens.
//   show    Shows the visual page as it stands, in the current palette: the
//           picture presented, which show has just made so (pages.h), whose
//           band of changed rows the device takes. The layer calls it only
//           when the visual page or the palette differs from what it last
//           gave (pages.cpp): at each page shown, at each delay, and before a
//           wait for a key. Null for a device that shows
//           nothing; the layer then has nothing to show before a wait for a
//           key either, and the recording goes on from the page it last saw.
//   events  Takes the events that have come, without waiting: each key
//           pressed becomes its codes in the keyboard buffer (key_push),
//           closing the window is Esc (27). The device's own keys (Pause,
//           Print Screen and F11, Alt+Enter; `.` in a pause, `-`, `+`, F12) act
//           here and give no codes, Pause, `.`, `-`, `+` and F12 as the key
//           script's do (tool_key, tools.h); while a Pause lasts it holds the
//           program here until the next key, letting one frame through for
//           each `.` (step_due: a page shown since, held again). While a
//           pause lasts, every device first takes the key script's next
//           groups at once, as long as there are some (script_in_pause): a
//           key ends the pause and is swallowed. The layer calls it once at
//           each kbhit, so in the headless device it counts the polls: once
//           the driver file's limit of polls of the run have found no key,
//           the key script's waits among them, the next one finds Esc, so
//           that no headless run goes on for ever.
//   wait    Waits until the clock reads until_ns, or less when an event comes
//           first, taking the events as events does, and holding a pause
//           as events does (getch waits until now while the script has
//           groups left, so that a pause at a wait for a key holds there);
//           until_ns == forever waits for an event alone. The caller waits on by calling again
//           with the same time (pace.cpp, keyboard.cpp), so a device may
//           return early whenever it likes. The window waits for its events
//           in whole milliseconds and sleeps the last part of one; the
//           browser waits for the first display refresh at or after
//           until_ns, which a key cuts short; the headless device moves
//           its clock to until_ns at once, and a wait for an event alone,
//           which nothing can end there, finds Esc.
//   now     The device's clock in nanoseconds: the machine's steady clock,
//           or the headless device's virtual clock, which starts at 0 and
//           only its waits move on. The pace reads time through this alone.
//   title   Sets the title that the window (the page) shows: the program's
//           name at open, with the pace's factor once it is not 1
//           (title_text). The window adds " - pauza" and the lesson's
//           figures to it while a Pause lasts and " - snimanje" while its
//           F12 recording goes on, says at open for a few seconds which keys
//           are its own (until a title with the pace's factor comes, which
//           it says at once), and shows a notice there for a few seconds of
//           where a picture or a recording went, or that it could not be
//           written. The headless device has none.
//   close   Closes the device; harmless when it is closed.
//   key     A device key of the key script (driver.h: pause, step, slower,
//           faster, record), at its moment: what the device's own key of
//           that name does (Pause, `.` in a pause, `-`, `+`, F12).
//   unpaced The pace of a driver file's fps = 0, in pages a second: 0 (no
//           schedule) for the window and the browser; 70 for the headless
//           device, so that its clock moves on and a recording has its time.
//   late_ns How late a wait may end in the device's nature, in nanoseconds:
//           the browser's waits end at display refreshes, up to one refresh
//           after their time, and a display refreshes at least 20 times a
//           second: 50 ms; 0 for the window and the headless device. The
//           pace starts its schedule again only for a page later than this
//           by more than a period (pace.cpp).
//   lesson  Told of each change of what the run shows (lesson_state, which
//           the frame says): the page's live text hears it. Null for the
//           window and the headless device, which have no use for it.
#pragma once

#include "driver.h"
#include "lesson.h"

#include <string>

namespace layer {

struct Device {
    bool (*open)(const char *name, const Settings &s, std::string &err);
    void (*show)();
    void (*events)();
    void (*wait)(long long until_ns);
    long long (*now)();
    void (*title)(const char *text);
    void (*close)();
    void (*key)(DeviceKey k);
    int unpaced;
    long long late_ns;
    void (*lesson)(RunState state, int eighths, bool covered);
};

// A time that never comes: wait(forever) waits for an event alone.
constexpr long long forever = 0x7FFFFFFFFFFFFFFFLL;

extern const Device headless_device; // headless.cpp
extern const Device screen_device;   // the window or the page's canvas

// The device of the graphics mode open now, or of the last one.
extern const Device *device;

} // namespace layer
