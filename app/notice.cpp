/*
 * Draws a two-line message box over the screen at each pass until a button is pressed and
 * released.
 */
#include "app/notice.h"

#include "state/state.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/johab.h"
#include "gfx/text.h"
#include "input/mouse.h"

namespace app {

using namespace state;

void show_notice(const char* line1, const char* line2) {
    using namespace input;
    // Otherwise the press that chose the command would close the box after its first pass.
    wait_button_release(LEFT_BUTTON);
    for (;;) {
        gfx::fill_box(460, 313, 639, 370, 255, FrameBuffer);
        gfx::draw_box(461, 314, 638, 369, 0, FrameBuffer);
        gfx::draw_text(464, 317, line1, 0, 0, FrameBuffer);
        gfx::draw_text(464, 333, line2, 0, 0, FrameBuffer);
        gfx::draw_line(461, 351, 638, 351, 0, FrameBuffer);
        gfx::draw_text(534, 353, "확인"_johab, 0, 0, FrameBuffer);
        draw_mouse_cursor(FrameBuffer);
        gfx::present_frame(FrameBuffer);
        if (mouse_buttons(LEFT_BUTTON | RIGHT_BUTTON)) break;
    }
    // Keeps the closing press from reaching the screen that called.
    wait_button_release(LEFT_BUTTON | RIGHT_BUTTON);
}

}  // namespace app
