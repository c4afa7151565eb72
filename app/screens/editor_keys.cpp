#include "app/screens/editor_keys.h"

#include <utility>

#include "app/commands/chooser.h"
#include "app/screens/browser.h"
#include "app/screens/editor_layout.h"
#include "app/commands/file_commands.h"
#include "app/screens/help.h"
#include "app/screens/map_screen.h"
#include "app/screens/preview.h"
#include "app/commands/tile_commands.h"
#include "app/commands/tile_tools.h"
#include "app/commands/undo.h"
#include "input/mouse.h"
#include "platform/devices/devices.h"
#include "state/state.h"

namespace app {

using namespace platform;

namespace {

state::Tile& current() { return state::TileBank[state::current_tile]; }

// The keys' commands as plain functions, each run as one step.
template <void (*Transform)(state::Tile&)>
void on_current() {
    Transform(current());
}
template <int Dx, int Dy>
void shift_current() {
    shift_tile(current(), Dx, Dy);
}

void swap_colours() { std::swap(state::left_colour, state::right_colour); }

// How each kind of key runs.
enum class Step { None, Tile, Work };

struct Key {
    int code;
    void (*run)();
    Step step;
    bool opens_screen;
};

const Key KEYS[] = {
    {SHORTCUT_H, on_current<flip_horizontal>, Step::Tile, false},
    {SHORTCUT_V, on_current<flip_vertical>, Step::Tile, false},
    {SHORTCUT_R, on_current<turn_clockwise>, Step::Tile, false},
    {SHORTCUT_SHIFT_R, on_current<turn_anticlockwise>, Step::Tile, false},
    {SHORTCUT_LEFT, shift_current<-1, 0>, Step::Tile, false},
    {SHORTCUT_RIGHT, shift_current<1, 0>, Step::Tile, false},
    {SHORTCUT_UP, shift_current<0, -1>, Step::Tile, false},
    {SHORTCUT_DOWN, shift_current<0, 1>, Step::Tile, false},
    {SHORTCUT_F, [] { fill_under_pointer(0); }, Step::Tile, false},
    {SHORTCUT_SHIFT_F, [] { fill_under_pointer(1); }, Step::Tile, false},
    // The painting colours are no part of the work: no step, as a swatch pick.
    {SHORTCUT_X, swap_colours, Step::None, false},
    // The preview makes the steps of its strokes itself.
    {SHORTCUT_T, seamless_preview, Step::None, true},
    // So does the map screen.
    {SHORTCUT_M, map_screen, Step::None, true},
    {SHORTCUT_PAGE_DOWN, next_tile, Step::Work, true},
    {SHORTCUT_PAGE_UP, previous_tile, Step::Work, false},
    {SHORTCUT_CTRL_S, save_to_work_file, Step::Work, true},
    {SHORTCUT_CTRL_SHIFT_S, save_work_as_chosen, Step::Work, true},
    {SHORTCUT_CTRL_O, open_chosen_work, Step::Work, true},
    {SHORTCUT_CTRL_I, import_chosen_picture, Step::Work, true},
    {SHORTCUT_CTRL_N, new_work, Step::Work, false},
    {SHORTCUT_CTRL_C, copy_tile, Step::Work, false},
    {SHORTCUT_CTRL_V, paste_tile, Step::Work, false},
    {SHORTCUT_INSERT, insert_tile, Step::Work, false},
    {SHORTCUT_DELETE, delete_tile, Step::Work, true},
    {SHORTCUT_B, browse_tiles, Step::Work, true},
    {SHORTCUT_F1, show_help, Step::Work, true},
};

const Key* key_of(int code) {
    for (const Key& k : KEYS)
        if (k.code == code) return &k;
    return nullptr;
}

}  // namespace

void fill_under_pointer(int which) {
    const int x = input::mouse_state.x, y = input::mouse_state.y;
    if (!CANVAS_HIT.holds(x, y)) return;
    flood_fill(current(), CANVAS_GRID.column_of(x), CANVAS_GRID.row_of(y),
               which == 0 ? state::left_colour : state::right_colour);
}

void take_editor_keys() {
    if (take_dropped_file()) return;
    for (;;) {
        const int code = console().read_shortcut();
        if (code == SHORTCUT_NONE) return;
        if (undo_key(code)) continue;
        const Key* k = key_of(code);
        if (!k) continue;
        end_gesture();
        if (k->opens_screen) {
            // A box or screen would take a button held now for its answer.
            input::wait_button_release(input::LEFT_BUTTON | input::RIGHT_BUTTON);
        }
        switch (k->step) {
            case Step::None:
                k->run();
                break;
            case Step::Tile:
                run_tile_command(k->run);
                break;
            case Step::Work:
                run_command(k->run);
                break;
        }
        if (k->opens_screen) {
            drop_undo_keys();
            return;
        }
    }
}

}  // namespace app
