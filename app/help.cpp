#include "app/help.h"

#include <iterator>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/johab.h"
#include "gfx/text.h"
#include "input/mouse.h"
#include "platform/devices/devices.h"
#include "state/interface_colours.h"
#include "state/state.h"

namespace app {

using namespace state;

const ScreenLine HELP_LINES[4] = {
    {30, "도움말이라...."_johab},
    {50, "알아서 하슈..."_johab},
    {70, "그런데.. SVGA 테스트좀 해주세요..(안되면 메일주세요.^^;)"_johab},
    {110, "아무 마우스버튼이나....(키 누르면 포맷됨)"_johab},
};

const ScreenLine CREDITS_LINES[2] = {
    {30, "알아서 뭐하시게요?"_johab},
    {90, "아무 마우스버튼이나....(키 누르면 포맷됨)"_johab},
};

namespace {

// The pauses block: nothing is read while a line waits, so a click counts
// only if the button is still down when the final wait begins.
void show_lines(const ScreenLine* lines, int count) {
    using namespace input;
    mouse_set_position(460, 240);
    wait_button_release(LEFT_BUTTON);
    gfx::clear_frame(BACKGROUND, FrameBuffer);
    for (int i = 0; i < count; ++i) {
        gfx::draw_text(SCREEN_LINE_X, lines[i].y, lines[i].text, WHITE, 0, FrameBuffer);
        gfx::present_frame(FrameBuffer);
        if (i + 1 < count) platform::clock().pause_ms(LINE_PAUSE_MS);
    }
    wait_button_press(LEFT_BUTTON | RIGHT_BUTTON);
    mouse_set_position(460, 240);
}

}  // namespace

void show_help() { show_lines(HELP_LINES, static_cast<int>(std::size(HELP_LINES))); }
void show_credits() { show_lines(CREDITS_LINES, static_cast<int>(std::size(CREDITS_LINES))); }

}  // namespace app
