// tilekit, the command-line companion, run as the built program on files
// made here; expected results come from the layouts and formats themselves
// and, for true-colour sheets, from the editor's colour allocation called
// directly.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "colour/allocate.h"
#include "colour/palette.h"
#include "platform/files/replace_file.h"
#include "platform/scripted/scripted.h"
#include "state/state.h"
#include "support/harness.h"
#include "support/tilekit_run.h"
#include "tilekit/commands.h"
#include "tilekit/refusal.h"

namespace {

namespace fs = std::filesystem;
using namespace tkrun;
using tkrun::tilekit;  // the program, not the namespace of its code

// ---------------------------------------------------------------- round trip

struct RoundTripCase {
    const char* name;
    int tiles;
    std::string layout;  // options for both directions
    int columns, spacing, margin, extrude;
    uint32_t width, height;  // of the sheet
    std::string export_only = "";
};
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// The whole sheet is compared with one built here from the layout's rule:
// each cell of 16 + 2 * extrude pixels holds its tile, whose edge pixels
// repeat outwards (the corners take the corner pixel); everything else is 0.
TEST_P(RoundTrip, ExportThenImportGivesBackTheWorkByteForByte) {
    const RoundTripCase& c = GetParam();
    const std::string dir = fresh_dir();
    const Bytes work = make_work(c.tiles, 7u + c.tiles);
    harness::write_file(dir + "/a.til", work);

    Outcome run = tilekit(dir, "export a.til sheet.png " + c.layout + " " + c.export_only);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    Image sheet;
    ASSERT_TRUE(decode(dir + "/sheet.png", sheet));
    EXPECT_EQ(sheet.colour_type, PNG_COLOR_TYPE_PALETTE);
    const int side = 16 + 2 * c.extrude;
    const int columns = std::min(c.tiles, c.columns), rows = (c.tiles + columns - 1) / columns;
    ASSERT_EQ(sheet.width, c.width);
    ASSERT_EQ(sheet.height, c.height);
    ASSERT_EQ(c.width, uint32_t(2 * c.margin + columns * side + (columns - 1) * c.spacing));
    ASSERT_EQ(c.height, uint32_t(2 * c.margin + rows * side + (rows - 1) * c.spacing));
    EXPECT_EQ(sheet.tile_count, std::to_string(c.tiles));
    // PLTE: the work's 132 colours, then STAND.PAL from entry 132 on.
    ASSERT_EQ(sheet.palette.size(), 768u);
    EXPECT_TRUE(std::equal(work.begin() + 42, work.begin() + 438, sheet.palette.begin()));
    const Bytes standard = harness::read_file(STAND_PAL);
    ASSERT_EQ(standard.size(), 768u);
    EXPECT_TRUE(std::equal(standard.begin() + 396, standard.end(), sheet.palette.begin() + 396));
    Bytes expected(size_t(sheet.width) * sheet.height, 0);
    auto clamp = [](int v) { return std::clamp(v, 0, 15); };
    for (int t = 0; t < c.tiles; ++t)
        for (int cx = 0; cx < side; ++cx)
            for (int cy = 0; cy < side; ++cy) {
                const uint32_t sx = c.margin + (t % columns) * (side + c.spacing) + cx;
                const uint32_t sy = c.margin + (t / columns) * (side + c.spacing) + cy;
                expected[sy * sheet.width + sx] = work_pixel(work, t, clamp(cx - c.extrude), clamp(cy - c.extrude));
            }
    for (uint32_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(sheet.pixels[i], expected[i]) << "pixel (" << i % sheet.width << ", " << i / sheet.width << ")";

    run = tilekit(dir, "import sheet.png b.til " + c.layout);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("indices and colours kept"), std::string::npos);
    EXPECT_EQ(harness::read_file(dir + "/b.til"), work);
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"a.til", "b.til", "sheet.png"}));
}

