#include "colour/sheet.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "colour/allocate.h"

namespace colour {

using state::Rgb;
using state::TILE_CAPACITY;
using state::TILE_COLOUR_COUNT;
using state::TILE_SIZE;

namespace {

// What is known of a colour while the sheet is taken. Taking a cell as a
// piece settles every pixel through the same search, so the answer for a
// colour is kept: once settled (an exact match, or the free entry it took)
// a colour settles there for the rest of the sheet, since entries only stop
// being free and an entry changes only when it is free; once it found
// nothing, it finds nothing again; its nearest colour holds until the next
// colour settles, since only then can an entry change.
struct Answer {
    uint8_t state = UNKNOWN;
    uint8_t entry = 0;     // SETTLED: where
    uint8_t nearest = 0;   // the nearest, as of `nearest_at`
    uint32_t nearest_at = ~0u;
    enum : uint8_t { UNKNOWN, SETTLED, NEVER };
};

// The answers for an indexed picture by index; for true colours by colour,
// in an open-addressed table that stops growing at a few million colours
// (a photograph), past which colours are asked afresh.
class Answers {
public:
    explicit Answers(bool indexed) : indexed_(indexed) {
        if (!indexed) grow(1 << 12);
    }
    Answer* find(uint8_t index, const Rgb& c) {
        if (indexed_) return &by_index_[index];
        const uint32_t key = 0x1000000u | uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
        for (size_t slot = hash(key) & mask_;; slot = (slot + 1) & mask_) {
            if (keys_[slot] == key) return &answers_[slot];
            if (keys_[slot] != 0) continue;
            if ((count_ + 1) * 2 > keys_.size()) {
                if (keys_.size() >= MAX_SLOTS) {
                    spare_ = Answer{};
                    return &spare_;
                }
                grow(keys_.size() * 2);
                return find(index, c);
            }
            ++count_;
            keys_[slot] = key;
            return &answers_[slot];
        }
    }

private:
    static constexpr size_t MAX_SLOTS = size_t(1) << 23;
    static size_t hash(uint32_t key) { return size_t(key * 2654435761u) ^ (key >> 13); }
    void grow(size_t slots) {
        std::vector<uint32_t> old_keys(slots, 0);
        std::vector<Answer> old_answers(slots);
        old_keys.swap(keys_);
        old_answers.swap(answers_);
        mask_ = slots - 1;
        for (size_t k = 0; k < old_keys.size(); ++k) {
            if (old_keys[k] == 0) continue;
            size_t slot = hash(old_keys[k]) & mask_;
            while (keys_[slot] != 0) slot = (slot + 1) & mask_;
            keys_[slot] = old_keys[k];
            answers_[slot] = old_answers[k];
        }
    }
    bool indexed_;
    Answer by_index_[state::PALETTE_SIZE];
    std::vector<uint32_t> keys_;
    std::vector<Answer> answers_;
    size_t mask_ = 0, count_ = 0;
    Answer spare_;
};

struct TileKey {
    size_t operator()(const uint8_t* t) const {
        uint64_t h = 1469598103934665603ull;
        for (int i = 0; i < TILE_SIZE; i += 8) {
            uint64_t v;
            std::memcpy(&v, t + i, 8);
            h = (h ^ v) * 1099511628211ull;
            h ^= h >> 29;
        }
        return size_t(h);
    }
};
struct TileSame {
    bool operator()(const uint8_t* a, const uint8_t* b) const { return std::memcmp(a, b, TILE_SIZE) == 0; }
};

struct Taker {
    const Picture& picture;
    bool nearest_only;
    Rgb* palette;
    uint8_t colour_free[TILE_COLOUR_COUNT];
    uint32_t settled_colours = 0;  // grows whenever an entry may have changed
    Answers answers;

    uint8_t index_of(uint8_t index, const Rgb& v) {
        Answer& a = *answers.find(index, v);
        if (!nearest_only) {
            if (a.state == Answer::SETTLED) return a.entry;
            if (a.state == Answer::UNKNOWN) {
                const uint8_t k = settle_colour(palette, colour_free, v);
                a.state = k ? Answer::SETTLED : Answer::NEVER;
                if (k) {
                    a.entry = k;
                    ++settled_colours;
                    return k;
                }
            }
        }
        if (a.nearest_at != settled_colours) {
            a.nearest = nearest_tile_colour(palette, v);
            a.nearest_at = settled_colours;
        }
        return a.nearest;
    }

