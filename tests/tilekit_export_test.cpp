// tilekit's export for engines: the transparent index, and the Tiled and
// Godot tilesets read back by readers written here from the formats' own
// rules (Tiled's margin and spacing, Godot's text resources and atlas
// grid), checked against the pixels of the sheet they name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/tilekit_run.h"

namespace {

namespace fs = std::filesystem;
using namespace tkrun;

// ------------------------------------------------------------ transparency

struct TransparentCase {
    const char* name;
    int index;  // -1: no --transparent
};
// GoogleTest finds this function by argument lookup and shows the case's name in its messages;
// without it the parameter would be printed as raw bytes.
void PrintTo(const TransparentCase& c, std::ostream* os) { *os << c.name; }

class Transparent : public ::testing::TestWithParam<TransparentCase> {};

// Exactly the pixels of the index given are transparent, margin included
// when it is index 0; tRNS covers that index and gives every entry before it
// alpha 255.
TEST_P(Transparent, OnlyThePixelsOfThatIndexAreTransparent) {
    const TransparentCase& c = GetParam();
    const std::string dir = fresh_dir();
    // Five tiles in three columns leave one cell of the second row without a tile, so the sheet
    // holds more than tile pixels and margin.
    Bytes work = make_work(5, 31, 4);  // indices 0 to 3 throughout
    // Four colours give no pixel of index 131 or 255. These two bytes, in the first and the third
    // tile, plant one of each, so that the cases asking for them have a pixel to make transparent.
    work[438 + 7] = 131;
    work[438 + 256 * 2 + 40] = 255;
    harness::write_file(dir + "/w.til", work);
    const Outcome run = tilekit(dir, "export w.til s.png --margin 1 --columns 3" +
                                         (c.index < 0 ? std::string() : " --transparent " + std::to_string(c.index)));
    ASSERT_EQ(run.status, 0) << run.err;

    Image sheet;
    ASSERT_TRUE(decode(dir + "/s.png", sheet));
    ASSERT_EQ(sheet.has_trns, c.index >= 0);
    if (c.index >= 0) {
        // The chunk may be shorter than the palette, as PNG takes entries past its end as opaque,
        // but it must reach the index. For index 2 it needs at least three entries, starting 255,
        // 255, 0.
        ASSERT_GE(sheet.trns.size(), size_t(c.index + 1));
        for (size_t i = 0; i < sheet.trns.size(); ++i)
            EXPECT_EQ(sheet.trns[i], int(i) == c.index ? 0 : 255) << "entry " << i;
    }
    // The first half reads the chunk itself; this half checks what a decoder makes of it, pixel by
    // pixel.
    const Bytes rgba = viewer_rgba(dir + "/s.png");
    ASSERT_EQ(rgba.size(), sheet.pixels.size() * 4);
    long clear = 0;
    for (size_t i = 0; i < sheet.pixels.size(); ++i) {
        // With index -1 this is false for every pixel, as a palette index is never negative, so
        // the case without the option demands alpha 255 throughout.
        const bool wanted = sheet.pixels[i] == c.index;
        ASSERT_EQ(rgba[i * 4 + 3], wanted ? 0 : 255) << "pixel " << i << " of index " << int(sheet.pixels[i]);
        clear += wanted;
        // The colour stays that of the entry, transparent or not.
        ASSERT_TRUE(std::equal(rgba.begin() + long(i) * 4, rgba.begin() + long(i) * 4 + 3,
                               sheet.palette.begin() + sheet.pixels[i] * 3));
    }
    // Guards against a test that passes because no pixel had the index: each case with an index
    // must have cleared at least one, and the case without must have cleared none.
    EXPECT_EQ(clear > 0, c.index >= 0) << "the fixture holds every index asked for";
}

// The last argument names each test after its case, so names must be unique and hold only letters,
// digits and underscores. Index 255 is the far end of an 8-bit palette, where the chunk needs all
// 256 entries.
INSTANTIATE_TEST_SUITE_P(Tilekit, Transparent,
                         ::testing::Values(TransparentCase{"none", -1}, TransparentCase{"background", 0},
                                           TransparentCase{"a_tile_colour", 2}, TransparentCase{"last_tile_colour", 131},
                                           TransparentCase{"last_entry", 255}),
                         [](const auto& p) { return std::string(p.param.name); });

// ------------------------------------------------------------ Godot reader

struct Section {
    std::string kind;                               // gd_resource, ext_resource, sub_resource, resource
    std::map<std::string, std::string> heading;     // the heading's key=value, strings unquoted
    // A list and not a map, so that a key written twice still counts twice when the test compares
    // the number of properties.
    std::vector<std::pair<std::string, std::string>> properties;  // key = value, as written
    std::string property(const std::string& key) const {
        for (const auto& [k, v] : properties)
            if (k == key) return v;
        // Gives a value that matches no expected one, so a missing property fails its comparison
        // with a readable message.
        return "(absent)";
    }
};

// A quoted string of the text format from text[at] (the opening quote) on;
// `at` ends past the closing quote.
std::string unquote(const std::string& text, size_t& at) {
    // Expects `at` on the opening quote, which the loop's first step skips. The position goes back
    // to the caller, so that reading of a heading can go on after the string.
    std::string out;
    for (++at; at < text.size() && text[at] != '"'; ++at) {
        if (text[at] != '\\') {
            out += text[at];
            continue;
        }
        const char c = text[++at];
        if (c == 'u') {
            out += char(std::stoi(text.substr(at + 1, 4), nullptr, 16));
            at += 4;
        } else {
            // Apart from n and t, an escaped character stands for itself, which covers \" and \\.
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        }
    }
    ++at;
    return out;
}

std::string unquoted(const std::string& value) {
    size_t at = 0;
    // A value without an opening quote comes back inside a message that matches no expected name,
    // so the failure shows what was written.
    return value.empty() || value[0] != '"' ? "(not a string: " + value + ")" : unquote(value, at);
}

// Headings [kind key=value ...] and the key = value lines under them; ';'
// starts a comment line. Anything else fails the test.
std::vector<Section> read_godot_text(const std::string& text) {
    std::vector<Section> sections;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            EXPECT_EQ(line.back(), ']') << line;
            Section s;
            size_t at = 1;
            while (at < line.size() && line[at] != ' ' && line[at] != ']') s.kind += line[at++];
            // Each round starts on the space before a key and ends on the next space or the
            // closing bracket. In [a b="c d" e=3] the quoted value goes through unquote, so its
            // inner space does not end it, while the bare 3 stops at the bracket.
            while (at < line.size() && line[at] == ' ') {
                ++at;
                const size_t equals = line.find('=', at);
                const std::string key = line.substr(at, equals - at);
                at = equals + 1;
                std::string value;
                if (line[at] == '"') value = unquote(line, at);
                else
                    while (at < line.size() && line[at] != ' ' && line[at] != ']') value += line[at++];
                s.heading[key] = value;
            }
            sections.push_back(s);
            continue;
        }
        // Splits at the first " = " with both spaces, so a value may contain the same characters
        // again.
        const size_t equals = line.find(" = ");
        EXPECT_NE(equals, std::string::npos) << line;
        EXPECT_FALSE(sections.empty()) << "a property before any heading: " << line;
        // The expectations above record a failure but do not stop, so a bad line has to be skipped
        // before back() is called on an empty list or the line is cut at npos.
        if (equals == std::string::npos || sections.empty()) continue;
        sections.back().properties.emplace_back(line.substr(0, equals), line.substr(equals + 3));
    }
    return sections;
}

