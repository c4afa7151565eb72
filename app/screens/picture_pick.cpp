#include "app/screens/picture_pick.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "app/commands/undo.h"
#include "colour/palette.h"
#include "colour/pictures.h"
#include "colour/sheet.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/language.h"
#include "gfx/screen_passes.h"
#include "gfx/text.h"
#include "input/mouse.h"
#include "platform/devices/devices.h"

namespace app {

using namespace state;
using colour::PICTURE_HEIGHT;
using colour::PICTURE_WIDTH;

namespace {

bool grid_snap = false;  // for the rest of the run

constexpr int PIECE = 16;
// The pointer reaches the screen's right and bottom edges, where the square
// would leave the screen; a pick there takes the last piece inside it.
constexpr int LAST_PIECE_X = PICTURE_WIDTH - PIECE;   // 624
constexpr int LAST_PIECE_Y = PICTURE_HEIGHT - PIECE;  // 464
constexpr uint8_t SQUARE = 254;                       // as the pick cursor's
// The line: a row of text with a blank row of its paper above and below.
constexpr int LINE_HEIGHT = 18;

// While the square is snapped it is drawn with the picture, and the
// pointer itself shows nothing.
const std::array<uint8_t, input::CURSOR_SIZE * input::CURSOR_SIZE> no_cursor = [] {
    std::array<uint8_t, input::CURSOR_SIZE * input::CURSOR_SIZE> c{};
    c.fill(input::CURSOR_TRANSPARENT);
    return c;
}();

struct Cell {
    int column = -1, row = -1;
    bool operator==(const Cell&) const = default;
};

// The cell under the pointer at (x, y) of the screen, within the picture's
// grid.
Cell cell_under(const colour::Picture& picture, const PickState& s, int x, int y) {
    x = std::clamp(x, 0, PICTURE_WIDTH - 1), y = std::clamp(y, 0, PICTURE_HEIGHT - 1);
    return {std::min((s.view_x + x) / PIECE, colour::sheet_columns(picture) - 1),
            std::min((s.view_y + y) / PIECE, colour::sheet_rows(picture) - 1)};
}

// The entry of `palette` nearest to c, the lowest of two as near.
uint8_t nearest_entry(const Rgb* palette, Rgb c) {
    int best = 0;
    for (int i = 1; i < PALETTE_SIZE; ++i)
        if (colour::colour_distance(palette[i], c) < colour::colour_distance(palette[best], c)) best = i;
    return static_cast<uint8_t>(best);
}

// The line that says which colour mode is on, and the snapped cell.
void label_text(const PickState& s, const Cell& cell, char* out, size_t room) {
    const char* mode = s.keep_colours ? TR("내 색 유지") : TR("새 색 허용");
    if (cell.column < 0) {
        std::snprintf(out, room, "%s", mode);
    } else {
        std::snprintf(out, room, "%s  %s %d,%d", mode, static_cast<const char*>(TR("칸")), cell.column, cell.row);
    }
}

int16_t s16(int v) { return static_cast<int16_t>(v); }

// The outline just outside the cell, as far as it lies on the screen.
void draw_square(const PickState& s, const Cell& cell, uint8_t* frame) {
    const int x1 = cell.column * PIECE - s.view_x - 1, y1 = cell.row * PIECE - s.view_y - 1;
    const int x2 = x1 + PIECE + 1, y2 = y1 + PIECE + 1;
    const int cx1 = std::max(x1, 0), cx2 = std::min(x2, PICTURE_WIDTH - 1);
    const int cy1 = std::max(y1, 0), cy2 = std::min(y2, PICTURE_HEIGHT - 1);
    if (cx1 > cx2 || cy1 > cy2) return;
    if (y1 >= 0) gfx::fill_box(s16(cx1), s16(y1), s16(cx2), s16(y1), SQUARE, frame);
    if (y2 < PICTURE_HEIGHT) gfx::fill_box(s16(cx1), s16(y2), s16(cx2), s16(y2), SQUARE, frame);
    if (x1 >= 0) gfx::fill_box(s16(x1), s16(cy1), s16(x1), s16(cy2), SQUARE, frame);
    if (x2 < PICTURE_WIDTH) gfx::fill_box(s16(x2), s16(cy1), s16(x2), s16(cy2), SQUARE, frame);
}

void scroll(PickState& s, const colour::Picture& picture, int dx, int dy) {
    s.view_x = std::clamp(s.view_x + dx, 0, std::max(0, picture.width - PICTURE_WIDTH));
    s.view_y = std::clamp(s.view_y + dy, 0, std::max(0, picture.height - PICTURE_HEIGHT));
}

// The piece under the square at (x, y) of the screen: the picture's own
// colours where it has them, elsewhere the colour shown there.
void take_from_screen(const PickPicture& p, const PickState& s, int x, int y, PickResult& r) {
    const colour::Picture& picture = *p.picture;
    for (int i = 0; i < PIECE; ++i)
        for (int j = 0; j < PIECE; ++j) {
            const int px = s.view_x + x + j, py = s.view_y + y + i, at = j * PIECE + i;
            if (picture.inside(px, py)) {
                r.piece[at] = picture.colour(px, py);
                r.clear[at] = picture.clear(px, py);
            } else {
                r.piece[at] = p.palette[BackdropBuffer[(y + i) * PICTURE_WIDTH + x + j]];
                r.clear[at] = 0;
            }
        }
}

}  // namespace

void forget_grid_snap() { grid_snap = false; }

void show_view(const PickPicture& p, const PickState& s) {
    const colour::Picture& picture = *p.picture;
    const int rows = std::min(PICTURE_HEIGHT, picture.height - s.view_y);
    const int columns = std::min(PICTURE_WIDTH, picture.width - s.view_x);
    for (int y = 0; y < rows; ++y)
        std::memcpy(BackdropBuffer + y * PICTURE_WIDTH, p.shown + size_t(s.view_y + y) * picture.width + s.view_x,
                    size_t(columns));
}

PickResult run_picture_pick(const PickPicture& p, PickState& s) {
    using namespace input;
    using namespace platform;
    const colour::Picture& picture = *p.picture;
    const uint8_t ink = nearest_entry(p.palette, {255, 255, 255});
    const uint8_t paper = nearest_entry(p.palette, {0, 0, 0});
    PickResult result;
    // The letters of the name typed for the picture (and the keys of the
    // question before it) were shortcut keys too: none is this screen's.
    drop_undo_keys();
    mouse_set_cursor(grid_snap ? no_cursor.data() : pick_cursor);
    gfx::ScreenPasses passes;
    Cell shown_cell;
    bool shown_at_top = false;
    for (;;) {
        bool changed = false;
        const int old_x = s.view_x, old_y = s.view_y;
        for (int key; (key = console().read_shortcut()) != SHORTCUT_NONE;) {
            switch (key) {
                case SHORTCUT_LEFT: scroll(s, picture, -PIECE, 0); break;
                case SHORTCUT_RIGHT: scroll(s, picture, PIECE, 0); break;
                case SHORTCUT_UP: scroll(s, picture, 0, -PIECE); break;
                case SHORTCUT_DOWN: scroll(s, picture, 0, PIECE); break;
                case SHORTCUT_SHIFT_LEFT: scroll(s, picture, -PICTURE_WIDTH, 0); break;
                case SHORTCUT_SHIFT_RIGHT: scroll(s, picture, PICTURE_WIDTH, 0); break;
                case SHORTCUT_SHIFT_UP: scroll(s, picture, 0, -PICTURE_HEIGHT); break;
                case SHORTCUT_SHIFT_DOWN: scroll(s, picture, 0, PICTURE_HEIGHT); break;
                case SHORTCUT_G:
                    grid_snap = !grid_snap;
                    mouse_set_cursor(grid_snap ? no_cursor.data() : pick_cursor);
                    break;
                case SHORTCUT_K: s.keep_colours = !s.keep_colours; break;
                case SHORTCUT_A: result.answer = PickAnswer::WholeSheet; return result;
                case SHORTCUT_SHIFT_A: result.answer = PickAnswer::WholeSheetIntoMap; return result;
                case SHORTCUT_ESC: return result;
                default: continue;  // no key of this screen
            }
            s.keys_used = changed = true;
        }
        if (s.view_x != old_x || s.view_y != old_y) show_view(p, s);

        // The picture with the snapped square and the line over it.
        const Cell cell = grid_snap ? cell_under(picture, s, mouse_state.x, mouse_state.y) : Cell{};
        const bool at_top = mouse_state.y >= PICTURE_HEIGHT / 2;
        const bool line = s.keys_used || grid_snap;
        changed |= cell != shown_cell || (line && at_top != shown_at_top);
        passes.draw(
            FrameBuffer, 0, 0, PICTURE_WIDTH - 1, PICTURE_HEIGHT - 1, changed ? gfx::COMPOSED_ANEW : gfx::NOTHING_NEW,
            [&](uint8_t* f) {
                gfx::copy_frame(BackdropBuffer, f);
                if (grid_snap) draw_square(s, cell, f);
                if (!line) return;
                char text[96];
                label_text(s, cell, text, sizeof text);
                const int y = at_top ? 0 : PICTURE_HEIGHT - LINE_HEIGHT;
                const int width = 8 * static_cast<int>(std::strlen(text));
                gfx::fill_box(0, s16(y), s16(width + 3), s16(y + LINE_HEIGHT - 1), paper, f);
                gfx::draw_text(2, s16(y + 1), text, ink, 0, f);
            },
            "picture pick");
        shown_cell = cell;
        shown_at_top = at_top;
        draw_mouse_cursor(FrameBuffer);
        passes.present(FrameBuffer);

        if (mouse_buttons(LEFT_BUTTON)) {
            wait_button_release(LEFT_BUTTON);
            result.answer = PickAnswer::Piece;
            if (grid_snap) {
                colour::picture_piece(picture, shown_cell.column * PIECE, shown_cell.row * PIECE, result.piece,
                                      result.clear);
            } else {
                // Where the square stood when the press was seen; movement
                // while the button was held does not count.
                take_from_screen(p, s, std::clamp<int>(mouse_state.x, 0, LAST_PIECE_X),
                                 std::clamp<int>(mouse_state.y, 0, LAST_PIECE_Y), result);
            }
            return result;
        }
        if (mouse_buttons(RIGHT_BUTTON)) {
            wait_button_release(RIGHT_BUTTON);
            return result;
        }
    }
}

}  // namespace app
