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

// The shortcut of a key pressed with the modifiers `mod`, or SHORTCUT_NONE:
// Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo. The letter is the one the
// keyboard layout gives. With Alt (AltGr is Ctrl+Alt on some systems) or the
// system key the combination is another key. A shortcut types no text: SDL
// sends no text input for a control character.
inline int shortcut_code(SDL_Keycode sym, uint16_t mod) {
    if (!(mod & KMOD_CTRL) || (mod & (KMOD_ALT | KMOD_GUI))) return SHORTCUT_NONE;
    if (sym == SDLK_z) return (mod & KMOD_SHIFT) ? SHORTCUT_REDO : SHORTCUT_UNDO;
    if (sym == SDLK_y) return SHORTCUT_REDO;
    return SHORTCUT_NONE;
}

}  // namespace platform::sdl
