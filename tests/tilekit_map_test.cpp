// tilekit split: pictures made of tiles placed with flips and turns by
// Pillow (tests/support/map_picture.py), split, and their maps exported,
// then drawn again by Tiled's own renderer (tmxrasterizer) and, for the
// Godot scene, by a reader of its cells written here from Godot's rules
// (transpose, then flip), each compared pixel for pixel with the picture;
// the editor's other picture formats; the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/map_files.h"
#include "support/picture_files.h"
#include "support/tilekit_run.h"

namespace {

using namespace tkrun;
using namespace maptest;
using tkrun::tilekit;

// ------------------------------------------------------------ split and back

struct SplitCase {
    const char* name;
    const char* mode;  // of map_picture.py
    bool flips;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitAndExport : public ::testing::TestWithParam<SplitCase> {};

// The picture splits into exactly its distinct cells (with --flips, its
// distinct cells under every flip and turn), numbered in the order they
// first appear, each the cell as it first appears; the map file, the .tmx
// drawn by Tiled, the .tscn drawn by Godot's rules and the .csv all give
// back the picture's own layout.
TEST_P(SplitAndExport, GivesThePictureBackPixelForPixel) {
    const SplitCase& c = GetParam();
    const std::string dir = fresh_dir();
    constexpr int COLUMNS = 24, ROWS = 10, SHEET_COLUMNS = 5;
    const std::string facts =
        output_of("cd '" + dir + "' && " + PICTURE_SCRIPT + " pic.png " + c.mode + " 24 10 " + std::to_string(11));
    const long distinct = number_after(facts, "distinct"), classes = number_after(facts, "classes");
    ASSERT_GT(distinct, classes) << facts;
    ASSERT_GT(classes, 3) << facts;

    Outcome run = tilekit(dir, std::string("split pic.png level.til") + (c.flips ? " --flips" : ""));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"level.map", "level.til", "pic.png"}));
    const Bytes work = harness::read_file(dir + "/level.til");
    const int tiles = work[40] | work[41] << 8;
    EXPECT_EQ(tiles, c.flips ? classes : distinct);
    EXPECT_EQ(work.size(), 438u + 256u * tiles);
    EXPECT_NE(run.out.find(std::string(c.mode) == "indexed" ? "indices and colours kept" : "colours allocated"),
              std::string::npos) << run.out;

    const MapFile map = read_map(dir + "/level.map");
    ASSERT_EQ(map.width, COLUMNS);
    ASSERT_EQ(map.height, ROWS);
    ASSERT_EQ(map.cells.size(), size_t(COLUMNS * ROWS));
    int next = 0;
    for (uint16_t cell : map.cells) {
        ASSERT_GE(tile_of(cell), 0) << "every cell filled";
        ASSERT_LE(tile_of(cell), next) << "tiles numbered as they first appear";
        if (tile_of(cell) == next) {
            EXPECT_EQ(flips_of(cell), 0) << "tile " << next << " kept as it first appears";
            ++next;
        }
    }
    EXPECT_EQ(next, tiles);
    // The first row: tile 0, then it turned a quarter clockwise (diagonal
    // and horizontal, as Tiled writes that turn), flipped top to bottom, and
    // transposed (diagonal); or, without --flips, three more tiles.
    constexpr int TURNED[4] = {0, 4 | 1, 2, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tile_of(map.at(i, 0)), c.flips ? 0 : i) << "cell " << i;
        EXPECT_EQ(flips_of(map.at(i, 0)), c.flips ? TURNED[i] : 0) << "cell " << i;
    }

    run = tilekit(dir, "export level.til sheet.png --columns 5 --transparent 0 --tsx sheet.tsx --tmx level.tmx "
                       "--godot sheet.tres --tscn level.tscn --csv level.csv");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const Rgba picture = viewed(dir + "/pic.png");
    ASSERT_EQ(picture.width, 16u * COLUMNS);
    expect_same_picture(picture, tiled_drawn(dir, "level.tmx"), "the .tmx drawn by Tiled");

    const std::string tmx = slurp(dir + "/level.tmx");
    EXPECT_NE(tmx.find("<tileset firstgid=\"1\" source=\"sheet.tsx\"/>"), std::string::npos) << tmx;
    const std::vector<long long> gids = numbers_in(between(tmx, "<data encoding=\"csv\">", "</data>"));
    const std::string csv_text = slurp(dir + "/level.csv");
    const std::vector<long long> csv = numbers_in(csv_text);
    ASSERT_EQ(gids.size(), map.cells.size());
    ASSERT_EQ(csv.size(), map.cells.size());
    for (size_t i = 0; i < map.cells.size(); ++i) {
        const long long flags = (long long)flips_of(map.cells[i]) << 29;
        EXPECT_EQ(gids[i], (tile_of(map.cells[i]) + 1) | flags) << "cell " << i;
        EXPECT_EQ(csv[i], tile_of(map.cells[i]) | flags) << "cell " << i;
    }
    EXPECT_EQ(std::count(csv_text.begin(), csv_text.end(), '\n'), ROWS);

    const std::string scene = slurp(dir + "/level.tscn");
    EXPECT_EQ(scene.rfind("[gd_scene load_steps=2 format=4]\n", 0), 0u) << scene;
    EXPECT_NE(scene.find("[ext_resource type=\"TileSet\" path=\"sheet.tres\" id=\"1_tiles\"]"), std::string::npos);
    EXPECT_NE(scene.find("type=\"TileMapLayer\"]\n"), std::string::npos);
    EXPECT_NE(scene.find("\ntile_set = ExtResource(\"1_tiles\")\n"), std::string::npos);
    const std::vector<GodotCell> cells = godot_cells_of(scene);
    ASSERT_EQ(cells.size(), map.cells.size());
    for (const GodotCell& g : cells) {
        ASSERT_TRUE(g.x >= 0 && g.x < COLUMNS && g.y >= 0 && g.y < ROWS);
        const uint16_t cell = map.at(g.x, g.y);
        EXPECT_EQ(g.source, 0);
        EXPECT_EQ(g.atlas_y * SHEET_COLUMNS + g.atlas_x, tile_of(cell));
        EXPECT_LT(g.atlas_x, SHEET_COLUMNS);
        const int o = flips_of(cell);
        EXPECT_EQ(g.alternative,
                  (o & 4 ? GODOT_FLIP_H : 0) | (o & 2 ? GODOT_FLIP_V : 0) | (o & 1 ? GODOT_TRANSPOSE : 0));
    }
    if (c.flips) {
        // Godot's own names of the turns (TileSetAtlasSource's TRANSFORM_*):
        // a quarter turn clockwise is TRANSPOSE | FLIP_H.
        EXPECT_EQ(cells[1].alternative, GODOT_TRANSPOSE | GODOT_FLIP_H);
        EXPECT_EQ(cells[2].alternative, GODOT_FLIP_V);
        EXPECT_EQ(cells[3].alternative, GODOT_TRANSPOSE);
    }
    expect_same_picture(picture, godot_drawn(cells, work, SHEET_COLUMNS, picture.width, picture.height),
                        "the .tscn drawn by Godot's rules");
}

