// load_pcx on any bytes: every write stays in the 640 x 480 buffer (which
// AddressSanitizer guards), every read stays in the file, the decode ends.
#include <cstdlib>

#include "colour/pictures.h"
#include "input_file.h"

namespace {
uint8_t* buffer;
state::Rgb picture_palette[state::PALETTE_SIZE];
fuzz::InputFile* file;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    buffer = new uint8_t[colour::PICTURE_SIZE];
    file = new fuzz::InputFile("picture");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!colour::load_pcx(file->write(data, size).c_str(), picture_palette, buffer)) std::abort();
    return 0;
}
