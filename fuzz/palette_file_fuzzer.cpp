// load_palette_file on any bytes: the entries the file holds take its first
// 768 bytes, the others keep what the table held.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "colour/palette.h"
#include "input_file.h"

namespace {
fuzz::InputFile* file;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    file = new fuzz::InputFile("palette");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    state::Rgb table[state::PALETTE_SIZE];
    std::memset(table, 0x5A, sizeof table);
    colour::load_palette_file(file->write(data, size).c_str(), table);
    const size_t taken = std::min(size, sizeof table);
    const auto* bytes = reinterpret_cast<const uint8_t*>(table);
    if (taken > 0 && std::memcmp(bytes, data, taken) != 0) std::abort();
    for (size_t i = taken; i < sizeof table; ++i)
        if (bytes[i] != 0x5A) std::abort();
    return 0;
}