INSTANTIATE_TEST_SUITE_P(Tilekit, SplitAndExport,
                         ::testing::Values(SplitCase{"indexed", "indexed", false},
                                           SplitCase{"indexed_flips", "indexed", true},
                                           SplitCase{"true_colour", "rgb", false},
                                           SplitCase{"true_colour_flips", "rgb", true},
                                           SplitCase{"transparent_flips", "rgba", true}),
                         [](const auto& p) { return std::string(p.param.name); });

// ------------------------------------------------------------ the formats

// The editor's picture formats give the same work and map as the PNG of the
// same pixels: PCX and BMP at the editor's 640 x 480, and an interlaced PNG
// (by ImageMagick) as its plain form.
TEST(TilekitSplit, PcxBmpAndInterlacedPngAsThePng) {
    const std::string dir = fresh_dir();
    output_of("cd '" + dir + "' && " + PICTURE_SCRIPT + " pic.png indexed 40 30 3");
    Image png;
    ASSERT_TRUE(decode(dir + "/pic.png", png));
    ASSERT_EQ(png.width, 640u);
    ASSERT_EQ(png.palette.size(), 768u);
    harness::write_file(dir + "/pic.pcx", picture_files::pcx_image(640, 480, png.pixels, png.palette));
    Bytes bottom_up;
    for (int y = 479; y >= 0; --y)
        bottom_up.insert(bottom_up.end(), png.pixels.begin() + y * 640, png.pixels.begin() + (y + 1) * 640);
    harness::write_file(dir + "/pic.bmp", picture_files::bmp_file(png.palette, bottom_up));
    ASSERT_EQ(std::system(("cd '" + dir + "' && convert pic.png PNG24:rgb.png && "
                           "convert pic.png -interlace PNG PNG24:interlaced.png").c_str()),
              0);
    for (const char* flips : {"", " --flips"}) {
        ASSERT_EQ(tilekit(dir, std::string("split pic.png a.til") + flips).status, 0);
        for (const char* other : {"pic.pcx", "pic.bmp"}) {
            const Outcome run = tilekit(dir, std::string("split ") + other + " b.til" + flips);
            ASSERT_EQ(run.status, 0) << other << ": " << run.err;
            EXPECT_EQ(harness::read_file(dir + "/b.til"), harness::read_file(dir + "/a.til")) << other << flips;
            EXPECT_EQ(harness::read_file(dir + "/b.map"), harness::read_file(dir + "/a.map")) << other << flips;
        }
        ASSERT_EQ(tilekit(dir, std::string("split rgb.png c.til") + flips).status, 0);
        const Outcome run = tilekit(dir, std::string("split interlaced.png d.til") + flips);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(harness::read_file(dir + "/d.til"), harness::read_file(dir + "/c.til")) << flips;
        EXPECT_EQ(harness::read_file(dir + "/d.map"), harness::read_file(dir + "/c.map")) << flips;
        EXPECT_EQ(harness::read_file(dir + "/c.map"), harness::read_file(dir + "/a.map")) << flips;
    }
}

