#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "app/commands/import.h"
#include "colour/allocate.h"
#include "colour/palette.h"
#include "input/mouse.h"
#include "platform/scripted/scripted.h"
#include "state/state.h"
#include "support/harness.h"
#include "support/picture_files.h"

namespace {

using state::Rgb;
using input::LEFT_BUTTON;
using input::RIGHT_BUTTON;
using picture_files::Bytes;
using platform::scripted::Scripted;

constexpr int W = 640, SIZE = 640 * 480;

bool same(const Rgb& a, const Rgb& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

// The picture's index at (x, y): distinct all over the top-left piece.
uint8_t picture_index(int x, int y) { return static_cast<uint8_t>(x * 16 + y * 3 + x / 16); }

// A picture palette whose components have their low two bits set, so that
// the 8-bit values differ from what the DAC shows.
Bytes picture_palette() {
    Bytes p(768);
    for (int i = 0; i < 768; ++i) p[i] = static_cast<uint8_t>((i * 37) | 3);
    return p;
}
Rgb picture_colour(uint8_t index) {
    const Bytes p = picture_palette();
    return {p[3 * index], p[3 * index + 1], p[3 * index + 2]};
}

Bytes bmp_picture() {
    Bytes rows(SIZE);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < W; ++x) rows[(479 - y) * W + x] = picture_index(x, y);
    return picture_files::bmp_file(picture_palette(), rows);
}

struct ImportTest : ::testing::Test {
    Scripted io;
    std::filesystem::path old_directory = std::filesystem::current_path();
    Rgb palette_before[256];
    uint8_t tile_before[256];
    size_t dac_writes_at_start = 0;

    void SetUp() override {
        harness::start_without_running(io);
        // Names are typed as plain 8.3 names, looked up in the current directory.
        std::filesystem::current_path(std::filesystem::path(harness::temp_path("x")).parent_path());
        for (int k = 0; k < 256; ++k) state::TileBank[0][k] = static_cast<uint8_t>(k % 7);
        std::memcpy(tile_before, state::TileBank[0], 256);
        std::memcpy(palette_before, state::Palette, sizeof palette_before);
        dac_writes_at_start = io.dac_writes.size();
    }
    void TearDown() override { std::filesystem::current_path(old_directory); }

    void expect_palette_shown() const {
        for (int i = 0; i < 256; ++i) {
            ASSERT_EQ(io.dac_table[i][0], state::Palette[i].red >> 2) << i;
            ASSERT_EQ(io.dac_table[i][1], state::Palette[i].green >> 2) << i;
            ASSERT_EQ(io.dac_table[i][2], state::Palette[i].blue >> 2) << i;
        }
    }
    void expect_nothing_changed() const {
        EXPECT_EQ(std::memcmp(state::TileBank[0], tile_before, 256), 0);
        EXPECT_EQ(std::memcmp(state::Palette, palette_before, sizeof palette_before), 0);
        expect_palette_shown();
    }
    void expect_arrow_cursor() {
        io.place(200, 100);
        std::vector<uint8_t> frame(SIZE, 77);
        input::draw_mouse_cursor(frame.data());
        for (int k = 0; k < 256; ++k) {
            const uint8_t want = input::arrow_cursor[k];
            ASSERT_EQ(frame[(100 + k / 16) * W + 200 + k % 16], want == 255 ? 77 : want) << k;
        }
    }
    // The work as the import left it is `before` with the piece at (x, y)
    // of the picture, in its 8-bit colours and in tile order, given to colour
    // allocation: a piece from anywhere else, or in the colours the DAC
    // showed, would settle into other indices and other palette entries.
    static void expect_piece_from(int x, int y, uint8_t (*index_at)(int, int), const state::Work& before) {
        Rgb piece[256];
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j) piece[j * 16 + i] = picture_colour(index_at(x + j, y + i));
        auto expected = std::make_unique<state::Work>(before);
        colour::import_piece_to_tile(*expected, state::current_tile, piece);
        EXPECT_EQ(std::memcmp(state::TileBank[state::current_tile], expected->tiles[state::current_tile], 256), 0)
            << "piece from " << x << "," << y;
        EXPECT_TRUE(state::work == *expected) << "piece from " << x << "," << y;
    }
    static std::unique_ptr<state::Work> work_now() { return std::make_unique<state::Work>(state::work); }
};

