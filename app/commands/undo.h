// Undo and redo in the editor screen: the painting gestures and the menu's
// commands recorded as steps of the work's history (state/history.h), and
// the shortcut keys that walk it.
//
// A gesture runs from the press of a button on the screen to its release:
// a point-tool stroke over many turns, or the drag of a two-corner tool
// inside one. A command is one call of a menu command. Either is a step only
// if it changed the work.
#pragma once

namespace app {

// The undo or redo key (SHORTCUT_UNDO, SHORTCUT_REDO) acted on, an open
// gesture ended first; false, and nothing done, for any other key. The
// editor screen's keys (app/screens/editor_keys.h) and the seamless preview read
// them.
bool undo_key(int key);
// After a nested screen (the menu, a drag, a box) has run inside a turn:
// the shortcut keys pressed meanwhile are dropped, not acted on later.
void drop_undo_keys();

// A turn with a button down begins a gesture, unless one is open; one
// without, or a drag that saw its button released, ends it.
void continue_gesture();
void end_gesture();
bool gesture_open();

// Runs a menu command as one step.
void run_command(void (*command)());
// Runs a command on the current tile alone as one step.
void run_tile_command(void (*command)());

}  // namespace app
