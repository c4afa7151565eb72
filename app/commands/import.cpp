#include "app/commands/import.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/screens/dialogs.h"
#include "app/commands/file_commands.h"
#include "colour/allocate.h"
#include "colour/palette.h"
#include "colour/pictures.h"
#include "colour/png_picture.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/language.h"
#include "gfx/screen_passes.h"
#include "input/mouse.h"
#include "state/state.h"

namespace app {

using namespace state;
using colour::PICTURE_HEIGHT;
using colour::PICTURE_SIZE;
using colour::PICTURE_WIDTH;
using colour::set_palette;

namespace {

constexpr int PIECE = 16;
// The pointer reaches the screen's right and bottom edges, where the square
// would leave the buffer; a pick there takes the last piece inside it.
constexpr int16_t LAST_PIECE_X = PICTURE_WIDTH - PIECE;   // 624
constexpr int16_t LAST_PIECE_Y = PICTURE_HEIGHT - PIECE;  // 464

// Decodes the picture into the BackdropBuffer: a PNG by its own reader
// whichever command was chosen, anything else by the command's. nullptr, or
// the notice that says why not.
const char* read_picture(colour::PictureReader reader, const char* path, Rgb* picture_palette,
                         colour::PictureColours& colours) {
    constexpr gfx::Text cannot_open = TR("그림을 열 수 없습니다");
    constexpr gfx::Text cannot_read = TR("그림을 읽지 못합니다");
    colours.width = colours.height = 0;
    if (!colour::is_png_file(path)) return reader(path, picture_palette, BackdropBuffer) ? nullptr : static_cast<const char*>(cannot_open);
    switch (colour::load_png(path, Palette[0], picture_palette, BackdropBuffer, colours)) {
        case colour::PngRead::Read: return nullptr;
        case colour::PngRead::NotOpened: return cannot_open;
        case colour::PngRead::Unreadable: break;
    }
    return cannot_read;
}

void show_palette_again() {
    set_palette(Palette);
    input::mouse_set_cursor(input::arrow_cursor);
}

// The first byte of every PCX file.
constexpr uint8_t PCX_MANUFACTURER = 0x0A;

// The flow of the commands once the picture's path is known; name is the
// notice's second line. tell: a picture refused is also named on stderr.
void pick_from(colour::PictureReader reader, const std::string& path, const char* name, bool tell) {
    using namespace input;
    // The picture's colours, held while the command runs, and a PNG's true
    // colours (1.2 MB, not for the stack).
    Rgb picture_palette[PALETTE_SIZE];
    const auto picture_colours = std::make_unique<colour::PictureColours>();
    if (const char* failure = read_picture(reader, path.c_str(), picture_palette, *picture_colours)) {
        set_palette(Palette);
        if (tell) std::fprintf(stderr, "%s: %s: the picture cannot be read\n", program_invocation_short_name, path.c_str());
        show_notice(failure, name);
        return;
    }
    // The picture's own colours, from before its first frame to the end of
    // the pick.
    set_palette(picture_palette);

    mouse_set_cursor(pick_cursor);
    static_assert(PICTURE_SIZE == gfx::SCREEN_SIZE);
    gfx::ScreenPasses passes;
    for (;;) {
        // The picture with the square over it.
        passes.draw(FrameBuffer, 0, 0, PICTURE_WIDTH - 1, PICTURE_HEIGHT - 1, gfx::NOTHING_NEW,
                    [](uint8_t* f) { gfx::copy_frame(BackdropBuffer, f); }, "picture pick");
        draw_mouse_cursor(FrameBuffer);
        passes.present(FrameBuffer);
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
    // The piece's true colours, in tile order, and its clear pixels.
    Rgb import_rgb[TILE_SIZE];
    uint8_t clear[TILE_SIZE];
    colour::take_piece(*picture_colours, picture_palette, BackdropBuffer, x, y, import_rgb, clear);
    colour::import_piece_to_tile(work, current_tile, import_rgb, clear);
    set_palette(Palette);
}

}  // namespace

void import_picture(colour::PictureReader reader) {
    char name[FILE_NAME_MAX + 1];
    prompt_file_name(name);
    if (name[0] == 0) return;
    const std::string path = file_for_typed_name(name);
    if (path.empty()) return;
    pick_from(reader, path, name, false);
}

void import_picture_at(const std::string& path) {
    // A file of neither kind goes to the BMP reader, which refuses it.
    uint8_t first = 0;
    if (std::FILE* f = colour::open_picture_file(path.c_str())) {
        if (std::fread(&first, 1, 1, f) != 1) first = 0;
        std::fclose(f);
    }
    pick_from(first == PCX_MANUFACTURER ? colour::load_pcx : colour::load_bmp, path, notice_line(path).c_str(), true);
}

void import_pcx() { import_picture(colour::load_pcx); }
void import_bmp() { import_picture(colour::load_bmp); }

}  // namespace app
