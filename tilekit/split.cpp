#include "tilekit/split.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "colour/allocate.h"
#include "colour/picture.h"
#include "tilekit/refusal.h"

namespace tilekit {

namespace {

constexpr int SIDE = 16;
constexpr int CELL_PIXELS = SIDE * SIDE;
constexpr size_t MAX_CELL_BYTES = CELL_PIXELS * 4;

// A cell's pixels as the picture stores them, row by row (not column by
// column as a Tile), pixel_bytes each.
struct Cell {
    alignas(64) uint8_t bytes[MAX_CELL_BYTES];
};

// Four lanes of multiply-and-rotate over 8-byte words, then mixed: the lanes
// keep the multiplier busy. Equal hashes are compared byte for byte, so a
// collision costs a comparison, never a wrong tile.
uint64_t cell_hash(const uint8_t* bytes, size_t size) {
    constexpr uint64_t K1 = 0x9E3779B97F4A7C15ull, K2 = 0xC2B2AE3D27D4EB4Full;
    uint64_t lane[4] = {K1, K2, K1 ^ K2, K1 + K2};
    for (size_t at = 0; at < size; at += 32)
        for (int i = 0; i < 4; ++i) {
            uint64_t word;
            std::memcpy(&word, bytes + at + 8 * i, 8);
            lane[i] = std::rotl((lane[i] ^ word) * K1, 29);
        }
    uint64_t h = lane[0] ^ std::rotl(lane[1], 17) ^ std::rotl(lane[2], 34) ^ std::rotl(lane[3], 51);
    h ^= h >> 29;
    h *= K2;
    return h ^ (h >> 32);
}

void orient_cell(const uint8_t* in, uint8_t o, size_t pixel_bytes, uint8_t* out) {
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            int sx = 0, sy = 0;
            state::oriented_source(o, x, y, sx, sy);
            std::memcpy(out + (y * SIDE + x) * pixel_bytes, in + (sy * SIDE + sx) * pixel_bytes, pixel_bytes);
        }
}

// The distinct cells found so far, and every cell they stand for: each tile
// in its own orientation, and with flips in the seven others too. A table of
// open addressing from a cell's hash to what it stands for.
class DistinctCells {
public:
    DistinctCells(size_t pixel_bytes, bool flips)
        : pixel_bytes_(pixel_bytes), cell_bytes_(pixel_bytes * CELL_PIXELS), flips_(flips),
          slots_(SLOT_COUNT, 0) {}

    // The map cell for these pixels, a new tile when none fits; EMPTY_CELL
    // once the bank is full, the cell then counted apart.
    state::MapCell take(const uint8_t* cell) {
        const uint64_t h = cell_hash(cell, cell_bytes_);
        if (const int found = find(cell, h); found >= 0) return shown_as_[size_t(found)];
        if (tile_count() == state::TILE_CAPACITY) {
            beyond_.push_back(flips_ ? lowest_hash(cell) : h);
            return state::EMPTY_CELL;
        }
        const int tile = tile_count();
        tiles_.insert(tiles_.end(), cell, cell + cell_bytes_);
        add(cell, h, state::make_cell(tile, 0));
        for (uint8_t o = 1; flips_ && o < state::ORIENTATION_COUNT; ++o) {
            Cell oriented;
            orient_cell(cell, o, pixel_bytes_, oriented.bytes);
            const uint64_t oh = cell_hash(oriented.bytes, cell_bytes_);
            // A tile symmetric under o already stands for it, lower first.
            if (find(oriented.bytes, oh) < 0) add(oriented.bytes, oh, state::make_cell(tile, o));
        }
        return state::make_cell(tile, 0);
    }