// Godot's atlas grid: how many regions fit across a side of the texture.
int atlas_cells(int side, int margin, int separation) {
    // The margin is taken off one side only, unlike in the Tiled sum below. The first region needs
    // 16 pixels, each further one 16 plus the separation. A side of 139 with margin 2 and
    // separation 1 leaves 137, and (137 - 16) / 17 + 1 = 8 regions; the far margin is too narrow
    // to add a ninth.
    const int valid = side - margin;
    return valid < 16 ? 0 : (valid - 16) / (16 + separation) + 1;
}

// Every name="value" of an element, as written (the numbers read here need
// no entities).
std::map<std::string, std::string> xml_attributes(const std::string& element) {
    std::map<std::string, std::string> out;
    for (size_t eq = element.find("=\""); eq != std::string::npos; eq = element.find("=\"", eq + 1)) {
        size_t start = eq;
        while (start > 0 && std::islower(static_cast<unsigned char>(element[start - 1]))) --start;
        const size_t end = element.find('"', eq + 2);
        if (start == eq || end == std::string::npos) continue;
        out[element.substr(start, eq - start)] = element.substr(eq + 2, end - eq - 2);
        eq = end;
    }
    return out;
}

// The two numbers of "Vector2i(X, Y)"; false for anything else.
bool vector2i_of(const std::string& text, int& x, int& y) {
    char end = 0;
    return std::sscanf(text.c_str(), "Vector2i(%d, %d%c", &x, &y, &end) == 3 && end == ')' &&
           text == "Vector2i(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// ---------------------------------------------------------------- tilesets

struct TilesetCase {
    const char* name;
    int tiles;
    std::string layout;
    int columns;                        // of the sheet
    std::vector<std::string> projects;  // folders that hold a project.godot
    std::string sheet, tres, tsx;
    std::string texture_path;  // as the .tres names the sheet
    // Extrusion widens both: margin 1, spacing 3 and extrude 2 give margin 1 + 2 = 3 and
    // separation 3 + 2 * 2 = 7, since two neighbours each add their border to the gap.
    int margin, separation;    // as the engines count them
    bool warned = false;       // the sheet lies outside the project
};
void PrintTo(const TilesetCase& c, std::ostream* os) { *os << c.name; }

class Tilesets : public ::testing::TestWithParam<TilesetCase> {};

// Each engine, reading its file by its own rules, finds every tile of the
// work at the place of the sheet that holds it, and nothing but the tiles.
TEST_P(Tilesets, TakeExactlyTheTilesOfTheSheet) {
    const TilesetCase& c = GetParam();
    const std::string dir = fresh_dir();
    for (const std::string& p : c.projects) {
        fs::create_directories(dir + "/" + p);
        harness::write_file(dir + "/" + p + "/project.godot", {'\n'});
    }
    for (const std::string& f : {c.sheet, c.tres, c.tsx}) fs::create_directories(fs::path(dir + "/" + f).parent_path());
    const Bytes work = make_work(c.tiles, 17u + c.tiles);
    harness::write_file(dir + "/w \"q\".til", work);
    const Outcome run = tilekit(dir, "export 'w \"q\".til' " + c.sheet + " --godot " + c.tres + " --tsx " + c.tsx + " " +
                                         c.layout);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("outside the Godot project") != std::string::npos, c.warned) << run.err;
    Image sheet;
    ASSERT_TRUE(decode(dir + "/" + c.sheet, sheet));
    const int rows = (c.tiles + c.columns - 1) / c.columns;
    auto holds_tile = [&](int t, int x0, int y0) {
        if (x0 < 0 || y0 < 0 || x0 + 16 > int(sheet.width) || y0 + 16 > int(sheet.height)) return false;
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                if (sheet.pixels[size_t(y0 + y) * sheet.width + x0 + x] != work_pixel(work, t, x, y)) return false;
        return true;
    };

    // Godot: the sections in their order, then what each holds.
    const std::vector<Section> godot = read_godot_text(slurp(dir + "/" + c.tres));
    ASSERT_EQ(godot.size(), 4u);
    EXPECT_EQ(godot[0].kind, "gd_resource");
    EXPECT_EQ(godot[0].heading.at("type"), "TileSet");
    EXPECT_EQ(godot[0].heading.at("format"), "3");
    EXPECT_EQ(godot[0].heading.at("load_steps"), "3");
    ASSERT_EQ(godot[1].kind, "ext_resource");
    EXPECT_EQ(godot[1].heading.at("type"), "Texture2D");
    EXPECT_EQ(godot[1].heading.at("path"), c.texture_path);
    ASSERT_EQ(godot[2].kind, "sub_resource");
    EXPECT_EQ(godot[2].heading.at("type"), "TileSetAtlasSource");
    ASSERT_EQ(godot[3].kind, "resource");
    EXPECT_EQ(godot[3].heading.size(), 0u);
    EXPECT_EQ(godot[3].properties, (std::vector<std::pair<std::string, std::string>>{
                                       {"tile_size", "Vector2i(16, 16)"},
                                       {"sources/0", "SubResource(\"" + godot[2].heading.at("id") + "\")"}}));

    // The path, resolved as Godot resolves it, is the sheet.
    const std::string& path = godot[1].heading.at("path");
    fs::path texture;
    if (path.rfind("res://", 0) == 0) {
        ASSERT_FALSE(c.projects.empty());
        texture = fs::path(dir) / c.projects.back() / path.substr(6);
    } else {
        texture = (fs::path(dir) / c.tres).parent_path() / path;
    }
    EXPECT_TRUE(fs::exists(texture) && fs::equivalent(texture, dir + "/" + c.sheet)) << texture;

    const Section& atlas = godot[2];
    EXPECT_EQ(atlas.property("texture"), "ExtResource(\"" + godot[1].heading.at("id") + "\")");
    EXPECT_EQ(unquoted(atlas.property("resource_name")), "w \"q\"");
    EXPECT_EQ(atlas.property("texture_region_size"), "Vector2i(16, 16)");
    const std::string margins = atlas.property("margins"), separation = atlas.property("separation");
    int mx = 0, my = 0, sx = 0, sy = 0;
    ASSERT_TRUE(vector2i_of(margins, mx, my)) << margins;
    ASSERT_TRUE(vector2i_of(separation, sx, sy)) << separation;
    EXPECT_EQ(std::vector<int>({mx, my, sx, sy}), std::vector<int>({c.margin, c.margin, c.separation, c.separation}));
    EXPECT_EQ(atlas_cells(int(sheet.width), mx, sx), c.columns);
    EXPECT_EQ(atlas_cells(int(sheet.height), my, sy), rows);
    std::set<std::string> tiles_found, tiles_wanted;
    for (const auto& [key, value] : atlas.properties) {
        int column = -1, row = -1;
        if (std::sscanf(key.c_str(), "%d:%d", &column, &row) != 2 ||
            key != std::to_string(column) + ":" + std::to_string(row) + "/0")
            continue;
        tiles_found.insert(key);
        EXPECT_EQ(value, "0") << key;
        EXPECT_TRUE(holds_tile(row * c.columns + column, mx + column * (16 + sx), my + row * (16 + sy))) << key;
    }
    for (int t = 0; t < c.tiles; ++t)
        tiles_wanted.insert(std::to_string(t % c.columns) + ":" + std::to_string(t / c.columns) + "/0");
    EXPECT_EQ(tiles_found, tiles_wanted);
    EXPECT_EQ(atlas.properties.size(), tiles_found.size() + 5) << "nothing but the five properties and the tiles";

    // Tiled: the tile grid from margin, spacing and the image's own size.
    const std::string tsx = slurp(dir + "/" + c.tsx);
    auto tileset = xml_attributes(tsx.substr(0, tsx.find("<image")));
    auto image = xml_attributes(tsx.substr(tsx.find("<image")));
    const int margin = std::stoi(tileset["margin"]), spacing = std::stoi(tileset["spacing"]);
    EXPECT_EQ(std::vector<int>({margin, spacing}), std::vector<int>({c.margin, c.separation}));
    EXPECT_EQ(tileset["columns"], std::to_string(c.columns));
    EXPECT_EQ(tileset["tilecount"], std::to_string(c.tiles));
    EXPECT_EQ(image["width"], std::to_string(sheet.width));
    EXPECT_EQ(image["height"], std::to_string(sheet.height));
    EXPECT_TRUE(fs::equivalent((fs::path(dir) / c.tsx).parent_path() / image["source"], dir + "/" + c.sheet));
    EXPECT_EQ((int(sheet.width) - 2 * margin + spacing) % (16 + spacing), 0);
    EXPECT_EQ((int(sheet.width) - 2 * margin + spacing) / (16 + spacing), c.columns);
    for (int t = 0; t < c.tiles; ++t)
        EXPECT_TRUE(holds_tile(t, margin + t % c.columns * (16 + spacing), margin + t / c.columns * (16 + spacing)))
            << "tile " << t;
}

