// The keys of the editor screen itself: tile transforms and the flood fill,
// the colour swap, the seamless preview, and keys for the menu's commands.
// The original read the keyboard only in its fields; these keys arrive
// apart, as shortcut keys (platform/devices.h), and only the editor screen
// acts on them. Pressed in a field, the menu, a box, the browser, help or
// the picture pick they are dropped when that screen returns, and type
// there what they always typed (the picture pick reads keys of its own,
// the arrows among them: app/screens/picture_pick.h).
#pragma once

namespace app {

// At the start of a turn of the editor screen: every key pressed since the
// last turn, in order, an open gesture ended first. After a key that ran a
// screen of its own, the keys pressed meanwhile are dropped.
void take_editor_keys();

// F and Shift+F: the cell under the pointer as last polled (the cursor
// stands there in the frame shown), or nothing off the canvas.
void fill_under_pointer(int which);  // 0: left_colour, 1: right_colour

}  // namespace app