INSTANTIATE_TEST_SUITE_P(
    Tilekit, RoundTrip,
    ::testing::Values(RoundTripCase{"single", 1, "", 16, 0, 0, 0, 16, 16},
                      RoundTripCase{"full_bank", 1000, "", 16, 0, 0, 0, 256, 1008},
                      RoundTripCase{"spaced", 37, "--columns 5 --spacing 2 --margin 3", 5, 2, 3, 0, 94, 148},
                      // 7 tiles in cells of 18, the last of two rows empty.
                      RoundTripCase{"extruded", 7, "--extrude 1 --columns 4", 4, 0, 0, 1, 72, 36},
                      RoundTripCase{"extruded_most", 11, "--extrude 8 --columns 3 --spacing 5 --margin 64", 3, 5, 64, 8,
                                    234, 271},
                      RoundTripCase{"single_extruded", 1, "--extrude 3", 16, 0, 0, 3, 22, 22},
                      // Index 0 transparent changes no index: the work comes back whole.
                      RoundTripCase{"transparent", 20, "--columns 6 --extrude 2", 6, 0, 0, 2, 120, 80,
                                    "--transparent 0"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TilekitExport, TiledTilesetPointsAtTheSheetFromItsOwnDirectory) {
    const std::string dir = fresh_dir();
    fs::create_directories(dir + "/maps");
    fs::create_directories(dir + "/art");
    harness::write_file(dir + "/w & co.til", make_work(20, 3));
    const Outcome run = tilekit(dir, "export 'w & co.til' art/s.png --tsx maps/s.tsx --columns 8 --spacing 1 --margin 2");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string tsx = slurp(dir + "/maps/s.tsx");
    EXPECT_EQ(tsx.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tileset ", 0), 0u) << tsx;
    for (const char* attribute :
         {"name=\"w &amp; co\"", "tilewidth=\"16\"", "tileheight=\"16\"", "spacing=\"1\"", "margin=\"2\"",
          "tilecount=\"20\"", "columns=\"8\"", "<image source=\"../art/s.png\" width=\"139\" height=\"54\"/>"})
        EXPECT_NE(tsx.find(attribute), std::string::npos) << attribute << " in\n" << tsx;
}

// ------------------------------------------------------------- true colour

struct Allocation {
    std::vector<Bytes> tiles;
    state::Rgb colours[132];
};

// What the editor's picture import makes of the pieces, one into each tile.
Allocation allocate_directly(const std::vector<std::vector<state::Rgb>>& pieces, const state::Rgb* start) {
    state::reset_state();
    std::memcpy(state::Palette, start, sizeof(state::Rgb) * 132);
    for (size_t t = 0; t < pieces.size(); ++t) {
        state::tile_count = uint16_t(t + 1);
        state::current_tile = uint16_t(t);
        colour::import_piece_to_tile(state::work, state::current_tile, pieces[t].data());
    }
    Allocation a;
    for (size_t t = 0; t < pieces.size(); ++t) a.tiles.emplace_back(state::TileBank[t], state::TileBank[t] + 256);
    std::memcpy(a.colours, state::Palette, sizeof a.colours);
    return a;
}

struct TrueColourSheet {
    uint32_t columns, rows;
    Bytes rgba;
    std::vector<std::vector<state::Rgb>> pieces;  // in tile order, column by column
};

// Pieces mixing colours of the start palette (exact matches), colours that
// share red and green with one of them, and many new colours: more than the
// free entries, so the nearest colours are taken too.
TrueColourSheet make_true_colour_sheet(uint32_t columns, uint32_t rows, const state::Rgb* start) {
    TrueColourSheet s{columns, rows, Bytes(size_t(columns) * rows * 256 * 4), {}};
    uint32_t seed = 99;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (uint32_t t = 0; t < columns * rows; ++t) {
        std::vector<state::Rgb> piece(256);
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y) {
                state::Rgb v;
                const uint32_t kind = next() % 4;
                if (kind == 0) v = start[1 + next() % 131];
                else if (kind == 1) v = start[1 + next() % 131], v.blue = uint8_t(v.blue + 1 + next() % 3);
                else if (kind == 2) v = {uint8_t(next() % 4 * 80), uint8_t(next() % 4 * 80), uint8_t(t * 9)};
                else v = {uint8_t(next()), uint8_t(next()), uint8_t(next())};
                piece[x * 16 + y] = v;
                const size_t at = ((t / columns * 16 + y) * columns * 16 + t % columns * 16 + x) * 4;
                s.rgba[at] = v.red, s.rgba[at + 1] = v.green, s.rgba[at + 2] = v.blue, s.rgba[at + 3] = 255;
            }
        s.pieces.push_back(piece);
    }
    return s;
}

class TrueColour : public ::testing::TestWithParam<bool> {};

TEST_P(TrueColour, ImportTakesEachPieceThroughTheEditorsAllocation) {
    const bool palette_from = GetParam();
    const std::string dir = fresh_dir();
    state::Rgb start[132];
    if (palette_from) {
        const Bytes other = make_work(2, 5);
        harness::write_file(dir + "/other.til", other);
        for (int i = 0; i < 132; ++i) start[i] = work_colour(other, i);
    } else {
        const Bytes standard = harness::read_file(STAND_PAL);
        ASSERT_EQ(standard.size(), 768u);
        std::memcpy(start, standard.data(), sizeof start);
    }
    const TrueColourSheet sheet = make_true_colour_sheet(3, 2, start);
    harness::write_file(dir + "/rgb.png", encode_rgba(48, 32, sheet.rgba, false));

    const Outcome run = tilekit(dir, std::string("import rgb.png w.til") + (palette_from ? " --palette-from other.til" : ""));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("6 tiles, colours allocated"), std::string::npos) << run.out;

    const Allocation expected = allocate_directly(sheet.pieces, start);
    long approximated = 0;
    for (size_t t = 0; t < sheet.pieces.size(); ++t)
        for (int p = 0; p < 256; ++p) {
            const state::Rgb got = expected.colours[expected.tiles[t][p]], wanted = sheet.pieces[t][p];
            approximated += got.red != wanted.red || got.green != wanted.green || got.blue != wanted.blue;
        }
    ASSERT_GT(approximated, 0) << "the sheet should need nearest colours too";
    EXPECT_NE(run.out.find("(" + std::to_string(approximated) + " pixels took the nearest tile colour)"),
              std::string::npos) << run.out;
    const Bytes work = harness::read_file(dir + "/w.til");
    ASSERT_EQ(work.size(), 438u + 6 * 256);
    EXPECT_EQ(work[40] | work[41] << 8, 6);
    for (int i = 0; i < 132; ++i) {
        const state::Rgb got = work_colour(work, i);
        EXPECT_TRUE(got.red == expected.colours[i].red && got.green == expected.colours[i].green &&
                    got.blue == expected.colours[i].blue)
            << "entry " << i;
    }
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ(0, std::memcmp(work.data() + 438 + 256 * t, expected.tiles[t].data(), 256)) << "tile " << t;
}

INSTANTIATE_TEST_SUITE_P(Tilekit, TrueColour, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "palette_from" : "standard_palette"; });

