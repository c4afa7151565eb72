// The console: keys from the window into a buffer of 15 keystrokes, read one
// byte at a time (an extended key as KEY_EXTENDED, then its scan code); in
// text mode the terminal's keys. The shortcut keys wait in a buffer of their
// own. Text goes to stdout.
#include <cstdio>

#include "platform/sdl/keys.h"
#include "platform/sdl/shared.h"

namespace platform::sdl {

namespace {

// The key table marks extended keys as the buffer reads them.
static_assert(EXTENDED_KEY == KeyBuffer::EXTENDED);

KeyBuffer keys;
ShortcutQueue shortcuts;

class Console final : public ConsoleDevice {
public:
    int read_key() override {
        int k;
        if (keys.pending_scan >= 0) {
            keys.take(k);
            return k;
        }
        if (!window.shown) return read_terminal_key();
        for (;;) {
            pump();
            if (keys.take(k)) return k;
            wait_and_handle(-1);
        }
    }

    // Keys still in the window system's queue were typed before the call
    // too: they are taken in first.
    void flush_keys() override {
        pump();
        keys.clear();
    }

    int read_shortcut() override { return shortcuts.take(); }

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
    if (window_key(key)) return;
    // A key may be both: an arrow is the editor's and a field's.
    const int s = shortcut_code(key.sym, key.mod);
    if (s != SHORTCUT_NONE) shortcuts.add(s);
    const int k = key_code(key.sym, key.mod);
    if (k >= 0) keys.add(k);
}

// Only ASCII is typed into the editor's fields; the bytes of other
// characters are left out.
void text_typed(const char* utf8) {
    // Ctrl with a key types nothing in a field (Ctrl+plus and Ctrl+minus are
    // the window's); AltGr, which is Ctrl+Alt on some systems, still types.
    const SDL_Keymod mod = SDL_GetModState();
    if ((mod & KMOD_CTRL) && !(mod & KMOD_ALT)) return;
    for (const char* c = utf8; *c; ++c) {
        const unsigned char b = static_cast<unsigned char>(*c);
        if (b < 0x80) keys.add(b);
    }
}

}  // namespace platform::sdl
