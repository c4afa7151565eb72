// tilekit's console formats where they refuse, and the C header they write, compiled by the system's C and C++ compilers into a
// program that writes its arrays back out for comparison with the files.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/test_work.h"
#include "support/tilekit_run.h"

namespace {

using namespace tkrun;
using state::Rgb;
using tkrun::tilekit;

// Tiles of `per_tile` colours each, tile t taking colours
// first(t) + 1 ... first(t) + per_tile, from a list of `colours` colours
// that every console stores apart (5-bit levels, and for the 2-bit Master
// System a spread of its 64).
TestWork tiles_of(int tiles, int per_tile, int colours, int (*first)(int)) {
    TestWork w;
    w.colours.push_back({0, 0, 0});
    for (int i = 1; i <= colours; ++i) w.colours.push_back({uint8_t(i % 4 * 85), uint8_t(i / 4 % 4 * 85), uint8_t(i / 16 % 4 * 85)});
    for (int t = 0; t < tiles; ++t) {
        std::array<uint8_t, 256> tile{};
        for (int p = 0; p < 256; ++p) tile[size_t(p)] = uint8_t(p % (per_tile + 1) == 0 ? 0 : first(t) + p % (per_tile + 1));
        w.tiles.push_back(tile);
    }
    return w;
}

int shared(int) { return 0; }

// One tile of white and three greys: four shades besides colour 0.
TestWork four_shades() {
    TestWork w = tiles_of(1, 4, 4, shared);
    w.colours = {{0, 0, 0}, {255, 255, 255}, {170, 170, 170}, {85, 85, 85}, {0, 0, 0}};
    return w;
}
int apart3(int t) { return 3 * t; }
int apart15(int t) { return 15 * t; }

// NES colours of the table itself, so that each is its own nearest.
TestWork nes_tiles(const std::vector<int>& per_tile) {
    static const Rgb NES[] = {{0xF8, 0x38, 0x00}, {0x00, 0x00, 0xFC}, {0xFC, 0xFC, 0xFC}, {0x00, 0xB8, 0x00},
                              {0x94, 0x00, 0x84}, {0xF8, 0xB8, 0x00}, {0x7C, 0x7C, 0x7C}, {0x00, 0x88, 0x88},
                              {0xE4, 0x00, 0x58}, {0x68, 0x44, 0xFC}, {0xA4, 0xE4, 0xFC}, {0x50, 0x30, 0x00},
                              {0xD8, 0xF8, 0x78}, {0xF8, 0x78, 0x58}, {0x00, 0x40, 0x58}, {0xB8, 0xF8, 0xB8}};
    TestWork w;
    w.colours.push_back({0, 0, 0});
    w.colours.insert(w.colours.end(), std::begin(NES), std::end(NES));
    int next = 1;
    for (int n : per_tile) {
        std::array<uint8_t, 256> tile{};
        for (int p = 0; p < 256; ++p) tile[size_t(p)] = uint8_t(p % (n + 1) == 0 ? 0 : next + p % (n + 1) - 1);
        next += n;
        w.tiles.push_back(tile);
    }
    return w;
}

// ---------------------------------------------------------- refused works

struct RefusedCase {
    const char* name;
    std::string format;
    TestWork work;
    std::vector<std::string> said;  // parts of the message
    int named;                      // tiles named
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class ConsoleRefusals : public ::testing::TestWithParam<RefusedCase> {};

// Status 1, one line naming the tiles, and nothing written: the outputs
// that were there keep their bytes and no file is added.
// How many times the message names "tile N (M colours)" (or "colour").
int tiles_named(const std::string& text) {
    const auto digits = [&](size_t& at) {
        const size_t from = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
        return at > from;
    };
    const auto word = [&](size_t& at, const char* w) {
        if (text.compare(at, std::strlen(w), w) != 0) return false;
        at += std::strlen(w);
        return true;
    };
    int named = 0;
    for (size_t from = text.find("tile "); from != std::string::npos; from = text.find("tile ", from + 1)) {
        size_t at = from + 5;
        if (digits(at) && word(at, " (") && digits(at) && word(at, " colour") && (word(at, "s)") || word(at, ")")))
            ++named;
    }
    return named;
}

TEST_P(ConsoleRefusals, NameTheTilesAndWriteNothing) {
    const RefusedCase& c = GetParam();
    const std::string dir = fresh_dir();
    harness::write_file(dir + "/w.til", c.work.bytes());
    const Bytes before = {'o', 'l', 'd'};
    harness::write_file(dir + "/out.bin", before);
    const std::vector<std::string> names = names_in(dir);
    const Outcome run = tilekit(dir, "export w.til out.bin --format " + c.format +
                                         " --palettes pal.bin --attributes attr.bin --c out.h");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.rfind("tilekit: w.til: ", 0), 0u) << run.err;
    for (const std::string& part : c.said) EXPECT_NE(run.err.find(part), std::string::npos) << part << " in " << run.err;
    EXPECT_EQ(tiles_named(run.err), c.named) << run.err;
    EXPECT_NE(run.err.find("nothing was written"), std::string::npos);
    EXPECT_EQ(names_in(dir), names);
    EXPECT_EQ(harness::read_file(dir + "/out.bin"), before);
}

INSTANTIATE_TEST_SUITE_P(
    Tilekit, ConsoleRefusals,
    ::testing::Values(
        RefusedCase{"nes_tile_of_four", "nes", nes_tiles({3, 2, 4, 1}),
                    {"1 tile has more colours than a sub-palette holds (nes has 4 sub-palettes of 3 colours "
                     "besides colour 0): tile 2 (4 colours)"},
                    1},
        RefusedCase{"gba_twelve_tiles_of_sixteen", "gba", tiles_of(12, 16, 16, shared),
                    {"12 tiles have more colours", "(gba has 16 sub-palettes of 15 colours besides colour 0)",
                     "tile 0 (16 colours), tile 1 (16 colours), ", "tile 9 (16 colours) and 2 more"},
                    10},
        RefusedCase{"gb_four_shades", "gb", four_shades(),
                    {"(gb has 1 sub-palette of 3 colours besides colour 0): tile 0 (4 colours)"}, 1},
        RefusedCase{"nes_five_apart", "nes", nes_tiles({3, 3, 3, 3, 3}),
                    {"the tiles' colours do not pack into the sub-palettes", "1 tile finds no room",
                     "others: tile 4 (3 colours)"},
                    1},
        RefusedCase{"sms_three_apart", "sms", tiles_of(3, 15, 45, apart15),
                    {"(sms has 2 sub-palettes of 15 colours", "1 tile finds no room", "tile 2 (15 colours)"}, 1},
        RefusedCase{"gbc_twenty_apart", "gbc", tiles_of(20, 3, 60, apart3),
                    {"12 tiles find no room beside the others: tile 8 (3 colours), tile 9 (3 colours), ",
                     "tile 17 (3 colours) and 2 more"},
                    10}),
    [](const auto& p) { return std::string(p.param.name); });

// -------------------------------------------------------------- usage

struct UsageCase {
    const char* name;
    std::string args;
    std::string said;
};
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class ConsoleUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(ConsoleUsage, IsRefusedAsWrongUsage) {
    const UsageCase& c = GetParam();
    const std::string dir = fresh_dir();
    harness::write_file(dir + "/w.til", nes_tiles({3}).bytes());
    for (const char* name : {"o.bin", "p.bin", "a.bin"}) harness::write_file(dir + "/" + name, Bytes(16, 0));
    const std::vector<std::string> names = names_in(dir);
    const Outcome run = tilekit(dir, c.args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err.rfind("tilekit: " + c.said + "\n", 0), 0u) << run.err;
    EXPECT_EQ(names_in(dir), names);
}

INSTANTIATE_TEST_SUITE_P(
    Tilekit, ConsoleUsage,
    ::testing::Values(
        UsageCase{"unknown_format", "export w.til o.bin --format snes9x",
                  "--format takes one of nes, gb, gbc, snes, pce, sms, md, gba, not snes9x"},
        UsageCase{"unknown_order", "export w.til o.bin --format nes --order diagonal",
                  "--order takes rows or columns, not diagonal"},
        UsageCase{"sheet_layout", "export w.til o.bin --format nes --columns 4",
                  "--columns/--spacing/--margin/--extrude does not apply to export --format"},
        UsageCase{"tileset", "export w.til o.bin --format md --tsx t.tsx", "--tsx does not apply to export --format"},
        UsageCase{"order_for_a_sheet", "export w.til s.png --order rows",
                  "--order does not apply to export without --format"},
        UsageCase{"header_for_a_sheet", "export w.til s.png --c s.h", "--c does not apply to export without --format"},
        UsageCase{"palettes_over_the_tiles", "export w.til o.bin --format nes --palettes ./o.bin",
                  "the tile data, the palettes, the attributes and the C header must be different files"},
        UsageCase{"import_without_palettes", "import o.bin n.til --format nes --attributes a.bin",
                  "import --format needs --palettes FILE, the console's palette memory"},
        UsageCase{"import_without_attributes", "import o.bin n.til --format snes --palettes p.bin",
                  "import --format snes needs --attributes FILE, each tile's sub-palette"},
        UsageCase{"import_header", "import o.bin n.til --format gb --palettes p.bin --c n.h",
                  "--c does not apply to import"},
        UsageCase{"info", "info w.til --format nes", "--format does not apply to info"},
        UsageCase{"palette", "palette w.til w.gpl --attributes a.bin", "--attributes does not apply to palette"}),
    [](const auto& p) { return std::string(p.param.name); });

// ------------------------------------------------------ refused imports

struct ImportCase {
    const char* name;
    std::string format;
    Bytes tiles, palettes, attributes;
    std::string said;
};
void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }

class ConsoleImportRefusals : public ::testing::TestWithParam<ImportCase> {};

TEST_P(ConsoleImportRefusals, WriteNoWork) {
    const ImportCase& c = GetParam();
    const std::string dir = fresh_dir();
    harness::write_file(dir + "/t.bin", c.tiles);
    harness::write_file(dir + "/p.bin", c.palettes);
    harness::write_file(dir + "/a.bin", c.attributes);
    const Outcome run =
        tilekit(dir, "import t.bin n.til --format " + c.format + " --palettes p.bin --attributes a.bin");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tilekit: " + c.said + "\n");
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"a.bin", "p.bin", "t.bin"}));
}

// 16 tiles of pce, tile k in sub-palette k showing all of its 15 colours,
// every one of the 240 different: pixel x of a left quarter has colour x,
// of a right one x + 8.
ImportCase too_many_colours() {
    ImportCase c{"too_many_colours", "pce", {}, {}, {}, "t.bin: the tiles show 240 colours besides colour 0; a work has 131"};
    for (int k = 0; k < 16; ++k) {
        c.attributes.push_back(uint8_t(k));
        for (int q = 0; q < 4; ++q) {
            uint8_t tile8[32] = {};
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    for (int p = 0; p < 4; ++p)
                        tile8[(p < 2 ? 0 : 16) + 2 * y + (p & 1)] |= uint8_t(((x + 8 * (q & 1)) >> p & 1) << (7 - x));
            c.tiles.insert(c.tiles.end(), tile8, tile8 + 32);
        }
        for (int e = 0; e < 16; ++e) {
            const int v = k * 16 + e;  // 9-bit GGGRRRBBB, little-endian
            c.palettes.push_back(uint8_t(v)), c.palettes.push_back(uint8_t(v >> 8));
        }
    }
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Tilekit, ConsoleImportRefusals,
    ::testing::Values(
        ImportCase{"part_of_a_tile", "nes", Bytes(64 + 16, 0), Bytes(16, 0x0F), Bytes(1, 0),
                   "t.bin: 80 bytes are not whole tiles of 16 x 16 (64 bytes each in nes)"},
        ImportCase{"no_tiles", "gba", {}, Bytes(512, 0), Bytes(1, 0),
                   "t.bin: 0 bytes are not whole tiles of 16 x 16 (128 bytes each in gba)"},
        ImportCase{"too_many_tiles", "nes", Bytes(64 * 1001, 0), Bytes(16, 0x0F), Bytes(1001, 0),
                   "t.bin: holds 1001 tiles of 16 x 16; a work holds at most 1000"},
        ImportCase{"short_palettes", "nes", Bytes(64 * 2, 0), Bytes(15, 0x0F), Bytes(2, 0),
                   "p.bin: holds 15 bytes; the palette memory of nes is 16 bytes"},
        ImportCase{"long_palettes", "md", Bytes(128, 0), Bytes(130, 0), Bytes(1, 0),
                   "p.bin: holds 130 bytes; the palette memory of md is 128 bytes"},
        ImportCase{"attributes_short", "snes", Bytes(128 * 3, 0), Bytes(256, 0), Bytes(2, 0),
                   "a.bin: holds 2 bytes, not one for each of the 3 tiles"},
        ImportCase{"sub_palette_missing", "nes", Bytes(64 * 3, 0), Bytes(16, 0x0F), Bytes{0, 4, 1},
                   "a.bin: tile 1 names sub-palette 4; nes has 4 (0 to 3)"},
        too_many_colours()),
    [](const auto& p) { return std::string(p.param.name); });