TEST(TilekitImport, TransparentPixelsBecomeIndexZeroAndTrailingEmptyCellsAreNoTiles) {
    const std::string dir = fresh_dir();
    // Three cells: A and B on a transparent ground, A alone, nothing at all.
    const state::Rgb a{1, 2, 3}, b{201, 202, 203};
    Bytes rgba(48 * 16 * 4, 0);
    auto put = [&](uint32_t x, uint32_t y, state::Rgb v) {
        const size_t at = (y * 48 + x) * 4;
        rgba[at] = v.red, rgba[at + 1] = v.green, rgba[at + 2] = v.blue, rgba[at + 3] = 255;
    };
    put(3, 4, a);
    put(9, 9, b);
    put(16 + 15, 15, a);
    rgba[(0 * 48 + 40) * 4] = 250;  // colour without alpha: still transparent
    harness::write_file(dir + "/t.png", encode_rgba(48, 16, rgba, true));

    const Outcome run = tilekit(dir, "import t.png w.til");
    ASSERT_EQ(run.status, 0) << run.err;
    const Bytes work = harness::read_file(dir + "/w.til");
    ASSERT_EQ(work.size(), 438u + 2 * 256);
    Bytes tile0(256, 0), tile1(256, 0);
    tile0[3 * 16 + 4] = 1;  // a takes the lowest free entry, b the next
    tile0[9 * 16 + 9] = 2;
    tile1[15 * 16 + 15] = 1;
    EXPECT_EQ(Bytes(work.begin() + 438, work.begin() + 694), tile0);
    EXPECT_EQ(Bytes(work.begin() + 694, work.end()), tile1);
    const Bytes standard = harness::read_file(STAND_PAL);
    EXPECT_EQ(Bytes(work.begin() + 45, work.begin() + 51), (Bytes{1, 2, 3, 201, 202, 203}));
    EXPECT_TRUE(std::equal(work.begin() + 51, work.begin() + 438, standard.begin() + 9));  // 3 to 131 untouched
}

// ---------------------------------------------------------------- refusals

// The bytes of a PNG with its IHDR size replaced (CRC recomputed).
Bytes with_size(Bytes png, uint32_t width, uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = uint8_t(width >> (24 - 8 * i));
        png[20 + i] = uint8_t(height >> (24 - 8 * i));
    }
    const uLong crc = crc32(0, png.data() + 12, 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = uint8_t(crc >> (24 - 8 * i));
    return png;
}

struct Refused {
    const char* name;
    std::string args;
    std::string message;
};
void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class Refusals : public ::testing::TestWithParam<Refused> {};

