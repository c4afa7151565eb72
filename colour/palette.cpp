#include "colour/palette.h"

#include <cstdio>
#include <cstring>

#include "platform/devices/devices.h"

namespace colour {

using state::PALETTE_SIZE;
using state::Rgb;

void load_palette_file(const char* name, Rgb* table) {
    std::FILE* file = std::fopen(name, "rb");
    if (!file) return;
    uint8_t bytes[PALETTE_SIZE * 3];
    const size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    std::memcpy(table, bytes, got);
}

void program_dac(const Rgb* table) {
    platform::DacDevice& dac = platform::dac();
    for (int i = 0; i < PALETTE_SIZE; ++i) {
        dac.write_index(static_cast<uint8_t>(i));
        dac.write_data(table[i].red >> 2);
        dac.write_data(table[i].green >> 2);
        dac.write_data(table[i].blue >> 2);
    }
}

void set_palette(const Rgb* table) {
    Rgb snapshot[PALETTE_SIZE];
    std::memcpy(snapshot, table, sizeof snapshot);
    program_dac(snapshot);
}

}  // namespace colour