// The top bits of an NES entry and the unused bits of a Mega Drive word
// are ignored, as the consoles ignore them.
TEST(TilekitConsole, ImportIgnoresTheBitsTheConsoleIgnores) {
    const std::string dir = fresh_dir();
    for (const auto& [format, noise] : {std::pair<std::string, uint8_t>{"nes", 0xC0}, {"md", 0xF1}}) {
        const bool nes = format == "nes";
        harness::write_file(dir + "/w.til", nes_tiles({3, 2}).bytes());
        Outcome run = tilekit(dir, "export w.til t.bin --format " + format + " --palettes p.bin --attributes a.bin");
        ASSERT_EQ(run.status, 0) << run.err;
        run = tilekit(dir, "import t.bin clean.til --format " + format + " --palettes p.bin --attributes a.bin");
        ASSERT_EQ(run.status, 0) << run.err;
        Bytes palettes = harness::read_file(dir + "/p.bin");
        for (size_t i = 0; i < palettes.size(); ++i)
            if (nes || i % 2 == 0) palettes[i] = uint8_t(palettes[i] | (nes ? noise : noise & 0xF0));
            else palettes[i] = uint8_t(palettes[i] | (noise & 0x11));
        harness::write_file(dir + "/p.bin", palettes);
        run = tilekit(dir, "import t.bin noisy.til --format " + format + " --palettes p.bin --attributes a.bin");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(harness::read_file(dir + "/noisy.til"), harness::read_file(dir + "/clean.til")) << format;
    }
}

