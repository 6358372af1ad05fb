// The console in the browser: the page's text pane, and the keys and the
// yield to the page that the browser device shares (web.h). What the program
// writes to standard output and to the error output goes to the pane byte for
// byte, except that the 7-bit Croatian letters appear as the letters they
// stand for (the table of letters.cpp, which the page is given before
// main). Keys pressed in the page reach getch and kbhit while the graphics
// mode is not open, with the codes of the browser device (web.h); Pause and
// Print Screen do nothing here. delay sleeps, leaving the page alive.
#include "console.h"
#include "keys.h"
#include "letters.h"
#include "web.h"

#include <cstdio>
#include <cstring>
#include <emscripten.h>
#include <string>

namespace layer {
namespace {

// The page's side, in the page's script (kymo.js).
EM_JS(void, js_letters, (const char *table), { Module.kymo.letters(UTF8ToString(table)); });
EM_JS(int, js_take_key, (char *name, int size), {
    var k = Module.kymo.takeKey();
    if (!k)
        return -1;
    stringToUTF8(k.key, name, size);
    return k.mods;
});
EM_ASYNC_JS(void, js_sleep, (double ms, int waiting, double until_ns),
            { await Module.kymo.sleep(ms, waiting, until_ns); });

// The modifier bits of js_take_key's result.
enum { mod_ctrl = 1, mod_alt = 2, mod_meta = 4 };

double last_yield_ms;

// The browser's names of the PC keys without a printable character.
struct Named {
    const char *name;
    PcKey key;
};
const Named named_keys[] = {
    {"Enter", pc_enter},      {"Escape", pc_esc},       {"Backspace", pc_backspace},
    {"Tab", pc_tab},          {"ArrowLeft", pc_left},   {"ArrowRight", pc_right},
    {"ArrowUp", pc_up},       {"ArrowDown", pc_down},   {"Home", pc_home},
    {"End", pc_end},          {"PageUp", pc_pgup},      {"PageDown", pc_pgdn},
    {"Insert", pc_ins},       {"Delete", pc_del},       {"F1", pc_f1},
    {"F2", PcKey(pc_f1 + 1)}, {"F3", PcKey(pc_f1 + 2)}, {"F4", PcKey(pc_f1 + 3)},
    {"F5", PcKey(pc_f1 + 4)}, {"F6", PcKey(pc_f1 + 5)}, {"F7", PcKey(pc_f1 + 6)},
    {"F8", PcKey(pc_f1 + 7)}, {"F9", PcKey(pc_f1 + 8)}, {"F10", pc_f10},
};

// The codes of a key named name with modifiers mods; 0 codes for a key that
// gives none.
int key_codes(const char *name, int mods, uint8_t codes[2]) {
    if (mods & (mod_alt | mod_meta))
        return 0;
    unsigned char c = (unsigned char)name[0];
    if (c >= ' ' && c < 0x7F && name[1] == 0) {
        if (!(mods & mod_ctrl)) {
            codes[0] = c;
            return 1;
        }
        if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') {
            codes[0] = (uint8_t)((c | 0x20) - 'a' + 1);
            return 1;
        }
        return 0;
    }
    for (const Named &k : named_keys)
        if (std::strcmp(name, k.name) == 0)
            return pc_codes(k.key, codes);
    if (mods & mod_ctrl)
        return 0;
    // A Croatian letter typed on a keyboard that has it.
    for (int b = 0x20; b < 0x7F; b++)
        if (const char *u = utf8_letter((char)b); u && std::strcmp(u, name) == 0) {
            codes[0] = (uint8_t)b;
            return 1;
        }
    return 0;
}

// Codes taken from the page that getch has not given yet.
uint8_t pending[2];
int pending_count, pending_next;

// Before main: the page learns the letters as pairs of a 7-bit character and
// its letter, and standard output goes out at each line and at each wait.
[[gnu::constructor]] void give_letters() {
    std::string table;
    for (int b = 0x20; b < 0x7F; b++)
        if (const char *u = utf8_letter((char)b)) {
            table += (char)b;
            table += u;
        }
    js_letters(table.c_str());
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
}

// A key from the page into pending; false when none waits.
bool take() {
    uint8_t codes[2];
    int n;
    for (WebKey k; (k = web_take_key(codes, n)) != web_none;)
        if (k == web_codes) {
            pending[0] = codes[0];
            pending[1] = codes[1];
            pending_count = n;
            pending_next = 0;
            return true;
        }
    return false;
}

} // namespace

WebKey web_take_key(uint8_t codes[2], int &n) {
    char name[64];
    for (;;) {
        int mods = js_take_key(name, sizeof name);
        if (mods < 0)
            return web_none;
        if (std::strcmp(name, "Pause") == 0)
            return web_pause;
        if (std::strcmp(name, "PrintScreen") == 0)
            return web_picture;
        if (std::strcmp(name, "F12") == 0)
            return web_record;
        if (std::strcmp(name, "Korak") == 0)
            return web_step;
        n = key_codes(name, mods, codes);
        if (n > 0)
            return web_codes;
    }
}

void web_sleep(double ms, bool waiting) {
    js_sleep(ms, waiting, 0);
    last_yield_ms = emscripten_get_now();
}

// The time goes to the page as a double, which holds every clock reading
// (below 2^53 ns, 104 days) exactly.
void web_sleep_until(long long until_ns) {
    js_sleep(0, 0, (double)until_ns);
    last_yield_ms = emscripten_get_now();
}

void web_poll() {
    if (emscripten_get_now() - last_yield_ms >= 50)
        web_sleep(0);
}

int console_getch() {
    std::fflush(stdout);
    std::fflush(stderr);
    while (pending_next == pending_count && !take())
        web_sleep(-1, true);
    return pending[pending_next++];
}

int console_kbhit() {
    std::fflush(stdout);
    std::fflush(stderr);
    if (pending_next < pending_count)
        return 1;
    web_poll();
    return take() ? 1 : 0;
}

void console_delay(unsigned short ms) {
    std::fflush(stdout);
    std::fflush(stderr);
    double until = emscripten_get_now() + ms;
    for (double left = ms; left > 0; left = until - emscripten_get_now())
        web_sleep(left);
}

// No signal comes to a page: nothing to catch, and nothing asks the program
// to end but its own keys.
void (*finish_outputs)();
volatile sig_atomic_t ending_signal;
void catch_signals() {}
void end_by_signal() {}

} // namespace layer
