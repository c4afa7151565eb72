// load_palette_file on any bytes, then the table to the DAC.
#include "colour/palette.h"
#include "input_file.h"
#include "null_devices.h"

namespace {
fuzz::InputFile* file;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::install_null_devices();
    file = new fuzz::InputFile("palette");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    state::Rgb table[state::PALETTE_SIZE] = {};
    colour::load_palette_file(file->write(data, size).c_str(), table);
    colour::set_palette(table);
    return 0;
}
