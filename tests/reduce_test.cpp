#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "app/commands/colour_commands.h"
#include "colour/allocate.h"
#include "colour/palette.h"
#include "colour/reduce.h"
#include "gfx/johab.h"
#include "gfx/text.h"
#include "platform/scripted/scripted.h"
#include "state/state.h"
#include "support/harness.h"
#include "support/text_region.h"

namespace {

using state::Palette;
using state::Rgb;
using platform::scripted::Scripted;

struct Entry {
    int index;
    Rgb colour;
};

// Entry 0 black, every other tile colour white, then the case's own entries:
// the test colours lie far from the filler, so only the entries a case names
// can be near one another.
void set_tile_colours(const std::vector<Entry>& entries) {
    Palette[0] = {0, 0, 0};
    for (int k = 1; k < state::TILE_COLOUR_COUNT; ++k) Palette[k] = {255, 255, 255};
    for (const Entry& e : entries) Palette[e.index] = e.colour;
}

struct ReduceTest : ::testing::Test {
    Scripted io;
    void SetUp() override { harness::start_without_running(io); }
};

struct MapCase {
    const char* name;
    int threshold;
    std::vector<Entry> entries;
    std::vector<std::pair<int, int>> old_to_new;
};
void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

const MapCase MAP_CASES[] = {
    {"ThresholdZeroMergesOnlyIdenticalColours", 0,
     {{7, {10, 20, 30}}, {40, {10, 20, 30}}, {41, {10, 20, 31}}},
     {{40, 7}, {7, 7}, {41, 41}, {0, 0}}},
    {"ThresholdNinetyNineMayReachEntryZero", 99,
     {{5, {30, 30, 39}}, {6, {30, 30, 40}}, {9, {130, 130, 130}}},
     {{0, 0}, {5, 0}, {6, 5}, {9, 9}}},
    {"ChainsDoNotCollapse", 10,
     {{1, {100, 100, 100}}, {3, {108, 100, 100}}, {5, {116, 100, 100}}},
     {{5, 3}, {3, 1}, {1, 1}}},
    {"InterfaceIndexKeepsItsIndexOrTakesATileColour", 5,
     {{20, {60, 70, 80}}, {150, {60, 70, 85}}, {151, {60, 70, 86}}},
     {{150, 20}, {151, 151}, {20, 20}}},
};

class ReduceMapTest : public ReduceTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(ReduceMapTest, EveryTileBelowTheCountIsRewritten) {
    const MapCase& c = GetParam();
    set_tile_colours(c.entries);
    state::tile_count = 3;
    state::current_tile = 0;
    state::left_colour = 7;
    state::right_colour = 9;
    for (int n = 0; n < 4; ++n)
        for (int i = 0; i < state::TILE_SIZE; ++i)
            state::TileBank[n][i] = static_cast<uint8_t>(c.old_to_new[i % c.old_to_new.size()].first);
    Rgb before[256];
    std::memcpy(before, Palette, sizeof before);
    io.dac_writes.clear();

    colour::remap_bank_colours(state::work, c.threshold);

