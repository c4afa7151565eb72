#include "app/screens/help.h"

#include <iterator>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/language.h"
#include "gfx/text.h"
#include "input/mouse.h"
#include "platform/devices/devices.h"
#include "state/interface_colours.h"
#include "state/state.h"

namespace app {

using namespace state;

const ScreenLine HELP_LINES[4] = {
    {30, TR("도움말이라....")},
    {50, TR("알아서 하슈...")},
    {70, TR("그런데.. SVGA 테스트좀 해주세요..(안되면 메일주세요.^^;)")},
    {110, TR("아무 마우스버튼이나....(키 누르면 포맷됨)")},
};

const ScreenLine CREDITS_LINES[2] = {
    {30, TR("알아서 뭐하시게요?")},
    {90, TR("아무 마우스버튼이나....(키 누르면 포맷됨)")},
};

namespace {

void draw_lines(const ScreenLine* lines, int count) {
    for (int i = 0; i < count; ++i)
        gfx::draw_text(SCREEN_LINE_X, lines[i].y, lines[i].text, WHITE, 0, FrameBuffer);
}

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

// A translated page: everything at once, then a click.
void show_page(const ScreenLine* lines, int count, const ScreenLine* more = nullptr, int more_count = 0) {
    gfx::clear_frame(BACKGROUND, FrameBuffer);
    draw_lines(lines, count);
    draw_lines(more, more_count);
    gfx::present_frame(FrameBuffer);
    input::wait_button_press(input::LEFT_BUTTON | input::RIGHT_BUTTON);
}

}  // namespace

void show_help() {
    using namespace input;
    if (!gfx::interface_translated()) return show_lines(HELP_LINES, static_cast<int>(std::size(HELP_LINES)));
    mouse_set_position(460, 240);
    wait_button_release(LEFT_BUTTON);
    show_page(HELP_INTRO, HELP_INTRO_LINES, HELP_PAGE_1, HELP_PAGE_1_LINES);
    // The click that turned the page is over before the next page waits.
    wait_button_release(LEFT_BUTTON | RIGHT_BUTTON);
    show_page(HELP_PAGE_2, HELP_PAGE_2_LINES);
    mouse_set_position(460, 240);
}

void show_credits() {
    if (!gfx::interface_translated()) return show_lines(CREDITS_LINES, static_cast<int>(std::size(CREDITS_LINES)));
    input::mouse_set_position(460, 240);
    input::wait_button_release(input::LEFT_BUTTON);
    show_page(CREDITS_ABOUT, CREDITS_ABOUT_LINES);
    input::mouse_set_position(460, 240);
}

}  // namespace app
