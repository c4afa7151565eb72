// The interface colours: the fixed palette indices every screen draws with.
// STAND.PAL decides what they look like; the tile file brings its own 0 and
// 100, which lie among the tile colours.
#pragma once

#include <cstdint>

namespace state {

// Background of every screen and dialog (whole-frame clears and box fills);
// text, frame and rules of the notice and yes/no boxes, which are drawn in
// reverse on WHITE; the fill of the arrow cursor.
inline constexpr uint8_t BACKGROUND = 0;
// Inner and outer frame of the file-name box.
inline constexpr uint8_t FILE_BOX_INNER = 100;
inline constexpr uint8_t FILE_BOX_OUTER = 200;
// Outline around the swatch of the right colour.
inline constexpr uint8_t RIGHT_COLOUR_FRAME = 233;
// The "R", "G" and "B" labels and values; the RGB editor's current values
// are all RED_TEXT.
inline constexpr uint8_t RED_TEXT = 251;
inline constexpr uint8_t GREEN_TEXT = 252;
inline constexpr uint8_t BLUE_TEXT = 253;
// The same three in component order, for rows of red, green and blue.
inline constexpr uint8_t COMPONENT_TEXT[3] = {RED_TEXT, GREEN_TEXT, BLUE_TEXT};
// Outline of both cursor images.
inline constexpr uint8_t CURSOR_OUTLINE = 254;
// Frames, rules and most text; outline around the swatch of the left colour;
// fill of the notice and yes/no boxes.
inline constexpr uint8_t WHITE = 255;

}  // namespace state
