#include "app/editor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/editor_keys.h"
#include "app/menu.h"
#include "app/tile_tools.h"
#include "app/undo.h"
#include "colour/palette.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/frame_changes.h"
#include "gfx/johab.h"
#include "gfx/text.h"
#include "input/mouse.h"
#include "state/interface_colours.h"
#include "state/state.h"

namespace app {

using namespace state;

const ModeLabel MODE_LABELS[5] = {
    {"점"_johab, 593},
    {"선"_johab, 593},
    {"사각"_johab, 585},
    {"채운사각"_johab, 569},
    {"색추출"_johab, 577},
};

namespace {

// Canvas: 16 x 16 cells on a 25-pixel pitch from (40, 40).
constexpr int CANVAS_ORIGIN = 40;
constexpr int CELL_PITCH = 25;
constexpr int CANVAS_LAST = 439;
// Swatches: 12 x 11 on a 12-pixel pitch from (489, 8).
constexpr int SWATCH_X = 489, SWATCH_Y = 8, SWATCH_PITCH = 12, SWATCH_COLUMNS = 12;
constexpr int SWATCH_ROWS = 11;

int16_t s16(int v) { return static_cast<int16_t>(v); }

// The image the screen is composed in: the FrameBuffer, or for the frame
// check a scratch image beside it.
uint8_t* screen = nullptr;

void line(int x1, int y1, int x2, int y2, uint8_t colour) {
    gfx::draw_line(s16(x1), s16(y1), s16(x2), s16(y2), colour, screen);
}

void outline(int x1, int y1, int x2, int y2, uint8_t colour) {
    gfx::draw_box(s16(x1), s16(y1), s16(x2), s16(y2), colour, screen);
}

void fill(int x1, int y1, int x2, int y2, uint8_t colour) {
    gfx::fill_box(s16(x1), s16(y1), s16(x2), s16(y2), colour, screen);
}

void text(int x, int y, const char* t, uint8_t colour) {
    gfx::draw_text(s16(x), s16(y), t, colour, 0, screen);
}

// The decimal text of v centred on column m.
void number_centred(int m, int y, unsigned v, uint8_t colour) {
    char digits[8];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    char t[8];
    for (int k = 0; k < n; ++k) t[k] = digits[n - 1 - k];
    t[n] = 0;
    text(m - 4 * n, y, t, colour);
}

void swatch_frame(uint8_t k, uint8_t colour) {
    const int i = k % SWATCH_COLUMNS, j = k / SWATCH_COLUMNS;
    outline(488 + 12 * i, 7 + 12 * j, 498 + 12 * i, 17 + 12 * j, colour);
}

// The hit tests read the position current at the moment they are made: a
// drag moves it for the tests after it.
bool pointer_in(int x1, int y1, int x2, int y2) {
    const int x = input::mouse_state.x, y = input::mouse_state.y;
    return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

bool pointer_on_canvas() {
    return pointer_in(CANVAS_ORIGIN, CANVAS_ORIGIN, CANVAS_LAST, CANVAS_LAST);
}

int cell_of(int v) { return (v - CANVAS_ORIGIN) / CELL_PITCH; }

uint8_t& cell(int i, int j) { return current_tile_pixels()[i * 16 + j]; }

struct Cell {
    int i, j;
};

Cell pointer_cell() { return {cell_of(input::mouse_state.x), cell_of(input::mouse_state.y)}; }

// The point tool's stroke: the cell it painted in a turn, by which button.
// While that button stays held, the next turn paints the whole line from
// there to the cell under the pointer, so a fast stroke leaves no gaps.
struct PointStroke {
    bool painted = false;
    Cell last = {};
    uint8_t mask = 0;
};
PointStroke stroke_before, stroke_now;

// Set when a nested loop has run in this turn (a drag, the mode button's
// wait, the menu): the button that began the gesture has been released, and
// shortcut keys pressed meanwhile were meant for no editor screen.
bool nested_in_turn = false;

void after_nested_loops() {
    if (!nested_in_turn) return;
    end_gesture();
    drop_undo_keys();
}

// The drag of the two-corner tools: the cursor is drawn over the frame as it
// stands and presented at every pass, with no retrace wait, until the button
// is up. The second corner comes from the position last polled. A release
// off the canvas is brought to the nearest edge cell, so that nothing
// outside the current tile is written; the pointer itself stays where it
// was released for the rest of the turn.
Cell drag(uint8_t mask) {
    while (input::mouse_buttons(mask)) {
        input::draw_mouse_cursor(FrameBuffer);
        gfx::present_frame(FrameBuffer);
    }
    nested_in_turn = true;
    const Cell c = pointer_cell();
    return {std::clamp(c.i, 0, 15), std::clamp(c.j, 0, 15)};
}

// The actions of one button, in their order. Returns false when a Line drag
// with no straight run has ended the turn.
bool button_actions(uint8_t& colour_field, uint8_t mask, int mode_step) {
    if (pointer_in(SWATCH_X, SWATCH_Y, 631, 136)) {
        const int x = input::mouse_state.x, y = input::mouse_state.y;
        colour_field = static_cast<uint8_t>(SWATCH_COLUMNS * ((y - SWATCH_Y) / SWATCH_PITCH) +
                                            (x - SWATCH_X) / SWATCH_PITCH);
    }

    if (pointer_on_canvas() && draw_mode == Point) {
        const Cell c = pointer_cell();
        if (stroke_before.painted && stroke_before.mask == mask)
            line_cells(stroke_before.last.i, stroke_before.last.j, c.i, c.j,
                       [&](int i, int j) { cell(i, j) = colour_field; });
        else
            cell(c.i, c.j) = colour_field;
        stroke_now = {true, c, mask};
    }

    if (pointer_on_canvas() && draw_mode == Line) {
        const Cell a = pointer_cell();
        const Cell b = drag(mask);
        if (a.i == b.i)
            for (int j = std::min(a.j, b.j); j <= std::max(a.j, b.j); ++j) cell(a.i, j) = colour_field;
        if (a.j == b.j)
            for (int i = std::min(a.i, b.i); i <= std::max(a.i, b.i); ++i) cell(i, a.j) = colour_field;
        if (a.i != b.i && a.j != b.j) return false;
    }

    if (pointer_on_canvas() && draw_mode == Rectangle) {
        const Cell a = pointer_cell();
        const Cell b = drag(mask);
        const int imin = std::min(a.i, b.i), imax = std::max(a.i, b.i);
        const int jmin = std::min(a.j, b.j), jmax = std::max(a.j, b.j);
        for (int i = imin; i <= imax; ++i) cell(i, jmin) = colour_field;
        for (int i = imin; i <= imax; ++i) cell(i, jmax) = colour_field;
        for (int j = jmin; j <= jmax; ++j) cell(imin, j) = colour_field;
        for (int j = jmin; j <= jmax; ++j) cell(imax, j) = colour_field;
    }

    if (pointer_on_canvas() && draw_mode == FilledRectangle) {
        const Cell a = pointer_cell();
        const Cell b = drag(mask);
        for (int i = std::min(a.i, b.i); i <= std::max(a.i, b.i); ++i)
            for (int j = std::min(a.j, b.j); j <= std::max(a.j, b.j); ++j) cell(i, j) = colour_field;
    }

    if (pointer_on_canvas() && draw_mode == ColourPick) {
        const Cell c = pointer_cell();
        colour_field = cell(c.i, c.j);
    }

    if (pointer_in(481, 228, 563, 244)) {
        input::wait_button_release(mask);
        nested_in_turn = true;
        draw_mode = static_cast<uint8_t>((draw_mode + mode_step) % DRAW_MODE_COUNT);
    }
    return true;
}

void compose_frame() {
    gfx::clear_frame(BACKGROUND, screen);
    outline(0, 0, 479, 479, WHITE);
    outline(40, 40, 440, 440, WHITE);
    outline(481, 0, 639, 158, WHITE);
    line(481, 144, 639, 144, WHITE);
    line(560, 144, 560, 158, WHITE);
    outline(481, 160, 639, 192, WHITE);
    line(534, 160, 534, 192, WHITE);
    line(586, 160, 586, 192, WHITE);
    line(481, 176, 639, 176, WHITE);
    outline(481, 194, 639, 226, WHITE);
    line(513, 194, 513, 226, WHITE);
    line(513, 210, 639, 210, WHITE);
    line(579, 194, 579, 226, WHITE);
    text(515, 195, "최대타일"_johab, WHITE);
    text(515, 211, "현재타일"_johab, WHITE);
    outline(481, 228, 639, 244, WHITE);
    text(482, 229, "그리기모드"_johab, WHITE);
    line(563, 228, 563, 244, WHITE);
    const ModeLabel& mode = MODE_LABELS[draw_mode % DRAW_MODE_COUNT];
    text(mode.x, 229, mode.text, WHITE);
    outline(481, 246, 639, 479, WHITE);
    text(544, 354, "메뉴"_johab, WHITE);
}

void credits_line(uint8_t colour) { text(10, 10, "Programming Dovrenka....", colour); }

// The credits line takes a new colour from the generator at every turn.
uint8_t credits_colour() { return static_cast<uint8_t>(std::rand() % 256); }

void compose_contents(uint8_t credits) {
    for (int i = 0; i < 15; ++i) {
        line(40, 65 + 25 * i, 439, 65 + 25 * i, WHITE);
        line(65 + 25 * i, 40, 65 + 25 * i, 439, WHITE);
    }
    const uint8_t* tile = current_tile_pixels();
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j)
            fill(42 + 25 * i, 42 + 25 * j, 63 + 25 * i, 63 + 25 * j, tile[i * 16 + j]);
    for (int i = 0; i < SWATCH_COLUMNS; ++i)
        for (int j = 0; j < SWATCH_ROWS; ++j)
            fill(489 + 12 * i, 8 + 12 * j, 497 + 12 * i, 16 + 12 * j,
                 static_cast<uint8_t>(12 * j + i));
    fill(483, 146, 558, 156, left_colour);
    fill(562, 146, 637, 156, right_colour);
    swatch_frame(left_colour, WHITE);
    swatch_frame(right_colour, RIGHT_COLOUR_FRAME);
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j)
            gfx::put_pixel(s16(489 + i), s16(202 + j), tile[i * 16 + j], screen);
    const uint8_t colours[2] = {left_colour, right_colour};
    for (int row = 0; row < 2; ++row) {
        const Rgb& c = Palette[colours[row]];
        const uint8_t components[3] = {c.red, c.green, c.blue};
        for (int k = 0; k < 3; ++k)
            number_centred(507 + 52 * k, 160 + 16 * row, components[k], COMPONENT_TEXT[k]);
    }
    number_centred(609, 194, tile_count, WHITE);
    number_centred(609, 210, current_tile + 1u, WHITE);
    credits_line(credits);
}

// Everything the editor screen shows but the credits line and the cursor.
struct ScreenInputs {
    const uint8_t* frame = nullptr;
    Tile tile = {};
    uint8_t mode = 0, left = 0, right = 0;
    Rgb left_rgb = {}, right_rgb = {};
    uint16_t count = 0, current = 0;
};

ScreenInputs screen_inputs() {
    ScreenInputs in;
    in.frame = FrameBuffer;
    std::memcpy(in.tile, current_tile_pixels(), sizeof in.tile);
    in.mode = draw_mode;
    in.left = left_colour;
    in.right = right_colour;
    in.left_rgb = Palette[left_colour];
    in.right_rgb = Palette[right_colour];
    in.count = tile_count;
    in.current = current_tile;
    return in;
}

bool same_inputs(const ScreenInputs& a, const ScreenInputs& b) {
    return a.frame == b.frame && std::memcmp(a.tile, b.tile, sizeof a.tile) == 0 &&
           a.mode == b.mode && a.left == b.left && a.right == b.right &&
           a.left_rgb == b.left_rgb && a.right_rgb == b.right_rgb && a.count == b.count &&
           a.current == b.current;
}

// What the last turn composed, and its passes over the frame.
ScreenInputs composed;
input::StillFrame turns;

// The editor screen as a turn draws it before the cursor. When nothing it
// shows changed and nothing else drew into the frame since the last turn
// (no drag, no menu), the frame holds last turn's screen with its cursor:
// the turn takes the cursor off and draws the credits line in its new
// colour, and the frame is the same as if it had been composed anew.
void draw_editor_screen() {
    const ScreenInputs now = screen_inputs();
    const uint8_t credits = credits_colour();
    screen = FrameBuffer;
    if (same_inputs(now, composed) && turns.take_cursor_off(FrameBuffer, 0, 0, 639, 479)) {
        credits_line(credits);
        gfx::check_full_redraw(FrameBuffer,
                               [credits](uint8_t* full) {
                                   screen = full;
                                   compose_frame();
                                   compose_contents(credits);
                                   screen = FrameBuffer;
                               },
                               "editor screen");
        return;
    }
    compose_frame();
    compose_contents(credits);
    composed = now;
}

}  // namespace

