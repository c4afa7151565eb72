// The command menu: twenty buttons in two columns and ten rows over the
// lower right of the editor screen, opened by resting the pointer on the
// menu box. It runs its own loop until a command has run or the pointer
// leaves the panel.
#pragma once

#include <cstdint>

#include "app/screens/layout.h"
#include "gfx/language.h"

namespace app {

// The panel over the lower right of the editor screen: the outer outline,
// filled first, and the inner one, whose inside keeps the menu open.
inline constexpr Box MENU_PANEL = {459, 240, 639, 479};
inline constexpr Box MENU_PANEL_INNER = {460, 241, 638, 478};

// One command in the order the menu tests them. Neighbouring boxes share
// their edge lines; on a shared edge the command tested first wins.
struct MenuCommand {
    gfx::Text label;
    TextPlace place;         // the label's, centred in its column
    int16_t x1, y1, x2, y2;  // hit box, both corners included
    uint8_t button;          // mouse button mask that triggers it
    bool waits_for_release;
    void (*run)();
};
inline constexpr int MENU_COMMAND_COUNT = 22;
extern const MenuCommand MENU_COMMANDS[MENU_COMMAND_COUNT];

// The command a press at (x, y) runs: the first in test order whose box holds
// the point, for the left button when it is down (buttons bit 0), else for
// the right button; nullptr when none.
const MenuCommand* menu_command_at(int16_t x, int16_t y, uint8_t buttons);

// The panel and its labels, over what the frame (or another 640 x 480
// image) holds.
void draw_menu_panel(uint8_t* buffer);
void command_menu();

}  // namespace app
