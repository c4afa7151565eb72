#include "tilekit/console_export.h"

#include <algorithm>

#include "tilekit/palette_packing.h"
#include "tilekit/refusal.h"

namespace tilekit {

namespace {

constexpr int NAMED = 10;  // tiles named in a refusal

std::string colours_word(int n) { return std::to_string(n) + (n == 1 ? " colour" : " colours"); }

// The distinct console colours of each tile's pixels of index 1 to 255.
std::vector<ColourSet> colour_sets(const state::Work& w, const uint16_t* value) {
    std::vector<ColourSet> sets(size_t(w.header.tile_count));
    for (int t = 0; t < w.header.tile_count; ++t) {
        bool used[state::PALETTE_SIZE] = {};
        for (int p = 0; p < state::TILE_SIZE; ++p) used[w.tiles[t][p]] = true;
        ColourSet& set = sets[size_t(t)];
        for (int i = 1; i < state::PALETTE_SIZE; ++i)
            if (used[i]) set.push_back(value[i]);
        std::sort(set.begin(), set.end());
        set.erase(std::unique(set.begin(), set.end()), set.end());
    }
    return sets;
}

}  // namespace

std::string tiles_and_counts(const std::vector<std::pair<int, int>>& tiles) {
    std::string out;
    const size_t named = std::min(tiles.size(), size_t(NAMED));
    for (size_t i = 0; i < named; ++i) {
        if (i > 0) out += i + 1 == named && tiles.size() <= size_t(NAMED) ? " and " : ", ";
        out += "tile " + std::to_string(tiles[i].first) + " (" + colours_word(tiles[i].second) + ")";
    }
    if (tiles.size() > size_t(NAMED)) out += " and " + std::to_string(tiles.size() - NAMED) + " more";
    return out;
}

ConsoleData console_data(const state::Work& w, const state::Rgb* palette, const ConsoleFormat& f, QuarterOrder order) {
    uint16_t value[state::PALETTE_SIZE];
    for (int i = 0; i < state::PALETTE_SIZE; ++i) value[i] = to_console(f, palette[i]);
    const std::vector<ColourSet> sets = colour_sets(w, value);
    const std::string holds = std::string(f.name) + " has " + std::to_string(f.sub_palettes) + " sub-palette" +
                              (f.sub_palettes == 1 ? "" : "s") + " of " + colours_word(f.colours()) +
                              " besides colour 0";

    std::vector<std::pair<int, int>> too_many;
    for (size_t t = 0; t < sets.size(); ++t)
        if (sets[t].size() > size_t(f.colours())) too_many.emplace_back(int(t), int(sets[t].size()));
    if (!too_many.empty())
        refuse(std::to_string(too_many.size()) + (too_many.size() == 1 ? " tile has" : " tiles have") +
               " more colours than a sub-palette holds (" + holds + "): " + tiles_and_counts(too_many));

    const Packing packing = pack_colour_sets(sets, f.sub_palettes, f.colours());
    if (!packing.packed) {
        std::vector<std::pair<int, int>> left;
        for (int t : packing.left_out) left.emplace_back(t, int(sets[size_t(t)].size()));
        refuse("the tiles' colours do not pack into the sub-palettes (" + holds + "); " +
               std::to_string(left.size()) + (left.size() == 1 ? " tile finds" : " tiles find") +
               " no room beside the others: " + tiles_and_counts(left));
    }

    ConsoleData out;
    std::vector<SubPalette> subs(size_t(f.sub_palettes), SubPalette(size_t(f.entries()), value[0]));
    for (size_t b = 0; b < packing.bins.size(); ++b) {
        std::copy(packing.bins[b].begin(), packing.bins[b].end(), subs[b].begin() + 1);
        if (!packing.bins[b].empty()) out.sub_palettes_used = int(b) + 1;
    }
    out.palettes = palette_memory(f, subs);

    const int count = w.header.tile_count;
    out.attributes.resize(size_t(count));
    out.tiles.resize(size_t(count) * 4 * size_t(f.tile_bytes()));
    uint8_t* next = out.tiles.data();
    for (int t = 0; t < count; ++t) {
        const int bin = packing.bin_of_set[size_t(t)];
        out.attributes[size_t(t)] = uint8_t(bin);
        // Each index's place in the tile's sub-palette.
        const ColourSet& colours = packing.bins[size_t(bin)];
        uint8_t place[state::PALETTE_SIZE] = {};
        for (int i = 1; i < state::PALETTE_SIZE; ++i) {
            const auto at = std::lower_bound(colours.begin(), colours.end(), value[i]);
            if (at != colours.end() && *at == value[i]) place[i] = uint8_t(1 + (at - colours.begin()));
        }
        for (int q = 0; q < 4; ++q) {
            uint8_t pixels[64];
            const int x0 = quarter_x(order, q), y0 = quarter_y(order, q);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) pixels[y * 8 + x] = place[w.tiles[t][(x0 + x) * 16 + y0 + y]];
            encode_tile8(f, pixels, next);
            next += f.tile_bytes();
        }
    }
    return out;
}

}  // namespace tilekit
