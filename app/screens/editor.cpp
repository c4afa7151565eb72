#include "app/screens/editor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/program/lifecycle.h"
#include "app/screens/editor_keys.h"
#include "app/screens/editor_layout.h"
#include "app/screens/menu.h"
#include "app/commands/tile_tools.h"
#include "app/commands/undo.h"
#include "colour/palette.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/johab.h"
#include "gfx/screen_passes.h"
#include "gfx/text.h"
#include "input/mouse.h"
#include "state/interface_colours.h"
#include "state/state.h"

namespace app {

using namespace state;

namespace {

int16_t s16(int v) { return static_cast<int16_t>(v); }

// The screen is composed into `image`: the FrameBuffer, or in the tests'
// frame check a scratch image beside it.
void line(int x1, int y1, int x2, int y2, uint8_t colour, uint8_t* image) {
    gfx::draw_line(s16(x1), s16(y1), s16(x2), s16(y2), colour, image);
}

void outline(const Box& b, uint8_t colour, uint8_t* image) {
    gfx::draw_box(b.x1, b.y1, b.x2, b.y2, colour, image);
}

void fill(const Box& b, uint8_t colour, uint8_t* image) {
    gfx::fill_box(b.x1, b.y1, b.x2, b.y2, colour, image);
}

void text(const TextPlace& at, const char* t, uint8_t colour, uint8_t* image) {
    gfx::draw_text(at.left_of(t), at.y, t, colour, 0, image);
}

// The decimal text of v at its place.
void number(const TextPlace& at, unsigned v, uint8_t colour, uint8_t* image) {
    char digits[8];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    char t[8];
    for (int k = 0; k < n; ++k) t[k] = digits[n - 1 - k];
    t[n] = 0;
    text(at, t, colour, image);
}

// A colour of 132 or more has its frame below the grid, by the same formula.
void swatch_frame(uint8_t k, uint8_t colour, uint8_t* image) {
    outline(SWATCH_GRID.cell(k % SWATCH_GRID.columns, k / SWATCH_GRID.columns, SWATCH_FRAME_FROM,
                             SWATCH_FRAME_TO),
            colour, image);
}

// The hit tests read the position current at the moment they are made: a
// drag moves it for the tests after it.
bool pointer_in(const Box& b) { return b.holds(input::mouse_state.x, input::mouse_state.y); }

bool pointer_on_canvas() { return pointer_in(CANVAS_HIT); }

uint8_t& cell(int i, int j) { return current_tile_pixels()[i * 16 + j]; }

struct Cell {
    int i, j;
};

Cell pointer_cell() {
    return {CANVAS_GRID.column_of(input::mouse_state.x), CANVAS_GRID.row_of(input::mouse_state.y)};
}

// The point tool's stroke as the last turn left it, and as this turn
// leaves it (nothing painted: the stroke ends).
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
    if (pointer_in(SWATCH_HIT)) {
        const int x = input::mouse_state.x, y = input::mouse_state.y;
        colour_field = static_cast<uint8_t>(SWATCH_GRID.columns * SWATCH_GRID.row_of(y) +
                                            SWATCH_GRID.column_of(x));
    }

