// The map model and its file: the eight orientations against the editor's
// own tile transforms, the renumbering of the bank's commands, the change of
// size, and the file's round trip and refusals.
#include "state/map.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/tile_tools.h"
#include "state/map_file.h"

namespace {

namespace fs = std::filesystem;
using state::MapCell;
using state::TileMap;

// A tile no flip or turn leaves alone: every pixel its own value.
void asymmetric_tile(state::Tile& t) {
    for (int i = 0; i < state::TILE_SIZE; ++i) t[i] = static_cast<uint8_t>(i);
}

std::unique_ptr<TileMap> new_map() {
    auto m = std::make_unique<TileMap>();
    state::reset_map(*m);
    return m;
}

bool same(const state::Tile& a, const state::Tile& b) { return std::memcmp(a, b, sizeof(state::Tile)) == 0; }

TEST(MapOrientation, EachBrushChangeShowsWhatTheTileToolShows) {
    // What the map screen's H, V, R and Shift+R do to the brush must show
    // the tile as the editor's own flip and turn of its pixels would.
    struct Change {
        const char* name;
        uint8_t (*orientation)(uint8_t);
        void (*tool)(state::Tile&);
    };
    const Change changes[] = {
        {"H", state::flipped_horizontally, app::flip_horizontal},
        {"V", state::flipped_vertically, app::flip_vertical},
        {"R", state::turned_clockwise, app::turn_clockwise},
        {"Shift+R", state::turned_anticlockwise, app::turn_anticlockwise},
    };
    state::Tile tile;
    asymmetric_tile(tile);
    for (const Change& change : changes)
        for (uint8_t o = 0; o < state::ORIENTATION_COUNT; ++o) {
            state::Tile shown, expected;
            state::orient_tile(tile, o, expected);
            change.tool(expected);
            state::orient_tile(tile, change.orientation(o), shown);
            EXPECT_TRUE(same(shown, expected)) << change.name << " from orientation " << int(o);
        }
}

TEST(MapOrientation, EightDistinctOrientationsFoundBack) {
    state::Tile tile;
    asymmetric_tile(tile);
    for (uint8_t o = 0; o < state::ORIENTATION_COUNT; ++o) {
        state::Tile shown;
        state::orient_tile(tile, o, shown);
        EXPECT_EQ(state::orientation_between(tile, shown), o);
    }
    // Tiled's quarter turn clockwise is the diagonal and horizontal flags.
    EXPECT_EQ(state::turned_clockwise(0), state::FLIP_DIAGONAL | state::FLIP_HORIZONTAL);
    // A tile that every orientation leaves alone is found as orientation 0.
    state::Tile flat;
    std::memset(flat, 7, sizeof flat);
    EXPECT_EQ(state::orientation_between(flat, flat), 0);
    state::Tile other;
    std::memset(other, 8, sizeof other);
    EXPECT_EQ(state::orientation_between(flat, other), -1);
}

TEST(MapCells, BankCommandsRenumberTheCells) {
    auto m = new_map();
    const uint8_t turned = state::turned_clockwise(0);
    m->at(0, 0) = state::make_cell(0, 0);
    m->at(1, 0) = state::make_cell(3, turned);
    m->at(2, 0) = state::make_cell(4, state::FLIP_VERTICAL);
    m->at(63, 63) = state::make_cell(3, 0);

    EXPECT_EQ(state::map_cells_using(*m, 3), 2);
    state::map_tile_inserted(*m, 3);
    EXPECT_EQ(m->at(0, 0), state::make_cell(0, 0));
    EXPECT_EQ(m->at(1, 0), state::make_cell(4, turned));  // orientation kept
    EXPECT_EQ(m->at(2, 0), state::make_cell(5, state::FLIP_VERTICAL));
    EXPECT_EQ(m->at(63, 63), state::make_cell(4, 0));

    state::map_tile_deleted(*m, 4);  // the inserted move undone by hand, and the uses emptied
    EXPECT_EQ(m->at(1, 0), state::EMPTY_CELL);
    EXPECT_EQ(m->at(63, 63), state::EMPTY_CELL);
    EXPECT_EQ(m->at(2, 0), state::make_cell(4, state::FLIP_VERTICAL));
    EXPECT_EQ(m->at(0, 0), state::make_cell(0, 0));
    EXPECT_EQ(m->at(3, 0), state::EMPTY_CELL);  // an empty cell stays empty

    EXPECT_EQ(state::map_drop_tiles_from(*m, 4), 1);
    EXPECT_EQ(m->at(2, 0), state::EMPTY_CELL);
    EXPECT_EQ(m->at(0, 0), state::make_cell(0, 0));
}

TEST(MapCells, AChangeOfSizeKeepsWhatFitsAndCountsWhatIsCut) {
    auto m = new_map();
    m->at(10, 5) = state::make_cell(1, 0);
    m->at(40, 5) = state::make_cell(2, 0);
    m->at(10, 50) = state::make_cell(3, 0);
    EXPECT_EQ(state::map_cells_cut(*m, 41, 51), 0);
    EXPECT_EQ(state::map_cells_cut(*m, 40, 51), 1);
    EXPECT_EQ(state::map_cells_cut(*m, 11, 6), 2);
    state::resize_map(*m, 20, 20);
    EXPECT_EQ(m->at(10, 5), state::make_cell(1, 0));
    state::resize_map(*m, 64, 64);  // grown back: what was cut stays empty
    EXPECT_EQ(m->at(40, 5), state::EMPTY_CELL);
    EXPECT_EQ(m->at(10, 50), state::EMPTY_CELL);
    EXPECT_FALSE(state::map_is_start_map(*m));
    m->at(10, 5) = state::EMPTY_CELL;
    EXPECT_TRUE(state::map_is_start_map(*m));
}

TEST(MapFile, NamedAfterTheWork) {
    const std::pair<const char*, const char*> cases[] = {
        {"LEVEL1.TIL", "LEVEL1.MAP"},         {"a/b/forest.til", "a/b/forest.map"},
        {"tiles", "tiles.map"},               {"TILES", "TILES.MAP"},
        {"dir.x/tiles", "dir.x/tiles.map"},   {"w.MAP", "w.MAP.map"},
        {"W.MAP", "W.MAP.MAP"},               {".til", ".til.map"},
        {"Forest.Til", "Forest.map"},         {"a.b.til", "a.b.map"},
        {"end.", "end..map"},
    };
    for (const auto& [work, map] : cases) EXPECT_EQ(state::map_file_path(work), map) << work;
}

class MapFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("map_test_" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string path(const char* name) const { return (folder / name).string(); }
    static std::vector<uint8_t> read(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void write(const std::string& p, const std::vector<uint8_t>& bytes) {
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    }
    fs::path folder;
};

TEST_F(MapFileOnDisk, RoundTripKeepsEveryCellAndTheSize) {
    auto m = new_map();
    state::resize_map(*m, 1024, 3);
    m->at(0, 0) = state::make_cell(999, 7);
    m->at(1023, 2) = state::make_cell(0, state::FLIP_HORIZONTAL);
    m->at(500, 1) = state::make_cell(12, 0);
    ASSERT_TRUE(state::write_map_file(*m, path("w.map")).ok());

    const std::vector<uint8_t> bytes = read(path("w.map"));
    ASSERT_EQ(bytes.size(), 24u + 1024 * 3 * 2);
    EXPECT_EQ(std::memcmp(bytes.data(), "tilesmith map\r\n\x1a", 16), 0);
    EXPECT_EQ(bytes[18] | bytes[19] << 8, 1024);
    // The cell (0, 0): tile 999 (1000 stored) with all three flags.
    EXPECT_EQ(bytes[24] | bytes[25] << 8, 1000 | 0xE000);

    auto back = new_map();
    int dropped = -1;
    ASSERT_EQ(state::read_map_file(*back, path("w.map").c_str(), 1000, dropped), state::MapFileResult::Ok);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(std::memcmp(back.get(), m.get(), sizeof(TileMap)), 0);

    // Read for a bank of 13 tiles: the cell of tile 999 is emptied, the rest stay.
    ASSERT_EQ(state::read_map_file(*back, path("w.map").c_str(), 13, dropped), state::MapFileResult::Ok);
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(back->at(0, 0), state::EMPTY_CELL);
    EXPECT_EQ(back->at(500, 1), state::make_cell(12, 0));
}

TEST_F(MapFileOnDisk, DamageGivesTheEmptyStartMap) {
    auto m = new_map();
    state::resize_map(*m, 2, 2);
    m->at(1, 1) = state::make_cell(5, 0);
    const std::vector<uint8_t> good = state::map_file_bytes(*m);
    using Damage = std::function<void(std::vector<uint8_t>&)>;
    const std::pair<const char*, Damage> cases[] = {
        {"empty file", [](auto& b) { b.clear(); }},
        {"header cut", [](auto& b) { b.resize(20); }},
        {"cells cut", [](auto& b) { b.pop_back(); }},
        {"bytes after the cells", [](auto& b) { b.push_back(0); }},
        {"signature", [](auto& b) { b[0] = 'T'; }},
        {"line ends converted", [](auto& b) { b.erase(b.begin() + 13); }},
        {"version 2", [](auto& b) { b[16] = 2; }},
        {"width 0", [](auto& b) { b[18] = 0; }},
        {"height 1025", [](auto& b) { b[20] = 1025 & 0xFF, b[21] = 1025 >> 8; }},
        {"reserved not 0", [](auto& b) { b[22] = 1; }},
        {"tile 1000 (1001 stored)", [](auto& b) { b[24] = 1001 & 0xFF, b[25] = 1001 >> 8; }},
        {"tile bits all set", [](auto& b) { b[26] = 0xFF, b[27] = 0x1F; }},
    };
    for (const auto& [what, damage] : cases) {
        std::vector<uint8_t> bytes = good;
        damage(bytes);
        write(path("d.map"), bytes);
        auto into = new_map();
        into->at(3, 3) = state::make_cell(1, 0);
        int dropped = -1;
        EXPECT_EQ(state::read_map_file(*into, path("d.map").c_str(), 1000, dropped), state::MapFileResult::Damaged)
            << what;
        EXPECT_TRUE(state::map_is_start_map(*into)) << what;
    }
    write(path("good.map"), good);
    auto into = new_map();
    int dropped = -1;
    EXPECT_EQ(state::read_map_file(*into, path("good.map").c_str(), 1000, dropped), state::MapFileResult::Ok);
    EXPECT_EQ(into->at(1, 1), state::make_cell(5, 0));
}

TEST_F(MapFileOnDisk, WhatIsNoFileIsMissingOrCannotOpen) {
    auto m = new_map();
    int dropped = -1;
    EXPECT_EQ(state::read_map_file(*m, path("none.map").c_str(), 1, dropped), state::MapFileResult::Missing);
    fs::create_directory(path("dir.map"));
    EXPECT_EQ(state::read_map_file(*m, path("dir.map").c_str(), 1, dropped), state::MapFileResult::CannotOpen);
    ASSERT_EQ(mkfifo(path("fifo.map").c_str(), 0600), 0);
    EXPECT_EQ(state::read_map_file(*m, path("fifo.map").c_str(), 1, dropped), state::MapFileResult::CannotOpen);
    EXPECT_TRUE(state::map_is_start_map(*m));
}

}  // namespace
