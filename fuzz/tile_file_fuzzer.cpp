// read_tile_file on any bytes, into a Work of its own that starts each time
// as the editor's work does at start-up (fresh, one tile). Besides what the
// sanitizers see, a run ends in a finding when the work breaks the rules the
// rest of the editor relies on: a tile count from 1 to 1000, the header's
// colours in the palette, the result telling a complete file from a short
// one, and a refused file changing nothing.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "input_file.h"
#include "state/state.h"
#include "state/tile_file.h"

namespace {
fuzz::InputFile* file;
std::unique_ptr<state::Work> start, work;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    file = new fuzz::InputFile("tiles");
    start = std::make_unique<state::Work>();
    start->header.tile_count = 1;
    work = std::make_unique<state::Work>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using state::TileFileResult;
    state::Work& w = *work;
    w = *start;
    const TileFileResult result = state::read_tile_file(w, file->write(data, size).c_str());
    switch (result) {
    case TileFileResult::Ok:
    case TileFileResult::Short: {
        const size_t whole = state::TILE_FILE_HEADER_SIZE + size_t{w.header.tile_count} * state::TILE_SIZE;
        if (w.header.tile_count < 1 || w.header.tile_count > state::TILE_CAPACITY) std::abort();
        if ((result == TileFileResult::Ok) != (size >= whole)) std::abort();
        if (std::memcmp(w.palette, w.header.tile_colours, sizeof w.header.tile_colours) != 0) std::abort();
        break;
    }
    case TileFileResult::BadCount:
        if (!(w == *start)) std::abort();
        break;
    default:
        std::abort();  // the input file always exists
    }
    return 0;
}
