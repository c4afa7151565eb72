#include "app/screens/dialogs.h"

#include <cstdint>
#include <cstring>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/language.h"
#include "gfx/screen_passes.h"
#include "gfx/text.h"
#include "input/fields.h"
#include "input/mouse.h"
#include "state/interface_colours.h"
#include "state/state.h"

namespace app {

using namespace state;
using input::LEFT_BUTTON;
using input::RIGHT_BUTTON;

namespace {

// The notice and the question share their box: two lines of text above a
// rule, and the answers below it, in the background colour on white.
constexpr uint8_t INK = BACKGROUND;

void draw_question_box(const char* line1, const char* line2, uint8_t* frame) {
    gfx::fill_box(460, 313, 639, 370, WHITE, frame);
    gfx::draw_box(461, 314, 638, 369, INK, frame);
    gfx::draw_text(464, 317, line1, INK, 0, frame);
    gfx::draw_text(464, 333, line2, INK, 0, frame);
    gfx::draw_line(461, 351, 638, 351, INK, frame);
}

void draw_notice(const char* line1, const char* line2, uint8_t* frame) {
    draw_question_box(line1, line2, frame);
    gfx::draw_text(534, 353, TR("확인"), INK, 0, frame);
}

void draw_question(const char* line1, const char* line2, uint8_t* frame) {
    draw_question_box(line1, line2, frame);
    gfx::draw_line(550, 351, 550, 369, INK, frame);
    gfx::draw_text(497, 353, TR("예"), INK, 0, frame);
    gfx::draw_text(570, 353, TR("아니오"), INK, 0, frame);
}

// A prompt box: a box with two frames, a title above a rule, and the field
// below it. The two boxes of the editor differ in every figure.
struct PromptBox {
    int16_t x1, y1, x2, y2;  // filled with the background
    uint8_t outer, inner;    // the two frames, the inner one a pixel inside
    int16_t rule_y, rule_x2;  // the rule under the title runs from x1
    int16_t title_x, title_y;
    gfx::Text title;
    int16_t field_x, field_y;
};

constexpr PromptBox FILE_NAME_BOX = {240, 215, 400, 265, FILE_BOX_OUTER, FILE_BOX_INNER, 239, 399,
                                     244, 220, TR("파일 이름은?"), 244, 245};
constexpr PromptBox THRESHOLD_BOX = {250, 218, 390, 262, WHITE, WHITE, 238, 390,
                                     252, 221, TR("최적화정도(1~99)"), 252, 242};
constexpr PromptBox MAP_WIDTH_BOX = {250, 218, 390, 262, WHITE, WHITE, 238, 390,
                                     252, 221, TR("지도 너비(1~1024)"), 252, 242};
constexpr PromptBox MAP_HEIGHT_BOX = {250, 218, 390, 262, WHITE, WHITE, 238, 390,
                                      252, 221, TR("지도 높이(1~1024)"), 252, 242};

void draw_prompt_box(const PromptBox& b, uint8_t* frame) {
    gfx::fill_box(b.x1, b.y1, b.x2, b.y2, BACKGROUND, frame);
    gfx::draw_box(b.x1, b.y1, b.x2, b.y2, b.outer, frame);
    gfx::draw_box(static_cast<int16_t>(b.x1 + 1), static_cast<int16_t>(b.y1 + 1),
                  static_cast<int16_t>(b.x2 - 1), static_cast<int16_t>(b.y2 - 1), b.inner, frame);
    gfx::draw_line(b.x1, b.rule_y, b.rule_x2, b.rule_y, WHITE, frame);
    gfx::draw_text(b.title_x, b.title_y, b.title, WHITE, 0, frame);
    gfx::present_frame(frame);
}

}  // namespace

void show_notice(const char* line1, const char* line2) {
    input::wait_button_release(LEFT_BUTTON);
    gfx::ScreenPasses passes;
    auto draw = [line1, line2](uint8_t* frame) { draw_notice(line1, line2, frame); };
    for (;;) {
        // A cursor that strays outside the box stays there, as it would when
        // the box alone is drawn again.
        passes.draw(FrameBuffer, 460, 313, 639, 370, gfx::NOTHING_NEW, draw, "notice box");
        input::draw_mouse_cursor(FrameBuffer);
        passes.present(FrameBuffer);
        if (input::mouse_buttons(LEFT_BUTTON | RIGHT_BUTTON)) break;
    }
    input::wait_button_release(LEFT_BUTTON | RIGHT_BUTTON);
}

bool confirm_box(const char* line1, const char* line2) {
    uint8_t* frame = FrameBuffer;
    // Keeps the whole pointer image inside the box, which alone is redrawn.
    input::mouse_set_range(460, 313, 624, 355);
    bool yes;
    gfx::ScreenPasses passes;
    auto draw = [line1, line2](uint8_t* f) { draw_question(line1, line2, f); };
    for (;;) {
        passes.draw(frame, 460, 313, 639, 370, gfx::NOTHING_NEW, draw, "question box");
        input::draw_mouse_cursor(frame);
        passes.present(frame);
        if (!input::mouse_buttons(LEFT_BUTTON)) continue;
        const int x = input::mouse_state.x, y = input::mouse_state.y;
        // The yes test comes first: x = 550 answers yes.
        if (x >= 461 && x <= 550 && y >= 351 && y <= 369) {
            yes = true;
            break;
        }
        if (x >= 550 && x <= 639 && y >= 351 && y <= 369) {
            yes = false;
            break;
        }
    }
    input::wait_button_release(LEFT_BUTTON);
    input::mouse_set_range(0, 0, 639, 479);
    return yes;
}

void prompt_file_name(char* name) {
    std::memset(name, 0, FILE_NAME_MAX + 1);
    draw_prompt_box(FILE_NAME_BOX, FrameBuffer);
    input::discard_typed_keys();
    input::read_text_field(FILE_NAME_BOX.field_x, FILE_NAME_BOX.field_y, name, FILE_NAME_MAX, WHITE, BACKGROUND);
}

int prompt_merge_threshold() {
    draw_prompt_box(THRESHOLD_BOX, FrameBuffer);
    input::discard_typed_keys();
    char typed[3] = {};
    return input::read_number_field(THRESHOLD_BOX.field_x, THRESHOLD_BOX.field_y, typed, 2, WHITE, BACKGROUND);
}

int prompt_map_side(bool height) {
    const PromptBox& box = height ? MAP_HEIGHT_BOX : MAP_WIDTH_BOX;
    draw_prompt_box(box, FrameBuffer);
    input::discard_typed_keys();
    char typed[5] = {};
    return input::read_number_field(box.field_x, box.field_y, typed, 4, WHITE, BACKGROUND);
}

}  // namespace app
