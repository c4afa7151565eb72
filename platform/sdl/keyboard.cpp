// The console: keys from the window into a buffer of 15 keystrokes, read one
// byte at a time (an extended key as KEY_EXTENDED, then its scan code); in
// text mode the terminal's keys. The shortcut keys wait in a buffer of their
// own. Text goes to stdout.
#include <cstdio>
#include <deque>

#include "platform/sdl/keys.h"
#include "platform/sdl/shared.h"

namespace platform::sdl {

namespace {

// The BIOS keyboard buffer holds 15 keystrokes; further ones are dropped.
constexpr size_t KEY_BUFFER_SIZE = 15;

std::deque<int> keys;
int pending_scan = -1;
std::deque<int> shortcuts;

void buffer_key(int k) {
    if (keys.size() < KEY_BUFFER_SIZE) keys.push_back(k);
}

class Console final : public ConsoleDevice {
public:
    int read_key() override {
        if (pending_scan >= 0) {
            const int k = pending_scan;
            pending_scan = -1;
            return k;
        }
        if (!window.shown) return read_terminal_key();
        for (;;) {
            pump();
            if (!keys.empty()) {
                const int k = keys.front();
                keys.pop_front();
                if (k & EXTENDED_KEY) {
                    pending_scan = k & 0xFF;
                    return KEY_EXTENDED;
                }
                return k;
            }
            wait_and_handle(-1);
        }
    }

    // Keys still in the window system's queue were typed before the call
    // too: they are taken in first.
    void flush_keys() override {
        pump();
        keys.clear();
        pending_scan = -1;
    }

    int read_shortcut() override {
        if (shortcuts.empty()) return SHORTCUT_NONE;
        const int s = shortcuts.front();
        shortcuts.pop_front();
        return s;
    }

    void write_text(const char* text) override {
        std::fputs(text, stdout);
        std::fflush(stdout);
    }
};

Console keyboard;

}  // namespace

ConsoleDevice& console_device() { return keyboard; }

// SDL repeats the key-down event of a key held down at the desktop's rate.
void key_pressed(const SDL_Keysym& key) {
    const int s = shortcut_code(key.sym, key.mod);
    if (s != SHORTCUT_NONE) {
        if (shortcuts.size() < KEY_BUFFER_SIZE) shortcuts.push_back(s);
        return;
    }
    const int k = key_code(key.sym, key.mod);
    if (k >= 0) buffer_key(k);
}

// Only ASCII is typed into the editor's fields; the bytes of other
// characters are left out.
void text_typed(const char* utf8) {
    for (const char* c = utf8; *c; ++c) {
        const unsigned char b = static_cast<unsigned char>(*c);
        if (b < 0x80) buffer_key(b);
    }
}

}  // namespace platform::sdl
