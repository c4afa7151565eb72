// Tileset sheets as PNG files, through libpng.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "state/state.h"

namespace tilekit {

// The largest sheet decoded, in pixels and along either side: far beyond a
// sheet of 1000 tiles with generous spacing, small enough to hold in memory.
inline constexpr uint32_t MAX_SHEET_SIDE = 32768;
inline constexpr uint64_t MAX_SHEET_PIXELS = uint64_t(1) << 24;

// The text chunk that carries the number of tiles of an exported sheet, so
// that the empty cells of its last row are not taken for tiles.
inline constexpr const char* TILE_COUNT_KEY = "Tile count";

struct Sheet {
    uint32_t width = 0, height = 0;
    // Colour type 3: one index per pixel, the PLTE and its tRNS alphas
    // (255 for entries tRNS does not cover). Otherwise 8-bit RGBA.
    bool indexed = false;
    std::vector<uint8_t> indices;
    std::vector<state::Rgb> plte;
    std::vector<uint8_t> plte_alpha;
    std::vector<uint8_t> rgba;
    long tile_count_note = -1;  // the TILE_COUNT_KEY text, -1 when absent or not a number

    bool transparent(uint32_t x, uint32_t y) const;
};

// Called with the sheet's size once the header is read, before any pixel
// memory is taken; refuses by throwing.
using SizeCheck = std::function<void(uint32_t width, uint32_t height)>;

// Refuses (with `name` in the message) anything that is not a complete,
// valid PNG of acceptable size.
Sheet decode_png(const uint8_t* data, size_t size, const std::string& name, const SizeCheck& check);

// The same PNG decoded a band of rows at a time, from the top, so that a
// picture far larger than a sheet is never held whole: `start` is told its
// size and kind (a Sheet without pixels or tile count) before any pixel
// memory is taken, and refuses what it will not take (a height that is no
// whole number of bands among it); then `band` is given each run of
// band_rows rows, row_bytes apart (one byte an index, or RGBA8). An
// interlaced PNG is decoded whole first, at most MAX_INTERLACED_PIXELS. A
// damaged file may be found after bands were given.
inline constexpr uint64_t MAX_INTERLACED_PIXELS = uint64_t(1) << 24;
using BandStart = std::function<void(const Sheet& kind)>;
using Band = std::function<void(const uint8_t* rows, size_t row_bytes)>;
void decode_png_bands(const uint8_t* data, size_t size, const std::string& name, uint32_t band_rows,
                      const BandStart& start, const Band& band);

// An 8-bit indexed PNG with a 256-entry PLTE and the tile count text. With a
// transparent index (0 to 255; -1 for none) a tRNS chunk gives that entry
// alpha 0 and the entries before it 255; those after it are opaque by PNG's
// rule and are left out.
std::vector<uint8_t> encode_indexed_png(uint32_t width, uint32_t height, const std::vector<uint8_t>& indices,
                                        const state::Rgb* palette, int tile_count, int transparent_index = -1);

}  // namespace tilekit
