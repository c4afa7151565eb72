/*
 * Binds a single object to all seven device roles, so that code which talks to the platform layer
 * runs without hardware. Most calls do nothing or give a fixed answer; DAC writes are stored in a
 * table, and ending the program aborts. The binding has to be installed before any code that uses
 * a device runs.
 */
#include "null_devices.h"

#include <cstdlib>

#include "platform/devices.h"

namespace fuzz {

namespace {

// The DAC keeps its protocol state, so that a reader that ever wrote data
// without an index first would be noticed in a debugger; every other device
// answers as absent, and ending the program is a finding.
struct NullDevices final : platform::VideoDevice,
                           platform::DacDevice,
                           platform::InputStatusDevice,
                           platform::MouseDevice,
                           platform::ConsoleDevice,
                           platform::ClockDevice,
                           platform::SystemDevice {
    uint8_t aperture[platform::WINDOW_APERTURE_SIZE] = {};
    int index = 0, component = 0;
    uint8_t table[256][3] = {};

    bool controller_info(uint8_t*) override { return false; }
    bool mode_info(uint16_t, uint8_t*) override { return false; }
    // A VBE status: 4F in the low byte means the function is supported, 01 in the high byte that
    // the call failed.
    uint16_t set_mode(uint16_t) override { return 0x014F; }
    void set_window(uint8_t, uint16_t) override {}
    uint8_t* window_aperture(uint8_t) override { return aperture; }
    void frame_complete() override {}
    void text_mode() override {}
    // Restarts at the first component, so an entry left half written is not continued under the
    // new index.
    void write_index(uint8_t i) override {
        index = i;
        component = 0;
    }
    void write_data(uint8_t v) override {
        table[index][component] = v;
        // The third component completes an entry and moves on to the next; after entry 255 the
        // mask returns to 0, which keeps index inside the table.
        if (++component == 3) {
            component = 0;
            index = (index + 1) & 0xFF;
        }
    }
    // Reports retrace at every read, so a loop waiting for it to begin ends at once.
    uint8_t read() override { return platform::STATUS_VERTICAL_RETRACE; }
    uint16_t reset() override { return 0; }
    void query(uint16_t& buttons, uint16_t& cx, uint16_t& dx) override { buttons = cx = dx = 0; }
    void set_position(uint16_t, uint16_t) override {}
    void set_horizontal_range(uint16_t, uint16_t) override {}
    void set_vertical_range(uint16_t, uint16_t) override {}
    void set_ratio(uint16_t, uint16_t) override {}
    int read_key() override { return platform::KEY_END_OF_INPUT; }
    void write_text(const char*) override {}
    void pause_ms(uint32_t) override {}
    uint32_t random_seed() override { return 1; }
    [[noreturn]] void end_program(int) override { std::abort(); }
};

}  // namespace

void install_null_devices() {
    // Static because the pointers handed to install must outlive this call.
    static NullDevices devices;
    platform::Devices d;
    d.video = &devices;
    d.dac = &devices;
    d.input_status = &devices;
    d.mouse = &devices;
    d.console = &devices;
    d.clock = &devices;
    d.system = &devices;
    platform::install(d);
}

}  // namespace fuzz
