#include "app/commands/undo.h"

#include "colour/palette.h"
#include "platform/devices/devices.h"
#include "state/history.h"
#include "state/state.h"

namespace app {

bool undo_key(int key) {
    if (key != platform::SHORTCUT_UNDO && key != platform::SHORTCUT_REDO) return false;
    end_gesture();
    const state::StepApplied applied = key == platform::SHORTCUT_UNDO ? state::undo_step() : state::redo_step();
    // The display's colours follow the palette as after every command.
    if (applied.palette_changed) colour::set_palette(state::Palette);
    return true;
}

void drop_undo_keys() {
    while (platform::console().read_shortcut() != platform::SHORTCUT_NONE) {
    }
}

void continue_gesture() {
    if (!state::step_open()) state::begin_step(state::StepScope::CurrentTile);
}

void end_gesture() { state::end_step(); }

bool gesture_open() { return state::step_open(); }

void run_command(void (*command)()) {
    state::begin_step(state::StepScope::Work);
    command();
    state::end_step();
}

void run_tile_command(void (*command)()) {
    state::begin_step(state::StepScope::CurrentTile);
    command();
    state::end_step();
}

}  // namespace app