TEST_F(ImportTest, LeftClickAtTheTopLeftTakesTheTopLeftPiece) {
    harness::write_file("PIC.BMP", bmp_picture());
    io.keys("pic.bmp\r");
    io.step(0, 0);
    io.step(0, 0, LEFT_BUTTON);
    io.step(0, 0);
    std::vector<uint8_t> shown;
    uint8_t dac_shown[256][3];
    io.on_frame = [&](Scripted& d) {
        if (!shown.empty()) return;
        if (d.shown_frame[W * 479] != picture_index(0, 479)) return;  // still the prompt
        shown = d.shown_frame;
        std::memcpy(dac_shown, d.dac_table, sizeof dac_shown);
    };
    const auto before = work_now();
    app::import_bmp();

    // The picture was shown full screen in its own colours under the square.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], 254);
    EXPECT_EQ(shown[15 * W + 15], 254);
    EXPECT_EQ(shown[5 * W + 5], picture_index(5, 5));
    EXPECT_EQ(shown[16 * W + 16], picture_index(16, 16));
    EXPECT_EQ(dac_shown[9][0], picture_colour(9).red >> 2);
    EXPECT_EQ(state::BackdropBuffer[300 * W + 300], picture_index(300, 300));

    // The 8-bit picture colours (with the bits the DAC never showed), in tile
    // order, went to colour allocation.
    expect_piece_from(0, 0, picture_index, *before);
    expect_palette_shown();
    expect_arrow_cursor();
}

TEST_F(ImportTest, PieceBecomesTheCurrentTileInThePicturesEightBitColours) {
    // A top-left piece of five colours; the current tile is tile 2 of 3.
    Bytes rows(SIZE, 7);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) rows[(479 - y) * W + x] = static_cast<uint8_t>(200 + (x / 4 + y) % 5);
    harness::write_file("FIVE.BMP", picture_files::bmp_file(picture_palette(), rows));
    state::tile_count = 3;
    state::current_tile = 2;
    std::memset(state::TileBank[2], 0, 256);
    io.keys("five.bmp\r");
    io.step(0, 0);
    io.step(0, 0, LEFT_BUTTON);
    io.step(0, 0);
    app::import_bmp();

    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y) {
            const uint8_t index = state::TileBank[2][x * 16 + y];
            ASSERT_TRUE(index >= 1 && index <= 131) << int(index);
            ASSERT_TRUE(same(state::Palette[index], picture_colour(static_cast<uint8_t>(200 + (x / 4 + y) % 5))))
                << "pixel " << x << "," << y;
        }
    }
    EXPECT_EQ(std::memcmp(state::TileBank[0], tile_before, 256), 0);
    EXPECT_EQ(std::memcmp(state::Palette + 132, palette_before + 132, 124 * sizeof(Rgb)), 0);
    expect_palette_shown();  // the new colours among them
}

TEST_F(ImportTest, PieceIsTakenWhereTheSquareStoodWhenThePressWasSeen) {
    struct Case {
        int16_t press_x, press_y;  // the pointer when the press is seen
        int x, y;                  // the piece taken
        uint8_t buttons;
    };
    const Case cases[] = {
        {100, 50, 100, 50, LEFT_BUTTON},
        {100, 50, 100, 50, LEFT_BUTTON | RIGHT_BUTTON},  // the left button wins
        {640, 480, 624, 464, LEFT_BUTTON},  // moved back inside the buffer
        {630, 10, 624, 10, LEFT_BUTTON},
        {5, 470, 5, 464, LEFT_BUTTON},
    };
    harness::write_file("PIC.BMP", bmp_picture());
    for (const Case& c : cases) {
        const auto before = work_now();
        io.keys("PIC.BMP\r");
        io.step(c.press_x, c.press_y);
        io.step(c.press_x, c.press_y, c.buttons);
        io.step(300, 200, c.buttons, 3);  // moved while held
        io.step(300, 200);
        app::import_bmp();
        expect_piece_from(c.x, c.y, picture_index, *before);
        expect_palette_shown();
    }
}

TEST_F(ImportTest, OutsideASmallPictureThePieceShowsTheOldBackdropInTheNewColours) {
    for (int k = 0; k < SIZE; ++k) state::BackdropBuffer[k] = picture_index(k % W, k / W);
    Bytes pixels(320 * 200, 1);
    harness::write_file("SMALL.PCX", picture_files::pcx_image(320, 200, pixels, picture_palette()));
    io.keys("small.pcx\r");
    io.step(400, 300);
    io.step(400, 300, LEFT_BUTTON);
    io.step(400, 300);
    const auto before = work_now();
    app::import_pcx();
    expect_piece_from(400, 300, picture_index, *before);
    EXPECT_EQ(state::BackdropBuffer[199 * W + 319], 1);
}

// The DAC writes of set_palette for a table of 256 colours.
std::vector<std::pair<uint16_t, uint8_t>> dac_protocol(const Rgb* table) {
    std::vector<std::pair<uint16_t, uint8_t>> writes;
    for (int i = 0; i < 256; ++i) {
        writes.emplace_back(0x3C8, static_cast<uint8_t>(i));
        for (uint8_t c : {table[i].red, table[i].green, table[i].blue}) writes.emplace_back(0x3C9, c >> 2);
    }
    return writes;
}