TEST_P(Refusals, GiveTheirMessageAndStatusOneAndWriteNothing) {
    const Refused& c = GetParam();
    const std::string dir = fresh_dir();
    const Bytes work = make_work(3, 11);
    harness::write_file(dir + "/w.til", work);
    harness::write_file(dir + "/kept.til", work);
    Bytes bad_count = make_work(1, 1);
    bad_count[40] = 0;
    harness::write_file(dir + "/zero.til", bad_count);
    Bytes short_work = make_work(4, 1);
    short_work.resize(438 + 3 * 256 + 10);
    harness::write_file(dir + "/short.til", short_work);
    const Bytes opaque = encode_rgba(16, 16, Bytes(16 * 16 * 4, 255), false);
    harness::write_file(dir + "/odd.png", encode_rgba(20, 16, Bytes(20 * 16 * 4, 255), false));
    harness::write_file(dir + "/many.png", encode_rgba(16 * 1001, 16, Bytes(size_t(16) * 1001 * 16 * 4, 255), false));
    harness::write_file(dir + "/huge.png", with_size(opaque, 100000, 100000));
    harness::write_file(dir + "/cut.png", Bytes(opaque.begin(), opaque.begin() + long(opaque.size()) - 20));
    harness::write_file(dir + "/text.png", {'h', 'e', 'l', 'l', 'o'});
    harness::write_file(dir + "/empty.png", encode_rgba(32, 16, Bytes(32 * 16 * 4, 0), true));
    std::string big = "GIMP Palette\n";
    for (int i = 0; i < 133; ++i) big += "1 2 3 c\n";
    harness::write_file(dir + "/big.gpl", Bytes(big.begin(), big.end()));
    harness::write_file(dir + "/bad.gpl", {'G', 'I', 'M', 'P', '\n', '1', ' ', '2', ' ', '3', '\n'});
    harness::write_file(dir + "/bad.hex", {'1', '2', '3', '4', '5', 'g', '\n'});
    harness::write_file(dir + "/bad.pal", {'J', 'A', 'S', 'C', '-', 'P', 'A', 'L', '\n', '0', '1', '0', '0', '\n',
                                           '2', '\n', '1', ' ', '2', ' ', '3', '\n'});
    harness::write_file(dir + "/full.act", Bytes(768, 9));
    harness::write_file(dir + "/w.pal", work);
    fs::create_hard_link(dir + "/w.til", dir + "/link.til");
    fs::create_hard_link(dir + "/w.til", dir + "/same.gpl");
    fs::create_directory(dir + "/maps.gpl");
    harness::write_file(dir + "/one.png", opaque);
    const auto before = names_in(dir);

    const Outcome run = tilekit(dir, c.args);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.rfind("tilekit: ", 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(names_in(dir), before);
    EXPECT_EQ(harness::read_file(dir + "/w.til"), work);
    EXPECT_EQ(harness::read_file(dir + "/kept.til"), work);
}

INSTANTIATE_TEST_SUITE_P(
    Tilekit, Refusals,
    ::testing::Values(
        Refused{"not_whole_tiles", "import odd.png new.til", "20 x 16 pixels is not a whole number of 16 x 16 tiles"},
        Refused{"margin_spacing", "import odd.png new.til --margin 2", "with margin 2, spacing 0"},
        Refused{"too_many_tiles", "import many.png kept.til", "holds 1001 tiles; a work holds at most 1000"},
        Refused{"huge", "import huge.png new.til", "100000 x 100000 pixels is too large"},
        Refused{"truncated", "import cut.png new.til", "cut.png: not a valid PNG"},
        Refused{"not_png", "import text.png new.til", "text.png: not a picture tilekit reads"},
        Refused{"all_transparent", "import empty.png new.til", "holds no tiles"},
        Refused{"extrusion_differs", "import one.png new.til --extrude 2",
                "16 x 16 pixels is not a whole number of 16 x 16 tiles with margin 0, spacing 0, extrude 2"},
        Refused{"columns_differ", "import one.png new.til --spacing 4 --columns 3", "the sheet is 1 tile wide with margin 0, spacing 4"},
        Refused{"missing_sheet", "import none.png new.til", "none.png: cannot open"},
        Refused{"zero_count", "export zero.til new.png", "zero.til: not a tile file: its tile count is not 1 to 1000"},
        Refused{"short_work", "info short.til", "ends before its 4 tiles"},
        Refused{"palette_from_bad", "import odd.png new.til --palette-from short.til", "ends before its 4 tiles"},
        Refused{"too_many_colours", "palette --apply big.gpl w.til", "holds 133 colours"},
        Refused{"act_without_count", "palette --apply full.act w.til", "holds 256 colours"},
        Refused{"gpl_header", "palette --apply bad.gpl w.til", "not a GIMP palette"},
        Refused{"hex_digits", "palette --apply bad.hex w.til", "bad.hex: line 1: expected six hexadecimal digits"},
        Refused{"jasc_count", "palette --apply bad.pal w.til", "announces 2 colours but holds 1"},
        Refused{"export_over_input", "export w.til w.til", "is the input w.til"},
        Refused{"export_over_link", "export w.til link.til", "is the input w.til"},
        Refused{"tsx_over_input", "export w.til new.png --tsx w.til", "is the input w.til"},
        Refused{"import_over_palette_source", "import odd.png kept.til --palette-from kept.til", "is the input"},
        Refused{"import_over_sheet", "import odd.png odd.png", "is the input odd.png"},
        Refused{"apply_to_itself", "palette --apply w.pal w.pal", "is the input w.pal"},
        Refused{"palette_out_over_input", "palette w.til same.gpl", "is the input w.til"},
        Refused{"not_a_file", "info .", "not a regular file"},
        Refused{"no_such_directory", "export w.til missing/s.png", "missing/s.png: cannot create a new file beside it"},
        Refused{"output_is_directory", "palette w.til maps.gpl", "maps.gpl: exists and is not a regular file"}),
    [](const auto& p) { return std::string(p.param.name); });

// ------------------------------------------------------ unwritable outputs

// Root may write anything: a case of permissions runs the program as nobody.
std::string as_ordinary_user() {
    return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
}

struct Unwritable {
    const char* name;
    std::string args;
    std::string before;  // shell words before the program
    std::string message;
};
void PrintTo(const Unwritable& c, std::ostream* os) { *os << c.name; }

class UnwritableOutputs : public ::testing::TestWithParam<Unwritable> {};

// The message gives the real reason; the files stay as they were and no new
// file is left, not even the first output of two.
TEST_P(UnwritableOutputs, SayWhyAndLeaveTheFilesAsTheyWere) {
    const Unwritable& c = GetParam();
    const std::string dir = fs::path(harness::open_temp_path("x")).parent_path();
    const Bytes work = make_work(3, 5);
    harness::write_file(dir + "/w.til", work);
    harness::write_file(dir + "/ro.til", work);
    ASSERT_EQ(tilekit(dir, "palette w.til c.hex").status, 0);
    fs::create_directory(dir + "/ro");
    harness::write_file(dir + "/ro/w.til", work);
    fs::permissions(dir + "/w.til", fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                        ~fs::perms::others_exec);
    fs::permissions(dir + "/ro/w.til", fs::status(dir + "/w.til").permissions());
    fs::permissions(dir + "/ro.til", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir + "/ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir, fs::perms::all);
    const auto before = names_in(dir), before_ro = names_in(dir + "/ro");

    const Outcome run = tilekit(dir, c.args, c.before);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("tilekit: " + c.message), std::string::npos) << run.err;
    EXPECT_EQ(names_in(dir), before);
    EXPECT_EQ(names_in(dir + "/ro"), before_ro);
    for (const char* name : {"/w.til", "/ro.til", "/ro/w.til"}) EXPECT_EQ(harness::read_file(dir + name), work) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Tilekit, UnwritableOutputs,
    ::testing::Values(
        Unwritable{"read_only_work", "palette --apply c.hex ro.til", as_ordinary_user(),
                   "ro.til: may not be written: Permission denied; it was left as it was"},
        Unwritable{"work_in_read_only_folder", "palette --apply c.hex ro/w.til", as_ordinary_user(),
                   "ro/w.til: cannot create a new file beside it: Permission denied"},
        Unwritable{"palette_into_read_only_folder", "palette w.til ro/c.gpl", as_ordinary_user(),
                   "ro/c.gpl: cannot create a new file beside it: Permission denied"},
        Unwritable{"tileset_into_read_only_folder", "export w.til s.png --tsx ro/s.tsx", as_ordinary_user(),
                   "ro/s.tsx: cannot create a new file beside it: Permission denied"},
        Unwritable{"godot_into_read_only_folder", "export w.til s.png --tsx s.tsx --godot ro/s.tres", as_ordinary_user(),
                   "ro/s.tres: cannot create a new file beside it: Permission denied"},
        Unwritable{"file_size_limit", "palette --apply c.hex w.til", "ulimit -f 1 &&",
                   "w.til: cannot write: File too large; nothing was replaced"}),
    [](const auto& p) { return std::string(p.param.name); });

// Writing through a link writes the file it names, new or not, as a plain
// open would; the link stays.
TEST(TilekitOutputs, ALinkToNoFileYetIsWrittenThrough) {
    const std::string dir = fresh_dir();
    fs::create_directory(dir + "/sheets");
    harness::write_file(dir + "/w.til", make_work(2, 6));
    fs::create_symlink("sheets/new.png", dir + "/s.png");
    fs::create_symlink("sheets/new.gpl", dir + "/c.gpl");
    ASSERT_EQ(tilekit(dir, "export w.til s.png").status, 0);
    ASSERT_EQ(tilekit(dir, "palette w.til c.gpl").status, 0);
    EXPECT_TRUE(fs::is_symlink(dir + "/s.png"));
    EXPECT_TRUE(fs::is_symlink(dir + "/c.gpl"));
    EXPECT_EQ(slurp(dir + "/sheets/new.png").substr(1, 3), "PNG");
    EXPECT_EQ(slurp(dir + "/sheets/new.gpl").rfind("GIMP Palette", 0), 0u);
}

int fail_tileset_rename(const char* from, const char* to) {
    const std::string target = to;
    if (target.size() > 4 && target.compare(target.size() - 4, 4, ".tsx") == 0) {
        errno = EIO;
        return -1;
    }
    return ::rename(from, to);
}

// The sheet and the tileset are both written before either is renamed; when
// the tileset's rename fails, the message says that the sheet was replaced.
// Run in this process, where the rename can be made to fail.
TEST(TilekitOutputs, AFailedSecondRenameNamesTheOutputAlreadyReplaced) {
    platform::scripted::Scripted io;
    harness::start_without_running(io);
    const std::string dir = fresh_dir();
    harness::write_file(dir + "/w.til", make_work(4, 7));
    harness::write_file(dir + "/s.png", {1});
    harness::write_file(dir + "/s.tsx", {2});
    std::string message;
    platform::rename_for_tests = fail_tileset_rename;
    try {
        tilekit::run_command_line({"export", dir + "/w.til", dir + "/s.png", "--tsx", dir + "/s.tsx"});
    } catch (const tilekit::Refusal& refusal) {
        message = refusal.what();
    }
    platform::rename_for_tests = nullptr;
    EXPECT_EQ(message, dir + "/s.tsx: cannot put the new file in place: Input/output error; already replaced: " +
                           dir + "/s.png");
    EXPECT_EQ(slurp(dir + "/s.png").substr(1, 3), "PNG");
    EXPECT_EQ(harness::read_file(dir + "/s.tsx"), Bytes{2});
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"s.png", "s.tsx", "w.til"}));
}