void draw_editor_frame() {
    screen = FrameBuffer;
    compose_frame();
}

void draw_editor_contents() {
    screen = FrameBuffer;
    compose_contents(credits_colour());
}

void editor_turn() {
    take_editor_keys();
    nested_in_turn = false;
    // A stroke goes on from the last turn's cell only within its gesture: a
    // key, a release or a nested screen in between ended it.
    stroke_before = gesture_open() ? stroke_now : PointStroke{};
    stroke_now = {};
    draw_editor_screen();
    input::draw_mouse_cursor(FrameBuffer);
    turns.pass_drawn();

    if (input::mouse_buttons(input::LEFT_BUTTON)) {
        continue_gesture();
        if (!button_actions(left_colour, input::LEFT_BUTTON, 1)) return after_nested_loops();
    } else if (input::mouse_buttons(input::RIGHT_BUTTON)) {
        continue_gesture();
        if (!button_actions(right_colour, input::RIGHT_BUTTON, DRAW_MODE_COUNT - 1))
            return after_nested_loops();
    } else {
        end_gesture();
    }

    if (pointer_in(481, 246, 639, 479)) {
        // A stroke held onto the menu box ends here, so that a command the
        // held button runs (fill, shadow) is a step of its own.
        end_gesture();
        nested_in_turn = true;
        command_menu();
    }
    after_nested_loops();

    gfx::present_frame(FrameBuffer);
    gfx::wait_vertical_retrace();
}

}  // namespace app
