// load_palette_file on any bytes: the entries the file holds take its first
// 768 bytes, the others keep what the table held. Both checked by memcmp,
// against the input and an untouched table (docs/FUZZING.md).
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "colour/palette.h"
#include "input_file.h"

namespace {
fuzz::InputFile* file;
state::Rgb untouched[state::PALETTE_SIZE];
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    file = new fuzz::InputFile("palette");
    std::memset(untouched, 0x5A, sizeof untouched);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    state::Rgb table[state::PALETTE_SIZE];
    std::memcpy(table, untouched, sizeof table);
    colour::load_palette_file(file->write(data, size).c_str(), table);
    const size_t taken = std::min(size, sizeof table);
    const auto* bytes = reinterpret_cast<const uint8_t*>(table);
    if (taken > 0 && std::memcmp(bytes, data, taken) != 0) std::abort();
    if (std::memcmp(bytes + taken, reinterpret_cast<const uint8_t*>(untouched) + taken, sizeof table - taken) != 0)
        std::abort();
    return 0;
}
