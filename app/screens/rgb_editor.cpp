#include "app/screens/rgb_editor.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "colour/palette.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/language.h"
#include "gfx/text.h"
#include "input/fields.h"
#include "state/interface_colours.h"
#include "state/state.h"

namespace app {

using namespace state;

namespace {

constexpr int16_t ROW_Y[3] = {26, 53, 79};

// A component in decimal, centred on column 120 of the left half.
void draw_current_value(int value, int16_t y, uint8_t* frame) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%d", value);
    const auto x = static_cast<int16_t>(120 - 4 * static_cast<int>(std::strlen(digits)));
    gfx::draw_text(x, y, digits, RED_TEXT, 0, frame);
}

void draw_editor_box(uint8_t e, uint8_t* frame) {
    gfx::fill_box(0, 0, 320, 100, BACKGROUND, frame);
    gfx::draw_box(0, 0, 320, 100, WHITE, frame);
    gfx::draw_box(1, 1, 319, 99, WHITE, frame);
    gfx::draw_line(160, 0, 160, 100, WHITE, frame);
    gfx::draw_line(0, 20, 320, 20, WHITE, frame);
    gfx::draw_line(80, 20, 80, 100, WHITE, frame);
    gfx::draw_line(240, 20, 240, 100, WHITE, frame);
    for (const int16_t y : {int16_t{47}, int16_t{73}}) {
        gfx::draw_line(0, y, 160, y, WHITE, frame);
        gfx::draw_line(160, y, 320, y, WHITE, frame);
    }
    gfx::draw_text(48, 3, TR("이전 RGB"), e, 0, frame);
    const char* labels[3] = {TR("R"), TR("G"), TR("B")};
    for (int row = 0; row < 3; ++row)
        gfx::draw_text(36, ROW_Y[row], labels[row], COMPONENT_TEXT[row], 0, frame);
    for (int row = 0; row < 3; ++row)
        gfx::draw_text(196, ROW_Y[row], labels[row], COMPONENT_TEXT[row], 0, frame);
    draw_current_value(Palette[e].red, ROW_Y[0], frame);
    draw_current_value(Palette[e].green, ROW_Y[1], frame);
    draw_current_value(Palette[e].blue, ROW_Y[2], frame);
    gfx::draw_text(208, 3, TR("바꿀 RGB"), e, 0, frame);
}

}  // namespace

void edit_rgb(int which) {
    const uint8_t e = which == 0 ? left_colour : right_colour;
    if (e == BACKGROUND) return;  // the background of every screen is never edited

    uint8_t* frame = FrameBuffer;
    draw_editor_box(e, frame);
    gfx::present_frame(frame);
    input::discard_typed_keys();

    char typed[3][20] = {};
    int value[3];
    for (int row = 0; row < 3; ++row)
        value[row] = input::read_number_field(245, ROW_Y[row], typed[row], 3, COMPONENT_TEXT[row], BACKGROUND);

    // 0 (also from Esc or an empty field) keeps the component; larger
    // numbers than a component holds wrap to their low 8 bits.
    uint8_t* component[3] = {&Palette[e].red, &Palette[e].green, &Palette[e].blue};
    for (int row = 0; row < 3; ++row)
        if (value[row] != 0) *component[row] = static_cast<uint8_t>(value[row] & 0xFF);

    colour::set_palette(Palette);
}

}  // namespace app
