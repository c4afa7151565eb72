#include "app/screens/map_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/commands/file_commands.h"
#include "app/commands/tile_tools.h"
#include "app/commands/undo.h"
#include "app/program/lifecycle.h"
#include "app/screens/dialogs.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/frame_changes.h"
#include "gfx/screen_passes.h"
#include "gfx/text.h"
#include "input/mouse.h"
#include "platform/devices/devices.h"
#include "state/history.h"
#include "state/interface_colours.h"
#include "state/map.h"
#include "state/state.h"

namespace app {

using namespace state;

// The strip's row of text, and where each of its parts stands.
namespace {
constexpr int16_t STRIP_TEXT_Y = 456;
constexpr int16_t CELL_X = 8, TILE_IMAGE_X = 168, TILE_X = 192, BRUSH_X = 320, SIZE_X = 480;
constexpr int16_t s16(int v) { return static_cast<int16_t>(v); }
// A label's room: from its x to where its widest value begins (a space and
// `value_bytes` bytes after it) within the part's `last_x`.
constexpr TextPlace label_place(int16_t x, int16_t last_x, int value_bytes) {
    return {x, STRIP_TEXT_Y, Anchor::Left, {x, STRIP_TEXT_Y - 1, s16(last_x - 8 * (value_bytes + 1)), s16(STRIP_TEXT_Y + 16)}};
}
}  // namespace

constinit const MapStripLabels MAP_STRIP_LABELS = {
    {TR("칸:"), label_place(CELL_X, 159, 9)},        // " 1023,1023"
    {TR("타일"), label_place(TILE_X, 311, 4)},        // " 1000"
    {TR("크기"), label_place(SIZE_X, 631, 9)},        // " 1024x1024"
};

// By orientation: bit 2 horizontal, bit 1 vertical, bit 0 diagonal. Each is
// a quarter turn clockwise taken k times, then flipped left to right or not.
constinit const Label MAP_ORIENTATION_NAMES[8] = {
    {TR("그대로"), {BRUSH_X, STRIP_TEXT_Y, Anchor::Left, {BRUSH_X, STRIP_TEXT_Y - 1, 471, STRIP_TEXT_Y + 16}}},
    {TR("90도 돌림, 뒤집음"), {BRUSH_X, STRIP_TEXT_Y, Anchor::Left, {BRUSH_X, STRIP_TEXT_Y - 1, 471, STRIP_TEXT_Y + 16}}},
    {TR("상하 뒤집음"), {BRUSH_X, STRIP_TEXT_Y, Anchor::Left, {BRUSH_X, STRIP_TEXT_Y - 1, 471, STRIP_TEXT_Y + 16}}},
    {TR("270도 돌림"), {BRUSH_X, STRIP_TEXT_Y, Anchor::Left, {BRUSH_X, STRIP_TEXT_Y - 1, 471, STRIP_TEXT_Y + 16}}},
    {TR("좌우 뒤집음"), {BRUSH_X, STRIP_TEXT_Y, Anchor::Left, {BRUSH_X, STRIP_TEXT_Y - 1, 471, STRIP_TEXT_Y + 16}}},
    {TR("90도 돌림"), {BRUSH_X, STRIP_TEXT_Y, Anchor::Left, {BRUSH_X, STRIP_TEXT_Y - 1, 471, STRIP_TEXT_Y + 16}}},
    {TR("180도 돌림"), {BRUSH_X, STRIP_TEXT_Y, Anchor::Left, {BRUSH_X, STRIP_TEXT_Y - 1, 471, STRIP_TEXT_Y + 16}}},
    {TR("270도 돌림, 뒤집음"), {BRUSH_X, STRIP_TEXT_Y, Anchor::Left, {BRUSH_X, STRIP_TEXT_Y - 1, 471, STRIP_TEXT_Y + 16}}},
};

constinit const gfx::Text MAP_CELLS_CUT = TR("잘리는 칸:");
constinit const gfx::Text MAP_SIZE_QUESTION = TR("크기를 바꿀까요?");

namespace {

constexpr int VIEW_LAST_Y = MAP_STRIP_Y - 1;

// Kept between openings.
MapViewPlace view{0, 0};
uint8_t brush = 0;

// For each orientation, the byte of a tile (column by column) shown at pixel
// (x, y) of the cell, at y * 16 + x.
struct OrientedSources {
    uint8_t at[ORIENTATION_COUNT][TILE_SIZE];
};
constexpr OrientedSources make_sources() {
    OrientedSources s{};
    for (int o = 0; o < ORIENTATION_COUNT; ++o)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                int sx = 0, sy = 0;
                oriented_source(static_cast<uint8_t>(o), x, y, sx, sy);
                s.at[o][y * 16 + x] = static_cast<uint8_t>(sx * 16 + sy);
            }
    return s;
}
constexpr OrientedSources SOURCES = make_sources();

// The last origin that still shows the map's last column (or row) with the
// cell beyond it, where the edge is drawn.
int last_origin(int side, int shown) { return std::max(0, side - shown + 1); }

void keep_view_inside() {
    view.column = std::clamp(view.column, 0, last_origin(work_map.width, MAP_VIEW_COLUMNS));
    view.row = std::clamp(view.row, 0, last_origin(work_map.height, MAP_VIEW_ROWS));
}

// Everything the screen shows, taken before a pass draws.
struct Shown {
    MapViewPlace origin;
    int width, height;
    MapCell cells[MAP_VIEW_ROWS][MAP_VIEW_COLUMNS];  // EMPTY_CELL beyond the map
    int pointer_column, pointer_row;  // the map cell under the pointer; -1 when none
    uint16_t tile;
    uint8_t brush;
};

// The map cell at screen (x, y), or false off the map.
bool map_cell_at(int x, int y, int& column, int& row) {
    if (x < 0 || y < 0 || x >= gfx::SCREEN_WIDTH || y > VIEW_LAST_Y) return false;
    column = view.column + x / MAP_CELL_PIXELS;
    row = view.row + y / MAP_CELL_PIXELS;
    return work_map.holds(column, row);
}

void take_shown(Shown& s) {
    s.origin = view;
    s.width = work_map.width;
    s.height = work_map.height;
    // The view's part of each row of the map, and empty cells beyond it.
    const int in_map = std::clamp(work_map.width - view.column, 0, MAP_VIEW_COLUMNS);
    for (int r = 0; r < MAP_VIEW_ROWS; ++r) {
        const int row = view.row + r;
        const int shown = row < work_map.height ? in_map : 0;
        if (shown > 0) std::memcpy(s.cells[r], &work_map.at(view.column, row), sizeof(MapCell) * shown);
        std::fill(s.cells[r] + shown, s.cells[r] + MAP_VIEW_COLUMNS, EMPTY_CELL);
    }
    if (!map_cell_at(input::mouse_state.x, input::mouse_state.y, s.pointer_column, s.pointer_row))
        s.pointer_column = s.pointer_row = -1;
    s.tile = current_tile;
    s.brush = brush;
}

// The tile of orientation o with its top-left pixel at (x, y) of frame; the
// caller notes the rows.
void put_tile(int x, int y, const uint8_t* tile, uint8_t o, uint8_t* frame) {
    const uint8_t* source = SOURCES.at[o & 7];
    uint8_t* row = frame + y * gfx::SCREEN_WIDTH + x;
    for (int j = 0; j < 16; ++j, row += gfx::SCREEN_WIDTH)
        for (int i = 0; i < 16; ++i) row[i] = tile[source[j * 16 + i]];
}

// View cell (c, r): its tile, or colour 0 when empty (a number past the
// bank's count, which no map holds, shows empty too).
void draw_cell(int c, int r, MapCell cell, uint8_t* frame) {
    const int x = c * MAP_CELL_PIXELS, y = r * MAP_CELL_PIXELS;
    if (cell_empty(cell) || cell_tile(cell) >= tile_count) {
        uint8_t* row = frame + y * gfx::SCREEN_WIDTH + x;
        for (int j = 0; j < MAP_CELL_PIXELS; ++j, row += gfx::SCREEN_WIDTH) std::memset(row, BACKGROUND, MAP_CELL_PIXELS);
    } else {
        put_tile(x, y, TileBank[cell_tile(cell)], cell_orientation(cell), frame);
    }
}

// The edge: just right of the last column, from the top of the view to the
// row below the last row, and just below the last row, from the left to the
// column right of the last column; each only where it falls in the view.
void draw_edge(const Shown& s, uint8_t* frame) {
    const int right = (s.width - s.origin.column) * MAP_CELL_PIXELS;
    const int bottom = (s.height - s.origin.row) * MAP_CELL_PIXELS;
    if (right < gfx::SCREEN_WIDTH)
        gfx::draw_line(s16(right), 0, s16(right), s16(std::min(bottom, VIEW_LAST_Y)), WHITE, frame);
    if (bottom <= VIEW_LAST_Y)
        gfx::draw_line(0, s16(bottom), s16(std::min(right, gfx::SCREEN_WIDTH - 1)), s16(bottom), WHITE, frame);
}

// A label and its value after a space.
void label_and_value(const Label& label, const char* value, uint8_t* frame) {
    char line[64];
    std::snprintf(line, sizeof line, "%s %s", static_cast<const char*>(label.text), value);
    gfx::draw_text(label.place.x, label.place.y, line, WHITE, 0, frame);
}

void draw_strip(const Shown& s, uint8_t* frame) {
    gfx::fill_box(0, MAP_STRIP_Y, gfx::SCREEN_WIDTH - 1, gfx::SCREEN_HEIGHT - 1, BACKGROUND, frame);
    gfx::draw_line(0, MAP_STRIP_Y, gfx::SCREEN_WIDTH - 1, MAP_STRIP_Y, WHITE, frame);
    char value[24];
    if (s.pointer_column >= 0)
        std::snprintf(value, sizeof value, "%d,%d", s.pointer_column, s.pointer_row);
    else
        std::snprintf(value, sizeof value, "-");
    label_and_value(MAP_STRIP_LABELS.cell, value, frame);
    put_tile(TILE_IMAGE_X, STRIP_TEXT_Y, TileBank[s.tile], s.brush, frame);
    gfx::note_rows_drawn(frame, STRIP_TEXT_Y, STRIP_TEXT_Y + 15);
    std::snprintf(value, sizeof value, "%d", s.tile + 1);
    label_and_value(MAP_STRIP_LABELS.tile, value, frame);
    const Label& name = MAP_ORIENTATION_NAMES[s.brush & 7];
    gfx::draw_text(name.place.x, name.place.y, name.text, WHITE, 0, frame);
    std::snprintf(value, sizeof value, "%dx%d", s.width, s.height);
    label_and_value(MAP_STRIP_LABELS.size, value, frame);
}

void compose(const Shown& s, uint8_t* frame) {
    for (int r = 0; r < MAP_VIEW_ROWS; ++r)
        for (int c = 0; c < MAP_VIEW_COLUMNS; ++c) draw_cell(c, r, s.cells[r][c], frame);
    gfx::note_rows_drawn(frame, 0, VIEW_LAST_Y);
    draw_edge(s, frame);
    draw_strip(s, frame);
}

bool same_strip(const Shown& a, const Shown& b) {
    return a.pointer_column == b.pointer_column && a.pointer_row == b.pointer_row && a.tile == b.tile &&
           a.brush == b.brush && a.width == b.width && a.height == b.height;
}

// Only what changed since the last pass, over the picture that pass left:
// the cells placed or emptied, and the strip when a value of it changed.
void touch_up(const Shown& now, const Shown& before, uint8_t* frame) {
    for (int r = 0; r < MAP_VIEW_ROWS; ++r) {
        if (std::memcmp(now.cells[r], before.cells[r], sizeof now.cells[r]) == 0) continue;
        for (int c = 0; c < MAP_VIEW_COLUMNS; ++c)
            if (now.cells[r][c] != before.cells[r][c]) draw_cell(c, r, now.cells[r][c], frame);
        gfx::note_rows_drawn(frame, r * MAP_CELL_PIXELS, r * MAP_CELL_PIXELS + MAP_CELL_PIXELS - 1);
    }
    if (!same_strip(now, before)) draw_strip(now, frame);
}

// --- what the buttons and keys do ---

// The stroke's cells are map cells; it ends where the pointer leaves the
// map or the view.
void stroke(PointStroke& at, MapCell placed, uint8_t mask) {
    int column = 0, row = 0;
    if (!map_cell_at(input::mouse_state.x, input::mouse_state.y, column, row)) {
        at = {};
        return;
    }
    if (!step_open()) begin_map_rows_step(view.row, view.row + MAP_VIEW_ROWS - 1);
    stroke_to(at, column, row, mask, [placed](int c, int r) { work_map.at(c, r) = placed; });
}

void pick_under_pointer() {
    int column = 0, row = 0;
    if (!map_cell_at(input::mouse_state.x, input::mouse_state.y, column, row)) return;
    const MapCell c = work_map.at(column, row);
    if (cell_empty(c) || cell_tile(c) >= tile_count) return;
    current_tile = static_cast<uint16_t>(cell_tile(c));
    brush = cell_orientation(c);
}

void scroll(int columns, int rows) {
    view.column += columns;
    view.row += rows;
    keep_view_inside();
}

// A side typed: 0 (Esc, nothing typed) keeps it, more than the limit is the
// limit.
int side_typed(int typed, int side) { return typed == 0 ? side : std::min(typed, MAP_SIDE_LIMIT); }

void change_size() {
    const int width = side_typed(prompt_map_side(false), work_map.width);
    const int height = side_typed(prompt_map_side(true), work_map.height);
    if (width == work_map.width && height == work_map.height) return;
    if (const int cut = map_cells_cut(work_map, width, height); cut > 0) {
        char line[48];
        std::snprintf(line, sizeof line, "%s %d", static_cast<const char*>(MAP_CELLS_CUT), cut);
        if (!confirm_box(line, MAP_SIZE_QUESTION)) return;
    }
    begin_step(StepScope::Map);
    resize_map(work_map, width, height);
    end_step();
    keep_view_inside();
}

// A key that opens a box: the buttons up first (a held one would answer
// it), and the keys pressed while it was open are dropped.
void in_a_box(void (*run)()) {
    input::wait_button_release(input::LEFT_BUTTON | input::RIGHT_BUTTON);
    run();
    drop_undo_keys();
}

enum class KeyResult { Stay, Leave, Redraw };

KeyResult take_key(int key) {
    using namespace platform;
    switch (key) {
        case SHORTCUT_M:
        case SHORTCUT_ESC: return KeyResult::Leave;
        case SHORTCUT_UNDO:
        case SHORTCUT_REDO: undo_key(key); return KeyResult::Redraw;
        case SHORTCUT_P: pick_under_pointer(); break;
        case SHORTCUT_H: brush = flipped_horizontally(brush); break;
        case SHORTCUT_V: brush = flipped_vertically(brush); break;
        case SHORTCUT_R: brush = turned_clockwise(brush); break;
        case SHORTCUT_SHIFT_R: brush = turned_anticlockwise(brush); break;
        case SHORTCUT_LEFT: scroll(-1, 0); break;
        case SHORTCUT_RIGHT: scroll(1, 0); break;
        case SHORTCUT_UP: scroll(0, -1); break;
        case SHORTCUT_DOWN: scroll(0, 1); break;
        case SHORTCUT_SHIFT_LEFT: scroll(-MAP_VIEW_COLUMNS, 0); break;
        case SHORTCUT_SHIFT_RIGHT: scroll(MAP_VIEW_COLUMNS, 0); break;
        case SHORTCUT_SHIFT_UP: scroll(0, -MAP_VIEW_ROWS); break;
        case SHORTCUT_SHIFT_DOWN: scroll(0, MAP_VIEW_ROWS); break;
        case SHORTCUT_PAGE_DOWN:
            if (current_tile + 1 < tile_count) ++current_tile;
            break;
        case SHORTCUT_PAGE_UP:
            if (current_tile > 0) --current_tile;
            break;
        case SHORTCUT_S: in_a_box(change_size); break;
        case SHORTCUT_CTRL_S: in_a_box(save_to_work_file); break;
        default: break;
    }
    return KeyResult::Stay;
}

}  // namespace

