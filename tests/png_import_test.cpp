// PNG pictures through the picture commands: the dispatch on the file's
// signature, a palette PNG taken exactly as the BMP of its pixels, a PNG of
// true colours taken in its true colours, and a damaged one refused.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/import.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "gfx/johab.h"
#include "input/mouse.h"
#include "platform/scripted/scripted.h"
#include "state/interface_colours.h"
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

constexpr int W = 640, H = 480, SIZE = W * H;

// A picture of 640 x 480 indices, distinct over any piece, and a palette
// whose components carry bits that the display does not show.
uint8_t picture_index(int x, int y) { return static_cast<uint8_t>(x * 5 + y * 3 + x / 16); }
Bytes picture_palette() {
    Bytes p(768);
    for (int i = 0; i < 768; ++i) p[i] = static_cast<uint8_t>((i * 41) | 3);
    return p;
}
Bytes picture_rows_top_down() {
    Bytes rows(SIZE);
    for (int k = 0; k < SIZE; ++k) rows[k] = picture_index(k % W, k / W);
    return rows;
}
Bytes bmp_picture() {
    const Bytes top_down = picture_rows_top_down();
    Bytes bottom_up;
    for (int y = H - 1; y >= 0; --y) bottom_up.insert(bottom_up.end(), &top_down[y * W], &top_down[y * W] + W);
    return picture_files::bmp_file(picture_palette(), bottom_up);
}

// Everything a run of a picture command showed and left behind.
struct Record {
    std::vector<std::pair<uint16_t, uint8_t>> dac_writes;
    std::vector<std::vector<uint8_t>> frames;
    Bytes tile, palette, backdrop;
};

struct PngImportTest : ::testing::Test {
    std::unique_ptr<Scripted> io;
    std::filesystem::path old_directory = std::filesystem::current_path();

    void SetUp() override {
        std::filesystem::current_path(std::filesystem::path(harness::temp_path("x")).parent_path());
        fresh_editor();
    }
    void TearDown() override { std::filesystem::current_path(old_directory); }

    // A started editor: three tiles, tile 1 current, colours 1 to 9 in use,
    // an old picture in the BackdropBuffer.
    void fresh_editor() {
        io = std::make_unique<Scripted>();
        harness::start_without_running(*io);
        state::tile_count = 3;
        state::current_tile = 1;
        for (int k = 0; k < 256; ++k) state::TileBank[0][k] = static_cast<uint8_t>(1 + k % 9);
        std::memset(state::TileBank[1], 4, 256);
        for (int k = 0; k < SIZE; ++k) state::BackdropBuffer[k] = static_cast<uint8_t>(k % 251);
        io->dac_writes.clear();
    }
    Record record() const {
        Record r;
        r.dac_writes = io->dac_writes;
        r.tile.assign(state::TileBank[1], state::TileBank[1] + 256);
        const auto* p = reinterpret_cast<const uint8_t*>(state::Palette);
        r.palette.assign(p, p + 768);
        r.backdrop.assign(state::BackdropBuffer, state::BackdropBuffer + SIZE);
        return r;
    }
    void expect_palette_shown() const {
        for (int i = 0; i < 256; ++i) {
            ASSERT_EQ(io->dac_table[i][0], state::Palette[i].red >> 2) << i;
            ASSERT_EQ(io->dac_table[i][1], state::Palette[i].green >> 2) << i;
            ASSERT_EQ(io->dac_table[i][2], state::Palette[i].blue >> 2) << i;
        }
    }
    // One run of a command: the name typed, then a left click at (x, y) or,
    // with cancel, a right click.
    Record run(void (*command)(), const std::string& typed, int16_t x, int16_t y, bool cancel) {
        fresh_editor();
        std::vector<std::vector<uint8_t>> frames;
        io->on_frame = [&](Scripted& d) { frames.push_back(d.shown_frame); };
        io->keys(typed + "\r");
        io->step(x, y);
        io->step(x, y, cancel ? RIGHT_BUTTON : LEFT_BUTTON, 2);
        io->step(x, y);
        command();
        Record r = record();
        r.frames = std::move(frames);
        return r;
    }
};

