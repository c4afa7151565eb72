/*
 * Runs one-line entry fields that echo keys into the frame until Enter or Esc. Both readers go
 * through run_field, which underlines the next cell, presents the frame, blocks for a key and then
 * edits the caller's buffer; the Stores value decides which keys are taken. The caller provides
 * max_length + 1 bytes, the last for the terminating zero.
 */
#include "input/fields.h"

#include <cstring>

#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/text.h"
#include "platform/devices/devices.h"
#include "state/state.h"

namespace input {

using platform::KEY_BACKSPACE;
using platform::KEY_ENTER;
using platform::KEY_ESC;

namespace {

enum class Stores { Digits, AllButControls };

// Every key is upper-cased before anything looks at it. End of input (only
// possible once the console has no window behind it) counts as Esc.
int read_upper_key() {
    int key = platform::console().read_key();
    // Otherwise a text field would store the -1 as a character and go on asking for keys.
    if (key == platform::KEY_END_OF_INPUT) return KEY_ESC;
    if (key >= 'a' && key <= 'z') key -= 32;
    return key;
}

bool stores(Stores kind, int key) {
    if (kind == Stores::Digits) return key >= '0' && key <= '9';
    return key != KEY_BACKSPACE && key != KEY_ENTER && key != KEY_ESC;
}

// The loop both fields share; returns the count typed, or -1 after Esc.
int run_field(int16_t x, int16_t y, char* buffer, int max_length, uint8_t field_colour,
              uint8_t erase_colour, Stores kind) {
    uint8_t* frame = state::FrameBuffer;
    int count = 0;
    for (;;) {
        const int16_t cx = static_cast<int16_t>(x + 8 * count);
        // The underline is drawn even when the field is full, so a field takes up max_length + 1
        // cells of 8 pixels.
        gfx::draw_line(cx, static_cast<int16_t>(y + 15), static_cast<int16_t>(cx + 7),
                       static_cast<int16_t>(y + 15), field_colour, frame);
        gfx::present_frame(frame);
        const int key = read_upper_key();
        if (key == KEY_BACKSPACE) {
            if (count > 0) {
                // Two cells are cleared, the underlined one and that of the deleted character,
                // where the next turn draws the underline.
                gfx::fill_box(cx, y, static_cast<int16_t>(cx + 7), static_cast<int16_t>(y + 15),
                              erase_colour, frame);
                gfx::fill_box(static_cast<int16_t>(cx - 8), y, static_cast<int16_t>(cx - 1),
                              static_cast<int16_t>(y + 15), erase_colour, frame);
                buffer[--count] = 0;
            }
        } else if (stores(kind, key) && count < max_length) {
            // The underline has to go first: draw_text sets only glyph pixels and would leave it
            // under the character.
            gfx::fill_box(cx, y, static_cast<int16_t>(cx + 7), static_cast<int16_t>(y + 15),
                          erase_colour, frame);
            buffer[count] = static_cast<char>(key);
            buffer[count + 1] = 0;
            gfx::draw_text(x, y, buffer, field_colour, 0, frame);
            ++count;
        }
        if (key == KEY_ENTER) {
            buffer[count] = 0;
            return count;
        }
        if (key == KEY_ESC) {
            buffer[0] = 0;
            return -1;
        }
    }
}

}  // namespace

void discard_typed_keys() { platform::console().flush_keys(); }

int read_number_field(int16_t x, int16_t y, char* buffer, int max_length, uint8_t field_colour,
                      uint8_t erase_colour) {
    const int count = run_field(x, y, buffer, max_length, field_colour, erase_colour, Stores::Digits);
    int value = 0;
    // Typing 205 gives 2, 20, then 205. After Esc count is -1, so the loop is skipped and the
    // result is 0, as for an empty field. Nine digits fit an int.
    for (int i = 0; i < count; ++i) value = value * 10 + (buffer[i] - '0');
    return value;
}

void read_text_field(int16_t x, int16_t y, char* buffer, int max_length, uint8_t field_colour,
                     uint8_t erase_colour) {
    // The count is dropped, so Esc and Enter on an empty field look alike to the caller: an empty
    // string.
    run_field(x, y, buffer, max_length, field_colour, erase_colour, Stores::AllButControls);
}

}  // namespace input
