// The pick screen's keys: the arrows scroll a picture larger than the
// screen, G snaps to the grid (and stays for the run), K keeps my colours,
// A takes the whole sheet after the question; each taking is one step that
// one undo takes back, and the screen is the original's until a key.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/import.h"
#include "app/commands/undo.h"
#include "app/screens/map_screen.h"
#include "app/screens/picture_pick.h"
#include "colour/allocate.h"
#include "colour/picture.h"
#include "colour/sheet.h"
#include "colour/sheet.h"
#include "gfx/johab.h"
#include "gfx/text.h"
#include "input/mouse.h"
#include "platform/devices/devices.h"
#include "platform/scripted/scripted.h"
#include "state/history.h"
#include "state/interface_colours.h"
#include "state/map.h"
#include "state/state.h"
#include "support/harness.h"
#include "support/picture_files.h"
#include "support/png_files.h"

namespace {

using input::LEFT_BUTTON;
using input::RIGHT_BUTTON;
using picture_files::Bytes;
using platform::scripted::Scripted;
using state::Rgb;
using state::Work;

constexpr int W = 640;

// A picture of indices whose pieces all differ, in a palette of distinct
// colours (index 0 among them).
uint8_t index_at(int x, int y) { return static_cast<uint8_t>((x / 3 + y / 5 * 7 + x / 16 * 11) % 251 + 1); }
Bytes indices(int width, int height) {
    Bytes b(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b[size_t(y) * width + x] = index_at(x, y);
    return b;
}

struct PickTest : ::testing::Test {
    Scripted io;
    std::filesystem::path old_directory = std::filesystem::current_path();
    std::unique_ptr<colour::Picture> picture = std::make_unique<colour::Picture>();
    std::vector<std::vector<uint8_t>> frames;

    void SetUp() override {
        std::filesystem::current_path(std::filesystem::path(harness::temp_path("x")).parent_path());
        harness::start_without_running(io);
        app::forget_grid_snap();
        state::tile_count = 2;
        state::current_tile = 1;
        for (int k = 0; k < 256; ++k) state::TileBank[0][k] = static_cast<uint8_t>(k % 9 + 1);
        io.on_frame = [this](Scripted& d) { frames.push_back(d.shown_frame); };
    }
    void TearDown() override {
        app::forget_grid_snap();
        std::filesystem::current_path(old_directory);
    }
    void write(int width, int height) { write(width, height, indices(width, height)); }
    void write(int width, int height, const Bytes& pixels) {
        harness::write_file("SHEET.PNG", png_files::indexed_png(width, height, pixels, picture_files::test_palette()));
        ASSERT_EQ(colour::read_picture("SHEET.PNG", *picture), colour::PictureRead::Read);
    }
    // A key pressed at the start of the next step.
    void press(int key) {
        io.then([this, key] { io.press_now(key); });
    }
    // The work with the piece of the picture given to the allocation.
    static std::unique_ptr<Work> with_piece(const Work& before, const Rgb* piece, const uint8_t* clear) {
        auto w = std::make_unique<Work>(before);
        colour::import_piece_to_tile(*w, state::current_tile, piece, clear);
        return w;
    }
};

// The arrows move the view 16 pixels, with Shift a screen, within the
// picture; the first frame is the picture's upper left as the original
// showed it; the piece comes from the picture where the square stood.
TEST_F(PickTest, ArrowsScrollTheViewAndThePieceComesFromWhereItShows) {
    write(1000, 700);
    io.keys("sheet.png\r");
    io.step(100, 100);
    press(platform::SHORTCUT_RIGHT);
    io.step(100, 100);
    press(platform::SHORTCUT_RIGHT);
    io.step(100, 100);
    press(platform::SHORTCUT_SHIFT_DOWN);  // 480 down, held at 700 - 480
    io.step(100, 100);
    press(platform::SHORTCUT_SHIFT_RIGHT);
    press(platform::SHORTCUT_LEFT);
    io.step(100, 100, 0, 2);
    io.step(100, 100, LEFT_BUTTON);
    io.step(100, 100);
    const auto before = std::make_unique<Work>(state::work);
    app::import_bmp();

    ASSERT_GE(frames.size(), 6u);
    // Find the frames of the pick: those whose top row shows the picture.
    std::vector<const std::vector<uint8_t>*> pick;
    for (const auto& f : frames)
        if (f[W * 300 + 500] != 0 || f[0] != 0) pick.push_back(&f);
    auto shows_view = [](const std::vector<uint8_t>& f, int vx, int vy, int last_row) {
        for (int y = 0; y <= last_row; ++y)
            for (int x = 0; x < W; ++x) {
                if (x >= 100 && x < 116 && y >= 100 && y < 116) continue;  // the square
                if (f[y * W + x] != index_at(vx + x, vy + y)) return false;
            }
        return true;
    };
    bool first = false, scrolled = false, last = false;
    for (const auto* f : pick) {
        first = first || shows_view(*f, 0, 0, 479);  // the whole screen: no line yet
        scrolled = scrolled || shows_view(*f, 32, 220, 461);
        last = last || shows_view(*f, 360 - 16, 220, 461);
    }
    EXPECT_TRUE(first) << "the original screen, before a key";
    EXPECT_TRUE(scrolled) << "the view 32 across and 220 down";
    EXPECT_TRUE(last) << "the view at the right edge, then 16 back";
    Rgb piece[256];
    uint8_t clear[256];
    colour::picture_piece(*picture, 344 + 100, 220 + 100, piece, clear);
    EXPECT_TRUE(state::work == *with_piece(*before, piece, clear));
}

// Scrolling a step a frame names only the rows whose pixels change (here
// the upper half, the lower being of one colour), and a still pass after it
// none but the cursor's.
TEST_F(PickTest, ScrollingPresentsOnlyTheRowsThatChange) {
    Bytes half = indices(1000, 480);
    std::fill(half.begin() + 240 * 1000, half.end(), uint8_t{9});
    harness::write_file("SHEET.PNG", png_files::indexed_png(1000, 480, half, picture_files::test_palette()));
    std::vector<std::vector<std::pair<uint16_t, uint16_t>>> named;
    io.on_frame = [&](Scripted& d) { named.push_back(d.rows_shown); };
    io.keys("sheet.png\r");
    io.step(600, 300, 0, 2);
    for (int k = 0; k < 4; ++k) {
        press(platform::SHORTCUT_RIGHT);
        io.step(600, 300);
    }
    io.step(600, 300, 0, 3);
    io.step(600, 300, RIGHT_BUTTON);
    io.step(600, 300);
    app::import_bmp();
    // The frames of the scroll: after the pick's first, one for each key.
    auto rows = [](const std::vector<std::pair<uint16_t, uint16_t>>& runs) {
        std::vector<int> all;
        for (const auto& [first, count] : runs)
            for (int r = first; r < first + count; ++r) all.push_back(r);
        return all;
    };
    int scrolled = 0, still = 0;
    for (const auto& runs : named) {
        const std::vector<int> r = rows(runs);
        if (r.size() >= 200 && r.size() <= 240 + 16) {
            ++scrolled;
            for (int row : r) EXPECT_TRUE(row < 240 || (row >= 300 && row < 316)) << row;  // the picture's, the cursor's
        } else if (r.empty()) {
            ++still;
        }
    }
    EXPECT_EQ(scrolled, 4) << "one frame for each step, each of the changed rows";
    EXPECT_GT(still, 0) << "a still pass names no row";
}

// G: the square snaps to the cell under the pointer, drawn just outside it,
// the cell named on the line; a click takes the cell; the next pick opens
// snapped; G again frees the square.
TEST_F(PickTest, GSnapsToTheGridForTheRestOfTheRun) {
    write(100, 60);
    io.keys("sheet.png\r");
    io.step(37, 21);
    press(platform::SHORTCUT_G);
    io.step(37, 21, 0, 3);
    io.step(37, 21, LEFT_BUTTON);
    io.step(37, 21);
    auto before = std::make_unique<Work>(state::work);
    app::import_bmp();
    const std::vector<uint8_t>& snapped = frames.back();
    (void)snapped;
    // The last frame of the pick: the cell (2, 1) at 32..47 x 16..31.
    const std::vector<uint8_t>* shown = nullptr;
    for (const auto& f : frames)
        if (f[15 * W + 31] == 254 && f[32 * W + 48] == 254) shown = &f;
    ASSERT_NE(shown, nullptr) << "no square around the cell";
    for (int k = 31; k <= 48; ++k) {
        ASSERT_EQ((*shown)[15 * W + k], 254) << k;
        ASSERT_EQ((*shown)[32 * W + k], 254) << k;
        ASSERT_EQ((*shown)[(k - 16) * W + 31], 254) << k;
        ASSERT_EQ((*shown)[(k - 16) * W + 48], 254) << k;
    }
    for (int y = 16; y < 32; ++y)
        for (int x = 32; x < 48; ++x) ASSERT_EQ((*shown)[y * W + x], index_at(x, y)) << "the cell's own pixels show";
    Rgb piece[256];
    uint8_t clear[256];
    colour::picture_piece(*picture, 32, 16, piece, clear);
    EXPECT_TRUE(state::work == *with_piece(*before, piece, clear));

    // Again: snapped from its first frame, the pointer at (70, 40): cell (4, 2).
    frames.clear();
    io.keys("sheet.png\r");
    io.step(70, 40, 0, 2);
    press(platform::SHORTCUT_G);
    io.step(5, 5, 0, 2);
    io.step(5, 5, LEFT_BUTTON);
    io.step(5, 5);
    before = std::make_unique<Work>(state::work);
    app::import_bmp();
    bool opened_snapped = false;
    for (const auto& f : frames) opened_snapped = opened_snapped || (f[31 * W + 63] == 254 && f[48 * W + 80] == 254);
    EXPECT_TRUE(opened_snapped);
    colour::picture_piece(*picture, 5, 5, piece, clear);
    EXPECT_TRUE(state::work == *with_piece(*before, piece, clear)) << "freed: the piece under the square";
}

// The letters of the name are shortcut keys too, as a keyboard gives them
// (the window's binding queues both): the G of "g.png" typed in the name box
// snaps nothing.
TEST_F(PickTest, KeysTypedInTheNameAreNoKeysOfThePick) {
    write(100, 60);
    std::filesystem::rename("SHEET.PNG", "G.PNG");
    io.keys("g.png\r");
    io.shortcut_now(platform::SHORTCUT_G);
    io.step(37, 21, 0, 3);
    io.step(37, 21, LEFT_BUTTON);
    io.step(37, 21);
    const auto before = std::make_unique<Work>(state::work);
    app::import_bmp();
    Rgb piece[256];
    uint8_t clear[256];
    colour::picture_piece(*picture, 37, 21, piece, clear);
    EXPECT_TRUE(state::work == *with_piece(*before, piece, clear)) << "the piece under the square, not a cell";
}

// K: the piece takes the nearest tile colours and no palette entry
// changes; the line says so.
TEST_F(PickTest, KKeepsMyColours) {
    write(64, 64);
    io.keys("sheet.png\r");
    io.step(10, 10);
    press(platform::SHORTCUT_K);
    io.step(10, 300, 0, 2);  // the line at the top
    io.step(10, 10, 0, 2);   // (a press is seen where the pointer was last drawn)
    io.step(10, 10, LEFT_BUTTON);
    io.step(10, 10);
    const auto before = std::make_unique<Work>(state::work);
    app::import_bmp();
    Rgb piece[256];
    uint8_t clear[256];
    colour::picture_piece(*picture, 10, 10, piece, clear);
    auto expected = std::make_unique<Work>(*before);
    colour::nearest_piece_to_tile(*expected, state::current_tile, piece, clear);
    EXPECT_TRUE(state::work == *expected);
    EXPECT_EQ(std::memcmp(state::Palette, before->palette, sizeof before->palette), 0);
    // The line at the top left: the mode's words in the picture's colour
    // nearest white on the one nearest black.
    auto nearest = [](Rgb c) {
        int best = 0;
        const Bytes p = picture_files::test_palette();
        auto d = [&](int i) { return std::abs(p[3 * i] - c.red) + std::abs(p[3 * i + 1] - c.green) + std::abs(p[3 * i + 2] - c.blue); };
        for (int i = 1; i < 256; ++i)
            if (d(i) < d(best)) best = i;
        return static_cast<uint8_t>(best);
    };
    const uint8_t ink = nearest({255, 255, 255}), paper = nearest({0, 0, 0});
    const char* words = "내 색 유지"_johab;
    std::vector<uint8_t> line(size_t(W) * 480, paper);
    gfx::draw_text(2, 1, words, ink, 0, line.data());
    const int width = 8 * static_cast<int>(std::strlen(words)) + 4;
    bool said = false;
    for (const auto& f : frames) {
        bool same = true;
        for (int y = 0; y < 18 && same; ++y)
            for (int x = 0; x < width && same; ++x) same = f[y * W + x] == line[y * W + x];
        said = said || same;
    }
    EXPECT_TRUE(said) << "the line does not say which mode is on";
}

// A: the question, then on yes every cell not empty and not already a
// tile of the bank as new tiles after the last; on no, back to the pick.
// Each taking is one step: one undo gives the work as it was.
TEST_F(PickTest, ATakesTheWholeSheetAfterTheQuestionAsOneStep) {
    write(64, 48);  // 4 x 3 cells
    const auto before = std::make_unique<Work>(state::work);
    auto expected = std::make_unique<Work>(*before);
    const colour::SheetTaking taken = colour::take_sheet(*expected, *picture, false);
    ASSERT_EQ(taken.added, 12);

    // No: back to the picture, and a right click leaves it; nothing changed.
    io.keys("sheet.png\r");
    io.step(10, 10);
    press(platform::SHORTCUT_A);
    io.step(600, 354, 0, 2);
    io.step(600, 354, LEFT_BUTTON);
    io.step(600, 354, 0, 2);
    io.step(10, 10, RIGHT_BUTTON);
    io.step(10, 10);
    app::run_command(app::import_bmp);
    EXPECT_TRUE(state::work == *before);
    std::vector<uint8_t> box(size_t(W) * 480, 0);
    char line1[48], line2[48];
    std::snprintf(line1, sizeof line1, "%s 12", static_cast<const char*>("더할 타일:"_johab));
    std::snprintf(line2, sizeof line2, "%s 0", static_cast<const char*>("못 들어갈 칸:"_johab));
    gfx::draw_text(464, 317, line1, 1, 0, box.data());
    gfx::draw_text(464, 333, line2, 1, 0, box.data());
    bool asked = false;
    for (const auto& f : frames) {
        bool same = true;
        for (int y = 317; y < 349 && same; ++y)
            for (int x = 464; x < 632 && same; ++x) same = (box[y * W + x] == 1) == (f[y * W + x] == state::BACKGROUND);
        asked = asked || same;
    }
    EXPECT_TRUE(asked) << "the question did not say 12 tiles and 0 cells";

    // Yes: the tiles, the current tile the first of them; one undo.
    io.keys("sheet.png\r");
    io.step(10, 10);
    press(platform::SHORTCUT_A);
    io.step(500, 354, 0, 2);
    io.step(500, 354, LEFT_BUTTON);
    io.step(500, 354);
    app::run_command(app::import_bmp);
    EXPECT_TRUE(state::work == *expected);
    EXPECT_EQ(state::tile_count, 14);
    EXPECT_EQ(state::current_tile, 2);
    io.step(0, 0);
    ASSERT_TRUE(app::undo_key(platform::SHORTCUT_UNDO));
    EXPECT_TRUE(state::work == *before);
    EXPECT_EQ(state::current_tile, 1);
}

// Shift+A: the sheet taken as A takes it, and its grid laid into the map
// with its top-left cell at the map screen's view place: each cell its tile
// (a cell equal to an earlier one that tile), an empty cell emptying its
// map cell, the map grown to hold the grid. One undo gives the bank and the
// map back.
TEST_F(PickTest, ShiftALaysTheSheetIntoTheMapAtTheViewAsOneStep) {
    // 40 x 2 cells: cell (1, 0) all index 0, cell (2, 1) a copy of cell (0, 0).
    constexpr int WIDTH = 640, HEIGHT = 32;
    Bytes pixels = indices(WIDTH, HEIGHT);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            pixels[size_t(y) * WIDTH + 16 + x] = 0;
            pixels[size_t(16 + y) * WIDTH + 32 + x] = pixels[size_t(y) * WIDTH + x];
        }
    write(WIDTH, HEIGHT, pixels);
    state::TileMap& m = state::work_map;
    m.at(26, 1) = state::make_cell(1, state::FLIP_VERTICAL);  // under the empty cell
    m.at(10, 10) = state::make_cell(0, 0);                     // outside the grid
    const auto map_before = std::make_unique<state::TileMap>(m);
    const auto before = std::make_unique<Work>(state::work);
    auto expected = std::make_unique<Work>(*before);
    const colour::SheetTaking taken = colour::take_sheet(*expected, *picture, false);
    ASSERT_EQ(taken.cells.size(), 79u);

    // The view at column 25, row 1: a whole view right (as far as a map of
    // 64 columns lets it go), a cell down.
    for (int key : {platform::SHORTCUT_SHIFT_RIGHT, platform::SHORTCUT_DOWN, platform::SHORTCUT_M}) {
        press(key);
        io.step(300, 470);
    }
    app::map_screen();
    ASSERT_EQ(app::map_view_place().column, 25);
    ASSERT_EQ(app::map_view_place().row, 1);

    io.keys("sheet.png\r");
    io.step(10, 10);
    press(platform::SHORTCUT_SHIFT_A);
    io.step(500, 354, 0, 2);
    io.step(500, 354, LEFT_BUTTON);
    io.step(500, 354);
    app::run_command(app::import_bmp);
    EXPECT_TRUE(state::work == *expected);
    EXPECT_EQ(m.width, 65);  // 25 + 40 columns
    EXPECT_EQ(m.height, 64);
    for (const colour::SheetCell& cell : taken.cells)
        EXPECT_EQ(m.at(25 + cell.column, 1 + cell.row), state::make_cell(cell.tile, 0))
            << "cell " << cell.column << ", " << cell.row;
    EXPECT_EQ(m.at(26, 1), state::EMPTY_CELL);
    EXPECT_EQ(m.at(27, 2), m.at(25, 1));  // the copy is the first cell's tile
    EXPECT_EQ(m.at(10, 10), state::make_cell(0, 0));
    EXPECT_EQ(state::map_cells_using(m, 2), 2);

    io.step(0, 0);
    ASSERT_TRUE(app::undo_key(platform::SHORTCUT_UNDO));
    EXPECT_TRUE(state::work == *before);
    EXPECT_EQ(std::memcmp(&m, map_before.get(), sizeof m), 0);
}

}  // namespace
