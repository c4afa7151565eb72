#include "state/state.h"

#include "state/history.h"
#include "state/map.h"
#include "state/work_file.h"

namespace state {

Work work;
uint16_t current_tile;
uint8_t left_colour;
uint8_t right_colour = 131;
uint8_t draw_mode = Point;
uint8_t running = 1;
Tile ClipboardTile;
uint8_t* FrameBuffer;
uint8_t* BackdropBuffer;

void reset_state() {
    work = Work{};
    reset_map(work_map);
    current_tile = 0;
    left_colour = 0;
    right_colour = 131;
    draw_mode = Point;
    running = 1;
    std::memset(ClipboardTile, 0, sizeof ClipboardTile);
    clear_history();
    set_work_file("");
}

}  // namespace state