    // The cell as a tile, in tile order; false for an empty cell.
    bool settle_cell(int column, int row, uint8_t* tile) {
        const int x0 = column * CELL_SIDE, y0 = row * CELL_SIDE;
        bool empty = true;
        for (int j = 0; j < CELL_SIDE && empty; ++j)
            for (int i = 0; i < CELL_SIDE && empty; ++i) {
                const int x = x0 + j, y = y0 + i;
                empty = !picture.inside(x, y) || picture.clear(x, y) ||
                        (picture.indexed && picture.pixels[size_t(y) * picture.width + x] == 0);
            }
        if (empty) return false;
        for (int j = 0; j < CELL_SIDE; ++j)
            for (int i = 0; i < CELL_SIDE; ++i) {
                const int x = x0 + j, y = y0 + i;
                uint8_t& out = tile[j * CELL_SIDE + i];
                if (!picture.inside(x, y) || picture.clear(x, y)) {
                    out = 0;
                    continue;
                }
                const uint8_t index = picture.indexed ? picture.pixels[size_t(y) * picture.width + x] : 0;
                out = index_of(index, picture.colour(x, y));
            }
        return true;
    }

    void mark_used(const uint8_t* tile) {
        for (int i = 0; i < TILE_SIZE; ++i)
            if (tile[i] < TILE_COLOUR_COUNT) colour_free[tile[i]] = 0;
    }
};

}  // namespace

int sheet_columns(const Picture& picture) { return (picture.width + CELL_SIDE - 1) / CELL_SIDE; }
int sheet_rows(const Picture& picture) { return (picture.height + CELL_SIDE - 1) / CELL_SIDE; }

SheetTaking take_sheet(state::Work& w, const Picture& picture, bool nearest_only) {
    SheetTaking taking;
    const int count = std::min<int>(w.header.tile_count, TILE_CAPACITY);
    taking.first_new = count;
    auto taker = std::make_unique<Taker>(Taker{picture, nearest_only, w.palette, {}, 0, Answers(picture.indexed)});
    mark_used_colours(w, taker->colour_free);

    // The bank's tiles by their pixels; past a full bank the cells that
    // would be new are settled on a copy of the palette and kept apart.
    std::unordered_multimap<const uint8_t*, int, TileKey, TileSame> bank;
    bank.reserve(size_t(count) + 1024);
    for (int t = 0; t < count; ++t) bank.emplace(w.tiles[t], t);
    Rgb spill_palette[state::PALETTE_SIZE];
    std::vector<std::unique_ptr<uint8_t[]>> spilled;
    int next = count;

    state::Tile tile;
    for (int row = 0; row < sheet_rows(picture); ++row)
        for (int column = 0; column < sheet_columns(picture); ++column) {
            // Once the bank is full a cell settles on the copy of the
            // palette, which it may change.
            if (next >= TILE_CAPACITY && taker->palette == w.palette) {
                std::copy(w.palette, w.palette + state::PALETTE_SIZE, spill_palette);
                taker->palette = spill_palette;
            }
            if (!taker->settle_cell(column, row, tile)) continue;
            auto same = bank.find(tile);
            if (same != bank.end()) {
                taking.cells.push_back({column, row, same->second});
                continue;
            }
            if (next < TILE_CAPACITY) {
                std::memcpy(w.tiles[next], tile, TILE_SIZE);
                bank.emplace(w.tiles[next], next);
                taker->mark_used(tile);
                taking.cells.push_back({column, row, next++});
                continue;
            }
            spilled.push_back(std::make_unique<uint8_t[]>(TILE_SIZE));
            std::memcpy(spilled.back().get(), tile, TILE_SIZE);
            bank.emplace(spilled.back().get(), NOT_FITTED);
            taker->mark_used(tile);
            ++taking.left_out;
            taking.cells.push_back({column, row, NOT_FITTED});
        }
    taking.added = next - count;
    w.header.tile_count = static_cast<uint16_t>(next);
    return taking;
}

}  // namespace colour