// Both formats: the picture's colours reach the display before its first
// frame, then a right click cancels and the Palette's come back.
TEST_F(ImportTest, RightClickCancelsAndShowsThePaletteAgain) {
    Bytes indices(SIZE);
    for (int k = 0; k < SIZE; ++k) indices[k] = picture_index(k % W, k / W);
    harness::write_file("PIC.BMP", bmp_picture());
    harness::write_file("PIC.PCX", picture_files::pcx_image(W, 480, indices, picture_palette()));
    Rgb picture[256];
    for (int i = 0; i < 256; ++i) picture[i] = picture_colour(static_cast<uint8_t>(i));
    const auto shows_picture = dac_protocol(picture);
    const auto shows_palette = dac_protocol(state::Palette);
    for (const char* typed : {"PIC.BMP\r", "PIC.PCX\r"}) {
        SCOPED_TRACE(typed);
        gfx::clear_frame(0, state::FrameBuffer);  // the prompt is drawn over an empty screen
        const size_t start = io.dac_writes.size();
        size_t writes_at_first_picture_frame = 0;
        io.on_frame = [&](Scripted& d) {
            if (!writes_at_first_picture_frame && d.shown_frame[W * 479] == picture_index(0, 479))
                writes_at_first_picture_frame = d.dac_writes.size();
        };
        io.keys(typed);
        io.step(50, 50);
        io.step(50, 50, RIGHT_BUTTON);
        io.step(50, 50, RIGHT_BUTTON, 2);
        io.step(50, 50);
        if (typed[4] == 'B') app::import_bmp();
        else app::import_pcx();
        expect_nothing_changed();
        EXPECT_EQ(writes_at_first_picture_frame, start + 1024);
        ASSERT_EQ(io.dac_writes.size() - start, 2048u);
        EXPECT_TRUE(std::equal(shows_picture.begin(), shows_picture.end(), io.dac_writes.begin() + start));
        EXPECT_TRUE(std::equal(shows_palette.begin(), shows_palette.end(), io.dac_writes.begin() + start + 1024));
        expect_arrow_cursor();
    }
}

TEST_F(ImportTest, PictureThatCannotBeOpenedChangesNothingAndSaysSo) {
    std::memset(state::BackdropBuffer, 42, SIZE);
    io.keys("NONE.PCX\r");
    io.step(500, 340);
    io.step(500, 340, LEFT_BUTTON);
    io.step(500, 340);
    std::vector<uint8_t> notice;
    io.on_frame = [&](Scripted& d) {
        if (d.shown_frame[313 * W + 460] == 255) notice = d.shown_frame;
    };
    app::import_pcx();
    ASSERT_FALSE(notice.empty()) << "no notice was shown";
    EXPECT_EQ(notice[369 * W + 461], 0);  // the notice frame
    expect_nothing_changed();
    EXPECT_EQ(std::count(state::BackdropBuffer, state::BackdropBuffer + SIZE, 42), SIZE);
    expect_arrow_cursor();
}

TEST_F(ImportTest, EmptyNameEndsAtOnce) {
    for (const std::string typed : {"\r", "\x1b", "AB\x1b"}) {
        std::memset(state::BackdropBuffer, 42, SIZE);
        io.keys(typed);
        io.step(0, 0, LEFT_BUTTON);  // never read
        app::import_bmp();
        expect_nothing_changed();
        EXPECT_EQ(io.dac_writes.size(), dac_writes_at_start);
        EXPECT_EQ(std::count(state::BackdropBuffer, state::BackdropBuffer + SIZE, 42), SIZE);
    }
}

}  // namespace

namespace {

// The whole program: the menu's "Bmp 파일" button, the name typed, a pick.
TEST_F(ImportTest, ThroughTheMenuOfTheRunningProgram) {
    Bytes rows(SIZE, 7);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) rows[(479 - (100 + y)) * W + 300 + x] = static_cast<uint8_t>(200 + (x + y) % 3);
    harness::write_file("MENU.BMP", picture_files::bmp_file(picture_palette(), rows));
    io.keys("menu.bmp\r");
    io.step(594, 461, 0, 3);  // onto "Bmp 파일": the menu opens
    io.step(594, 461, LEFT_BUTTON, 2);
    io.step(594, 461, 0, 2);
    io.step(300, 100, 0, 3);  // the picture: to the piece, and a click
    io.step(300, 100, LEFT_BUTTON, 2);
    io.step(300, 100, 0, 3);
    harness::run_program(io);

    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            ASSERT_TRUE(same(state::Palette[state::TileBank[0][x * 16 + y]],
                             picture_colour(static_cast<uint8_t>(200 + (x + y) % 3))))
                << "pixel " << x << "," << y;
    expect_palette_shown();
}

}  // namespace