// The same pixels and palette as a BMP and as an 8-bit palette PNG, given to
// either command, picked or cancelled: the same DAC writes, frame by frame
// the same screens, the same tile, palette and BackdropBuffer.
TEST_F(PngImportTest, PalettePngIsShownPickedAndAllocatedExactlyAsTheBmp) {
    // One name for both, so that the prompt's frames show the same text.
    const Bytes bmp_file = bmp_picture();
    const Bytes png_file = png_files::indexed_png(W, H, picture_rows_top_down(), picture_palette());
    struct Case {
        void (*command)();
        int16_t x, y;
        bool cancel;
    };
    const Case cases[] = {
        {app::import_bmp, 0, 0, false},
        {app::import_bmp, 200, 100, false},
        {app::import_pcx, 630, 475, false},  // pushed back inside the picture
        {app::import_bmp, 50, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y << (c.cancel ? " cancelled" : ""));
        harness::write_file("PIC.BMP", bmp_file);
        const Record bmp = run(app::import_bmp, "pic.bmp", c.x, c.y, c.cancel);
        harness::write_file("PIC.BMP", png_file);
        const Record png = run(c.command, "pic.bmp", c.x, c.y, c.cancel);
        ASSERT_GE(bmp.frames.size(), 3u);
        EXPECT_EQ(png.dac_writes, bmp.dac_writes);
        ASSERT_EQ(png.frames.size(), bmp.frames.size());
        for (size_t f = 0; f < bmp.frames.size(); ++f) ASSERT_TRUE(png.frames[f] == bmp.frames[f]) << "frame " << f;
        EXPECT_EQ(png.tile, bmp.tile);
        EXPECT_EQ(png.palette, bmp.palette);
        EXPECT_EQ(png.backdrop, bmp.backdrop);
        expect_palette_shown();
        if (!c.cancel) {
            EXPECT_NE(bmp.tile, Bytes(256, 4)) << "the piece was taken";
        }
    }
}

// A picture of true colours (RGBA, 300 x 200, fewer than 256 colours, with
// clear pixels of alpha 0 and 127 and opaque ones of 128 and 255) under
// either command and any name: shown in its colours, the clear ones as
// colour 0 of the work; the piece takes its 8-bit colours into
// the tile and its clear pixels as index 0; outside the picture, the old
// backdrop through the picture's display palette.
TEST_F(PngImportTest, TrueColourPngIsShownAndTakenInItsTrueColours) {
    constexpr int PW = 300, PH = 200;
    auto colour_at = [](int x, int y) {
        const int c = (x / 4 + y / 8 * 3) % 200;
        return Rgb{static_cast<uint8_t>(c | 3), static_cast<uint8_t>((c * 7) | 1), static_cast<uint8_t>(250 - c)};
    };
    auto clear_at = [](int x, int y) { return (x + y) % 11 == 0; };
    Bytes rgba(PW * PH * 4);
    for (int y = 0; y < PH; ++y)
        for (int x = 0; x < PW; ++x) {
            const Rgb c = colour_at(x, y);
            uint8_t* p = &rgba[(y * PW + x) * 4];
            p[0] = c.red, p[1] = c.green, p[2] = c.blue, p[3] = clear_at(x, y) ? (x % 2 ? 0 : 127) : (x % 3 ? 255 : 128);
        }
    const Bytes file = png_files::rgba_png(PW, PH, rgba, png_files::Kind::Rgba);
    harness::write_file("TRUE.BMP", file);
    harness::write_file("TRUE.PCX", file);
    struct Case {
        void (*command)();
        const char* typed;
        int16_t x, y;
    };
    for (const Case& c : {Case{app::import_bmp, "true.bmp", 40, 30}, Case{app::import_pcx, "true.pcx", 290, 190}}) {
        SCOPED_TRACE(c.typed);
        fresh_editor();
        const Bytes old_backdrop(state::BackdropBuffer, state::BackdropBuffer + SIZE);
        const Rgb background = state::Palette[0];
        std::vector<uint8_t> pick_frame;
        uint8_t pick_dac[256][3];
        io->on_frame = [&](Scripted& d) {
            // The first frame in the picture's colours.
            bool picture_colours = false;
            for (int i = 0; i < 256; ++i)
                picture_colours |= d.dac_table[i][0] != state::Palette[i].red >> 2 ||
                                   d.dac_table[i][1] != state::Palette[i].green >> 2;
            if (!pick_frame.empty() || !picture_colours) return;
            pick_frame = d.shown_frame;
            std::memcpy(pick_dac, d.dac_table, sizeof pick_dac);
        };
        io->keys(std::string(c.typed) + "\r");
        io->step(c.x, c.y);
        io->step(c.x, c.y, LEFT_BUTTON);
        io->step(c.x, c.y);
        c.command();

        ASSERT_FALSE(pick_frame.empty()) << "the picture was not shown";
        for (int y = 0; y < H; y += 3)
            for (int x = 0; x < W; x += 3) {
                if (x >= c.x && x < c.x + 16 && y >= c.y && y < c.y + 16) continue;  // the square
                const uint8_t index = pick_frame[y * W + x];
                if (x >= PW || y >= PH) {
                    ASSERT_EQ(index, old_backdrop[y * W + x]) << x << "," << y;
                    continue;
                }
                const Rgb want = clear_at(x, y) ? background : colour_at(x, y);
                ASSERT_EQ(pick_dac[index][0], want.red >> 2) << x << "," << y;
                ASSERT_EQ(pick_dac[index][1], want.green >> 2) << x << "," << y;
                ASSERT_EQ(pick_dac[index][2], want.blue >> 2) << x << "," << y;
            }
        int clear_pixels = 0;
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i) {
                const int x = c.x + j, y = c.y + i, at = j * 16 + i;
                const uint8_t index = state::TileBank[1][at];
                if (x >= PW || y >= PH) {
                    // The colour shown there, which a free entry took.
                    const uint8_t shown = old_backdrop[y * W + x];
                    ASSERT_TRUE(index >= 1 && index <= 131) << j << "," << i;
                    for (int k = 0; k < 3; ++k)
                        ASSERT_EQ((&state::Palette[index].red)[k] >> 2, pick_dac[shown][k]) << j << "," << i;
                } else if (clear_at(x, y)) {
                    ++clear_pixels;
                    ASSERT_EQ(index, 0) << j << "," << i;
                } else {
                    ASSERT_TRUE(index >= 1 && index <= 131) << j << "," << i;
                    ASSERT_EQ(state::Palette[index], colour_at(x, y)) << j << "," << i;  // all 8 bits
                }
            }
        EXPECT_GT(clear_pixels, 3);
        expect_palette_shown();
    }
}

