#include "app/screens/menu.h"

#include "app/screens/browser.h"
#include "app/commands/colour_commands.h"
#include "app/commands/file_commands.h"
#include "app/screens/help.h"
#include "app/commands/import.h"
#include "app/screens/rgb_editor.h"
#include "app/commands/tile_commands.h"
#include "app/commands/undo.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/language.h"
#include "gfx/screen_passes.h"
#include "gfx/text.h"
#include "input/mouse.h"
#include "state/interface_colours.h"
#include "state/state.h"

namespace app {

using namespace state;

namespace {

constexpr uint8_t L = input::LEFT_BUTTON, R = input::RIGHT_BUTTON;

// Columns: x = 460 to 549 and 549 to 639; row r: y = 241 + 24r to 265 + 24r.
constexpr int16_t LEFT_X1 = 460, LEFT_X2 = 549, RIGHT_X1 = 549, RIGHT_X2 = 639;
constexpr int16_t row_top(int r) { return static_cast<int16_t>(241 + 24 * r); }
constexpr int16_t row_bottom(int r) { return static_cast<int16_t>(265 + 24 * r); }

// A label stands 4 pixels below the top of its box, centred on x = 504 in
// the left column and 594 in the right one. Its room lies between the
// outlines, the divider and the separators (y = 264 + 24k) around it.
constexpr int16_t LEFT_CENTRE = 504, RIGHT_CENTRE = 594;
constexpr TextPlace label_place(int16_t centre, int x1, int x2, int r) {
    const auto top = static_cast<int16_t>(r == 0 ? MENU_PANEL_INNER.y1 + 1 : 241 + 24 * r);
    const auto bottom = static_cast<int16_t>(r == 9 ? MENU_PANEL_INNER.y2 - 1 : 263 + 24 * r);
    return {centre, static_cast<int16_t>(row_top(r) + 4), Anchor::Centred,
            {static_cast<int16_t>(x1), top, static_cast<int16_t>(x2), bottom}};
}

constexpr MenuCommand left(gfx::Text label, int r, uint8_t button, bool wait, void (*run)()) {
    const TextPlace place = label_place(LEFT_CENTRE, MENU_PANEL_INNER.x1 + 1, LEFT_X2 - 1, r);
    return {label, place, LEFT_X1, row_top(r), LEFT_X2, row_bottom(r), button, wait, run};
}
constexpr MenuCommand right(gfx::Text label, int r, uint8_t button, bool wait, void (*run)()) {
    const TextPlace place = label_place(RIGHT_CENTRE, RIGHT_X1 + 1, MENU_PANEL_INNER.x2 - 1, r);
    return {label, place, RIGHT_X1, row_top(r), RIGHT_X2, row_bottom(r), button, wait, run};
}

void quit() { running = 0; }

}  // namespace

const MenuCommand MENU_COMMANDS[MENU_COMMAND_COUNT] = {
    right(TR("끝내기"), 0, L, false, quit),
    left(TR("도움말"), 0, L, false, show_help),
    left(TR("제작팀"), 1, L, false, show_credits),
    right(TR("새작업"), 1, L, false, new_work),
    left(TR("저장하기"), 2, L, false, save_tile_file),
    right(TR("불러오기"), 2, L, false, load_tile_file),
    left(TR("다음타일"), 3, L, true, next_tile),
    right(TR("이전타일"), 3, L, true, previous_tile),
    left(TR("복사하기"), 4, L, true, copy_tile),
    right(TR("붙여넣기"), 4, L, true, paste_tile),
    left(TR("90도 회전"), 5, L, true, rotate_tile),
    right(TR("RGB 최적화"), 5, L, true, optimise_colours),
    left(TR("타일삭제"), 6, L, true, delete_tile),
    right(TR("타일삽입"), 6, L, true, insert_tile),
    left(TR("그림자"), 7, L, true, shadow_tile),
    right(TR("미리보기"), 7, L, true, browse_tiles),
    left(TR("타일도배"), 8, L, true, [] { fill_tile(0); }),
    right(TR("RGBEDIT"), 8, L, true, [] { edit_rgb(0); }),
    left(TR("Pcx 파일"), 9, L, true, import_pcx),
    right(TR("Bmp 파일"), 9, L, true, import_bmp),
    left(TR("타일도배"), 8, R, true, [] { fill_tile(1); }),
    right(TR("RGBEDIT"), 8, R, true, [] { edit_rgb(1); }),
};

namespace {

const MenuCommand* first_hit(int16_t x, int16_t y, uint8_t button) {
    for (const MenuCommand& c : MENU_COMMANDS)
        if (c.button == button && x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2) return &c;
    return nullptr;
}

// The twenty buttons are commands 1 to 20; their labels are drawn row by row,
// the left one first.
constexpr int LABEL_ORDER[20] = {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

}  // namespace

const MenuCommand* menu_command_at(int16_t x, int16_t y, uint8_t buttons) {
    const MenuCommand* c = (buttons & L) ? first_hit(x, y, L) : nullptr;
    if (!c && (buttons & R)) c = first_hit(x, y, R);
    return c;
}

void draw_menu_panel(uint8_t* buffer) {
    const Box& p = MENU_PANEL;
    gfx::fill_box(p.x1, p.y1, p.x2, p.y2, BACKGROUND, buffer);
    gfx::draw_box(p.x1, p.y1, p.x2, p.y2, WHITE, buffer);
    const Box& in = MENU_PANEL_INNER;
    gfx::draw_box(in.x1, in.y1, in.x2, in.y2, WHITE, buffer);
    gfx::draw_line(LEFT_X2, p.y1, LEFT_X2, p.y2, WHITE, buffer);
    for (int k = 0; k < 9; ++k) {
        const auto y = static_cast<int16_t>(264 + 24 * k);
        gfx::draw_line(in.x1, y, p.x2, y, WHITE, buffer);
    }
    for (int k : LABEL_ORDER) {
        const MenuCommand& c = MENU_COMMANDS[k];
        gfx::draw_text(c.place.left_of(c.label), c.place.y, c.label, WHITE, 0, buffer);
    }
}

void command_menu() {
    gfx::ScreenPasses passes;
    for (;;) {
        // The panel is the same at every pass.
        passes.draw(FrameBuffer, MENU_PANEL.x1, MENU_PANEL.y1, MENU_PANEL.x2, MENU_PANEL.y2, gfx::NOTHING_NEW,
                    draw_menu_panel, "command menu");
        input::draw_mouse_cursor(FrameBuffer);
        passes.present(FrameBuffer);

        const int16_t x = input::mouse_state.x, y = input::mouse_state.y;
        // The right button is read only when the left one runs nothing.
        const MenuCommand* c = menu_command_at(x, y, input::mouse_buttons(L));
        if (!c && input::mouse_buttons(R)) c = menu_command_at(x, y, R);
        if (c) {
            if (c->waits_for_release) input::wait_button_release(c->button);
            run_command(c->run);
            return;
        }
        if (!MENU_PANEL_INNER.holds(x, y)) return;
    }
}

}  // namespace app
