// libFuzzer target: a PNG through split, decoded in bands (the bands'
// decoding, interlaced or not, the cells found and the map made of them,
// with and without flips, and the colour allocation of the tiles).
//
// The first input byte: bit 0 asks for --flips; the rest is the file. For an
// indexed picture whose tiles keep their indices, every cell of the picture
// must be its map cell's tile in its orientation; every map cell is filled
// with a tile of the work. A long run, as for the import:
//
//   cd build/tilekit-fuzz && mkdir -p split/corpus split/seeds &&
//   ./tilekit_make_seeds split/seeds && cd split &&
//   ../tilekit_split_fuzz -jobs=2 -workers=2 -runs=10000000 -max_len=4096 corpus seeds
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "state/map.h"
#include "state/state.h"
#include "tilekit/png_sheet.h"
#include "tilekit/refusal.h"
#include "tilekit/split.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const auto held = std::make_unique<state::Work>();
    static const auto map = std::make_unique<state::TileMap>();
    if (size < 1) return 0;
    const bool flips = data[0] & 1;
    tilekit::PictureKind kind;
    std::vector<uint8_t> pixels;  // the picture as its bands gave it
    const auto read = [&](const tilekit::PictureStart& start, const tilekit::PictureBand& band) {
        tilekit::decode_png_bands(
            data + 1, size - 1, "fuzz", tilekit::BAND_ROWS,
            [&](const tilekit::Sheet& sheet) {
                // Large pictures are valid but only cost memory here.
                if (uint64_t(sheet.width) * sheet.height > (1u << 16)) throw tilekit::Refusal("large");
                kind.width = sheet.width, kind.height = sheet.height, kind.indexed = sheet.indexed;
                kind.palette = sheet.plte, kind.alpha = sheet.plte_alpha;
                start(kind);
            },
            [&](const uint8_t* rows, size_t row_bytes) {
                for (uint32_t r = 0; r < tilekit::BAND_ROWS; ++r)
                    pixels.insert(pixels.end(), rows + r * row_bytes, rows + r * row_bytes + kind.width * kind.pixel_bytes());
                band(rows, row_bytes);
            });
    };
    try {
        *held = state::Work{};
        const tilekit::SplitResult result = tilekit::split_picture(read, "fuzz", flips, *held, *map);
        const state::Work& w = *held;
        if (result.tiles < 1 || result.tiles != w.header.tile_count) __builtin_trap();
        if (map->width != kind.width / 16 || map->height != kind.height / 16) __builtin_trap();
        for (int row = 0; row < map->height; ++row)
            for (int column = 0; column < map->width; ++column) {
                const state::MapCell c = map->at(column, row);
                if (state::cell_empty(c) || state::cell_tile(c) >= result.tiles) __builtin_trap();
                if (!flips && state::cell_orientation(c) != 0) __builtin_trap();
                if (!result.kept_indices) continue;
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x) {
                        int sx = 0, sy = 0;
                        state::oriented_source(state::cell_orientation(c), x, y, sx, sy);
                        const uint8_t shown = w.tiles[state::cell_tile(c)][sx * 16 + sy];
                        if (shown != pixels[size_t(row * 16 + y) * kind.width + column * 16 + x]) __builtin_trap();
                    }
            }
    } catch (const tilekit::Refusal&) {
    }
    return 0;
}