MapViewPlace map_view_place() { return view; }

uint8_t map_brush() { return brush; }

void reset_map_view() { view = {0, 0}; }

void start_map_screen() {
    reset_map_view();
    brush = 0;
}

void map_screen() {
    using namespace input;
    keep_view_inside();
    gfx::ScreenPasses passes;
    Shown shown{}, now{};
    bool anew = true;
    PointStroke at;
    for (;;) {
        for (int key; (key = platform::console().read_shortcut()) != platform::SHORTCUT_NONE;) {
            // A key ends the stroke: it is a step of its own.
            end_gesture();
            at = {};
            const KeyResult result = take_key(key);
            if (result == KeyResult::Leave) return;
            // Undo and redo may change tiles as well as cells.
            if (result == KeyResult::Redraw) anew = true;
        }

        // An undone change of size may have left the view beyond the map.
        keep_view_inside();
        take_shown(now);
        const bool moved = now.origin.column != shown.origin.column || now.origin.row != shown.origin.row ||
                           now.width != shown.width || now.height != shown.height;
        passes.draw(
            FrameBuffer, 0, 0, gfx::SCREEN_WIDTH - 1, gfx::SCREEN_HEIGHT - 1,
            anew || moved ? gfx::COMPOSED_ANEW : gfx::NOTHING_NEW, [&now](uint8_t* f) { compose(now, f); },
            [&now, &shown](uint8_t* f) { touch_up(now, shown, f); }, "map screen");
        shown = now;
        anew = false;
        draw_mouse_cursor(FrameBuffer);
        passes.present(FrameBuffer);

        if (mouse_buttons(LEFT_BUTTON)) {
            stroke(at, make_cell(current_tile, brush), LEFT_BUTTON);
        } else if (mouse_buttons(RIGHT_BUTTON)) {
            stroke(at, EMPTY_CELL, RIGHT_BUTTON);
        } else {
            end_gesture();
            at = {};
        }
        keep_work_safe();
    }
}

}  // namespace app
