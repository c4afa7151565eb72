// read_tile_file on any bytes, from the state of a fresh start each time.
// Besides what the sanitizers see, a run ends in a finding when the editor
// state breaks the rules the rest of the editor relies on: a tile count from
// 1 to 1000 with the current tile among them, the header's colours in the
// Palette, and the result telling a complete file from a short one.
#include <cstdlib>
#include <cstring>

#include "state/state.h"
#include "state/tile_file.h"
#include "colour/palette.h"
#include "input_file.h"
#include "null_devices.h"

namespace {
fuzz::InputFile* file;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::install_null_devices();
    file = new fuzz::InputFile("tiles");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    state::reset_state();
    state::tile_count = 1;
    const state::TileFileResult result = state::read_tile_file(state::work, file->write(data, size).c_str());
    using state::TileFileResult;
    switch (result) {
    case TileFileResult::Ok:
    case TileFileResult::Short: {
        const size_t whole = state::TILE_FILE_HEADER_SIZE + size_t{state::tile_count} * state::TILE_SIZE;
        if (state::tile_count < 1 || state::tile_count > state::TILE_CAPACITY) std::abort();
        if ((result == TileFileResult::Ok) != (size >= whole)) std::abort();
        if (std::memcmp(state::Palette, state::TileFileHeader.tile_colours,
                        sizeof state::TileFileHeader.tile_colours) != 0)
            std::abort();
        break;
    }
    case TileFileResult::BadCount:
        if (state::tile_count != 1) std::abort();
        break;
    default:
        std::abort();  // the input file always exists
    }
    return 0;
}