// A damaged, truncated or too large PNG, whatever its name and command: the
// notice with the name, and nothing else changes.
TEST_F(PngImportTest, DamagedPngShowsTheNoticeAndChangesNothing) {
    const Bytes good = png_files::indexed_png(W, H, picture_rows_top_down(), picture_palette());
    Bytes truncated = good;
    truncated.resize(good.size() / 2);
    harness::write_file("CUT.BMP", truncated);
    harness::write_file("CUT.PCX", truncated);
    harness::write_file("WIDE.PNG", png_files::striped_grey_png(16385, 2));
    struct Case {
        void (*command)();
        const char* typed;
        const char* shown_name;
    };
    for (const Case& c : {Case{app::import_bmp, "cut.bmp", "CUT.BMP"}, Case{app::import_pcx, "cut.pcx", "CUT.PCX"},
                          Case{app::import_bmp, "wide.png", "WIDE.PNG"}}) {
        SCOPED_TRACE(c.typed);
        fresh_editor();
        const Record before = record();
        std::vector<uint8_t> notice;
        io->on_frame = [&](Scripted& d) {
            if (notice.empty() && d.shown_frame[313 * W + 460] == state::WHITE) notice = d.shown_frame;
        };
        io->keys(std::string(c.typed) + "\r");
        io->step(100, 100);  // the cursor away from the notice's text
        io->step(100, 100, LEFT_BUTTON);
        io->step(100, 100);
        c.command();

        ASSERT_FALSE(notice.empty()) << "no notice was shown";
        std::vector<uint8_t> expected(SIZE, state::WHITE);
        gfx::draw_text(464, 317, "그림을 읽지 못합니다"_johab, state::BACKGROUND, 0, expected.data());
        gfx::draw_text(464, 333, c.shown_name, state::BACKGROUND, 0, expected.data());
        for (int y = 317; y < 349; ++y)
            for (int x = 464; x < 632; ++x) ASSERT_EQ(notice[y * W + x], expected[y * W + x]) << x << "," << y;
        const Record after = record();
        EXPECT_EQ(after.tile, before.tile);
        EXPECT_EQ(after.palette, before.palette);
        EXPECT_EQ(after.backdrop, before.backdrop);
        // The display showed the Palette alone: the picture's colours never.
        for (size_t k = 0; k < after.dac_writes.size(); k += 4) {
            const int i = after.dac_writes[k].second;
            ASSERT_EQ(after.dac_writes[k + 1].second, state::Palette[i].red >> 2);
            ASSERT_EQ(after.dac_writes[k + 3].second, state::Palette[i].blue >> 2);
        }
        expect_palette_shown();
    }
}

}  // namespace