struct Misuse {
    const char* name;
    std::string args;
    std::string message;
    std::string command;  // whose usage follows; "" for every command's
};
void PrintTo(const Misuse& c, std::ostream* os) { *os << c.name; }

const char* const COMMANDS[] = {"info", "export", "import", "split", "palette"};

class Usage : public ::testing::TestWithParam<Misuse> {};

// One line that says what is wrong, then the usage of the command named
// (every command's when none is), and nothing written.
TEST_P(Usage, IsStatusTwoWithOneLineAndTheCommandsUsage) {
    const Misuse& c = GetParam();
    const std::string dir = fresh_dir();
    harness::write_file(dir + "/w.til", make_work(1, 1));
    const Outcome run = tilekit(dir, c.args);
    EXPECT_EQ(run.status, 2);
    const size_t line_end = run.err.find('\n');
    ASSERT_NE(line_end, std::string::npos) << run.err;
    const std::string line = run.err.substr(0, line_end), usage = run.err.substr(line_end + 1);
    EXPECT_EQ(line.rfind("tilekit: ", 0), 0u) << line;
    EXPECT_NE(line.find(c.message), std::string::npos) << line;
    EXPECT_EQ(usage.rfind("usage: tilekit " + (c.command.empty() ? std::string("info") : c.command) + " ", 0), 0u)
        << usage;
    for (const char* other : COMMANDS)
        EXPECT_EQ(usage.find("tilekit " + std::string(other) + " ") != std::string::npos,
                  c.command.empty() || c.command == other)
            << other << " in\n" << usage;
    EXPECT_EQ(usage.find("Exit status"), std::string::npos) << "the usage, not the whole page:\n" << usage;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"w.til"});
}

