/*
 * Fills in the adapter's information blocks byte by byte and steps the small state machines behind
 * the video windows, the DAC, the pointer and the keys. Nothing here draws or polls a device:
 * callers pass in writes, ranges and keys, and read the resulting state.
 */
#include "platform/emulation/adapter.h"

#include <algorithm>
#include <cstring>

#include "platform/devices/devices.h"
#include "platform/emulation/presenting.h"

namespace platform {

void vesa_controller_info(uint8_t* info) {
    std::memset(info, 0, CONTROLLER_INFO_SIZE);
    std::memcpy(info, "VESA", 4);
    info[4] = 0x00;  // version 2.0
    info[5] = 0x02;
}

bool vesa_mode_info(uint16_t mode, uint8_t* info) {
    if (mode != VBE_MODE_640x480x256) return false;
    std::memset(info, 0, MODE_INFO_SIZE);
    // Stores 16 bits low byte first, whatever the host's byte order: 640 (0x0280) becomes 0x80,
    // 0x02.
    auto word = [info](int at, int v) {
        info[at] = static_cast<uint8_t>(v & 0xFF);
        info[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    word(0, 0x009B);                        // supported, colour, graphics
    info[2] = 0x07;                         // window A: present, readable, writable
    info[3] = 0x00;                         // no window B
    word(4, WINDOW_APERTURE_SIZE / 1024);   // granularity in KB
    word(6, WINDOW_APERTURE_SIZE / 1024);   // window size in KB
    word(8, 0xA000);                        // window A segment
    word(16, SCREEN_WIDTH);                 // bytes per scan line
    word(18, SCREEN_WIDTH);
    word(20, SCREEN_HEIGHT);
    info[22] = 8;                           // character cell
    info[23] = 16;
    info[24] = 1;                           // planes
    info[25] = 8;                           // bits per pixel
    info[26] = 1;                           // banks
    info[27] = 4;                           // packed pixel
    return true;
}

uint8_t* VideoWindows::aperture(uint8_t* memory, size_t size, uint8_t window) const {
    // Only bit 0 of the window number counts. Position 3 gives offset 196608; the size must be at
    // least one aperture, as the subtraction below is unsigned.
    const size_t offset = static_cast<size_t>(position[window & 1]) * WINDOW_APERTURE_SIZE;
    return memory + std::min(offset, size - WINDOW_APERTURE_SIZE);
}

void DacPorts::write_data(uint8_t value) {
    table[index][component] = value & 0x3F;
    seen = false;
    // After blue the next entry follows without a new index write, and entry 255 wraps to 0.
    if (++component == 3) {
        component = 0;
        index = (index + 1) & 0xFF;
    }
}

void DriverPointer::reset() {
    x_min = y_min = 0;
    // The last unit of the last pixel: 640 * 8 - 1 = 5119.
    x_max = SCREEN_WIDTH * MOUSE_UNITS_PER_PIXEL - 1;
    y_max = SCREEN_HEIGHT * MOUSE_UNITS_PER_PIXEL - 1;
    x = SCREEN_WIDTH / 2 * MOUSE_UNITS_PER_PIXEL;
    y = SCREEN_HEIGHT / 2 * MOUSE_UNITS_PER_PIXEL;
}

bool DriverPointer::clamp() {
    const int cx = std::clamp(x, x_min, x_max), cy = std::clamp(y, y_min, y_max);
    const bool moved = cx != x || cy != y;
    x = cx;
    y = cy;
    return moved;
}

bool DriverPointer::set_horizontal_range(uint16_t min, uint16_t max) {
    x_min = min;
    // A maximum below the minimum collapses the range to the minimum, because std::clamp needs
    // ordered bounds.
    x_max = std::max(min, max);
    return clamp();
}

bool DriverPointer::set_vertical_range(uint16_t min, uint16_t max) {
    y_min = min;
    y_max = std::max(min, max);
    return clamp();
}

void DriverPointer::set_pixel(int sx, int sy) {
    x = sx * MOUSE_UNITS_PER_PIXEL;
    y = sy * MOUSE_UNITS_PER_PIXEL;
    clamp();
}

bool KeyBuffer::take(int& byte) {
    // The second half of an extended key goes out before any newer key: 0x148 gives KEY_EXTENDED,
    // then 0x48 on the next call. -1 marks none waiting, since 0 could be a scan code.
    if (pending_scan >= 0) {
        byte = pending_scan;
        pending_scan = -1;
        return true;
    }
    if (keys.empty()) return false;
    const int k = keys.front();
    keys.pop_front();
    if (k & EXTENDED) {
        pending_scan = k & 0xFF;
        byte = KEY_EXTENDED;
    } else {
        byte = k;
    }
    return true;
}

}  // namespace platform
