// web.h - what the browser device (browser.cpp) and the browser's console
// (console.cpp of this folder) share: the keys that the page hands over and the yield
// to the page. Internal to the layer.
//
// KEYS. The page queues each key pressed in it (and each touch button) as
// the browser names it; web_take_key takes the oldest. A key with a
// character gives its code (Enter 13, Esc 27, Backspace 8, Tab 9, Space 32,
// a printable ASCII character itself, Ctrl+letter 1 to 26, a Croatian letter
// its 7-bit character); a key without one gives 0 and its scan code, as on
// the console (arrows, Home, End, PgUp, PgDn, Ins, Del, F1 to F10). Pause,
// Print Screen, F12 (the recording key; the page's button "Snimi") and the
// page's button Korak (its key name "Korak") are told apart. Keys with Alt or the system key,
// modifier keys alone and keys a PC keyboard does not have give nothing and are skipped.
//
// YIELD. The program runs on the page's only thread: while it computes, the
// page neither shows pictures nor hands keys over. web_sleep gives the page
// the time; web_poll gives it only when it has had none for a while, so that
// a program that only polls the keyboard leaves the page alive without
// paying the cost of a yield (several milliseconds) at every poll.
#pragma once

#include <cstdint>

namespace layer {

enum WebKey { web_none, web_codes, web_pause, web_picture, web_record, web_step };

// Takes the next key the page has handed over: web_codes with its n (1 or 2)
// codes in codes; web_pause, web_picture, web_record or web_step; web_none
// when no key
// waits.
WebKey web_take_key(uint8_t codes[2], int &n);

// Returns after ms milliseconds, or as soon as the page hands a key over.
// ms 0: only lets the page run what is due now; ms < 0: until a key comes.
// waiting says the page that the program waits for a key.
void web_sleep(double ms, bool waiting = false);

// Returns at the first display refresh at which the page's clock, read in
// nanoseconds as (long long)(emscripten_get_now() * 1e6), is until_ns or
// later, or as soon as the page hands a key over.
void web_sleep_until(long long until_ns);

// web_sleep(0) when the page has had no time for 50 milliseconds.
void web_poll();

} // namespace layer