INSTANTIATE_TEST_SUITE_P(
    Tilekit, Usage,
    ::testing::Values(
        Misuse{"nothing", "", "no command given", ""}, Misuse{"unknown", "paint w.til", "unknown command paint", ""},
        Misuse{"help_unknown", "help paint", "unknown command paint", ""},
        Misuse{"help_two", "help info export", "help takes one command name", ""},
        Misuse{"option", "info w.til --fast", "unknown option --fast", "info"},
        Misuse{"operands", "export w.til", "export takes 2 file names, not 1", "export"},
        Misuse{"columns_zero", "export w.til s.png --columns 0", "--columns needs a number from 1 to 1000", "export"},
        Misuse{"spacing_text", "export w.til s.png --spacing x", "--spacing needs a number", "export"},
        Misuse{"margin_missing", "export w.til s.png --margin", "--margin needs a value", "export"},
        Misuse{"extrude_nine", "export w.til s.png --extrude 9", "--extrude needs a number from 0 to 8", "export"},
        Misuse{"extrude_negative", "import s.png w2.til --extrude -1", "--extrude needs a number from 0 to 8", "import"},
        Misuse{"transparent_256", "export w.til s.png --transparent 256", "--transparent needs a number from 0 to 255",
               "export"},
        Misuse{"godot_extension", "export w.til s.png --godot s.tscn", "--godot needs a file name ending in .tres",
               "export"},
        Misuse{"godot_only_an_extension", "export w.til s.png --godot .tres", "--godot needs a file name ending in .tres",
               "export"},
        Misuse{"godot_no_base_in_a_folder", "export w.til s.png --godot maps/.TRES",
               "--godot needs a file name ending in .tres", "export"},
        Misuse{"format", "palette w.til out.txt", "unknown palette format", "palette"},
        Misuse{"same_outputs", "export w.til s.png --tsx ./s.png", "must be different files", "export"},
        Misuse{"same_tilesets", "export w.til s.png --tsx t.tres --godot ./t.tres", "must be different files", "export"},
        Misuse{"tsx_on_import", "import s.png w2.til --tsx t.tsx", "--tsx does not apply to import", "import"},
        Misuse{"godot_on_import", "import s.png w2.til --godot t.tres", "--godot does not apply to import", "import"},
        Misuse{"transparent_on_import", "import s.png w2.til --transparent 0", "--transparent does not apply to import",
               "import"},
        Misuse{"extrude_on_info", "info w.til --extrude 1", "does not apply to info", "info"},
        Misuse{"transparent_on_palette", "palette w.til c.gpl --transparent 3", "--transparent does not apply to palette",
               "palette"},
        Misuse{"split_operands", "split p.png", "split takes 2 file names, not 1", "split"},
        Misuse{"columns_on_split", "split p.png w2.til --columns 4", "does not apply to split", "split"},
        Misuse{"tmx_on_split", "split p.png w2.til --tmx m.tmx", "--tmx does not apply to split", "split"},
        Misuse{"flips_on_export", "export w.til s.png --flips", "--flips does not apply to export", "export"},
        Misuse{"flips_on_import", "import s.png w2.til --flips", "--flips does not apply to import", "import"},
        Misuse{"csv_on_info", "info w.til --csv m.csv", "--csv does not apply to info", "info"},
        Misuse{"tmx_without_tsx", "export w.til s.png --tmx m.tmx", "--tmx needs --tsx", "export"},
        Misuse{"tscn_without_godot", "export w.til s.png --tscn m.tscn", "--tscn needs --godot", "export"},
        Misuse{"tmx_extension", "export w.til s.png --tsx s.tsx --tmx m.xml", "--tmx needs a file name ending in .tmx",
               "export"},
        Misuse{"tscn_extension", "export w.til s.png --godot s.tres --tscn m.tres",
               "--tscn needs a file name ending in .tscn", "export"},
        Misuse{"same_map_outputs", "export w.til s.png --csv m.csv --tsx ./m.csv", "must be different files", "export"}),
    [](const auto& p) { return std::string(p.param.name); });