    for (int n = 0; n < 4; ++n)
        for (int i = 0; i < state::TILE_SIZE; ++i) {
            const auto& [from, to] = c.old_to_new[i % c.old_to_new.size()];
            ASSERT_EQ(state::TileBank[n][i], n < 3 ? to : from) << "tile " << n << " pixel " << i;
        }
    EXPECT_EQ(std::memcmp(before, Palette, sizeof before), 0);
    EXPECT_TRUE(io.dac_writes.empty());
    EXPECT_EQ(state::tile_count, 3);
    EXPECT_EQ(state::left_colour, 7);
    EXPECT_EQ(state::right_colour, 9);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReduceMapTest, ::testing::ValuesIn(MAP_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

struct ThresholdKeys {
    const char* keys;
    int threshold;
};

TEST_F(ReduceTest, TheBoxAsksForTheThresholdAndTheBankFollowsIt) {
    const harness::PatternFonts fonts;
    // Entry 2 + n lies at distance DISTANCE[n] from entry 1 and far from entry 0,
    // so its pixels become 1 exactly when the threshold reaches that distance.
    const int DISTANCE[] = {1, 6, 7, 8, 12, 13, 99};
    const ThresholdKeys CASES[] = {{"\x1b", 0}, {"\r", 0},   {"7\r", 7},       {"12\r", 12},
                                   {"99\r", 99}, {"123\r", 12}, {"1a2\b\b8\r", 8}, {"5\x1b", 0}};
    for (const auto& c : CASES) {
        std::vector<Entry> entries = {{1, {50, 50, 50}}};
        for (int n = 0; n < 7; ++n) entries.push_back({2 + n, {50, 50, static_cast<uint8_t>(50 + DISTANCE[n])}});
        set_tile_colours(entries);
        for (int i = 0; i < state::TILE_SIZE; ++i) state::TileBank[0][i] = static_cast<uint8_t>(2 + i % 7);
        gfx::clear_frame(77, state::FrameBuffer);
        const int shown = io.frames_shown;
        io.keys(c.keys);

        app::optimise_colours();

        for (int n = 0; n < 7; ++n)
            EXPECT_EQ(state::TileBank[0][n] == 1, DISTANCE[n] <= c.threshold) << c.keys << " entry " << 2 + n;
        EXPECT_GT(io.frames_shown, shown + 1);  // the box, then the field's own
    }
    const uint8_t* f = state::FrameBuffer;
    for (const auto& [x, y] : {std::pair{250, 218}, {390, 262}, {251, 219}, {389, 261}, {320, 238}, {250, 240}})
        EXPECT_EQ(f[y * 640 + x], 255) << x << "," << y;
    EXPECT_EQ(f[217 * 640 + 250], 77);  // nothing outside the box
    EXPECT_EQ(f[250 * 640 + 380], 0);
    EXPECT_TRUE(harness::region_shows_text(f, 252, 220, 388, 237, 252, 221, "최적화정도(1~99)"_johab, 255));
    // The field at (252, 242), as the last case left it: a 5, then Esc.
    EXPECT_TRUE(harness::region_shows_text(f, 252, 242, 259, 256, 252, 242, "5", 255));
    for (int x = 260; x <= 267; ++x) EXPECT_EQ(f[257 * 640 + x], 255) << x;
}

TEST_F(ReduceTest, MergedEntriesBecomeFreeForTheNextImport) {
    set_tile_colours({{7, {10, 20, 30}}, {40, {10, 20, 30}}});
    state::tile_count = 2;
    std::memset(state::TileBank[0], 40, state::TILE_SIZE);
    std::memset(state::TileBank[1], 0, state::TILE_SIZE);
    colour::remap_bank_colours(state::work, 0);
    uint8_t colour_free[state::TILE_COLOUR_COUNT];
    colour::mark_used_colours(state::work, colour_free);
    EXPECT_EQ(colour_free[40], 1);
    EXPECT_EQ(colour_free[7], 0);
}

struct ShadowCase {
    const char* name;
    std::vector<Entry> entries;
    int pixel, expected;
};
void PrintTo(const ShadowCase& c, std::ostream* os) { *os << c.name; }

const ShadowCase SHADOW_CASES[] = {
    {"HalvesRoundingDown", {{10, {200, 100, 51}}, {20, {100, 50, 25}}, {21, {100, 50, 26}}}, 10, 20},
    {"TieGoesToTheLowerIndexAbove", {{10, {200, 100, 51}}, {30, {100, 50, 26}}, {31, {100, 50, 24}}}, 10, 30},
    {"TieGoesToTheLowerIndexBelow", {{10, {200, 100, 51}}, {30, {100, 50, 24}}, {31, {100, 50, 26}}}, 10, 30},
    {"DarkestColourStays", {{10, {200, 100, 51}}}, 0, 0},
    {"InterfaceIndexTakesATileColour", {{200, {200, 100, 51}}, {20, {100, 50, 25}}}, 200, 20},
};

class ShadowTest : public ReduceTest, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(ShadowTest, OnlyTheCurrentTileDarkens) {
    const ShadowCase& c = GetParam();
    set_tile_colours(c.entries);
    state::tile_count = 3;
    state::current_tile = 1;
    for (int n = 0; n < 3; ++n) std::memset(state::TileBank[n], c.pixel, state::TILE_SIZE);
    io.dac_writes.clear();

    colour::shadow_tile(state::work, state::current_tile);

    for (int i = 0; i < state::TILE_SIZE; ++i) {
        ASSERT_EQ(state::TileBank[1][i], c.expected) << i;
        ASSERT_EQ(state::TileBank[0][i], c.pixel);
        ASSERT_EQ(state::TileBank[2][i], c.pixel);
    }
    EXPECT_TRUE(io.dac_writes.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ShadowTest, ::testing::ValuesIn(SHADOW_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// The per-pixel scans, written out as the commands describe them.
void direct_optimise(int threshold) {
    for (int n = 0; n < state::tile_count; ++n)
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y) {
                uint8_t& pixel = state::TileBank[n][x * 16 + y];
                const Rgb p = Palette[pixel];
                for (int k = 0; k < 132; ++k)
                    if (colour::colour_distance(p, Palette[k]) <= threshold) {
                        pixel = static_cast<uint8_t>(k);
                        break;
                    }
            }
}

void direct_shadow() {
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y) {
            uint8_t& pixel = state::TileBank[state::current_tile][x * 16 + y];
            const Rgb h = {static_cast<uint8_t>(Palette[pixel].red / 2),
                           static_cast<uint8_t>(Palette[pixel].green / 2),
                           static_cast<uint8_t>(Palette[pixel].blue / 2)};
            int minimum = 60000, chosen = 0;
            for (int k = 0; k < 132; ++k)
                if (colour::colour_distance(Palette[k], h) < minimum) {
                    minimum = colour::colour_distance(Palette[k], h);
                    chosen = k;
                }
            pixel = static_cast<uint8_t>(chosen);
        }
}

TEST_F(ReduceTest, MappedRewritesEqualThePerPixelScans) {
    static state::Tile start[state::TILE_CAPACITY], expected[state::TILE_CAPACITY];
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        std::mt19937 rng(seed);
        // Coarse steps give many equal and near colours, fine ones few.
        const int step = std::array{1, 8, 24, 64}[seed % 4];
        auto component = [&] { return static_cast<uint8_t>(std::min(255, step * static_cast<int>(rng() % (256 / step + 1)))); };
        for (Rgb& e : Palette) e = {component(), component(), component()};
        for (auto& tile : state::TileBank)
            for (uint8_t& p : tile) p = static_cast<uint8_t>(seed % 3 == 0 ? rng() % 256 : rng() % 132);
        state::tile_count = static_cast<uint16_t>(1 + rng() % 40);
        state::current_tile = static_cast<uint16_t>(rng() % state::tile_count);
        const int threshold = seed <= 2 ? (seed == 1 ? 0 : 99) : static_cast<int>(rng() % 100);

        std::memcpy(start, state::TileBank, sizeof start);
        direct_optimise(threshold);
        direct_shadow();
        std::memcpy(expected, state::TileBank, sizeof expected);
        std::memcpy(state::TileBank, start, sizeof start);
        colour::remap_bank_colours(state::work, threshold);
        colour::shadow_tile(state::work, state::current_tile);
        ASSERT_EQ(std::memcmp(expected, state::TileBank, sizeof expected), 0) << "seed " << seed;
    }
}

}  // namespace
