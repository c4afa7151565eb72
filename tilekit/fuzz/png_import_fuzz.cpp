// libFuzzer target: a sheet file through the whole import path (PNG decoding
// with its size checks, the tile count, the indices-kept test and the colour
// allocation over the editor's tile bank).
//
// The first input byte chooses the layout (spacing and margin 0 to 3);
// the rest is the file. A long run, two workers, from the generated seeds:
//
//   cd build/tilekit-fuzz && mkdir -p run/corpus run/seeds &&
//   ./tilekit_make_seeds run/seeds && cd run &&
//   ../tilekit_png_import_fuzz -jobs=2 -workers=2 -runs=10000000 -max_len=4096 \
//       -print_final_stats=1 corpus seeds
//   grep -h number_of_executed_units fuzz-*.log
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "state/state.h"
#include "tilekit/png_sheet.h"
#include "tilekit/refusal.h"
#include "tilekit/sheet_import.h"

namespace {

// A cap far below the work's 1000 tiles keeps each run short; the refusal
// above it is the same code.
constexpr int FUZZ_MAX_TILES = 48;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto held = std::make_unique<state::Work>();
    state::Work& w = *held;
    if (size < 1) return 0;
    tilekit::Layout layout;
    layout.spacing = data[0] & 3;
    layout.margin = (data[0] >> 2) & 3;
    layout.extrude = (data[0] >> 4) & 3;
    try {
        const tilekit::Sheet sheet = tilekit::decode_png(data + 1, size - 1, "fuzz", [&](uint32_t width, uint32_t height) {
            // Sheets of many empty cells are valid but only cost memory here.
            if (tilekit::sheet_grid(width, height, layout).cells() > 4 * FUZZ_MAX_TILES) throw tilekit::Refusal("large");
        });
        w = state::Work{};
        for (int i = 0; i < state::TILE_COLOUR_COUNT; ++i)
            w.palette[i] = {uint8_t(i * 7), uint8_t(i * 13), uint8_t(i * 29)};
        const tilekit::SheetImport result = tilekit::import_sheet(w, sheet, layout, FUZZ_MAX_TILES);
        if (result.tiles < 1 || result.tiles > FUZZ_MAX_TILES || w.header.tile_count != result.tiles) __builtin_trap();
        // An allocated tile holds only tile colours (a plain loop, and only
        // then: this file is instrumented too, see docs/FUZZING.md).
        if (!result.kept_indices)
            for (const uint8_t index : std::span(&w.tiles[0][0], size_t(result.tiles) * state::TILE_SIZE))
                if (index >= state::TILE_COLOUR_COUNT) __builtin_trap();
    } catch (const tilekit::Refusal&) {
    }
    return 0;
}
