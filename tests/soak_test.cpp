// The whole program under a seeded random stream of pointer moves, button
// presses and releases, keys, and undo and redo keys, with the editor's
// invariants checked at the end of every turn of the main loop (and the
// map's at every 16th frame too, since the map screen has no turns of its
// own), and every
// frame that was redrawn only in part compared with its full composition (the
// frame check, on in every test of this binary). TILESMITH_SOAK_TURNS sets the
// length (scripts/soak.sh runs a million turns); TILESMITH_SOAK_SEED the seed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>

#include "colour/palette.h"
#include "gfx/frame_changes.h"
#include "platform/scripted/scripted.h"
#include "state/map.h"
#include "state/state.h"
#include "support/harness.h"

namespace {

using platform::scripted::Scripted;
using platform::scripted::Step;

long env_number(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

struct Region {
    int x0, y0, x1, y1, weight;
};

// Where the pointer goes: the places where something happens are visited
// more often than the rest of the screen.
constexpr Region REGIONS[] = {
    {0, 0, 20, 20, 12},      // the first tiles of the browser, the top-left corner
    {459, 240, 639, 479, 30},  // the menu panel
    {40, 40, 440, 440, 22},  // the canvas
    {481, 0, 639, 245, 12},  // swatches, colour strip, tile and mode panels
    {455, 305, 639, 375, 8},  // the yes/no and notice boxes
    {0, 0, 660, 500, 16},    // anywhere, and past the edges
};

class Soak {
public:
    Soak(unsigned seed, long turns) : random_(seed), turns_wanted_(turns) {}

    void attach(Scripted& io) {
        io_ = &io;
        io.generator = [this](Step& s) { return next_step(s); };
        io.key_generator = [this](int& k) { return next_key(k); };
        io.on_turn_end = [this](Scripted& d) { check(d); };
        // The map screen has no turn of its own: its frames are checked too.
        io.on_frame = [this](Scripted&) {
            if (++frames_ % 16 == 0) check_map();
        };
    }

    long turns() const { return turns_; }
    long frames() const { return frames_; }
    bool failed() const { return failed_; }

private:
    bool next_step(Step& s) {
        if (failed_ || turns_ >= turns_wanted_ || frames_ > turns_wanted_ * 40) return false;
        // Undo and redo, acted on at the next turn of the editor screen and
        // dropped when pressed in another.
        if (pick(100) < 4) io_->shortcut_now(pick(3) ? platform::SHORTCUT_UNDO : platform::SHORTCUT_REDO);
        // The editor screen's other keys, as a keyboard gives them (typed as
        // well), now and then: in a field they are letters of the name.
        if (pick(100) < 3) {
            using namespace platform;
            static const int keys[] = {SHORTCUT_H, SHORTCUT_V, SHORTCUT_R, SHORTCUT_SHIFT_R, SHORTCUT_LEFT,
                                       SHORTCUT_RIGHT, SHORTCUT_UP, SHORTCUT_DOWN, SHORTCUT_F, SHORTCUT_SHIFT_F,
                                       SHORTCUT_X, SHORTCUT_T, SHORTCUT_ESC, SHORTCUT_PAGE_DOWN, SHORTCUT_PAGE_UP,
                                       SHORTCUT_CTRL_C, SHORTCUT_CTRL_V, SHORTCUT_INSERT, SHORTCUT_DELETE,
                                       SHORTCUT_B, SHORTCUT_F1, SHORTCUT_CTRL_S, SHORTCUT_CTRL_O, SHORTCUT_CTRL_N,
                                       // The map screen's: M opens it (and M or Esc leaves), and there
                                       // P, S, the arrows with Shift and most of the above count too.
                                       SHORTCUT_M, SHORTCUT_M, SHORTCUT_P, SHORTCUT_S, SHORTCUT_SHIFT_LEFT,
                                       SHORTCUT_SHIFT_RIGHT, SHORTCUT_SHIFT_UP, SHORTCUT_SHIFT_DOWN};
            io_->press_now(keys[pick(static_cast<int>(std::size(keys)))]);
        }
        const int roll = pick(100);
        if (roll < 55) {
            int total = 0;
            for (const auto& r : REGIONS) total += r.weight;
            int w = pick(total);
            const Region* r = REGIONS;
            while (w >= r->weight) w -= r++->weight;
            x_ = static_cast<int16_t>(r->x0 + pick(r->x1 - r->x0 + 1));
            y_ = static_cast<int16_t>(r->y0 + pick(r->y1 - r->y0 + 1));
        } else if (roll < 72) {
            buttons_ |= 1;
        } else if (roll < 80) {
            buttons_ |= 2;
        } else {
            buttons_ = 0;
        }
        s.x = x_;
        s.y = y_;
        s.buttons = buttons_;
        return true;
    }

    bool next_key(int& k) {
        if (failed_ || turns_ >= turns_wanted_) return false;
        static const char typed[] = "0123456789ABXYZabxyz.-_~ ";
        const int roll = pick(100);
        if (roll < 12) k = 13;
        else if (roll < 20) k = 27;
        else if (roll < 28) k = 8;
        else if (roll < 32) k = 0;
        else k = typed[pick(sizeof typed - 1)];
        return true;
    }

    void check(const Scripted& io) {
        ++turns_;
        using namespace state;
        bool ok = tile_count >= 1 && tile_count <= TILE_CAPACITY && current_tile < tile_count &&
                  draw_mode < DRAW_MODE_COUNT;
        EXPECT_TRUE(ok) << "turn " << turns_ << ": tile_count " << tile_count << " current_tile "
                        << current_tile << " draw_mode " << int(draw_mode);
        for (int i = 0; i < 256 && ok; ++i) {
            const state::Rgb& c = state::Palette[i];
            ok = io.dac_table[i][0] == c.red >> 2 && io.dac_table[i][1] == c.green >> 2 &&
                 io.dac_table[i][2] == c.blue >> 2;
            EXPECT_TRUE(ok) << "turn " << turns_ << ": the display does not show palette entry " << i;
        }
        if (!ok) failed_ = true;
        check_map();
    }

    // The map's invariants: every cell outside its size empty, every tile
    // placed one of the bank's. A large map's cells are all looked at only
    // every 64th time.
    void check_map() {
        using namespace state;
        const TileMap& m = work_map;
        static const MapCell empty_row[MAP_SIDE_LIMIT] = {};
        bool ok = m.width >= 1 && m.width <= MAP_SIDE_LIMIT && m.height >= 1 && m.height <= MAP_SIDE_LIMIT;
        for (int r = 0; r < MAP_SIDE_LIMIT && ok; ++r) {
            const MapCell* row = &m.cells[r * MAP_SIDE_LIMIT];
            const int from = r < m.height ? m.width : 0;
            ok = std::memcmp(row + from, empty_row, sizeof(MapCell) * (MAP_SIDE_LIMIT - from)) == 0;
            EXPECT_TRUE(ok) << "turn " << turns_ << ": a cell outside the map's " << m.width << " x " << m.height
                            << " is not empty, in row " << r;
        }
        if (ok && (m.width * m.height <= 65536 || ++map_checks_ % 64 == 0))
            for (int r = 0; r < m.height && ok; ++r)
                for (int c = 0; c < m.width && ok; ++c) {
                    ok = cell_empty(m.at(c, r)) || cell_tile(m.at(c, r)) < tile_count;
                    EXPECT_TRUE(ok) << "turn " << turns_ << ": cell (" << c << ", " << r << ") holds tile "
                                    << cell_tile(m.at(c, r)) << " of " << tile_count;
                }
        if (!ok) failed_ = true;
    }

    int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

    std::mt19937 random_;
    Scripted* io_ = nullptr;
    long turns_wanted_;
    long turns_ = 0;
    long frames_ = 0;
    bool failed_ = false;
    long map_checks_ = 0;
    int16_t x_ = 320, y_ = 240;
    uint8_t buttons_ = 0;
};

TEST(Soak, RandomUseKeepsTheInvariants) {
    const long turns = env_number("TILESMITH_SOAK_TURNS", 4000);
    const unsigned seed = static_cast<unsigned>(env_number("TILESMITH_SOAK_SEED", 20261222));
    // Files the random typing saves or loads stay in a directory of their own.
    const std::string dir = harness::temp_path("soak");
    std::filesystem::create_directories(dir);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);

    Scripted io;
    Soak soak(seed, turns);
    soak.attach(io);
    ASSERT_TRUE(gfx::frame_check.on);
    const long comparisons = gfx::frame_check.comparisons;
    const long mismatches = gfx::frame_check.mismatches;
    // The stream also reaches the quit button: the program then starts again.
    do {
        harness::run_program(io);
    } while (state::running == 0 && soak.turns() < turns && !soak.failed());
    std::filesystem::current_path(previous);

    EXPECT_FALSE(soak.failed());
    EXPECT_GT(soak.turns(), turns / 2) << "the random stream was stuck in a screen for long";
    const long checked = gfx::frame_check.comparisons - comparisons;
    EXPECT_GT(checked, soak.frames()) << "the frames redrawn in part were not all checked";
    EXPECT_EQ(gfx::frame_check.mismatches, mismatches);
    EXPECT_EQ(io.frames_with_rows_unnamed, 0);
    std::printf("soak: %ld turns, %ld frames, %ld comparisons with a full composition or copy, seed %u\n",
                soak.turns(), soak.frames(), checked, seed);
}

}  // namespace
