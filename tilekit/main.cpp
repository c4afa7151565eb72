// tilekit: the command-line companion of the tile editor.
#include <cstdio>
#include <exception>

#include "platform/devices.h"
#include "platform/files.h"
#include "tilekit/commands.h"
#include "tilekit/refusal.h"

namespace {

// The colour allocation programs the DAC when it is done; there is no
// display here.
struct NoDac : platform::DacDevice {
    void write_index(uint8_t) override {}
    void write_data(uint8_t) override {}
};

}  // namespace

int main(int argc, char** argv) {
    static NoDac dac;
    platform::Devices devices;
    devices.dac = &dac;
    platform::install(devices);
    platform::note_program_location();
    try {
        return tilekit::run_command_line(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const tilekit::Refusal& refusal) {
        std::fprintf(stderr, "tilekit: %s\n", refusal.what());
        if (refusal.status == tilekit::STATUS_USAGE) std::fprintf(stderr, "%s", tilekit::usage_text());
        return refusal.status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tilekit: %s\n", error.what());
        return tilekit::STATUS_REFUSED;
    }
}