    int tile_count() const { return int(tiles_.size() / cell_bytes_); }
    const uint8_t* tile(int t) const { return tiles_.data() + size_t(t) * cell_bytes_; }
    // The distinct cells of the whole picture; beyond the bank's capacity
    // those are told apart by their hashes alone.
    long distinct() {
        std::sort(beyond_.begin(), beyond_.end());
        return tile_count() + long(std::unique(beyond_.begin(), beyond_.end()) - beyond_.begin());
    }

private:
    // Eight tiles' worth of cells for each tile of a full bank, at most half
    // the slots taken.
    static constexpr size_t SLOT_COUNT = 16384;

    int find(const uint8_t* cell, uint64_t h) const {
        for (size_t at = h & (SLOT_COUNT - 1);; at = (at + 1) & (SLOT_COUNT - 1)) {
            const uint32_t slot = slots_[at];
            if (slot == 0) return -1;
            const size_t v = slot - 1;
            if (hashes_[v] == h && std::memcmp(cells_.data() + v * cell_bytes_, cell, cell_bytes_) == 0) return int(v);
        }
    }
    void add(const uint8_t* cell, uint64_t h, state::MapCell shown_as) {
        size_t at = h & (SLOT_COUNT - 1);
        while (slots_[at] != 0) at = (at + 1) & (SLOT_COUNT - 1);
        cells_.insert(cells_.end(), cell, cell + cell_bytes_);
        hashes_.push_back(h);
        shown_as_.push_back(shown_as);
        slots_[at] = uint32_t(hashes_.size());
    }
    uint64_t lowest_hash(const uint8_t* cell) const {
        uint64_t lowest = ~uint64_t(0);
        for (uint8_t o = 0; o < state::ORIENTATION_COUNT; ++o) {
            Cell oriented;
            orient_cell(cell, o, pixel_bytes_, oriented.bytes);
            lowest = std::min(lowest, cell_hash(oriented.bytes, cell_bytes_));
        }
        return lowest;
    }

    size_t pixel_bytes_, cell_bytes_;
    bool flips_;
    std::vector<uint8_t> tiles_;
    std::vector<uint8_t> cells_;
    std::vector<uint64_t> hashes_;
    std::vector<state::MapCell> shown_as_;
    std::vector<uint32_t> slots_;  // a cell's place + 1; 0 for a free slot
    std::vector<uint64_t> beyond_;
};

// One band's cells into the map's row; the row of a cell copied at a size
// known here, so that the copies are a few moves each.
template <size_t PIXEL_BYTES>
void take_band(const uint8_t* rows, size_t row_bytes, uint32_t columns, DistinctCells& cells, state::MapCell* out) {
    constexpr size_t CELL_ROW = SIDE * PIXEL_BYTES;
    Cell cell;
    for (uint32_t column = 0; column < columns; ++column) {
        const uint8_t* from = rows + column * CELL_ROW;
        for (int y = 0; y < SIDE; ++y) std::memcpy(cell.bytes + y * CELL_ROW, from + y * row_bytes, CELL_ROW);
        // Transparent pixels (alpha below 128) are all index 0 in the end,
        // whatever colour the picture gives them.
        if constexpr (PIXEL_BYTES == 4)
            for (int p = 0; p < CELL_PIXELS; ++p)
                if (cell.bytes[p * 4 + 3] < colour::OPAQUE_FROM_ALPHA) std::memset(cell.bytes + p * 4, 0, 4);
        out[column] = cells.take(cell.bytes);
    }
}

void check_size(const std::string& path, const PictureKind& kind) {
    const std::string size = std::to_string(kind.width) + " x " + std::to_string(kind.height) + " pixels";
    if (kind.width > SPLIT_MAX_SIDE || kind.height > SPLIT_MAX_SIDE)
        refuse(path + ": " + size + " is more than a map holds: at most " + std::to_string(SPLIT_MAX_SIDE) +
               " pixels (" + std::to_string(state::MAP_SIDE_LIMIT) + " cells) a side");
    if (kind.width % SIDE != 0 || kind.height % SIDE != 0)
        refuse(path + ": " + size + " is not a whole number of 16 x 16 cells");
}

// The tile's pixels as a piece of colours in tile order (column by column),
// with its transparent pixels (alpha below 128).
void tile_piece(const PictureKind& kind, const uint8_t* cell, state::Rgb* piece, uint8_t* clear) {
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            const int at = x * SIDE + y;
            const uint8_t* p = cell + (y * SIDE + x) * kind.pixel_bytes();
            if (kind.indexed) {
                piece[at] = kind.palette[*p];
                clear[at] = kind.alpha[*p] < colour::OPAQUE_FROM_ALPHA;
            } else {
                piece[at] = {p[0], p[1], p[2]};
                clear[at] = p[3] < colour::OPAQUE_FROM_ALPHA;
            }
        }
}

