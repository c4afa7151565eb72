// Keyboard entry fields and the file-name prompt. A field is a modal loop:
// it draws into the FrameBuffer, presents after every key, and returns on
// Enter or Esc. The mouse is neither drawn nor read meanwhile.
#pragma once

#include <cstdint>

namespace input {

inline constexpr int FILE_NAME_MAX = 12;

int read_number_field(int16_t x, int16_t y, char* buffer, int max_length, uint8_t field_colour,
                      uint8_t erase_colour);
void read_text_field(int16_t x, int16_t y, char* buffer, int max_length, uint8_t field_colour,
                     uint8_t erase_colour);
// name: a buffer of FILE_NAME_MAX + 1 bytes; empty after Esc or an empty Enter.
void prompt_file_name(char* name);

}  // namespace input
