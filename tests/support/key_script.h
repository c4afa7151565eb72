// A scripted run of the editor for the tests of its keys and the seamless
// preview: the bank as the keys see it, what the screen shows, and a script
// whose checks run in the main turn once what came before them has acted.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "input/mouse.h"
#include "platform/scripted/scripted.h"
#include "state/state.h"
#include "support/harness.h"
#include "support/tile_model.h"

namespace key_script {

using platform::scripted::Scripted;
using tile_model::Bytes;
inline constexpr uint8_t L = input::LEFT_BUTTON, R = input::RIGHT_BUTTON;

struct At {
    int16_t x, y;
};
inline At cell(int i, int j) { return {static_cast<int16_t>(52 + 25 * i), static_cast<int16_t>(52 + 25 * j)}; }
constexpr At REST{300, 460};  // off the canvas, the swatches, the mode button and the menu box
constexpr At YES{500, 353}, NO{590, 353};
constexpr At SAVE{504, 301};
constexpr At NOTICE_OK{534, 360};
constexpr uint8_t LEFT = 27, RIGHT = 90;

// The bank, the colours and the clipboard as the keys see them.
struct Bank {
    std::vector<Bytes> tiles;  // tiles 0 to tile_count - 1
    int current = 0;
    uint8_t left = 0, right = 0;
    Bytes clipboard;

    static Bank now() {
        Bank b;
        for (int n = 0; n < state::tile_count; ++n)
            b.tiles.emplace_back(state::TileBank[n], state::TileBank[n] + 256);
        b.current = state::current_tile;
        b.left = state::left_colour;
        b.right = state::right_colour;
        b.clipboard.assign(state::ClipboardTile, state::ClipboardTile + 256);
        return b;
    }
    Bytes& tile() { return tiles[static_cast<size_t>(current)]; }
    bool operator==(const Bank&) const = default;
};

// A bank of `count` tiles of few colours (so that the fill meets regions of
// every shape), tile n from seed n; a clipboard of its own.
inline void set_up(int count, int current) {
    std::mt19937 random(static_cast<unsigned>(count * 31 + current));
    state::tile_count = static_cast<uint16_t>(count);
    state::current_tile = static_cast<uint16_t>(current);
    for (int n = 0; n < count; ++n)
        for (auto& v : state::TileBank[n]) v = static_cast<uint8_t>(1 + random() % 3);
    for (auto& v : state::ClipboardTile) v = static_cast<uint8_t>(100 + random() % 5);
    state::left_colour = LEFT;
    state::right_colour = RIGHT;
}

// The screen shows the bank: every canvas cell, the true-size preview and
// the two colour boxes.
inline void expect_screen_shows(const Scripted& io, Bank b) {
    const Bytes& t = b.tile();
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            ASSERT_EQ(io.shown_frame[(52 + 25 * j) * 640 + 52 + 25 * i], t[i * 16 + j]) << "cell " << i << "," << j;
            ASSERT_EQ(io.shown_frame[(202 + j) * 640 + 489 + i], t[i * 16 + j]) << "preview " << i << "," << j;
        }
    EXPECT_EQ(io.shown_frame[150 * 640 + 500], b.left);
    EXPECT_EQ(io.shown_frame[150 * 640 + 600], b.right);
}

// The whole screen but the credits line, whose colour changes every turn.
inline Bytes screen_without_credits(const Scripted& io) {
    Bytes s = io.shown_frame;
    for (int y = 10; y < 26; ++y) std::fill_n(s.begin() + y * 640 + 10, 24 * 8, 0);
    return s;
}

// The notice box stands in the frame: its panel, mostly white (the menu
// that the pointer on its button would open is mostly black there).
inline bool notice_shown(const Scripted& io) {
    int white = 0;
    for (int y = 313; y <= 370; ++y)
        for (int x = 460; x <= 639; ++x) white += io.shown_frame[y * 640 + x] == 255;
    return white > 180 * 58 * 3 / 4;
}

// One run, scripted step by step; `check` runs in the main turn once what
// came before it has been acted on.
struct Script {
    Scripted io;
    int checks = 0, checked = 0;
    void at(At a, uint8_t b = 0, int ticks = 1) { io.step(a.x, a.y, b, ticks); }
    void rest(At where = REST, int ticks = 4) { at(where, 0, ticks); }
    void then(std::function<void()> f) { io.then(std::move(f)); }
    // Keys pressed in the editor screen act at the start of the next turn.
    void press(int key, At where = REST, int times = 1) {
        then([this, key, times] {
            for (int i = 0; i < times; ++i) io.press_now(key);
        });
        rest(where);
    }
    void click(At where) {
        at(where, 0, 2);
        at(where, L);
        at(where);
    }
    void check(std::function<void()> test, At where = REST) {
        ++checks;
        then([this, test = std::move(test)] {
            ++checked;
            test();
        });
        rest(where, 1);
    }
    void run() {
        harness::run_program(io);
        EXPECT_EQ(checked, checks) << "the script ended before its checks";
    }
};

}  // namespace key_script
