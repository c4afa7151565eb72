// The editor screen: the enlarged canvas of the current tile, the colour
// swatches, the two painting colours with their components, the tile
// numbers beside a true-size preview, the tool selector and the menu box.
// The screen is redrawn from the EditorState at every turn; where each thing
// stands is the layout table, app/screens/editor_layout.h.
#pragma once

#include <cstdint>

namespace app {

// Clears the frame and draws what never changes (apart from the tool's name).
void draw_editor_frame();
// Draws everything that follows the state, and the credits line.
void draw_editor_contents();
// One turn of the main loop: the undo and redo keys, draw, act on the buttons
// (a gesture recorded as a step of the history), open the menu when the
// pointer rests on the menu box, present, wait for the retrace.
void editor_turn();
// A turn that acts on nothing: the screen as it stands (the credits line in
// its new colour) and the cursor, presented, and the retrace waited for, at
// the cost of an idle turn. For a command that waits with the editor screen
// showing (the desktop's file chooser).
void editor_still_turn();

}  // namespace app
