#include "colour/import.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/notice.h"
#include "state/state.h"
#include "colour/allocate.h"
#include "colour/pictures.h"
#include "gfx/display.h"
#include "gfx/johab.h"
#include "input/fields.h"
#include "input/mouse.h"

namespace colour {

using namespace state;

namespace {

constexpr int PIECE = 16;
// The pointer reaches the screen's right and bottom edges, where the square
// would leave the buffer; a pick there takes the last piece inside it.
constexpr int16_t LAST_PIECE_X = PICTURE_WIDTH - PIECE;   // 624
constexpr int16_t LAST_PIECE_Y = PICTURE_HEIGHT - PIECE;  // 464

// The picture's colours, held while the command runs.
Rgb picture_palette[PALETTE_SIZE];

void show_palette_again() {
    set_palette(Palette);
    input::mouse_set_cursor(input::arrow_cursor);
}

}  // namespace

void import_picture(PictureReader reader) {
    using namespace input;
    char name[FILE_NAME_MAX + 1];
    prompt_file_name(name);
    if (name[0] == 0) return;

    if (!reader(name, picture_palette, state::BackdropBuffer)) {
        set_palette(Palette);
        constexpr const char* message = "그림을 열 수 없습니다"_johab;
        static_assert(std::char_traits<char>::length(message) <= 21);
        app::show_notice(message, name);
        return;
    }

    mouse_set_cursor(pick_cursor);
    for (;;) {
        std::memcpy(state::FrameBuffer, state::BackdropBuffer, PICTURE_SIZE);
        draw_mouse_cursor(state::FrameBuffer);
        gfx::present_frame(state::FrameBuffer);
        if (mouse_buttons(LEFT_BUTTON)) {
            wait_button_release(LEFT_BUTTON);
            break;
        }
        if (mouse_buttons(RIGHT_BUTTON)) {
            wait_button_release(RIGHT_BUTTON);
            show_palette_again();
            return;
        }
    }

    // Where the square stood when the press was seen; movement while the
    // button was held does not count.
    const int x = std::clamp<int16_t>(mouse_state.x, 0, LAST_PIECE_X);
    const int y = std::clamp<int16_t>(mouse_state.y, 0, LAST_PIECE_Y);
    show_palette_again();
    for (int i = 0; i < PIECE; ++i) {
        for (int j = 0; j < PIECE; ++j) {
            const uint8_t index = state::BackdropBuffer[(y + i) * PICTURE_WIDTH + x + j];
            state::import_rgb[j * PIECE + i] = picture_palette[index];
        }
    }
    import_piece_to_tile();
}

void import_pcx() { import_picture(load_pcx); }
void import_bmp() { import_picture(load_bmp); }

}  // namespace colour
