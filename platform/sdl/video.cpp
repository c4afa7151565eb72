// The VESA adapter, the VGA DAC and the input status register: the video
// memory behind the 64 KB aperture and the colour table, which the presenter
// shows; the retrace bit comes from the presenter's refresh grid.
#include <algorithm>
#include <cstring>

#include "platform/sdl/shared.h"

namespace platform::sdl {

Screen screen;

namespace {

constexpr int GRANULARITY = WINDOW_APERTURE_SIZE;

class Adapter final : public VideoDevice {
public:
    bool controller_info(uint8_t* info) override {
        std::memset(info, 0, CONTROLLER_INFO_SIZE);
        std::memcpy(info, "VESA", 4);
        info[4] = 0x00;  // version 2.0
        info[5] = 0x02;
        return true;
    }

    bool mode_info(uint16_t mode, uint8_t* info) override {
        if (mode != VBE_MODE_640x480x256) return false;
        std::memset(info, 0, MODE_INFO_SIZE);
        auto word = [info](int at, uint16_t v) {
            info[at] = static_cast<uint8_t>(v & 0xFF);
            info[at + 1] = static_cast<uint8_t>(v >> 8);
        };
        word(0, 0x009B);                   // supported, colour, graphics
        info[2] = 0x07;                    // window A: present, readable, writable
        info[3] = 0x00;                    // no window B
        word(4, GRANULARITY / 1024);       // granularity in KB
        word(6, WINDOW_APERTURE_SIZE / 1024);
        word(8, 0xA000);                   // window A segment
        word(16, SCREEN_WIDTH);            // bytes per scan line
        word(18, SCREEN_WIDTH);
        word(20, SCREEN_HEIGHT);
        info[22] = 8;                      // character cell
        info[23] = 16;
        info[24] = 1;                      // planes
        info[25] = 8;                      // bits per pixel
        info[26] = 1;                      // banks
        info[27] = 4;                      // packed pixel
        return true;
    }

    uint16_t set_mode(uint16_t mode) override {
        if (mode != VBE_MODE_640x480x256) return VBE_STATUS_FAILED;
        // A mode set leaves both windows at the start of video memory.
        position_[0] = position_[1] = 0;
        if (window.shown) return VBE_STATUS_OK;
        if (window.hidden) {
            show_window_again();
            return VBE_STATUS_OK;
        }
        return open_window() ? VBE_STATUS_OK : VBE_STATUS_FAILED;
    }

    void set_window(uint8_t w, uint16_t position) override { position_[w & 1] = position; }

    uint8_t* window_aperture(uint8_t w) override {
        // A position beyond video memory shows its last 64 KB rather than
        // memory that is not there.
        size_t offset = static_cast<size_t>(position_[w & 1]) * GRANULARITY;
        offset = std::min(offset, sizeof screen.memory - WINDOW_APERTURE_SIZE);
        return screen.memory + offset;
    }

    void rows_written(uint16_t first_row, uint16_t row_count) override {
        platform::sdl::rows_written(first_row, row_count);
    }

    void frame_complete() override { frame_finished(); }

    void text_mode() override { hide_window(); }

private:
    uint32_t position_[2] = {0, 0};
};

class Dac final : public DacDevice {
public:
    void write_index(uint8_t index) override {
        index_ = index;
        component_ = 0;
    }

    void write_data(uint8_t value) override {
        screen.dac[index_][component_] = value & 0x3F;
        screen.dac_mapped = false;
        if (++component_ == 3) {
            component_ = 0;
            index_ = (index_ + 1) & 0xFF;
        }
    }

private:
    int index_ = 0;
    int component_ = 0;
};

class InputStatus final : public InputStatusDevice {
public:
    uint8_t read() override { return read_retrace_status(); }
};

Adapter adapter;
Dac dac_ports;
InputStatus status_register;

}  // namespace

VideoDevice& video_adapter() { return adapter; }
DacDevice& dac_device() { return dac_ports; }
InputStatusDevice& input_status_device() { return status_register; }

}  // namespace platform::sdl
