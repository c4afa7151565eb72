#include "app/screens/browser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/language.h"
#include "gfx/screen_passes.h"
#include "gfx/text.h"
#include "input/mouse.h"
#include "platform/devices/devices.h"
#include "state/interface_colours.h"
#include "state/state.h"

namespace app {

using namespace state;

namespace {

constexpr int TILE_SIDE = 16;
// The furthest the hot spot may go: the whole 16 x 16 cursor stays on the grid.
constexpr int16_t RANGE_X_MAX = BROWSER_COLUMNS * TILE_SIDE - TILE_SIDE;  // 624
constexpr int16_t RANGE_Y_MAX = BROWSER_ROWS * TILE_SIDE - TILE_SIDE;     // 384

constexpr int16_t VALUE_X = 120;
constexpr int16_t NUMBER_Y = 413, EXISTS_Y = 431, PREVIEW_Y = 449;
// Where the values stand: the widest is "존재안한다", 80 pixels.
constexpr int16_t VALUES_X2 = VALUE_X + 79, VALUES_Y2 = PREVIEW_Y + TILE_SIDE - 1;

void draw_tile(const uint8_t* tile, int16_t left, int16_t top, uint8_t* buffer) {
    for (int x = 0; x < TILE_SIDE; ++x)
        for (int y = 0; y < TILE_SIDE; ++y)
            gfx::put_pixel(static_cast<int16_t>(left + x), static_cast<int16_t>(top + y),
                           tile[x * TILE_SIDE + y], buffer);
}

void compose_backdrop() {
    gfx::clear_frame(BACKGROUND, FrameBuffer);
    for (int n = 0; n < TILE_CAPACITY; ++n)
        draw_tile(TileBank[n], static_cast<int16_t>(TILE_SIDE * (n % BROWSER_COLUMNS)),
                  static_cast<int16_t>(TILE_SIDE * (n / BROWSER_COLUMNS)), FrameBuffer);
    gfx::draw_box(0, 402, 639, 479, WHITE, FrameBuffer);
    input::mouse_set_cursor(input::pick_cursor);
    gfx::draw_text(30, 413, TR("타일번호 :"), WHITE, 0, FrameBuffer);
    gfx::draw_text(30, 431, TR("존재여부 :"), WHITE, 0, FrameBuffer);
    gfx::draw_text(30, 449, TR("그림     :"), WHITE, 0, FrameBuffer);
    if (gfx::interface_translated()) gfx::draw_text(BROWSER_HINT_X, BROWSER_HINT_Y, BROWSER_HINT, WHITE, 0, FrameBuffer);
    std::memcpy(BackdropBuffer, FrameBuffer, gfx::SCREEN_SIZE);
}

void leave() {
    input::mouse_set_range(0, 0, 639, 479);
    input::mouse_set_cursor(input::arrow_cursor);
}

}  // namespace

int pointed_tile(int16_t x, int16_t y) {
    // The range set by browse_tiles keeps the pointer within these bounds;
    // clamping here keeps the bank read in bounds even if a device let the
    // pointer stray.
    const int column = std::clamp<int>(x, 0, RANGE_X_MAX) / TILE_SIDE;
    const int row = std::clamp<int>(y, 0, RANGE_Y_MAX) / TILE_SIDE;
    return row * BROWSER_COLUMNS + column;
}

void browse_tiles() {
    using namespace input;
    compose_backdrop();
    mouse_set_range(0, 0, RANGE_X_MAX, RANGE_Y_MAX);
    gfx::ScreenPasses passes;
    // Keys pressed before the browser opened were meant for the screen
    // that opened it.
    while (platform::console().read_shortcut() != platform::SHORTCUT_NONE) {
    }
    for (;;) {
        // Esc: back with nothing chosen (the original had no way out but a
        // click on a tile).
        for (int key; (key = platform::console().read_shortcut()) != platform::SHORTCUT_NONE;)
            if (key == platform::SHORTCUT_ESC) return leave();
        // Each pass shows the backdrop with the cursor and the values over
        // it: on a still pass, the backdrop put back under last pass's values.
        passes.draw(
            FrameBuffer, 0, 0, gfx::SCREEN_WIDTH - 1, gfx::SCREEN_HEIGHT - 1, gfx::NOTHING_NEW,
            [](uint8_t* f) { gfx::copy_frame(BackdropBuffer, f); },
            [](uint8_t* f) { gfx::copy_box(VALUE_X, NUMBER_Y, VALUES_X2, VALUES_Y2, BackdropBuffer, f); },
            "tile browser");
        draw_mouse_cursor(FrameBuffer);
        const int n = pointed_tile(mouse_state.x, mouse_state.y);

        char number[12];
        std::snprintf(number, sizeof number, "%d", n + 1);
        gfx::draw_text(VALUE_X, NUMBER_Y, number, WHITE, 0, FrameBuffer);
        gfx::draw_text(VALUE_X, EXISTS_Y, n < tile_count ? TR("존재한다") : TR("존재안한다"),
                       WHITE, 0, FrameBuffer);
        draw_tile(TileBank[n], VALUE_X, PREVIEW_Y, FrameBuffer);
        passes.present(FrameBuffer);

        if (mouse_buttons(LEFT_BUTTON)) {
            wait_button_release(LEFT_BUTTON);
            if (n < tile_count) {
                current_tile = static_cast<uint16_t>(n);
                return leave();
            }
        }
    }
}

}  // namespace app