// The largest sides a map holds: 1024 cells.
TEST(TilekitSplit, SidesOf16384PixelsAreTaken) {
    const std::string dir = fresh_dir();
    ASSERT_EQ(std::system(("cd '" + dir + "' && /usr/bin/python3 -c \"from PIL import Image; "
                           "Image.new('L', (16384, 16), 9).save('wide.png'); "
                           "Image.new('L', (16, 16384), 9).save('tall.png')\"").c_str()),
              0);
    for (const char* name : {"wide", "tall"}) {
        const Outcome run = tilekit(dir, std::string("split ") + name + ".png " + name + ".til");
        ASSERT_EQ(run.status, 0) << run.err;
        const MapFile map = read_map(dir + "/" + name + ".map");
        EXPECT_EQ(map.width * map.height, 1024) << name;
        EXPECT_EQ(map.width, std::string(name) == "wide" ? 1024 : 1) << name;
        EXPECT_EQ(std::count(map.cells.begin(), map.cells.end(), uint16_t(1)), 1024) << "all tile 0";
    }
}

// ------------------------------------------------------------ refusals

struct Refused {
    const char* name;
    std::string make;  // shell words that make p.png (and more) in the folder
    std::string args;
    std::string message;
};
void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class SplitRefuses : public ::testing::TestWithParam<Refused> {};

// Status 1, one line naming what is wrong, and nothing written.
TEST_P(SplitRefuses, WithStatusOneAndNothingWritten) {
    const Refused& c = GetParam();
    const std::string dir = fresh_dir();
    ASSERT_EQ(std::system(("cd '" + dir + "' && " + c.make).c_str()), 0) << c.make;
    const std::vector<std::string> before = names_in(dir);
    const Outcome run = tilekit(dir, c.args);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(names_in(dir), before);
}

INSTANTIATE_TEST_SUITE_P(
    Tilekit, SplitRefuses,
    ::testing::Values(
        Refused{"part_of_a_cell", "convert -size 40x32 xc:red p.png", "split p.png w.til",
                "p.png: 40 x 32 pixels is not a whole number of 16 x 16 cells"},
        // (Pillow: ImageMagick's policy here stops at 16000 pixels.)
        Refused{"side_over_16384", "/usr/bin/python3 -c \"from PIL import Image; Image.new('L', (16400, 16)).save('p.png')\"",
                "split p.png w.til",
                "p.png: 16400 x 16 pixels is more than a map holds: at most 16384 pixels (1024 cells) a side"},
        // 1024 cells of noise, every one its own tile however it is turned.
        Refused{"distinct_tiles", "convert -size 512x512 xc: +noise Random p.png", "split p.png w.til",
                "p.png: holds 1024 distinct tiles; a work holds at most 1000"},
        Refused{"distinct_tiles_flips", "convert -size 512x512 xc: +noise Random p.png", "split p.png w.til --flips",
                "p.png: holds 1024 distinct tiles (flips and turns of one counted once)"},
        Refused{"not_a_picture", "echo 'a text' > p.png", "split p.png w.til", "p.png: not a picture tilekit reads"},
        Refused{"truncated", "convert -size 64x64 xc: +noise Random full.png && head -c 2000 full.png > p.png",
                "split p.png w.til", "p.png: not a valid PNG"},
        Refused{"missing", "true", "split p.png w.til", "p.png: cannot open"},
        Refused{"over_its_picture", "convert -size 16x16 xc:red p.png", "split p.png ./p.png", "is the input p.png"},
        Refused{"map_over_its_picture", "convert -size 16x16 xc:red PNG:p.map", "split p.map p.til",
                "is the input p.map"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
