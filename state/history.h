// The undo history of the work (state::work) and its map (state::work_map,
// state/map.h). A step is one action of the user's: a painting gesture, a
// stroke on the map or a menu command. At its start a copy is taken of what
// it may change (the current tile, rows of the map, or the whole work with
// the map); at its end the copy is compared with the work and the map, and
// only the bytes that differ are kept. A step that changed nothing is no
// step, whatever the command was.
//
// A step keeps the bytes of the other side: before an undo, the bytes as they
// were before the step; after it, the bytes as they were after. Undo and redo
// swap them with the work's, so memory holds one copy of what changed, and a
// change made outside any step (a save writes the record's signature and
// colours) is carried along instead of being overwritten.
//
// The saved point is a position in the history, so that the work's saved
// state (state/work_status.h) is known without comparing the work.
#pragma once

#include <cstddef>
#include <cstdint>

namespace state {

// The history holds at most this many steps and this many bytes of
// allocated memory for them; past either, the oldest steps are dropped.
inline constexpr int HISTORY_STEP_LIMIT = 10000;
inline constexpr size_t HISTORY_BYTE_LIMIT = size_t{32} << 20;

// What a step may change, copied when it begins.
enum class StepScope {
    CurrentTile,  // a painting gesture: the current tile alone
    Work,         // a menu command: the whole work and the map
    Map,          // a change of the map's size: the map alone
    MapRows,      // begun by begin_map_rows_step only
};

// Begins a step (ending one still open). The current tile is noted as the
// one to show when the step is undone.
void begin_step(StepScope scope);
// Begins a step that may change the cells of the map's rows first_row to
// last_row alone (a stroke on the map screen, inside the rows it shows).
void begin_map_rows_step(int first_row, int last_row);
bool step_open();
// Ends the open step, if any: the changed bytes become a step, which drops
// the steps that could be redone. The current tile is noted as the one to
// show when the step is redone.
void end_step();

// Bytes of the work rewritten by no act of the user's (the save writes its
// signature and colours into the record): an open step takes them as they
// now are, so that they make no step of their own.
void note_work_rewritten(const void* at, size_t size);

// One step back or forward, ending an open step first. The current tile
// becomes the one noted for the step, below tile_count. palette_changed
// tells the caller to program the display's colour table anew.
struct StepApplied {
    bool done = false;  // false: nothing to undo or redo, nothing changed
    bool palette_changed = false;
    bool map_changed = false;
};
StepApplied undo_step();
StepApplied redo_step();

size_t undo_steps_held();
size_t redo_steps_held();
// The memory allocated for the steps held, as the allocator counts it.
size_t history_bytes();

// An empty history whose saved point is the work as it stands.
void clear_history();

}  // namespace state
