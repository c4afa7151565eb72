#include "app/editor.h"

#include "app/state.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "input/mouse.h"

namespace app {

void editor_turn() {
    gfx::clear_frame(0, FrameBuffer);
    input::draw_mouse_cursor(FrameBuffer);
    gfx::present_frame(FrameBuffer);
    gfx::wait_vertical_retrace();
}

}  // namespace app
