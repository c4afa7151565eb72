// tilekit's sheets as asked for and the names it writes into tilesets: the
// columns given, the extrusion a refused sheet would fit, and file names
// with markup, control characters and bytes that are not UTF-8. The .tsx is
// read back by libxml2 (xmllint) and rendered by Tiled's own tmxrasterizer;
// the .tres is checked to be UTF-8 and read by the text format's rules.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/tilekit_run.h"

namespace {

namespace fs = std::filesystem;
using namespace tkrun;

// A shell word of `text`, which may hold any byte but NUL.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// What a command printed on stdout and stderr, and its exit status.
Outcome shell(const std::string& command) {
    const std::string out = harness::temp_path("shell.out");
    const int raw = std::system((command + " >" + quoted(out) + " 2>&1").c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), ""};
}

// libxml2's complaints about the file ("" when it is well-formed XML).
std::string xml_faults(const std::string& path) {
    const Outcome lint = shell("xmllint --noout " + quoted(path));
    return lint.status == 0 ? "" : "xmllint: " + lint.out;
}

// The string value of an XPath in the file, as libxml2 reads it: entities and
// character references resolved.
std::string xml_value(const std::string& path, const std::string& xpath) {
    std::string value = shell("xmllint --xpath " + quoted("string(" + xpath + ")") + " " + quoted(path)).out;
    if (!value.empty() && value.back() == '\n') value.pop_back();  // xmllint ends the value with a line
    return value;
}

// Tiled's own reading of the .tsx: a map of one row that places tiles
// 0 to count - 1, rendered by tmxrasterizer; each rendered tile must be that
// tile of the sheet, as a viewer shows the sheet.
::testing::AssertionResult tiled_renders_the_tiles(const std::string& dir, const std::string& tsx, int count,
                                                    int columns) {
    std::string gids;
    for (int t = 0; t < count; ++t) gids += std::to_string(t + 1) + (t + 1 < count ? "," : "");
    const std::string map =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<map version=\"1.10\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" +
        std::to_string(count) + "\" height=\"1\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\" nextlayerid=\"2\" "
        "nextobjectid=\"1\">\n <tileset firstgid=\"1\" source=\"" + tsx + "\"/>\n"
        " <layer id=\"1\" name=\"tiles\" width=\"" + std::to_string(count) + "\" height=\"1\">\n"
        "  <data encoding=\"csv\">" + gids + "</data>\n </layer>\n</map>\n";
    harness::write_file(dir + "/map.tmx", Bytes(map.begin(), map.end()));
    const Outcome render = shell("cd " + quoted(dir) + " && QT_QPA_PLATFORM=offscreen tmxrasterizer map.tmx map.png");
    if (render.status != 0) return ::testing::AssertionFailure() << "tmxrasterizer: " << render.out;
    uint32_t width = 0, height = 0;
    const Bytes rendered = viewer_rgba(dir + "/map.png", &width, &height);
    if (width != uint32_t(16 * count) || height != 16)
        return ::testing::AssertionFailure() << "rendered " << width << " x " << height;
    // The sheet the .tsx names, found by its image source.
    const std::string image = (fs::path(dir) / fs::path(tsx).parent_path() /
                               xml_value(dir + "/" + tsx, "/tileset/image/@source")).string();
    uint32_t sheet_width = 0;
    const Bytes sheet = viewer_rgba(image, &sheet_width);
    if (sheet.empty()) return ::testing::AssertionFailure() << "no sheet at " << image;
    const int margin = std::stoi(xml_value(dir + "/" + tsx, "/tileset/@margin"));
    const int spacing = std::stoi(xml_value(dir + "/" + tsx, "/tileset/@spacing"));
    for (int t = 0; t < count; ++t)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const size_t sx = size_t(margin + t % columns * (16 + spacing) + x);
                const size_t sy = size_t(margin + t / columns * (16 + spacing) + y);
                const size_t at = (sy * sheet_width + sx) * 4, shown = (size_t(y) * width + size_t(16 * t + x)) * 4;
                for (int c = 0; c < 4; ++c)
                    if (rendered[shown + c] != sheet[at + c])
                        return ::testing::AssertionFailure() << "tile " << t << " differs at (" << x << ", " << y << ")";
            }
    return ::testing::AssertionSuccess();
}