// ------------------------------------------------------------ C header

class ConsoleHeader : public ::testing::TestWithParam<std::string> {};

// The header, included twice, compiles warning-free as C89 and as C++; a
// program of each writes its arrays back out and checks their lengths.
TEST_P(ConsoleHeader, CompilesAsC89AndCppAndHoldsTheFiles) {
    const std::string format = GetParam();
    const std::string dir = fresh_dir();
    const TestWork work = format == "nes" ? nes_tiles({3, 1, 0, 2})
                          : format == "gb" ? nes_tiles({3, 1, 0})
                                           : tiles_of(4, 15, 60, apart15);
    harness::write_file(dir + "/w.til", work.bytes());
    const Outcome run = tilekit(dir, "export w.til '3 castle-tiles.chr' --format " + format +
                                         " --palettes p.bin --attributes a.bin --c 'castle tiles.h'");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string name = "t_3_castle_tiles_chr", upper = "T_3_CASTLE_TILES_CHR";
    std::string program =
        "#include \"castle tiles.h\"\n#include \"castle tiles.h\"\n#include <stdio.h>\n"
        "static int put(const char *path, const unsigned char *a, unsigned long size, unsigned long length) {\n"
        "    FILE *f = fopen(path, \"wb\");\n"
        "    if (!f || fwrite(a, 1, size, f) != size) return 0;\n"
        "    return fclose(f) == 0 && size == length;\n"
        "}\n"
        "int main(void) {\n"
        "    int ok = 1;\n";
    for (const char* part : {"tiles", "palettes", "attributes"}) {
        std::string big = part;
        for (char& ch : big) ch = char(ch - 'a' + 'A');
        program += "    ok = put(\"" + std::string(part) + ".out\", " + name + "_" + part + ", sizeof " + name + "_" +
                   part + ", " + upper + "_" + big + "_LENGTH) && ok;\n";
    }
    program += "    return ok ? 0 : 1;\n}\n";
    harness::write_file(dir + "/main.c", Bytes(program.begin(), program.end()));
    for (const char* compiler : {"cc -std=c89 -pedantic -Wall -Wextra -Werror -x c",
                                       "c++ -pedantic -Wall -Wextra -Werror -x c++"}) {
        for (const char* part : {"tiles.out", "palettes.out", "attributes.out"}) std::remove((dir + "/" + part).c_str());
        const std::string command = "cd '" + dir + "' && " + std::string(compiler) + " main.c -o main 2>compile.err && ./main";
        ASSERT_EQ(std::system(command.c_str()), 0) << compiler << ": " << slurp(dir + "/compile.err");
        EXPECT_EQ(harness::read_file(dir + "/tiles.out"), harness::read_file(dir + "/3 castle-tiles.chr")) << compiler;
        EXPECT_EQ(harness::read_file(dir + "/palettes.out"), harness::read_file(dir + "/p.bin")) << compiler;
        EXPECT_EQ(harness::read_file(dir + "/attributes.out"), harness::read_file(dir + "/a.bin")) << compiler;
    }
}

INSTANTIATE_TEST_SUITE_P(Tilekit, ConsoleHeader, ::testing::Values("nes", "gb", "md", "gba"));

// -------------------------------------------------------------- the help

TEST(TilekitConsole, HelpAndManualListEveryFormatAndLayout) {
    const Outcome help = tilekit(fresh_dir(), "export --help");
    ASSERT_EQ(help.status, 0);
    const std::string manual = slurp(TILESMITH_SOURCE_DIR "/packaging/tilekit.1.in");
    for (const std::string text : {"nes", "gb", "gbc", "snes", "pce", "sms", "md", "gba"}) {
        EXPECT_NE(help.out.find("\n  " + text + " "), std::string::npos) << text;
        EXPECT_NE(manual.find(".B " + text + "\n"), std::string::npos) << text;
    }
    for (const char* text : {"--order columns", "--palettes FILE", "--attributes FILE", "--c FILE.h",
                                    "BGR555", "GGGRRRBBB", "00BBGGRR", "0000BBB0GGG0RRR0", "BGP"})
        EXPECT_NE(help.out.find(text), std::string::npos) << text;
    const Outcome import = tilekit(fresh_dir(), "import --help");
    EXPECT_NE(import.out.find("tilekit import TILES WORK --format F --palettes FILE"), std::string::npos) << import.out;
}

}  // namespace