// Without --columns the expected count is 16, or the number of tiles when that is smaller: 40
// tiles give 16, 4 give 4. The nearest_project case nests one project in another, so its path must
// count from game and not from the outer folder.
INSTANTIATE_TEST_SUITE_P(
    Tilekit, Tilesets,
    ::testing::Values(
        TilesetCase{"in_a_project", 20, "--columns 8 --spacing 1 --margin 2", 8, {"."}, "art/s.png", "tiles/s.tres",
                    "maps/s.tsx", "res://art/s.png", 2, 1},
        TilesetCase{"extruded_without_project", 23, "--columns 5 --extrude 2 --margin 1 --spacing 3", 5, {},
                    "art/s.png", "maps/s.tres", "maps/s.tsx", "../art/s.png", 3, 7},
        TilesetCase{"most_extruded", 9, "--columns 4 --extrude 8 --margin 64 --spacing 64", 4, {}, "s.png", "s.tres",
                    "s.tsx", "s.png", 72, 80},
        TilesetCase{"beside_in_a_project", 1, "--extrude 1", 1, {"game"}, "game/s.png", "game/s.tres", "s.tsx",
                    "res://s.png", 1, 2},
        TilesetCase{"nearest_project", 40, "", 16, {".", "game"}, "game/art/s.png", "game/t/s.tres", "s.tsx",
                    "res://art/s.png", 0, 0},
        TilesetCase{"sheet_outside_the_project", 4, "--extrude 1", 4, {"game"}, "s.png", "game/s.tres", "s.tsx",
                    "../s.png", 1, 2, true}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
