// What the two bindings that show the editor to a user (the SDL window and
// the web page) emulate alike: the VESA adapter's answers for the one mode
// and its two windows onto video memory, the VGA DAC's write protocol, the
// mouse driver's pointer within its ranges, and the BIOS key buffer. Each
// binding adds what differs: how video memory is shown, where the pointer
// and the keys come from. The scripted binding of the tests records the
// same calls instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/devices/devices.h"

namespace platform {

// VBE function 4F00h: "VESA", version 2.0.
void vesa_controller_info(uint8_t* info);
// VBE function 4F01h for mode 101h (640 x 480, 256 colours, packed pixels):
// window A readable and writable, 64 KB granularity and size; false for
// any other mode.
bool vesa_mode_info(uint16_t mode, uint8_t* info);

// The adapter's windows A and B onto video memory, in units of 64 KB.
struct VideoWindows {
    uint32_t position[2] = {0, 0};

    void set(uint8_t window, uint16_t p) { position[window & 1] = p; }
    // A mode set leaves both windows at the start of video memory.
    void mode_set() { position[0] = position[1] = 0; }
    // The 64 KB that window w shows of `memory` (`size` bytes); a position
    // beyond its end shows its last 64 KB rather than memory that is not there.
    uint8_t* aperture(uint8_t* memory, size_t size, uint8_t window) const;
};

// The DAC: a write to the index port, then red, green and blue to the data
// port, 6 bits each, the index moving on after blue.
struct DacPorts {
    uint8_t table[256][3] = {};
    // The binding has turned the table into colours since the last write.
    // (Zero to begin with, like the rest, so that a DacPorts in static
    // storage takes no room in the program file.)
    bool seen = false;
    int index = 0, component = 0;

    void write_index(uint8_t i) {
        index = i;
        component = 0;
    }
    void write_data(uint8_t value);
};

// The mouse driver's pointer in driver units (8 per screen pixel), kept
// within the ranges the system set, bounds included.
struct DriverPointer {
    int x = 0, y = 0;
    int x_min = 0, x_max = 0, y_min = 0, y_max = 0;

    DriverPointer() { reset(); }
    // Function 0: ranges over the whole screen, the pointer at its centre.
    void reset();
    // Pulls the pointer into the ranges, as the driver does; true when it moved.
    bool clamp();
    bool set_horizontal_range(uint16_t min, uint16_t max);  // true when the pointer moved
    bool set_vertical_range(uint16_t min, uint16_t max);
    // The pointer at screen pixel (sx, sy), within the ranges.
    void set_pixel(int sx, int sy);
};

// The BIOS keyboard buffer: 15 keystrokes, further ones dropped. A key is a
// byte, or EXTENDED | a PC scan code, read as 0 and then the scan code.
struct KeyBuffer {
    static constexpr int EXTENDED = 0x100;
    static constexpr size_t SIZE = 15;
    std::deque<int> keys;
    int pending_scan = -1;

    void add(int key) {
        if (keys.size() < SIZE) keys.push_back(key);
    }
    // The next byte, if there is one.
    bool take(int& byte);
    void clear() {
        keys.clear();
        pending_scan = -1;
    }
};

// The editor screen's shortcut keys (undo, redo, the keys of its commands),
// kept apart from the key buffer so that no field ever takes one for a
// command; as many as the key buffer holds.
struct ShortcutQueue {
    std::deque<int> codes;

    void add(int code) {
        if (codes.size() < KeyBuffer::SIZE) codes.push_back(code);
    }
    // The oldest one, or SHORTCUT_NONE.
    int take() {
        if (codes.empty()) return SHORTCUT_NONE;
        const int code = codes.front();
        codes.pop_front();
        return code;
    }
};

}  // namespace platform
