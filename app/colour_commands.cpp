#include "app/colour_commands.h"

#include <cstdint>

#include "colour/reduce.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/johab.h"
#include "gfx/text.h"
#include "input/fields.h"
#include "state/state.h"

namespace app {

using namespace state;

void optimise_colours() {
    uint8_t* frame = FrameBuffer;
    gfx::fill_box(250, 218, 390, 262, 0, frame);
    gfx::draw_box(250, 218, 390, 262, 255, frame);
    gfx::draw_box(251, 219, 389, 261, 255, frame);
    gfx::draw_line(250, 238, 390, 238, 255, frame);
    gfx::draw_text(252, 221, "최적화정도(1~99)"_johab, 255, 0, frame);
    gfx::present_frame(frame);
    char typed[3] = {};
    // Esc and an empty Enter give 0: only identical colours merge.
    const int threshold = input::read_number_field(252, 242, typed, 2, 255, 0);
    colour::remap_bank_colours(work, threshold);
}

void shadow_tile() { colour::shadow_tile(work, current_tile); }

}  // namespace app