    if (pointer_on_canvas() && draw_mode == Point) {
        const Cell c = pointer_cell();
        stroke_now = stroke_before;
        stroke_to(stroke_now, c.i, c.j, mask, [&](int i, int j) { cell(i, j) = colour_field; });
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

    if (pointer_in(MODE_BUTTON)) {
        input::wait_button_release(mask);
        nested_in_turn = true;
        draw_mode = static_cast<uint8_t>((draw_mode + mode_step) % DRAW_MODE_COUNT);
    }
    return true;
}

void compose_frame(uint8_t* image) {
    gfx::clear_frame(BACKGROUND, image);
    for (const Stroke& k : EDITOR_FRAME) {
        switch (k.kind) {
        case Stroke::OUTLINE: outline(k.at, WHITE, image); break;
        case Stroke::LINE: line(k.at.x1, k.at.y1, k.at.x2, k.at.y2, WHITE, image); break;
        case Stroke::TEXT: text(k.label->place, k.label->text, WHITE, image); break;
        case Stroke::MODE_NAME: {
            const Label& mode = MODE_LABELS[draw_mode % DRAW_MODE_COUNT];
            text(mode.place, mode.text, WHITE, image);
            break;
        }
        }
    }
}

void credits_line(uint8_t colour, uint8_t* image) {
    text(CREDITS_LABEL.place, CREDITS_LABEL.text, colour, image);
}

// The credits line takes a new colour from the generator at every turn.
uint8_t credits_colour() { return static_cast<uint8_t>(std::rand() % 256); }

void compose_contents(uint8_t credits, uint8_t* image) {
    const Grid& g = CANVAS_GRID;
    for (int i = 1; i < g.columns; ++i) {
        line(g.x, g.cell_y(i), g.last_x(), g.cell_y(i), WHITE, image);
        line(g.cell_x(i), g.y, g.cell_x(i), g.last_y(), WHITE, image);
    }
    const uint8_t* tile = current_tile_pixels();
    for (int i = 0; i < g.columns; ++i)
        for (int j = 0; j < g.rows; ++j)
            fill(g.cell(i, j, CANVAS_FILL_FROM, CANVAS_FILL_TO), tile[i * 16 + j], image);
    for (int i = 0; i < SWATCH_GRID.columns; ++i)
        for (int j = 0; j < SWATCH_GRID.rows; ++j)
            fill(SWATCH_GRID.cell(i, j, 0, SWATCH_FILL_TO), static_cast<uint8_t>(SWATCH_GRID.columns * j + i),
                 image);
    fill(LEFT_COLOUR_BAR, left_colour, image);
    fill(RIGHT_COLOUR_BAR, right_colour, image);
    swatch_frame(left_colour, WHITE, image);
    swatch_frame(right_colour, RIGHT_COLOUR_FRAME, image);
    for (int i = 0; i < PREVIEW_PIXELS.columns; ++i)
        for (int j = 0; j < PREVIEW_PIXELS.rows; ++j)
            gfx::put_pixel(PREVIEW_PIXELS.cell_x(i), PREVIEW_PIXELS.cell_y(j), tile[i * 16 + j], image);
    const uint8_t colours[2] = {left_colour, right_colour};
    for (int row = 0; row < 2; ++row) {
        const Rgb& c = Palette[colours[row]];
        const uint8_t components[3] = {c.red, c.green, c.blue};
        for (int k = 0; k < 3; ++k) number(COMPONENT_PLACES[row][k], components[k], COMPONENT_TEXT[k], image);
    }
    number(TILE_COUNT_PLACE, tile_count, WHITE, image);
    number(CURRENT_TILE_PLACE, current_tile + 1u, WHITE, image);
    credits_line(credits, image);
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
gfx::ScreenPasses turns;

// The editor screen as a turn draws it before the cursor. When nothing it
// shows but the credits line changed, the turn says so: unless something
// else drew into the frame since the last turn (a drag, the menu), only the
// cursor is taken off and the credits line drawn in its new colour.
void draw_editor_screen() {
    const ScreenInputs now = screen_inputs();
    const uint8_t credits = credits_colour();
    turns.draw(
        FrameBuffer, 0, 0, gfx::SCREEN_WIDTH - 1, gfx::SCREEN_HEIGHT - 1,
        same_inputs(now, composed) ? gfx::NOTHING_NEW : gfx::COMPOSED_ANEW,
        [credits](uint8_t* image) {
            compose_frame(image);
            compose_contents(credits, image);
        },
        [credits](uint8_t* image) { credits_line(credits, image); }, "editor screen");
    composed = now;
}

}  // namespace

void draw_editor_frame() { compose_frame(FrameBuffer); }

void draw_editor_contents() { compose_contents(credits_colour(), FrameBuffer); }

void editor_still_turn() {
    draw_editor_screen();
    input::draw_mouse_cursor(FrameBuffer);
    turns.present(FrameBuffer);
    gfx::wait_vertical_retrace();
}

void editor_turn() {
    take_editor_keys();
    // What a key did (a save, a load, an undo) shows in the title at once,
    // not only when the turn ends: a menu that opens under the pointer keeps
    // the turn going until it closes.
    keep_work_safe();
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

    if (pointer_in(MENU_BOX)) {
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
