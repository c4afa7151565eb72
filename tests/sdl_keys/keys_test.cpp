// The key table of the SDL binding, checked with SDL's own key constants:
// the headers only, no SDL library is linked.
#include "platform/sdl/keys.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <utility>

namespace sdl = platform::sdl;

namespace {

constexpr int NONE = -1;

// What the editor reads for a key: one byte, or KEY_EXTENDED and then the
// scan code at the next read (as keyboard.cpp hands out the buffer).
struct Reads {
    int first, second;
    bool operator==(const Reads&) const = default;
};

Reads reads_of(int code) {
    if (code < 0) return {NONE, NONE};
    if (code & sdl::EXTENDED_KEY) return {platform::KEY_EXTENDED, code & 0xFF};
    return {code, NONE};
}

struct Case {
    const char* name;
    SDL_Keycode sym;
    uint16_t mod;
    Reads reads;
};

// The codes as a PC BIOS gives them (INT 16h): ASCII control codes, or 0
// and the scan code.
const Case CASES[] = {
    {"Backspace", SDLK_BACKSPACE, KMOD_NONE, {8, NONE}},
    {"Tab", SDLK_TAB, KMOD_NONE, {9, NONE}},
    {"Enter", SDLK_RETURN, KMOD_NONE, {13, NONE}},
    {"Enter of the keypad", SDLK_KP_ENTER, KMOD_NONE, {13, NONE}},
    {"Enter of the keypad, Num Lock on", SDLK_KP_ENTER, KMOD_NUM, {13, NONE}},
    {"Esc", SDLK_ESCAPE, KMOD_NONE, {27, NONE}},
    {"Esc with Shift", SDLK_ESCAPE, KMOD_LSHIFT, {27, NONE}},
    {"Up", SDLK_UP, KMOD_NONE, {0, 0x48}},
    {"Down", SDLK_DOWN, KMOD_NONE, {0, 0x50}},
    {"Left", SDLK_LEFT, KMOD_NONE, {0, 0x4B}},
    {"Right", SDLK_RIGHT, KMOD_NONE, {0, 0x4D}},
    {"Home", SDLK_HOME, KMOD_NONE, {0, 0x47}},
    {"End", SDLK_END, KMOD_NONE, {0, 0x4F}},
    {"Page Up", SDLK_PAGEUP, KMOD_NONE, {0, 0x49}},
    {"Page Down", SDLK_PAGEDOWN, KMOD_NONE, {0, 0x51}},
    {"Insert", SDLK_INSERT, KMOD_NONE, {0, 0x52}},
    {"Delete", SDLK_DELETE, KMOD_NONE, {0, 0x53}},
    {"Home, Num Lock on", SDLK_HOME, KMOD_NUM, {0, 0x47}},
    {"F1", SDLK_F1, KMOD_NONE, {0, 0x3B}},
    {"F5", SDLK_F5, KMOD_NONE, {0, 0x3F}},
    {"F10", SDLK_F10, KMOD_NONE, {0, 0x44}},
    {"F11", SDLK_F11, KMOD_NONE, {0, 0x85}},
    {"F12", SDLK_F12, KMOD_NONE, {0, 0x86}},
    {"keypad 8, Num Lock off", SDLK_KP_8, KMOD_NONE, {0, 0x48}},
    {"keypad 7, Num Lock off", SDLK_KP_7, KMOD_NONE, {0, 0x47}},
    {"keypad 3, Num Lock off", SDLK_KP_3, KMOD_NONE, {0, 0x51}},
    {"keypad 0, Num Lock off", SDLK_KP_0, KMOD_NONE, {0, 0x52}},
    {"keypad point, Num Lock off", SDLK_KP_PERIOD, KMOD_NONE, {0, 0x53}},
    {"keypad 8 with Shift, Num Lock off", SDLK_KP_8, KMOD_RSHIFT, {0, 0x48}},
    // Typed text, not keys of the table.
    {"keypad 8, Num Lock on", SDLK_KP_8, KMOD_NUM, {NONE, NONE}},
    {"keypad point, Num Lock on", SDLK_KP_PERIOD, KMOD_NUM, {NONE, NONE}},
    {"keypad 5, Num Lock off", SDLK_KP_5, KMOD_NONE, {NONE, NONE}},
    {"a", SDLK_a, KMOD_NONE, {NONE, NONE}},
    {"A with Shift", SDLK_a, KMOD_LSHIFT, {NONE, NONE}},
    {"digit 1", SDLK_1, KMOD_NONE, {NONE, NONE}},
    {"space", SDLK_SPACE, KMOD_NONE, {NONE, NONE}},
    // Modifiers alone and keys a PC keyboard of the time did not have.
    {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, {NONE, NONE}},
    {"Ctrl alone", SDLK_RCTRL, KMOD_RCTRL, {NONE, NONE}},
    {"Num Lock itself", SDLK_NUMLOCKCLEAR, KMOD_NONE, {NONE, NONE}},
    {"F13", SDLK_F13, KMOD_NONE, {NONE, NONE}},
};

TEST(SdlKeys, EachKeyReadsAsThePcGaveIt) {
    for (const Case& c : CASES) {
        const Reads got = reads_of(sdl::key_code(c.sym, c.mod));
        EXPECT_TRUE(got == c.reads) << c.name << ": read " << got.first << ", " << got.second;
    }
}

// The keypad without Num Lock is the cursor block again, key for key.
TEST(SdlKeys, KeypadWithoutNumLockIsTheCursorBlock) {
    const std::pair<SDL_Keycode, SDL_Keycode> twins[] = {
        {SDLK_KP_8, SDLK_UP},     {SDLK_KP_2, SDLK_DOWN},     {SDLK_KP_4, SDLK_LEFT},
        {SDLK_KP_6, SDLK_RIGHT},  {SDLK_KP_7, SDLK_HOME},     {SDLK_KP_1, SDLK_END},
        {SDLK_KP_9, SDLK_PAGEUP}, {SDLK_KP_3, SDLK_PAGEDOWN}, {SDLK_KP_0, SDLK_INSERT},
        {SDLK_KP_PERIOD, SDLK_DELETE},
    };
    for (auto [keypad, cursor] : twins) {
        EXPECT_EQ(sdl::key_code(keypad, KMOD_NONE), sdl::key_code(cursor, KMOD_NONE)) << keypad;
        EXPECT_EQ(sdl::key_code(keypad, KMOD_NUM), NONE) << keypad;
    }
    EXPECT_EQ(std::size(sdl::KEYPAD_WITHOUT_NUM_LOCK), std::size(twins));
}

// A key listed twice would hide its second code; a keypad key in the main
// table would ignore Num Lock.
TEST(SdlKeys, EveryKeyIsListedOnce) {
    std::set<SDL_Keycode> seen;
    for (const sdl::KeyEntry& k : sdl::KEYS) EXPECT_TRUE(seen.insert(k.sym).second) << k.sym;
    for (const sdl::KeyEntry& k : sdl::KEYPAD_WITHOUT_NUM_LOCK)
        EXPECT_TRUE(seen.insert(k.sym).second) << k.sym;
    for (const sdl::KeyEntry& k : sdl::KEYS) {
        const bool extended = k.code & sdl::EXTENDED_KEY;
        EXPECT_TRUE(extended ? (k.code & ~0x1FF) == 0 && (k.code & 0xFF) != 0
                             : k.code > 0 && k.code < 0x20)
            << k.sym << " has code " << k.code;
    }
}

// The shortcut keys: Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo, with
// either Ctrl key, Caps Lock or Num Lock on; with Alt or the system key,
// and without Ctrl, they are no shortcut. None of them is also a typed key.
TEST(SdlKeys, ShortcutKeys) {
    const struct {
        const char* name;
        SDL_Keycode sym;
        uint16_t mod;
        int shortcut;
    } cases[] = {
        {"Ctrl+Z", SDLK_z, KMOD_LCTRL, platform::SHORTCUT_UNDO},
        {"right Ctrl+Z", SDLK_z, KMOD_RCTRL, platform::SHORTCUT_UNDO},
        {"Ctrl+Z, Caps Lock and Num Lock on", SDLK_z, KMOD_LCTRL | KMOD_CAPS | KMOD_NUM, platform::SHORTCUT_UNDO},
        {"Ctrl+Shift+Z", SDLK_z, KMOD_LCTRL | KMOD_RSHIFT, platform::SHORTCUT_REDO},
        {"Ctrl+Y", SDLK_y, KMOD_RCTRL, platform::SHORTCUT_REDO},
        {"Ctrl+Shift+Y", SDLK_y, KMOD_LCTRL | KMOD_LSHIFT, platform::SHORTCUT_REDO},
        {"Z", SDLK_z, KMOD_NONE, platform::SHORTCUT_NONE},
        {"Shift+Z", SDLK_z, KMOD_LSHIFT, platform::SHORTCUT_NONE},
        {"Ctrl+Alt+Z (AltGr)", SDLK_z, KMOD_LCTRL | KMOD_RALT, platform::SHORTCUT_NONE},
        {"Ctrl+system key+Z", SDLK_z, KMOD_LCTRL | KMOD_LGUI, platform::SHORTCUT_NONE},
        {"Ctrl+X", SDLK_x, KMOD_LCTRL, platform::SHORTCUT_NONE},
        {"Ctrl alone", SDLK_LCTRL, KMOD_LCTRL, platform::SHORTCUT_NONE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sdl::shortcut_code(c.sym, c.mod), c.shortcut) << c.name;
        EXPECT_EQ(sdl::key_code(c.sym, c.mod), NONE) << c.name;
    }
}

// The editor screen's command keys. The letters come from the layout's key
// (sym), Shift picks the second of R and F whatever Caps Lock says; the
// cursor keys and F1 count without Shift, the keypad's twins when Num Lock
// is off; Alt or the system key make any of them another key. Those that
// type still type: a field reads the same key as before.
TEST(SdlKeys, CommandKeysAndWhatTheyStillType) {
    using namespace platform;
    const struct {
        const char* name;
        SDL_Keycode sym;
        uint16_t mod;
        int shortcut;
        Reads typed;  // as the key events give it; letters type through text input
    } cases[] = {
        {"H", SDLK_h, KMOD_NONE, SHORTCUT_H, {NONE, NONE}},
        {"V", SDLK_v, KMOD_NONE, SHORTCUT_V, {NONE, NONE}},
        {"R", SDLK_r, KMOD_NONE, SHORTCUT_R, {NONE, NONE}},
        {"R, Caps Lock on", SDLK_r, KMOD_CAPS, SHORTCUT_R, {NONE, NONE}},
        {"Shift+R", SDLK_r, KMOD_LSHIFT, SHORTCUT_SHIFT_R, {NONE, NONE}},
        {"Shift+R, Caps Lock on", SDLK_r, KMOD_RSHIFT | KMOD_CAPS, SHORTCUT_SHIFT_R, {NONE, NONE}},
        {"F", SDLK_f, KMOD_NONE, SHORTCUT_F, {NONE, NONE}},
        {"Shift+F", SDLK_f, KMOD_LSHIFT, SHORTCUT_SHIFT_F, {NONE, NONE}},
        {"X", SDLK_x, KMOD_NONE, SHORTCUT_X, {NONE, NONE}},
        {"T", SDLK_t, KMOD_NUM, SHORTCUT_T, {NONE, NONE}},
        {"B", SDLK_b, KMOD_NONE, SHORTCUT_B, {NONE, NONE}},
        {"M", SDLK_m, KMOD_NONE, SHORTCUT_M, {NONE, NONE}},
        {"P", SDLK_p, KMOD_CAPS, SHORTCUT_P, {NONE, NONE}},
        {"S", SDLK_s, KMOD_NONE, SHORTCUT_S, {NONE, NONE}},
        {"Shift+M: no key of the editor", SDLK_m, KMOD_LSHIFT, SHORTCUT_NONE, {NONE, NONE}},
        {"Shift+H: no key of the editor", SDLK_h, KMOD_LSHIFT, SHORTCUT_NONE, {NONE, NONE}},
        {"Alt+H", SDLK_h, KMOD_LALT, SHORTCUT_NONE, {NONE, NONE}},
        {"system key+T", SDLK_t, KMOD_LGUI, SHORTCUT_NONE, {NONE, NONE}},
        {"G: the picture pick's grid", SDLK_g, KMOD_NONE, SHORTCUT_G, {NONE, NONE}},
        {"K: the picture pick's colours", SDLK_k, KMOD_CAPS, SHORTCUT_K, {NONE, NONE}},
        {"A: the picture pick's whole sheet", SDLK_a, KMOD_NONE, SHORTCUT_A, {NONE, NONE}},
        {"Shift+A: the whole sheet into the map too", SDLK_a, KMOD_LSHIFT, SHORTCUT_SHIFT_A, {NONE, NONE}},
        {"Shift+G: no key", SDLK_g, KMOD_RSHIFT, SHORTCUT_NONE, {NONE, NONE}},
        {"J: no key", SDLK_j, KMOD_NONE, SHORTCUT_NONE, {NONE, NONE}},
        {"Left", SDLK_LEFT, KMOD_NONE, SHORTCUT_LEFT, {0, 0x4B}},
        {"Right", SDLK_RIGHT, KMOD_NONE, SHORTCUT_RIGHT, {0, 0x4D}},
        {"Up", SDLK_UP, KMOD_NONE, SHORTCUT_UP, {0, 0x48}},
        {"Down", SDLK_DOWN, KMOD_NUM, SHORTCUT_DOWN, {0, 0x50}},
        {"keypad 4, Num Lock off", SDLK_KP_4, KMOD_NONE, SHORTCUT_LEFT, {0, 0x4B}},
        {"keypad 4, Num Lock on: a digit", SDLK_KP_4, KMOD_NUM, SHORTCUT_NONE, {NONE, NONE}},
        {"Shift+Left: the scroll by a view", SDLK_LEFT, KMOD_LSHIFT, SHORTCUT_SHIFT_LEFT, {0, 0x4B}},
        {"Shift+Right", SDLK_RIGHT, KMOD_RSHIFT, SHORTCUT_SHIFT_RIGHT, {0, 0x4D}},
        {"Shift+Up", SDLK_UP, KMOD_LSHIFT | KMOD_NUM, SHORTCUT_SHIFT_UP, {0, 0x48}},
        {"Shift+keypad 2, Num Lock off", SDLK_KP_2, KMOD_LSHIFT, SHORTCUT_SHIFT_DOWN, {0, 0x50}},
        {"Shift+Page Down: no key of the editor", SDLK_PAGEDOWN, KMOD_LSHIFT, SHORTCUT_NONE, {0, 0x51}},
        {"Ctrl+Left", SDLK_LEFT, KMOD_LCTRL, SHORTCUT_NONE, {0, 0x4B}},
        {"Page Down", SDLK_PAGEDOWN, KMOD_NONE, SHORTCUT_PAGE_DOWN, {0, 0x51}},
        {"Page Up", SDLK_PAGEUP, KMOD_NONE, SHORTCUT_PAGE_UP, {0, 0x49}},
        {"keypad 3, Num Lock off", SDLK_KP_3, KMOD_NONE, SHORTCUT_PAGE_DOWN, {0, 0x51}},
        {"Insert", SDLK_INSERT, KMOD_NONE, SHORTCUT_INSERT, {0, 0x52}},
        {"Delete", SDLK_DELETE, KMOD_NONE, SHORTCUT_DELETE, {0, 0x53}},
        {"keypad point, Num Lock off", SDLK_KP_PERIOD, KMOD_NONE, SHORTCUT_DELETE, {0, 0x53}},
        {"F1", SDLK_F1, KMOD_NONE, SHORTCUT_F1, {0, 0x3B}},
        {"F2: no key of the editor", SDLK_F2, KMOD_NONE, SHORTCUT_NONE, {0, 0x3C}},
        {"Home: no key of the editor", SDLK_HOME, KMOD_NONE, SHORTCUT_NONE, {0, 0x47}},
        {"Esc", SDLK_ESCAPE, KMOD_NONE, SHORTCUT_ESC, {27, NONE}},
        {"Shift+Esc", SDLK_ESCAPE, KMOD_LSHIFT, SHORTCUT_ESC, {27, NONE}},
        {"Enter: no key of the editor", SDLK_RETURN, KMOD_NONE, SHORTCUT_NONE, {13, NONE}},
        {"Ctrl+S", SDLK_s, KMOD_LCTRL, SHORTCUT_CTRL_S, {NONE, NONE}},
        {"Ctrl+Shift+S", SDLK_s, KMOD_LCTRL | KMOD_RSHIFT, SHORTCUT_CTRL_SHIFT_S, {NONE, NONE}},
        {"Ctrl+Shift+S, Caps Lock on", SDLK_s, KMOD_RCTRL | KMOD_LSHIFT | KMOD_CAPS, SHORTCUT_CTRL_SHIFT_S, {NONE, NONE}},
        {"Ctrl+I", SDLK_i, KMOD_LCTRL, SHORTCUT_CTRL_I, {NONE, NONE}},
        {"Ctrl+O", SDLK_o, KMOD_RCTRL, SHORTCUT_CTRL_O, {NONE, NONE}},
        {"Ctrl+N", SDLK_n, KMOD_LCTRL | KMOD_CAPS, SHORTCUT_CTRL_N, {NONE, NONE}},
        {"Ctrl+C", SDLK_c, KMOD_LCTRL, SHORTCUT_CTRL_C, {NONE, NONE}},
        {"Ctrl+V", SDLK_v, KMOD_LCTRL, SHORTCUT_CTRL_V, {NONE, NONE}},
        {"Ctrl+H", SDLK_h, KMOD_LCTRL, SHORTCUT_NONE, {NONE, NONE}},
        {"Ctrl+Alt+S (AltGr)", SDLK_s, KMOD_LCTRL | KMOD_RALT, SHORTCUT_NONE, {NONE, NONE}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sdl::shortcut_code(c.sym, c.mod), c.shortcut) << c.name;
        const Reads got = reads_of(sdl::key_code(c.sym, c.mod));
        EXPECT_TRUE(got == c.typed) << c.name << ": types " << got.first << ", " << got.second;
    }
}

// Each code is one key's: two keys with one code would run one command.
TEST(SdlKeys, EveryShortcutCodeIsOneKeys) {
    using namespace platform;
    const int codes[] = {SHORTCUT_UNDO, SHORTCUT_REDO, SHORTCUT_CTRL_C, SHORTCUT_CTRL_N, SHORTCUT_CTRL_O,
                         SHORTCUT_CTRL_S, SHORTCUT_CTRL_V, SHORTCUT_ESC, SHORTCUT_B, SHORTCUT_F,
                         SHORTCUT_SHIFT_F, SHORTCUT_H, SHORTCUT_R, SHORTCUT_SHIFT_R, SHORTCUT_T,
                         SHORTCUT_V, SHORTCUT_X, SHORTCUT_F1, SHORTCUT_UP, SHORTCUT_PAGE_UP,
                         SHORTCUT_LEFT, SHORTCUT_RIGHT, SHORTCUT_DOWN, SHORTCUT_PAGE_DOWN,
                         SHORTCUT_INSERT, SHORTCUT_DELETE, SHORTCUT_M, SHORTCUT_P, SHORTCUT_S,
                         SHORTCUT_A, SHORTCUT_SHIFT_A, SHORTCUT_G, SHORTCUT_K,
                         SHORTCUT_SHIFT_UP, SHORTCUT_SHIFT_LEFT, SHORTCUT_SHIFT_RIGHT, SHORTCUT_SHIFT_DOWN,
                         SHORTCUT_CTRL_I, SHORTCUT_CTRL_SHIFT_S};
    std::set<int> seen;
    for (int c : codes) {
        EXPECT_NE(c, SHORTCUT_NONE);
        EXPECT_TRUE(seen.insert(c).second) << c;
    }
}

}  // namespace
