#include "tilekit/console_import.h"

#include "tilekit/refusal.h"

namespace tilekit {

namespace {

std::string bytes_word(size_t n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

}  // namespace

ConsoleImport import_console_data(state::Work& w, const ConsoleFormat& f, QuarterOrder order, const ConsoleInput& in,
                             int max_tiles) {
    const size_t per_tile = 4 * size_t(f.tile_bytes());
    if (in.tiles.empty() || in.tiles.size() % per_tile != 0)
        refuse(in.tiles_name + ": " + bytes_word(in.tiles.size()) + " are not whole tiles of 16 x 16 (" +
               bytes_word(per_tile) + " each in " + f.name + ")");
    const size_t count = in.tiles.size() / per_tile;
    if (count > size_t(max_tiles))
        refuse(in.tiles_name + ": holds " + std::to_string(count) + " tiles of 16 x 16; a work holds at most " +
               std::to_string(max_tiles));
    if (in.palettes.size() != palette_memory_size(f))
        refuse(in.palettes_name + ": holds " + bytes_word(in.palettes.size()) + "; the palette memory of " + f.name +
               " is " + bytes_word(palette_memory_size(f)));
    if (!in.attributes.empty() && in.attributes.size() != count)
        refuse(in.attributes_name + ": holds " + bytes_word(in.attributes.size()) + ", not one for each of the " +
               std::to_string(count) + " tiles");
    for (size_t t = 0; t < in.attributes.size(); ++t)
        if (in.attributes[t] >= f.sub_palettes)
            refuse(in.attributes_name + ": tile " + std::to_string(t) + " names sub-palette " +
                   std::to_string(in.attributes[t]) + "; " + f.name + " has " + std::to_string(f.sub_palettes) +
                   " (0 to " + std::to_string(f.sub_palettes - 1) + ")");

    const std::vector<SubPalette> subs = read_palette_memory(f, in.palettes.data());
    // The work index of each sub-palette's colours, given when first used.
    std::vector<std::vector<int>> index_of(subs.size(), std::vector<int>(size_t(f.entries()), -1));
    std::vector<state::Rgb> colours = {from_console(f, subs[0][0])};
    auto index_for = [&](size_t sub, int place) {
        int& index = index_of[sub][size_t(place)];
        if (index >= 0) return index;
        const state::Rgb rgb = from_console(f, subs[sub][size_t(place)]);
        for (size_t i = 1; i < colours.size(); ++i)
            if (colours[i] == rgb) return index = int(i);
        colours.push_back(rgb);
        return index = int(colours.size() - 1);
    };

    const uint8_t* next = in.tiles.data();
    for (size_t t = 0; t < count; ++t) {
        const size_t sub = in.attributes.empty() ? 0 : in.attributes[t];
        for (int q = 0; q < 4; ++q) {
            uint8_t pixels[64];
            decode_tile8(f, next, pixels);
            next += f.tile_bytes();
            const int x0 = quarter_x(order, q), y0 = quarter_y(order, q);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    const int place = pixels[y * 8 + x];
                    w.tiles[t][(x0 + x) * 16 + y0 + y] = uint8_t(place == 0 ? 0 : index_for(sub, place));
                }
        }
    }
    if (colours.size() > size_t(state::TILE_COLOUR_COUNT))
        refuse(in.tiles_name + ": the tiles show " + std::to_string(colours.size() - 1) +
               " colours besides colour 0; a work has " + std::to_string(state::TILE_COLOUR_COUNT - 1));
    for (size_t i = 0; i < colours.size(); ++i) w.palette[i] = colours[i];
    w.header.tile_count = uint16_t(count);
    return {int(count), int(colours.size())};
}

}  // namespace tilekit
