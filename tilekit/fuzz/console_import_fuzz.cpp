// libFuzzer target: a console's tile data, palette memory and attributes
// taken into a work. The first byte chooses the console and the order, the
// next two where the palettes and the attributes begin; the rest are the
// three files. A work that comes in and goes out again through the export
// must come back with every pixel in the same colour.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "state/state.h"
#include "tilekit/console_export.h"
#include "tilekit/console_formats.h"
#include "tilekit/console_import.h"
#include "tilekit/refusal.h"

namespace {

bool take(const tilekit::ConsoleFormat& f, tilekit::QuarterOrder order, tilekit::ConsoleInput in, state::Work& w) {
    in.tiles_name = in.palettes_name = in.attributes_name = "fuzz";
    try {
        tilekit::import_console_data(w, f, order, in, state::TILE_CAPACITY);
        return true;
    } catch (const tilekit::Refusal&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const tilekit::ConsoleFormat& f = tilekit::CONSOLE_FORMATS[data[0] % 8];
    const auto order = data[0] & 8 ? tilekit::QuarterOrder::Columns : tilekit::QuarterOrder::Rows;
    const std::vector<uint8_t> rest(data + 3, data + size);
    const size_t a = std::min<size_t>(data[1] * 8u, rest.size()), b = std::min<size_t>(a + data[2], rest.size());
    tilekit::ConsoleInput in;
    in.tiles.assign(rest.begin(), rest.begin() + long(a));
    // The palette memory from the rest, repeated or cut to its size.
    for (size_t i = 0; i < tilekit::palette_memory_size(f); ++i)
        in.palettes.push_back(b < rest.size() ? rest[b + i % (rest.size() - b)] : uint8_t(i));
    in.attributes.assign(rest.begin() + long(a), rest.begin() + long(b));
    for (uint8_t& s : in.attributes) s = uint8_t(s % f.sub_palettes);

    const auto first = std::make_unique<state::Work>();
    if (!take(f, order, in, *first)) return 0;
    tilekit::ConsoleData out;
    try {
        out = tilekit::console_data(*first, first->palette, f, order);
    } catch (const tilekit::Refusal&) {
        return 0;  // a packing tilekit does not find
    }
    const auto second = std::make_unique<state::Work>();
    if (!take(f, order, {out.tiles, out.palettes, out.attributes, "", "", ""}, *second)) __builtin_trap();
    if (second->header.tile_count != first->header.tile_count) __builtin_trap();
    for (int t = 0; t < first->header.tile_count; ++t)
        for (int p = 0; p < state::TILE_SIZE; ++p) {
            const uint8_t x = first->tiles[t][p], y = second->tiles[t][p];
            if ((x == 0) != (y == 0) || !(first->palette[x] == second->palette[y])) __builtin_trap();
        }
    return 0;
}
