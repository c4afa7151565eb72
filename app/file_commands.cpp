#include "app/file_commands.h"

#include "app/dialogs.h"
#include "colour/palette.h"
#include "gfx/johab.h"
#include "state/history.h"
#include "state/state.h"
#include "state/tile_file.h"
#include "state/work_status.h"

namespace app {

using namespace state;

void save_tile_file() {
    char name[FILE_NAME_MAX + 1];
    prompt_file_name(name);
    if (name[0] == 0) return;
    if (write_tile_file(work, name) != TileFileResult::Ok) {
        show_notice("저장하지 못했습니다."_johab, name);
        return;
    }
    // The record now holds the signature and colours the file holds: no
    // change of the user's, and no step to undo.
    note_work_rewritten(&work.header, sizeof work.header);
    note_work_saved();
}

void load_tile_file() {
    char name[FILE_NAME_MAX + 1];
    prompt_file_name(name);
    if (name[0] == 0) return;
    switch (read_tile_file(work, name)) {
        case TileFileResult::Ok:
        case TileFileResult::Short:
            current_tile = 0;
            colour::set_palette(Palette);
            note_work_saved();
            break;
        case TileFileResult::BadCount:
            show_notice("타일 수가 틀립니다."_johab, name);
            break;
        default:
            show_notice("불러오지 못했습니다."_johab, name);
            break;
    }
}

}  // namespace app
