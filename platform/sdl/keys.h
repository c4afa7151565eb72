// The keys that type no text, as the console reports them: a single byte
// (Backspace, Tab, Enter, Esc) or an extended key, read as KEY_EXTENDED and
// then its PC scan code. Every other key arrives as SDL text input. And the
// shortcut keys, which the console keeps apart. Needs only SDL's key
// constants, so that a test can check the tables without linking SDL.
#pragma once

#include <SDL_keycode.h>

#include "platform/devices/devices.h"

namespace platform::sdl {

// In the key buffer: an extended key, with its scan code in the low byte.
inline constexpr int EXTENDED_KEY = 0x100;

struct KeyEntry {
    SDL_Keycode sym;
    int code;  // a byte, or EXTENDED_KEY | scan code
};

inline constexpr KeyEntry KEYS[] = {
    {SDLK_BACKSPACE, KEY_BACKSPACE},
    {SDLK_TAB, '\t'},
    {SDLK_RETURN, KEY_ENTER},
    {SDLK_RETURN2, KEY_ENTER},
    {SDLK_KP_ENTER, KEY_ENTER},
    {SDLK_ESCAPE, KEY_ESC},
    {SDLK_UP, EXTENDED_KEY | 0x48},
    {SDLK_DOWN, EXTENDED_KEY | 0x50},
    {SDLK_LEFT, EXTENDED_KEY | 0x4B},
    {SDLK_RIGHT, EXTENDED_KEY | 0x4D},
    {SDLK_HOME, EXTENDED_KEY | 0x47},
    {SDLK_END, EXTENDED_KEY | 0x4F},
    {SDLK_PAGEUP, EXTENDED_KEY | 0x49},
    {SDLK_PAGEDOWN, EXTENDED_KEY | 0x51},
    {SDLK_INSERT, EXTENDED_KEY | 0x52},
    {SDLK_DELETE, EXTENDED_KEY | 0x53},
    {SDLK_F1, EXTENDED_KEY | 0x3B},
    {SDLK_F2, EXTENDED_KEY | 0x3C},
    {SDLK_F3, EXTENDED_KEY | 0x3D},
    {SDLK_F4, EXTENDED_KEY | 0x3E},
    {SDLK_F5, EXTENDED_KEY | 0x3F},
    {SDLK_F6, EXTENDED_KEY | 0x40},
    {SDLK_F7, EXTENDED_KEY | 0x41},
    {SDLK_F8, EXTENDED_KEY | 0x42},
    {SDLK_F9, EXTENDED_KEY | 0x43},
    {SDLK_F10, EXTENDED_KEY | 0x44},
    {SDLK_F11, EXTENDED_KEY | 0x85},
    {SDLK_F12, EXTENDED_KEY | 0x86},
};

// With Num Lock off the keypad is a second set of cursor keys; with it on,
// its digits arrive as typed text.
inline constexpr KeyEntry KEYPAD_WITHOUT_NUM_LOCK[] = {
    {SDLK_KP_8, EXTENDED_KEY | 0x48},
    {SDLK_KP_2, EXTENDED_KEY | 0x50},
    {SDLK_KP_4, EXTENDED_KEY | 0x4B},
    {SDLK_KP_6, EXTENDED_KEY | 0x4D},
    {SDLK_KP_7, EXTENDED_KEY | 0x47},
    {SDLK_KP_1, EXTENDED_KEY | 0x4F},
    {SDLK_KP_9, EXTENDED_KEY | 0x49},
    {SDLK_KP_3, EXTENDED_KEY | 0x51},
    {SDLK_KP_0, EXTENDED_KEY | 0x52},
    {SDLK_KP_PERIOD, EXTENDED_KEY | 0x53},
};

// The code of a key pressed with the modifiers `mod`; -1 for keys whose
// character comes as text input, and for modifiers alone.
inline int key_code(SDL_Keycode sym, uint16_t mod) {
    for (const KeyEntry& k : KEYS)
        if (k.sym == sym) return k.code;
    if (!(mod & KMOD_NUM))
        for (const KeyEntry& k : KEYPAD_WITHOUT_NUM_LOCK)
            if (k.sym == sym) return k.code;
    return -1;
}

// The letters of the editor screen's keys: the letter alone, and with Shift
// (SHORTCUT_NONE where Shift makes it no key of the editor's).
struct LetterShortcut {
    SDL_Keycode sym;
    int plain, shifted;
};
inline constexpr LetterShortcut LETTER_SHORTCUTS[] = {
    {SDLK_b, SHORTCUT_B, SHORTCUT_NONE},  {SDLK_f, SHORTCUT_F, SHORTCUT_SHIFT_F},
    {SDLK_h, SHORTCUT_H, SHORTCUT_NONE},  {SDLK_r, SHORTCUT_R, SHORTCUT_SHIFT_R},
    {SDLK_t, SHORTCUT_T, SHORTCUT_NONE},  {SDLK_v, SHORTCUT_V, SHORTCUT_NONE},
    {SDLK_x, SHORTCUT_X, SHORTCUT_NONE},  {SDLK_m, SHORTCUT_M, SHORTCUT_NONE},
    {SDLK_p, SHORTCUT_P, SHORTCUT_NONE},  {SDLK_s, SHORTCUT_S, SHORTCUT_NONE},
    // The picture pick's.
    {SDLK_a, SHORTCUT_A, SHORTCUT_SHIFT_A},  {SDLK_g, SHORTCUT_G, SHORTCUT_NONE},
    {SDLK_k, SHORTCUT_K, SHORTCUT_NONE},
};

// The letters with Ctrl (with or without Shift, but for Z and S).
inline constexpr KeyEntry CTRL_SHORTCUTS[] = {
    {SDLK_y, SHORTCUT_REDO},   {SDLK_s, SHORTCUT_CTRL_S}, {SDLK_o, SHORTCUT_CTRL_O},
    {SDLK_n, SHORTCUT_CTRL_N}, {SDLK_c, SHORTCUT_CTRL_C}, {SDLK_v, SHORTCUT_CTRL_V},
    {SDLK_i, SHORTCUT_CTRL_I},
};

// The keys of the cursor block and F1 that the editor screen acts on, by
// their PC scan code (the keypad's twins without Num Lock included).
inline constexpr int EXTENDED_SHORTCUTS[] = {
    SHORTCUT_F1,   SHORTCUT_UP,        SHORTCUT_PAGE_UP, SHORTCUT_LEFT,   SHORTCUT_RIGHT,
    SHORTCUT_DOWN, SHORTCUT_PAGE_DOWN, SHORTCUT_INSERT,  SHORTCUT_DELETE,
};
static_assert(EXTENDED_KEY == SHORTCUT_EXTENDED);
// Those that count with Shift too, as their own codes.
inline constexpr int SHIFTED_SHORTCUTS[] = {
    SHORTCUT_SHIFT_UP, SHORTCUT_SHIFT_LEFT, SHORTCUT_SHIFT_RIGHT, SHORTCUT_SHIFT_DOWN,
};

// The shortcut of a key pressed with the modifiers `mod`, or SHORTCUT_NONE:
// Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo, Ctrl+Shift+S is a key of
// its own beside Ctrl+S; the other keys of the
// editor screen as devices.h codes them. The letter is the one the keyboard
// layout gives; Caps Lock and Num Lock change no letter's shortcut. With Alt
// (AltGr is Ctrl+Alt on some systems) or the system key the combination is
// another key. A Ctrl shortcut types no text: SDL sends no text input for a
// control character. The letters and the cursor keys type as well, apart.
inline int shortcut_code(SDL_Keycode sym, uint16_t mod) {
    if (mod & (KMOD_ALT | KMOD_GUI)) return SHORTCUT_NONE;
    const bool shift = mod & KMOD_SHIFT;
    if (mod & KMOD_CTRL) {
        if (sym == SDLK_z) return shift ? SHORTCUT_REDO : SHORTCUT_UNDO;
        if (sym == SDLK_s && shift) return SHORTCUT_CTRL_SHIFT_S;
        for (const KeyEntry& k : CTRL_SHORTCUTS)
            if (k.sym == sym) return k.code;
        return SHORTCUT_NONE;
    }
    for (const LetterShortcut& l : LETTER_SHORTCUTS)
        if (l.sym == sym) return shift ? l.shifted : l.plain;
    const int code = key_code(sym, mod);
    if (code == KEY_ESC) return SHORTCUT_ESC;
    if (shift) {
        for (int s : SHIFTED_SHORTCUTS)
            if ((SHORTCUT_SHIFTED | code) == s) return s;
        return SHORTCUT_NONE;
    }
    for (int s : EXTENDED_SHORTCUTS)
        if (code == s) return s;
    return SHORTCUT_NONE;
}

}  // namespace platform::sdl
