// tilekit split and the map exports: pictures made of tiles placed with
// flips and turns by Pillow (tests/support/map_picture.py), split, and the
// maps exported, then drawn again by Tiled's own renderer (tmxrasterizer)
// and, for the Godot scene, by a reader of its cells written here from
// Godot's rules (transpose, then flip), each compared pixel for pixel with
// the picture. The map file, the .tscn, the .tmx and the .csv are decoded
// here apart from tilekit's code.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/picture_files.h"
#include "support/tilekit_run.h"

namespace {

using namespace tkrun;
using tkrun::tilekit;

const std::string PICTURE_SCRIPT = "/usr/bin/python3 '" TILESMITH_SOURCE_DIR "/tests/support/map_picture.py'";

// A shell command's standard output.
std::string output_of(const std::string& command) {
    std::string out;
    if (std::FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

long number_after(const std::string& text, const std::string& word) {
    const size_t at = text.find(word + " ");
    return at == std::string::npos ? -1 : std::stol(text.substr(at + word.size() + 1));
}

struct Rgba {
    uint32_t width = 0, height = 0;
    Bytes pixels;
};

// Any PNG as a viewer shows it, through libpng's simplified reader.
Rgba viewed(const std::string& path) {
    Rgba out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = PNG_FORMAT_RGBA;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) return {};
    out.width = image.width, out.height = image.height;
    return out;
}

// Equal where the picture is opaque; clear where it is fully transparent,
// whatever colour it has there.
void expect_same_picture(const Rgba& picture, const Rgba& drawn, const std::string& what) {
    ASSERT_EQ(drawn.width, picture.width) << what;
    ASSERT_EQ(drawn.height, picture.height) << what;
    for (size_t i = 0; i < picture.pixels.size(); i += 4) {
        const bool clear = picture.pixels[i + 3] == 0;
        const bool same = clear ? drawn.pixels[i + 3] == 0
                                : std::equal(&picture.pixels[i], &picture.pixels[i] + 4, &drawn.pixels[i]);
        ASSERT_TRUE(same) << what << ": pixel (" << i / 4 % picture.width << ", " << i / 4 / picture.width << ")";
    }
}

// The map file as docs/MAP-FILE.md lays it out.
struct MapFile {
    int width = 0, height = 0;
    std::vector<uint16_t> cells;  // row by row
    uint16_t at(int column, int row) const { return cells[size_t(row) * width + column]; }
};
MapFile read_map(const std::string& path) {
    const Bytes b = harness::read_file(path);
    MapFile m;
    if (b.size() < 24 || std::string(b.begin(), b.begin() + 13) != "tilesmith map") return m;
    m.width = b[18] | b[19] << 8, m.height = b[20] | b[21] << 8;
    for (size_t at = 24; at + 1 < b.size(); at += 2) m.cells.push_back(uint16_t(b[at] | b[at + 1] << 8));
    return m;
}
int tile_of(uint16_t cell) { return (cell & 0x1FFF) - 1; }
int flips_of(uint16_t cell) { return cell >> 13; }  // Tiled's order: H 4, V 2, D 1

std::vector<long long> numbers_in(const std::string& text) {
    std::vector<long long> out;
    for (size_t at = 0; at < text.size();) {
        const size_t start = text.find_first_of("-0123456789", at);
        if (start == std::string::npos) break;
        size_t end = text.find_first_not_of("-0123456789", start);
        if (end == std::string::npos) end = text.size();
        out.push_back(std::stoll(text.substr(start, end - start)));
        at = end;
    }
    return out;
}

std::string between(const std::string& text, const std::string& from, const std::string& to) {
    const size_t a = text.find(from);
    if (a == std::string::npos) return "";
    const size_t b = text.find(to, a + from.size());
    return b == std::string::npos ? "" : text.substr(a + from.size(), b - a - from.size());
}

Bytes base64_decoded(const std::string& text) {
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    Bytes out;
    uint32_t bits = 0;
    int held = 0;
    for (char c : text) {
        if (c == '=') break;
        bits = bits << 6 | uint32_t(digits.find(c));
        if ((held += 6) >= 8) out.push_back(uint8_t(bits >> (held -= 8)));
    }
    return out;
}

// A TileMapLayer's cells as Godot's TileMapLayer reads tile_map_data: a
// 16-bit format (0), then 12 bytes a cell.
struct GodotCell {
    int x, y, source, atlas_x, atlas_y, alternative;
};
std::vector<GodotCell> godot_cells_of(const std::string& scene) {
    const Bytes data = base64_decoded(between(scene, "tile_map_data = PackedByteArray(\"", "\")"));
    std::vector<GodotCell> cells;
    if (data.size() < 2 || data[0] != 0 || data[1] != 0 || (data.size() - 2) % 12 != 0) return cells;
    auto u16 = [&](size_t at) { return int(data[at] | data[at + 1] << 8); };
    for (size_t at = 2; at < data.size(); at += 12)
        cells.push_back({int16_t(u16(at)), int16_t(u16(at + 2)), u16(at + 4), u16(at + 6), u16(at + 8), u16(at + 10)});
    return cells;
}
constexpr int GODOT_FLIP_H = 1 << 12, GODOT_FLIP_V = 1 << 13, GODOT_TRANSPOSE = 1 << 14;

// The scene drawn as Godot draws a TileMapLayer: the tile's texture region
// read transposed when TRANSPOSE is set, into a rectangle mirrored by FLIP_H
// and FLIP_V. The tiles and colours are the work's, index 0 transparent (the
// sheet's --transparent 0).
Rgba godot_drawn(const std::vector<GodotCell>& cells, const Bytes& work, int columns, uint32_t width,
                 uint32_t height) {
    Rgba out{width, height, Bytes(size_t(width) * height * 4, 0)};
    for (const GodotCell& c : cells) {
        const int tile = c.atlas_y * columns + c.atlas_x;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const int u = c.alternative & GODOT_FLIP_H ? 15 - x : x, v = c.alternative & GODOT_FLIP_V ? 15 - y : y;
                const int sx = c.alternative & GODOT_TRANSPOSE ? v : u, sy = c.alternative & GODOT_TRANSPOSE ? u : v;
                const uint8_t index = work_pixel(work, tile, sx, sy);
                uint8_t* p = &out.pixels[((size_t(c.y) * 16 + y) * width + size_t(c.x) * 16 + x) * 4];
                const state::Rgb colour = work_colour(work, index);
                p[0] = colour.red, p[1] = colour.green, p[2] = colour.blue, p[3] = index == 0 ? 0 : 255;
            }
    }
    return out;
}

Rgba tiled_drawn(const std::string& dir, const std::string& tmx) {
    const std::string png = dir + "/tiled-drawn.png";
    const int status = std::system(("cd '" + dir + "' && QT_QPA_PLATFORM=offscreen tmxrasterizer --no-smoothing '" +
                                    tmx + "' '" + png + "' >/dev/null 2>&1")
                                       .c_str());
    EXPECT_EQ(status, 0) << "tmxrasterizer " << tmx;
    return viewed(png);
}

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
        Refused{"not_a_picture", "echo 'a text' > p.png", "split p.png w.til", "p.png: not a PNG, PCX or BMP picture"},
        Refused{"truncated", "convert -size 64x64 xc: +noise Random full.png && head -c 2000 full.png > p.png",
                "split p.png w.til", "p.png: not a valid PNG"},
        Refused{"missing", "true", "split p.png w.til", "p.png: cannot open"},
        Refused{"over_its_picture", "convert -size 16x16 xc:red p.png", "split p.png ./p.png", "is the input p.png"},
        Refused{"map_over_its_picture", "convert -size 16x16 xc:red PNG:p.map", "split p.map p.til",
                "is the input p.map"}),
    [](const auto& p) { return std::string(p.param.name); });

// ------------------------------------------------------------ export's map

// A map file written here, cell by cell.
Bytes map_file(int width, int height, const std::vector<uint16_t>& cells) {
    Bytes b = {'t', 'i', 'l', 'e', 's', 'm', 'i', 't', 'h', ' ', 'm', 'a', 'p', '\r', '\n', 0x1A, 1, 0};
    for (int v : {width, height, 0}) b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
    for (uint16_t c : cells) b.insert(b.end(), {uint8_t(c), uint8_t(c >> 8)});
    return b;
}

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
