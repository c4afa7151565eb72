#include "app/tile_commands.h"

#include <cstring>

#include "state/state.h"
#include "colour/palette.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/johab.h"
#include "gfx/text.h"
#include "input/mouse.h"
#include "platform/files.h"

namespace app {

using namespace state;

namespace {

void clear_tile(int n) { std::memset(TileBank[n], 0, TILE_SIZE); }

void copy_tile_to(int from, int to) { std::memcpy(TileBank[to], TileBank[from], TILE_SIZE); }

}  // namespace

void new_work() {
    colour::load_palette_file(platform::supplied_file("STAND.PAL").c_str(), state::Palette);
    colour::set_palette(state::Palette);
    std::memset(TileBank, 0, sizeof TileBank);
    std::memset(ClipboardTile, 0, sizeof ClipboardTile);
    tile_count = 1;
    current_tile = 0;
    left_colour = 0;
    right_colour = 131;
    draw_mode = Point;
}

void next_tile() {
    const int n = current_tile + 1;
    if (n == TILE_CAPACITY) return;
    if (n < tile_count) {
        current_tile = static_cast<uint16_t>(n);
        return;
    }
    // The tile that is added keeps what the bank holds there: all zero, or
    // an old tile left behind by a load of a smaller work.
    if (confirm_box("다음 타일은 없습니다."_johab, "다음 타일을 만들까요?"_johab)) {
        ++tile_count;
        ++current_tile;
    }
}

void previous_tile() {
    if (current_tile > 0) --current_tile;
}

void copy_tile() { std::memcpy(ClipboardTile, TileBank[current_tile], TILE_SIZE); }

void paste_tile() { std::memcpy(TileBank[current_tile], ClipboardTile, TILE_SIZE); }

// A quarter turn clockwise: pixel (x, y) moves to (15 - y, x).
void rotate_tile() {
    Tile before;
    uint8_t* tile = TileBank[current_tile];
    std::memcpy(before, tile, TILE_SIZE);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y) tile[x * 16 + y] = before[y * 16 + 15 - x];
}

void delete_tile() {
    if (tile_count == 1) return;
    if (!confirm_box("복구할수 없습니다."_johab, "이번 타일을 지울까요?"_johab)) return;
    const int last = tile_count - 1;
    if (current_tile == last) {
        clear_tile(last);
        --tile_count;
        --current_tile;
        return;
    }
    for (int i = current_tile; i <= tile_count - 2; ++i) copy_tile_to(i + 1, i);
    clear_tile(last);
    --tile_count;
}

// With a full bank there is no place for another tile: nothing happens.
void insert_tile() {
    if (tile_count >= TILE_CAPACITY) return;
    for (int i = tile_count - 1; i >= current_tile; --i) copy_tile_to(i, i + 1);
    clear_tile(current_tile);
    ++tile_count;
}

void fill_tile(int which) {
    std::memset(TileBank[current_tile], which == 0 ? left_colour : right_colour, TILE_SIZE);
}

bool confirm_box(const char* line1, const char* line2) {
    using namespace input;
    uint8_t* frame = FrameBuffer;
    // Keeps the whole pointer image inside the box, which alone is redrawn.
    mouse_set_range(460, 313, 624, 355);
    bool yes;
    for (;;) {
        gfx::fill_box(460, 313, 639, 370, 255, frame);
        gfx::draw_box(461, 314, 638, 369, 0, frame);
        gfx::draw_text(464, 317, line1, 0, 0, frame);
        gfx::draw_text(464, 333, line2, 0, 0, frame);
        gfx::draw_line(461, 351, 638, 351, 0, frame);
        gfx::draw_line(550, 351, 550, 369, 0, frame);
        gfx::draw_text(497, 353, "예"_johab, 0, 0, frame);
        gfx::draw_text(570, 353, "아니오"_johab, 0, 0, frame);
        draw_mouse_cursor(frame);
        gfx::present_frame(frame);
        if (!mouse_buttons(LEFT_BUTTON)) continue;
        const int x = mouse_state.x, y = mouse_state.y;
        // The yes test comes first: x = 550 answers yes.
        if (x >= 461 && x <= 550 && y >= 351 && y <= 369) {
            yes = true;
            break;
        }
        if (x >= 550 && x <= 639 && y >= 351 && y <= 369) {
            yes = false;
            break;
        }
    }
    wait_button_release(LEFT_BUTTON);
    mouse_set_range(0, 0, 639, 479);
    return yes;
}

}  // namespace app
