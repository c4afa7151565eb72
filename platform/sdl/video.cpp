// The VESA adapter, the VGA DAC and the input status register: the video
// memory behind the 64 KB aperture and the colour table, which the presenter
// shows; the retrace bit comes from the presenter's refresh grid.
#include "platform/sdl/shared.h"

namespace platform::sdl {

Screen screen;

namespace {

class Adapter final : public VideoDevice {
public:
    bool controller_info(uint8_t* info) override {
        vesa_controller_info(info);
        return true;
    }

    bool mode_info(uint16_t mode, uint8_t* info) override { return vesa_mode_info(mode, info); }

    uint16_t set_mode(uint16_t mode) override {
        if (mode != VBE_MODE_640x480x256) return VBE_STATUS_FAILED;
        windows_.mode_set();
        if (window.shown) return VBE_STATUS_OK;
        if (window.hidden) {
            show_window_again();
            return VBE_STATUS_OK;
        }
        return open_window() ? VBE_STATUS_OK : VBE_STATUS_FAILED;
    }

    void set_window(uint8_t w, uint16_t position) override { windows_.set(w, position); }

    uint8_t* window_aperture(uint8_t w) override {
        return windows_.aperture(screen.memory, sizeof screen.memory, w);
    }

    void rows_written(uint16_t first_row, uint16_t row_count) override {
        platform::sdl::rows_written(first_row, row_count);
    }

    void frame_complete() override { frame_finished(); }

    void text_mode() override { hide_window(); }

private:
    VideoWindows windows_;
};

class Dac final : public DacDevice {
public:
    void write_index(uint8_t index) override { screen.dac.write_index(index); }
    void write_data(uint8_t value) override { screen.dac.write_data(value); }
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