struct HelpCase {
    const char* name;
    std::string args;
    std::string command;  // whose help; "" for the whole page
};
void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.name; }

class Help : public ::testing::TestWithParam<HelpCase> {};

// The page names every command and option; a command's help is its usage
// and options alone, the same however it is asked for.
TEST_P(Help, PrintsThePageOrOneCommandsHelp) {
    const HelpCase& c = GetParam();
    const std::string dir = fresh_dir();
    const Outcome run = tilekit(dir, c.args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    for (const char* other : COMMANDS)
        EXPECT_EQ(run.out.find("tilekit " + std::string(other) + " ") != std::string::npos,
                  c.command.empty() || c.command == other)
            << other << " in\n" << run.out;
    EXPECT_EQ(run.out.find("Exit status") != std::string::npos, c.command.empty()) << run.out;
    if (c.command.empty()) {
        EXPECT_EQ(run.out.rfind("usage: tilekit info WORK\n", 0), 0u) << run.out;
    } else {
        EXPECT_EQ(run.out.rfind("usage: tilekit " + c.command + " ", 0), 0u) << run.out;
        EXPECT_EQ(run.out, tilekit(dir, "help " + c.command).out);
    }
    if (c.command.empty() || c.command == "export") {
        for (const char* option : {"--extrude N", "--transparent N", "--tsx FILE", "--godot FILE.tres", "--tmx FILE.tmx",
                                   "--tscn FILE.tscn", "--csv FILE.csv"})
            EXPECT_NE(run.out.find(option), std::string::npos) << option << " in\n" << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Tilekit, Help,
                         ::testing::Values(HelpCase{"page", "--help", ""}, HelpCase{"help", "help", ""},
                                           HelpCase{"unknown_command", "paint --help", ""},
                                           HelpCase{"export", "export --help", "export"},
                                           HelpCase{"export_after_operands", "export w.til s.png -h", "export"},
                                           HelpCase{"import", "import -h", "import"},
                                           HelpCase{"info", "info --help", "info"},
                                           HelpCase{"split", "split --help", "split"},
                                           HelpCase{"palette", "palette --apply x --help", "palette"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(TilekitConventions, VersionSucceeds) {
    const Outcome run = tilekit(fresh_dir(), "--version");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("tilekit 1.0", 0), 0u);
}

// ---------------------------------------------------------------- info

TEST(TilekitInfo, CountSignatureColoursAndHighPixels) {
    const std::string dir = fresh_dir();
    Bytes w = make_work(2, 1, 1);  // every pixel index 0
    std::memcpy(w.data(), "My own tiles\x01", 14);
    w[438 + 5] = 7;
    w[438 + 256 + 8] = 8;
    w[438 + 256 + 9] = 9;
    w[438 + 256 + 16 * 3 + 2] = 200;
    w[438 + 255] = 131;
    harness::write_file(dir + "/w.til", w);
    const Outcome run = tilekit(dir, "info w.til");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "w.til\n"
              "tiles: 2\n"
              "signature: \"My own tiles\\x01\"\n"
              "colours used (5): 0 7-9 131\n"
              "colours unused (127): 1-6 10-130\n"
              "pixels of index 132 or more: 1\n"
              "  tile 1 (3, 2): 200\n");
}

// ---------------------------------------------------------------- palettes

// A reader of each format written for the test, by the formats' own rules.
std::vector<state::Rgb> parse_palette_file(const std::string& path) {
    const std::string ext = fs::path(path).extension().string();
    const std::string text = slurp(path);
    std::vector<state::Rgb> out;
    if (ext == ".act") {
        EXPECT_EQ(text.size(), 772u);
        const int count = uint8_t(text[768]) << 8 | uint8_t(text[769]);
        EXPECT_EQ(uint8_t(text[770]), 0xFF);
        EXPECT_EQ(uint8_t(text[771]), 0xFF);
        for (int i = 0; i < count; ++i) out.push_back({uint8_t(text[3 * i]), uint8_t(text[3 * i + 1]), uint8_t(text[3 * i + 2])});
        for (size_t i = 3 * size_t(count); i < 768; ++i) EXPECT_EQ(text[i], 0);
        return out;
    }
    std::istringstream in(text);
    std::string line;
    if (ext == ".gpl") {
        std::getline(in, line);
        EXPECT_EQ(line, "GIMP Palette");
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#' || line.rfind("Name: ", 0) == 0 || line.rfind("Columns: ", 0) == 0)
                continue;
            int r, g, b, used = 0;
            char name[64] = {};
            EXPECT_EQ(std::sscanf(line.c_str(), "%d %d %d%n %63[^\n]", &r, &g, &b, &used, name), 4) << line;
            EXPECT_GT(std::strlen(name), 0u) << line;
            out.push_back({uint8_t(r), uint8_t(g), uint8_t(b)});
        }
    } else if (ext == ".pal") {
        std::vector<std::string> lines;
        while (std::getline(in, line)) {
            EXPECT_FALSE(line.empty() || line.back() != '\r') << "JASC lines end in CR LF";
            lines.push_back(line.substr(0, line.size() - 1));
        }
        EXPECT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[0], "JASC-PAL");
        EXPECT_EQ(lines[1], "0100");
        EXPECT_EQ(std::stoul(lines[2]), lines.size() - 3);
        for (size_t i = 3; i < lines.size(); ++i) {
            int r, g, b;
            EXPECT_EQ(std::sscanf(lines[i].c_str(), "%d %d %d", &r, &g, &b), 3);
            out.push_back({uint8_t(r), uint8_t(g), uint8_t(b)});
        }
    } else {
        while (std::getline(in, line)) {
            EXPECT_EQ(line.size(), 6u) << line;
            const unsigned long v = std::stoul(line, nullptr, 16);
            out.push_back({uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
        }
    }
    return out;
}

class PaletteFormats : public ::testing::TestWithParam<const char*> {};

TEST_P(PaletteFormats, WriteTheTileColoursAndApplyThemBack) {
    const std::string dir = fresh_dir();
    const Bytes source = make_work(2, 21), target = make_work(5, 22);
    harness::write_file(dir + "/source.til", source);
    harness::write_file(dir + "/target.til", target);
    const std::string out = std::string("colours.") + GetParam();

    Outcome run = tilekit(dir, "palette source.til " + out);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto colours = parse_palette_file(dir + "/" + out);
    ASSERT_EQ(colours.size(), 132u);
    for (int i = 0; i < 132; ++i) {
        const state::Rgb want = work_colour(source, i);
        EXPECT_TRUE(colours[i].red == want.red && colours[i].green == want.green && colours[i].blue == want.blue) << i;
    }

    run = tilekit(dir, "palette --apply " + out + " target.til");
    ASSERT_EQ(run.status, 0) << run.err;
    Bytes expected = target;
    std::copy(source.begin() + 42, source.begin() + 438, expected.begin() + 42);
    EXPECT_EQ(harness::read_file(dir + "/target.til"), expected);
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{out, "source.til", "target.til"}));
}

INSTANTIATE_TEST_SUITE_P(Tilekit, PaletteFormats, ::testing::Values("gpl", "pal", "hex", "act"),
                         [](const auto& p) { return std::string(p.param); });

TEST(TilekitPalette, ApplyRewritesTheFileALinkPointsToAndKeepsItsMode) {
    const std::string dir = fresh_dir();
    const Bytes work = make_work(2, 8), colours = make_work(1, 9);
    harness::write_file(dir + "/real.til", work);
    harness::write_file(dir + "/c.til", colours);
    fs::permissions(dir + "/real.til", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("real.til", dir + "/link.til");
    ASSERT_EQ(tilekit(dir, "palette c.til c.hex").status, 0);
    const Outcome run = tilekit(dir, "palette --apply c.hex link.til");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(dir + "/link.til"));
    Bytes expected = work;
    std::copy(colours.begin() + 42, colours.begin() + 438, expected.begin() + 42);
    EXPECT_EQ(harness::read_file(dir + "/real.til"), expected);
    EXPECT_EQ(fs::status(dir + "/real.til").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(TilekitPalette, ShorterFilesOfOtherToolsReplaceTheFirstEntriesOnly) {
    const std::string dir = fresh_dir();
    const Bytes target = make_work(1, 4);
    harness::write_file(dir + "/t.til", target);
    const std::string gimp = "GIMP Palette\r\nName: From GIMP\r\nColumns: 4\r\n# a comment\r\n\r\n"
                             "255   0  10 Untitled\r\n  0\t128 64\r\n";
    harness::write_file(dir + "/g.gpl", Bytes(gimp.begin(), gimp.end()));
    const std::string hex = "#FFaa00\n\n0a0b0c  \n";
    harness::write_file(dir + "/h.hex", Bytes(hex.begin(), hex.end()));
    Bytes act(772, 0);
    act[0] = 9, act[1] = 8, act[2] = 7, act[769] = 1, act[770] = 0xFF, act[771] = 0xFF;
    harness::write_file(dir + "/a.act", act);

    struct Case {
        const char* file;
        Bytes first;
    };
    for (const Case& c : {Case{"g.gpl", {255, 0, 10, 0, 128, 64}}, Case{"h.hex", {255, 170, 0, 10, 11, 12}},
                          Case{"a.act", {9, 8, 7}}}) {
        harness::write_file(dir + "/t.til", target);
        const Outcome run = tilekit(dir, std::string("palette --apply ") + c.file + " t.til");
        ASSERT_EQ(run.status, 0) << c.file << run.err;
        Bytes expected = target;
        std::copy(c.first.begin(), c.first.end(), expected.begin() + 42);
        EXPECT_EQ(harness::read_file(dir + "/t.til"), expected) << c.file;
    }
}

}  // namespace
