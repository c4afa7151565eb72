// tilekit export's map files beside the sheet: empty cells and cells of
// tiles the work lacks, the works without a usable map file, and names that
// Tiled's XML and Godot's text must escape, read back by the decoders of
// tests/support/map_files.h and drawn by Tiled's own renderer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/map_files.h"
#include "support/tilekit_run.h"

namespace {

using namespace tkrun;
using namespace maptest;
using tkrun::tilekit;

// Empty cells are empty in every map out (GID 0 and -1, no Godot cell, and
// clear where Tiled draws them), and cells of tiles the work no longer has
// are exported empty, with a warning.
TEST(TilekitExportMap, EmptyCellsAndTilesBeyondTheWork) {
    const std::string dir = fresh_dir();
    const Bytes work = make_work(3, 9, 132);
    harness::write_file(dir + "/w.til", work);
    // Tile 1; empty; tile 2 flipped vertically; tile 5 (beyond 3 tiles).
    harness::write_file(dir + "/w.map", map_file(2, 2, {2, 0, uint16_t(3 | 2 << 13), 6}));
    const Outcome run =
        tilekit(dir, "export w.til s.png --tsx s.tsx --tmx m.tmx --godot s.tres --tscn m.tscn --csv m.csv");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "tilekit: warning: w.map: 1 cell of tiles beyond the work's 3 were exported empty\n");
    EXPECT_EQ(numbers_in(between(slurp(dir + "/m.tmx"), "<data encoding=\"csv\">", "</data>")),
              (std::vector<long long>{2, 0, 3 | 2LL << 29, 0}));
    EXPECT_EQ(slurp(dir + "/m.csv"), "1,-1\n" + std::to_string(2 | 2LL << 29) + ",-1\n");
    const std::vector<GodotCell> cells = godot_cells_of(slurp(dir + "/m.tscn"));
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ((std::vector<int>{cells[0].x, cells[0].y, cells[0].atlas_x, cells[0].alternative}),
              (std::vector<int>{0, 0, 1, 0}));
    EXPECT_EQ((std::vector<int>{cells[1].x, cells[1].y, cells[1].atlas_x, cells[1].alternative}),
              (std::vector<int>{0, 1, 2, GODOT_FLIP_V}));
    const Rgba drawn = tiled_drawn(dir, "m.tmx");
    ASSERT_EQ(drawn.width, 32u);
    ASSERT_EQ(drawn.height, 32u);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint8_t* p = &drawn.pixels[(size_t(y) * 32 + x) * 4];
            if (x >= 16) {
                ASSERT_EQ(p[3], 0) << "empty cell at (" << x << ", " << y << ")";
                continue;
            }
            const state::Rgb want = work_colour(work, y < 16 ? work_pixel(work, 1, x, y) : work_pixel(work, 2, x, 31 - y));
            ASSERT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{want.red, want.green, want.blue, 255}))
                << "(" << x << ", " << y << ")";
        }
}

Bytes short_of_one(Bytes b) {
    b.pop_back();
    return b;
}

struct NoMap {
    const char* name;
    Bytes map;  // empty: no map file
    std::string message;
};
void PrintTo(const NoMap& c, std::ostream* os) { *os << c.name; }

class ExportWithoutAMap : public ::testing::TestWithParam<NoMap> {};

TEST_P(ExportWithoutAMap, IsRefusedForEachMapFile) {
    const NoMap& c = GetParam();
    for (const char* option : {"--csv m.csv", "--tsx s.tsx --tmx m.tmx", "--godot s.tres --tscn m.tscn"}) {
        const std::string dir = fresh_dir();
        harness::write_file(dir + "/w.til", make_work(2, 4));
        if (!c.map.empty()) harness::write_file(dir + "/w.map", c.map);
        const std::vector<std::string> before = names_in(dir);
        const Outcome run = tilekit(dir, std::string("export w.til s.png ") + option);
        EXPECT_EQ(run.status, 1) << option;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << option << ": " << run.err;
        EXPECT_EQ(names_in(dir), before) << option;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tilekit, ExportWithoutAMap,
    ::testing::Values(NoMap{"none", {}, "w.til has no map file (w.map)"},
                      NoMap{"truncated", short_of_one(map_file(3, 3, std::vector<uint16_t>(9, 1))),
                            "w.map: the map file is damaged"},
                      NoMap{"cell_beyond_the_bank", map_file(1, 1, {1001}), "w.map: the map file is damaged"}),
    [](const auto& p) { return std::string(p.param.name); });

// Names that XML and Godot's text must escape reach Tiled and Godot intact:
// the layer (the work's name) and the tileset's path.
TEST(TilekitExportMap, NamesAreEscapedForTiledAndGodot) {
    const std::string dir = fresh_dir();
    output_of("cd '" + dir + "' && " + PICTURE_SCRIPT + " pic.png indexed 3 2 5");
    ASSERT_EQ(tilekit(dir, "split pic.png 'R&D <1>.til' --flips").status, 0);
    const Outcome run = tilekit(dir, "export 'R&D <1>.til' 'a&b.png' --tsx 'a&b.tsx' --tmx 'm&n.tmx' --godot 'a&b.tres' "
                                     "--tscn 'm&n.tscn'");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string tmx = slurp(dir + "/m&n.tmx");
    EXPECT_NE(tmx.find("source=\"a&amp;b.tsx\""), std::string::npos) << tmx;
    EXPECT_NE(tmx.find("name=\"R&amp;D &lt;1&gt;\""), std::string::npos) << tmx;
    ASSERT_EQ(std::system(("cd '" + dir + "' && convert pic.png -alpha on PNG32:rgba.png").c_str()), 0);
    expect_same_picture(viewed(dir + "/rgba.png"), tiled_drawn(dir, "m&n.tmx"), "the .tmx drawn by Tiled");
    const std::string scene = slurp(dir + "/m&n.tscn");
    EXPECT_NE(scene.find("path=\"a&b.tres\""), std::string::npos) << scene;
    EXPECT_NE(scene.find("[node name=\"R&D <1>\" type=\"TileMapLayer\"]"), std::string::npos) << scene;
}

}  // namespace