bool is_utf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 && c >= 0xC2 ? 2 : (c >> 4) == 14 ? 3 : c >= 0xF0 && c < 0xF5 ? 4 : 0;
        if (n == 0 || i + n > text.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// ------------------------------------------------------------ the columns

struct ColumnsCase {
    const char* name;
    int tiles;
    std::string options;
    int columns, rows;  // of the sheet
};
void PrintTo(const ColumnsCase& c, std::ostream* os) { *os << c.name; }

class Columns : public ::testing::TestWithParam<ColumnsCase> {};

// The sheet has the columns asked for, more than the tiles included, the
// cells after the last tile colour 0; both tilesets say so; Tiled renders
// every tile from it; and an import takes back exactly the work.
TEST_P(Columns, AreThoseAskedForAndTheCellsAfterTheLastTileColourZero) {
    const ColumnsCase& c = GetParam();
    const std::string dir = fresh_dir();
    const Bytes work = make_work(c.tiles, 7, 131);
    harness::write_file(dir + "/w.til", work);
    const Outcome run = tilekit(dir, "export w.til s.png --tsx s.tsx --godot s.tres " + c.options);
    ASSERT_EQ(run.status, 0) << run.err;

    Image sheet;
    ASSERT_TRUE(decode(dir + "/s.png", sheet));
    EXPECT_EQ(sheet.width, uint32_t(16 * c.columns));
    EXPECT_EQ(sheet.height, uint32_t(16 * c.rows));
    for (int cell = c.tiles; cell < c.columns * c.rows; ++cell)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(sheet.pixels[size_t(cell / c.columns * 16 + y) * sheet.width + cell % c.columns * 16 + x], 0)
                    << "cell " << cell;
    EXPECT_EQ(xml_faults(dir + "/s.tsx"), "");
    EXPECT_EQ(xml_value(dir + "/s.tsx", "/tileset/@columns"), std::to_string(c.columns));
    EXPECT_EQ(xml_value(dir + "/s.tsx", "/tileset/@tilecount"), std::to_string(c.tiles));
    EXPECT_TRUE(tiled_renders_the_tiles(dir, "s.tsx", c.tiles, c.columns));
    const std::string tres = slurp(dir + "/s.tres");
    const int last = c.tiles - 1;
    EXPECT_NE(tres.find("\n" + std::to_string(last % c.columns) + ":" + std::to_string(last / c.columns) + "/0 = 0\n"),
              std::string::npos) << tres;

    const Outcome back = tilekit(dir, "import s.png back.til " + c.options);
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(harness::read_file(dir + "/back.til"), work);
}

INSTANTIATE_TEST_SUITE_P(Tilekit, Columns,
                         ::testing::Values(ColumnsCase{"more_than_the_tiles", 5, "--columns 8", 8, 1},
                                           ColumnsCase{"one_tile_in_three", 1, "--columns 3", 3, 1},
                                           ColumnsCase{"rows_after_a_short_last_one", 20, "--columns 8", 8, 3},
                                           ColumnsCase{"by_default_no_more_than_the_tiles", 5, "", 5, 1},
                                           ColumnsCase{"by_default_sixteen", 17, "", 16, 2}),
                         [](const auto& p) { return std::string(p.param.name); });

// ------------------------------------------------------ the extrusion hint

struct FitCase {
    const char* name;
    int width, height;
    std::string options;
    std::string hint;  // "" for none
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class ExtrusionHint : public ::testing::TestWithParam<FitCase> {};

// A sheet refused for its size names every other extrusion that would make
// it a whole number of cells with the same margin and spacing, and no hint
// when none does.
TEST_P(ExtrusionHint, NamesTheExtrusionsThatFit) {
    const FitCase& c = GetParam();
    const std::string dir = fresh_dir();
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    ASSERT_EQ(shell("convert -size " + size + " xc:'#3060a0' -fill '#c04010' -draw 'rectangle 3,3 9,9' PNG24:" +
                    quoted(dir + "/sheet.png")).status, 0);
    const Outcome run = tilekit(dir, "import sheet.png w.til " + c.options);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("is not a whole number of 16 x 16 tiles"), std::string::npos) << run.err;
    if (c.hint.empty()) EXPECT_EQ(run.err.find("fits"), std::string::npos) << run.err;
    else EXPECT_NE(run.err.find("; it fits with " + c.hint + "\n"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir + "/w.til"));
}

INSTANTIATE_TEST_SUITE_P(
    Tilekit, ExtrusionHint,
    ::testing::Values(FitCase{"extruded_by_one", 72, 36, "", "--extrude 1"},
                      FitCase{"with_margin_and_spacing", 3 * 20 + 2 * 3 + 2 * 1, 20 + 2 * 3, "--margin 3 --spacing 1",
                              "--extrude 2"},
                      FitCase{"several", 360, 360, "", "--extrude 1, 2, 4 or 7"},
                      FitCase{"not_extruded_after_all", 32, 16, "--extrude 3", "--extrude 0"},
                      FitCase{"none_fits", 20, 16, "", ""}),
    [](const auto& p) { return std::string(p.param.name); });

// ------------------------------------------------------------ the names

struct NameCase {
    const char* name;
    std::string work, sheet;  // file names, any bytes
    std::string tilesets;     // options
    std::string refusal;      // "" when written
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class TilesetNames : public ::testing::TestWithParam<NameCase> {};

// A name is written exactly, escaped as each format needs, into a file its
// reader takes whole; or, when the format cannot carry it, the export is
// refused with a message that says why and nothing is written.
TEST_P(TilesetNames, AreWrittenExactlyOrRefused) {
    const NameCase& c = GetParam();
    const std::string dir = fresh_dir();
    harness::write_file(dir + "/" + c.work, make_work(3, 5, 131));
    const auto before = names_in(dir);
    const Outcome run = tilekit(dir, "export " + quoted(c.work) + " " + quoted(c.sheet) + " " + c.tilesets);
    if (!c.refusal.empty()) {
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("give the file another name"), std::string::npos) << run.err;
        EXPECT_EQ(names_in(dir), before);
        return;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string stem = fs::path(c.work).stem().string();
    if (fs::exists(dir + "/s.tsx")) {
        EXPECT_EQ(xml_faults(dir + "/s.tsx"), "");
        EXPECT_EQ(xml_value(dir + "/s.tsx", "/tileset/image/@source"), c.sheet);
        EXPECT_EQ(xml_value(dir + "/s.tsx", "/tileset/@name"), stem);
        EXPECT_TRUE(tiled_renders_the_tiles(dir, "s.tsx", 3, 3));
    }
    if (fs::exists(dir + "/s.tres")) {
        const std::string tres = slurp(dir + "/s.tres");
        EXPECT_TRUE(is_utf8(tres));
        for (const std::string& name : {c.sheet, stem}) {
            // The text format's string: \" \\ and \uXXXX, the rest as it is.
            std::string escaped;
            for (char ch : name) {
                const unsigned char u = static_cast<unsigned char>(ch);
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04x", u);
                escaped += ch == '"' || ch == '\\' ? std::string("\\") + ch : u < 0x20 ? std::string(code) : std::string(1, ch);
            }
            EXPECT_NE(tres.find("\"" + escaped + "\""), std::string::npos) << escaped << " in\n" << tres;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tilekit, TilesetNames,
    ::testing::Values(
        NameCase{"markup", "w&<\"q>.til", "a\"b&c<d>'e.png", "--tsx s.tsx --godot s.tres", ""},
        NameCase{"tab_and_line_ends", "w\tx.til", "a\tb\nc\rd.png", "--tsx s.tsx --godot s.tres", ""},
        NameCase{"hangul", "타일.til", "시트 1.png", "--tsx s.tsx --godot s.tres", ""},
        NameCase{"control_character_in_the_godot_file", "w\x01.til", "a\x1b.png", "--godot s.tres", ""},
        NameCase{"control_character_in_the_sheet", "w.til", "a\x01.png", "--tsx s.tsx",
                 "a Tiled tileset cannot hold the sheet's path \"a\\x01.png\": XML cannot carry the control character U+0001"},
        NameCase{"control_character_in_the_work", "w\x1b.til", "s.png", "--tsx s.tsx --godot s.tres",
                 "the work's name \"w\\x1b\": XML cannot carry the control character U+001B"},
        NameCase{"work_not_utf8_for_tiled", "w\xff.til", "s.png", "--tsx s.tsx",
                 "a Tiled tileset cannot hold the work's name \"w\\xff\": it is not UTF-8 text"},
        NameCase{"work_not_utf8_for_godot", "w\xff.til", "s.png", "--godot s.tres",
                 "a Godot TileSet cannot hold the work's name \"w\\xff\": it is not UTF-8 text"},
        NameCase{"sheet_cut_in_a_character", "w.til", "s\xed\x95.png", "--godot s.tres",
                 "the sheet's path \"s\\xed\\x95.png\": it is not UTF-8 text"},
        NameCase{"overlong_slash", "w.til", "s\xc0\xaf.png", "--tsx s.tsx", "\"s\\xc0\\xaf.png\": it is not UTF-8 text"},
        NameCase{"surrogate", "w.til", "s\xed\xa0\x80.png", "--tsx s.tsx", "it is not UTF-8 text"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
