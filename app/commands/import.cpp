#include "app/commands/import.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>

#include "app/commands/file_commands.h"
#include "app/screens/dialogs.h"
#include "app/screens/editor.h"
#include "app/screens/map_screen.h"
#include "app/screens/picture_pick.h"
#include "colour/allocate.h"
#include "colour/display_palette.h"
#include "colour/palette.h"
#include "colour/sheet.h"
#include "gfx/language.h"
#include "input/mouse.h"
#include "state/map.h"
#include "state/state.h"

namespace app {

using namespace state;
using colour::set_palette;

namespace {

void show_palette_again() {
    set_palette(Palette);
    input::mouse_set_cursor(input::arrow_cursor);
}

// The pick once the picture's path is known; shown_name (at most 21 bytes)
// is the notice's second line. tell: a picture refused is also named on
// stderr.
void pick_from(const std::string& path, const char* shown_name, bool tell);

void import_picture() {
    char name[FILE_NAME_MAX + 1];
    prompt_file_name(name);
    if (name[0] == 0) return;
    const std::string path = file_for_typed_name(name);
    if (path.empty()) return;
    pick_from(path, name, false);
}

}  // namespace

void import_pcx() { import_picture(); }
void import_bmp() { import_picture(); }
void import_picture_at(const std::string& path) { pick_from(path, notice_line(path).c_str(), true); }

bool take_whole_sheet(const colour::Picture& picture, bool keep_colours, colour::SheetTaking& taken) {
    const auto sheet = std::make_unique<Work>(work);
    colour::SheetTaking t = colour::take_sheet(*sheet, picture, keep_colours);
    // The question over the editor screen, in the work's colours.
    show_palette_again();
    draw_editor_frame();
    draw_editor_contents();
    char line1[48], line2[48];
    std::snprintf(line1, sizeof line1, "%s %d", static_cast<const char*>(TR("더할 타일:")), t.added);
    std::snprintf(line2, sizeof line2, "%s %d", static_cast<const char*>(TR("못 들어갈 칸:")), t.left_out);
    if (!confirm_box(line1, line2)) return false;
    work = *sheet;
    if (t.added > 0) current_tile = static_cast<uint16_t>(t.first_new);
    taken = std::move(t);
    return true;
}

void lay_sheet_into_map(const colour::Picture& picture, const colour::SheetTaking& taken) {
    const MapViewPlace at = map_view_place();
    const int columns = std::min(colour::sheet_columns(picture), MAP_SIDE_LIMIT - at.column);
    const int rows = std::min(colour::sheet_rows(picture), MAP_SIDE_LIMIT - at.row);
    TileMap& m = work_map;
    resize_map(m, std::max<int>(m.width, at.column + columns), std::max<int>(m.height, at.row + rows));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) m.at(at.column + column, at.row + row) = EMPTY_CELL;
    for (const colour::SheetCell& cell : taken.cells)
        if (cell.column < columns && cell.row < rows && cell.tile != colour::NOT_FITTED)
            m.at(at.column + cell.column, at.row + cell.row) = make_cell(cell.tile, 0);
}

namespace {

void pick_from(const std::string& path, const char* shown_name, bool tell) {
    constexpr gfx::Text cannot_open = TR("그림을 열 수 없습니다");
    constexpr gfx::Text cannot_read = TR("그림을 읽지 못합니다");
    // The picture, whole, and the indices that show one of true colours.
    const auto picture = std::make_unique<colour::Picture>();
    PickPicture shown{picture.get(), {}, nullptr};
    std::unique_ptr<uint8_t[]> display;
    const colour::PictureRead read = colour::read_picture(path.c_str(), *picture, BackdropBuffer);
    bool readable = read == colour::PictureRead::Read;
    if (readable && picture->indexed) {
        std::copy(picture->palette, picture->palette + PALETTE_SIZE, shown.palette);
        shown.shown = picture->pixels.get();
    } else if (readable) {
        display.reset(new (std::nothrow) uint8_t[size_t(picture->width) * picture->height]);
        readable = display && colour::make_display_palette(*picture, Palette[0], shown.palette, display.get());
        shown.shown = display.get();
    }
    if (!readable) {
        set_palette(Palette);
        if (tell)
            std::fprintf(stderr, "%s: %s: the picture cannot be read\n", program_invocation_short_name, path.c_str());
        show_notice(read == colour::PictureRead::NotOpened ? cannot_open : cannot_read, shown_name);
        return;
    }

    PickState state;
    show_view(shown, state);
    for (;;) {
        // The picture's own colours, from before its first frame to the end
        // of the pick.
        set_palette(shown.palette);
        PickResult pick = run_picture_pick(shown, state);
        if (pick.answer == PickAnswer::WholeSheet || pick.answer == PickAnswer::WholeSheetIntoMap) {
            colour::SheetTaking taken;
            if (take_whole_sheet(*picture, state.keep_colours, taken)) {
                if (pick.answer == PickAnswer::WholeSheetIntoMap) lay_sheet_into_map(*picture, taken);
                break;
            }
            continue;  // no: back to the picture
        }
        show_palette_again();
        if (pick.answer == PickAnswer::Cancelled) return;
        if (state.keep_colours) colour::nearest_piece_to_tile(work, current_tile, pick.piece, pick.clear);
        else colour::import_piece_to_tile(work, current_tile, pick.piece, pick.clear);
        break;
    }
    // The colours the piece or the sheet may have given new entries.
    set_palette(Palette);
}

}  // namespace

}  // namespace app