void make_tiles(const std::string& path, const PictureKind& kind, const DistinctCells& cells, state::Work& w,
                SplitResult& result) {
    const int tiles = cells.tile_count();
    result.tiles = tiles;
    result.kept_indices = kind.indexed;
    for (int t = 0; t < tiles && kind.indexed; ++t)
        for (int p = 0; p < CELL_PIXELS; ++p) {
            const uint8_t index = cells.tile(t)[p];
            if (index >= kind.palette.size())
                refuse(path + ": tile " + std::to_string(t) + " has a pixel of index " + std::to_string(index) +
                       ", beyond the picture's palette of " + std::to_string(kind.palette.size()) + " colours");
            if (index >= state::TILE_COLOUR_COUNT) result.kept_indices = false;
        }
    if (result.kept_indices) {
        for (size_t i = 0; i < kind.palette.size() && i < size_t(state::TILE_COLOUR_COUNT); ++i)
            w.palette[i] = kind.palette[i];
        for (int t = 0; t < tiles; ++t)
            for (int y = 0; y < SIDE; ++y)
                for (int x = 0; x < SIDE; ++x) w.tiles[t][x * SIDE + y] = cells.tile(t)[y * SIDE + x];
        w.header.tile_count = uint16_t(tiles);
        return;
    }
    for (int t = 0; t < tiles; ++t) {
        state::Rgb piece[CELL_PIXELS];
        uint8_t clear[CELL_PIXELS];
        tile_piece(kind, cells.tile(t), piece, clear);
        // As the picture import takes pieces one after another: the tiles
        // before this one hold their colours.
        w.header.tile_count = uint16_t(t + 1);
        colour::import_piece_to_tile(w, t, piece, clear);
        for (int p = 0; p < CELL_PIXELS; ++p) result.approximated += !clear[p] && w.palette[w.tiles[t][p]] != piece[p];
    }
}

}  // namespace

SplitResult split_picture(const PictureReading& read, const std::string& path, bool flips, state::Work& w,
                          state::TileMap& map) {
    PictureKind kind;
    std::unique_ptr<DistinctCells> cells;
    uint32_t row = 0;
    read(
        [&](const PictureKind& k) {
            check_size(path, k);
            kind = k;
            cells = std::make_unique<DistinctCells>(k.pixel_bytes(), flips);
            state::reset_map(map);
            state::resize_map(map, int(k.width / SIDE), int(k.height / SIDE));
        },
        [&](const uint8_t* rows, size_t row_bytes) {
            if (kind.indexed) take_band<1>(rows, row_bytes, kind.width / SIDE, *cells, &map.at(0, int(row)));
            else take_band<4>(rows, row_bytes, kind.width / SIDE, *cells, &map.at(0, int(row)));
            ++row;
        });
    if (!cells) refuse(path + ": holds no picture");
    const long distinct = cells->distinct();
    if (distinct > state::TILE_CAPACITY)
        refuse(path + ": holds " + std::to_string(distinct) + " distinct tiles" +
               (flips ? " (flips and turns of one counted once)" : "") + "; a work holds at most " +
               std::to_string(state::TILE_CAPACITY));
    SplitResult result;
    make_tiles(path, kind, *cells, w, result);
    return result;
}

}  // namespace tilekit
