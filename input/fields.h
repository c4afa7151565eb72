// Keyboard entry fields. A field is a modal loop: it draws into the
// FrameBuffer, presents after every key, and returns on Enter or Esc. The
// mouse is neither drawn nor read meanwhile. The boxes around the fields are
// the commands' (app/screens/dialogs.h).
#pragma once

#include <cstdint>

namespace input {

// An entry box opens: the keys typed before it (in the editor screen, the
// menu, a pause) are dropped, so that its first field reads only what is
// typed from now on. The fields of one box that follow each other keep what
// was typed ahead while the box was open.
void discard_typed_keys();

int read_number_field(int16_t x, int16_t y, char* buffer, int max_length, uint8_t field_colour,
                      uint8_t erase_colour);
void read_text_field(int16_t x, int16_t y, char* buffer, int max_length, uint8_t field_colour,
                     uint8_t erase_colour);

}  // namespace input
