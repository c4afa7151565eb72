#include "app/commands/tile_commands.h"

#include <cstdio>
#include <cstring>

#include "app/screens/dialogs.h"
#include "app/recovery/recovery.h"
#include "app/screens/map_screen.h"
#include "colour/palette.h"
#include "gfx/language.h"
#include "platform/files/supplied_files.h"
#include "state/map.h"
#include "state/state.h"
#include "state/work_file.h"
#include "state/work_status.h"

namespace app {

using namespace state;

constinit const gfx::Text DELETE_USED_CELLS = TR("지도에 쓰임:");

namespace {

void clear_tile(int n) { std::memset(TileBank[n], 0, TILE_SIZE); }

void copy_tile_to(int from, int to) { std::memcpy(TileBank[to], TileBank[from], TILE_SIZE); }

}  // namespace

void new_work() {
    // Unsaved work that new work discards keeps its recovery copy.
    recovery::keep_replaced_work();
    colour::load_palette_file(platform::supplied_file("STAND.PAL").c_str(), state::Palette);
    colour::set_palette(state::Palette);
    std::memset(TileBank, 0, sizeof TileBank);
    std::memset(ClipboardTile, 0, sizeof ClipboardTile);
    tile_count = 1;
    current_tile = 0;
    left_colour = 0;
    right_colour = 131;
    draw_mode = Point;
    reset_map(work_map);
    reset_map_view();
    state::note_work_replaced("");
}

void next_tile() {
    const int n = current_tile + 1;
    if (n == TILE_CAPACITY) return;
    if (n < tile_count) {
        current_tile = static_cast<uint16_t>(n);
        return;
    }
    // The tile that is added keeps what the bank holds there: all zero, or
    // an old tile left behind by a load of a smaller work.
    if (confirm_box(TR("다음 타일은 없습니다."), TR("다음 타일을 만들까요?"))) {
        ++tile_count;
        ++current_tile;
    }
}

void previous_tile() {
    if (current_tile > 0) --current_tile;
}

void copy_tile() { std::memcpy(ClipboardTile, TileBank[current_tile], TILE_SIZE); }

void paste_tile() { std::memcpy(TileBank[current_tile], ClipboardTile, TILE_SIZE); }

// A quarter turn clockwise: pixel (x, y) moves to (15 - y, x).
void rotate_tile() {
    Tile before;
    uint8_t* tile = TileBank[current_tile];
    std::memcpy(before, tile, TILE_SIZE);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y) tile[x * 16 + y] = before[y * 16 + 15 - x];
}

void delete_tile() {
    if (tile_count == 1) return;
    // A tile laid out on the map: the question says in how many cells,
    // which the delete empties.
    const int used = map_cells_using(work_map, current_tile);
    char used_line[48];
    if (used > 0) std::snprintf(used_line, sizeof used_line, "%s %d", static_cast<const char*>(DELETE_USED_CELLS), used);
    if (!confirm_box(used > 0 ? used_line : TR("복구할수 없습니다."), TR("이번 타일을 지울까요?"))) return;
    map_tile_deleted(work_map, current_tile);
    const int last = tile_count - 1;
    if (current_tile == last) {
        clear_tile(last);
        --tile_count;
        --current_tile;
        return;
    }
    for (int i = current_tile; i <= tile_count - 2; ++i) copy_tile_to(i + 1, i);
    clear_tile(last);
    --tile_count;
}

// With a full bank there is no place for another tile: nothing happens.
void insert_tile() {
    if (tile_count >= TILE_CAPACITY) return;
    map_tile_inserted(work_map, current_tile);
    for (int i = tile_count - 1; i >= current_tile; --i) copy_tile_to(i, i + 1);
    clear_tile(current_tile);
    ++tile_count;
}

void fill_tile(int which) {
    std::memset(TileBank[current_tile], which == 0 ? left_colour : right_colour, TILE_SIZE);
}

}  // namespace app
