// The editor screen's layout table: every box, line, text and cell of the
// screen, declared once, for the drawing (app/screens/editor.cpp) and the hit tests
// alike. Coordinates are pixels of the 640 x 480 frame.
#pragma once

#include <cstdint>

#include "app/screens/layout.h"
#include "gfx/language.h"

namespace app {

// The canvas: the current tile enlarged, 16 x 16 cells on a 25-pixel pitch.
// A cell is hit over all 25 pixels; its colour fills offsets 2 to 23, and
// the grid lines run on the first pixel of every cell but the first.
inline constexpr Box CANVAS_SQUARE = {0, 0, 479, 479};
inline constexpr Box CANVAS_OUTLINE = {40, 40, 440, 440};
inline constexpr Grid CANVAS_GRID = {40, 40, 25, 16, 16};
inline constexpr Box CANVAS_HIT = {CANVAS_GRID.x, CANVAS_GRID.y, CANVAS_GRID.last_x(), CANVAS_GRID.last_y()};
inline constexpr int CANVAS_FILL_FROM = 2, CANVAS_FILL_TO = 23;

// The swatches of the 132 tile colours, 12 x 11 on a 12-pixel pitch: each
// filled over offsets 0 to 8, its frame (the painting colours') at -1 and 9.
// The hit box takes in the gaps to the right of and below each swatch.
inline constexpr Grid SWATCH_GRID = {489, 8, 12, 12, 11};
inline constexpr Box SWATCH_HIT = {489, 8, 631, 136};
inline constexpr int SWATCH_FILL_TO = 8, SWATCH_FRAME_FROM = -1, SWATCH_FRAME_TO = 9;

// The colour panel: swatches above, the two painting colours below a rule.
inline constexpr Box COLOUR_PANEL = {481, 0, 639, 158};
inline constexpr Box LEFT_COLOUR_BAR = {483, 146, 558, 156};
inline constexpr Box RIGHT_COLOUR_BAR = {562, 146, 637, 156};

// Red, green and blue of the left colour (row 0) and the right one (row 1),
// each number centred in its cell.
inline constexpr Box COMPONENT_PANEL = {481, 160, 639, 192};
inline constexpr TextPlace COMPONENT_PLACES[2][3] = {
    {{507, 160, Anchor::Centred, {482, 161, 533, 175}},
     {559, 160, Anchor::Centred, {535, 161, 585, 175}},
     {611, 160, Anchor::Centred, {587, 161, 638, 175}}},
    {{507, 176, Anchor::Centred, {482, 177, 533, 191}},
     {559, 176, Anchor::Centred, {535, 177, 585, 191}},
     {611, 176, Anchor::Centred, {587, 177, 638, 191}}},
};

// The tile numbers beside the current tile at its true size.
inline constexpr Box NUMBER_PANEL = {481, 194, 639, 226};
inline constexpr Grid PREVIEW_PIXELS = {489, 202, 1, 16, 16};
inline constexpr Label TILE_COUNT_LABEL = {TR("최대타일"), {515, 195, Anchor::Left, {514, 195, 578, 209}}};
inline constexpr Label CURRENT_TILE_LABEL = {TR("현재타일"), {515, 211, Anchor::Left, {514, 211, 578, 225}}};
inline constexpr TextPlace TILE_COUNT_PLACE = {609, 194, Anchor::Centred, {580, 195, 638, 209}};
inline constexpr TextPlace CURRENT_TILE_PLACE = {609, 210, Anchor::Centred, {580, 211, 638, 225}};

// The tool selector: its title, and the tool's name in the cell right of the
// divider. The button is the title's cell, outline included.
inline constexpr Box MODE_PANEL = {481, 228, 639, 244};
inline constexpr Box MODE_DIVIDER = {563, 228, 563, 244};
inline constexpr Box MODE_BUTTON = {MODE_PANEL.x1, MODE_PANEL.y1, MODE_DIVIDER.x1, MODE_PANEL.y2};
inline constexpr Label MODE_TITLE_LABEL = {TR("그리기모드"), {482, 229, Anchor::Left, {482, 229, 562, 243}}};
inline constexpr TextPlace MODE_PLACE = {601, 229, Anchor::Centred, {564, 229, 638, 243}};
// The name of each DrawMode, in the order of its values.
inline constexpr Label MODE_LABELS[5] = {
    {TR("점"), MODE_PLACE},       {TR("선"), MODE_PLACE},     {TR("사각"), MODE_PLACE},
    {TR("채운사각"), MODE_PLACE}, {TR("색추출"), MODE_PLACE},
};

// The box whose touch opens the command menu, outline included.
inline constexpr Box MENU_BOX = {481, 246, 639, 479};
inline constexpr Label MENU_LABEL = {TR("메뉴"), {560, 354, Anchor::Centred, {482, 247, 638, 478}}};

// The credits line, above the canvas, in a new colour at every turn.
inline constexpr Label CREDITS_LABEL = {TR("Programming Dovrenka...."), {10, 10, Anchor::Left, {1, 1, 478, 39}}};

// What never changes on the screen (but the tool's name), in the order it is
// drawn over the cleared frame: outlines, lines from (x1, y1) to (x2, y2),
// fixed texts, and the tool's name from MODE_LABELS.
struct Stroke {
    enum Kind : uint8_t { OUTLINE, LINE, TEXT, MODE_NAME } kind;
    Box at;
    const Label* label;
};
inline constexpr Stroke EDITOR_FRAME[] = {
    {Stroke::OUTLINE, CANVAS_SQUARE, nullptr},
    {Stroke::OUTLINE, CANVAS_OUTLINE, nullptr},
    {Stroke::OUTLINE, COLOUR_PANEL, nullptr},
    {Stroke::LINE, {481, 144, 639, 144}, nullptr},
    {Stroke::LINE, {560, 144, 560, 158}, nullptr},
    {Stroke::OUTLINE, COMPONENT_PANEL, nullptr},
    {Stroke::LINE, {534, 160, 534, 192}, nullptr},
    {Stroke::LINE, {586, 160, 586, 192}, nullptr},
    {Stroke::LINE, {481, 176, 639, 176}, nullptr},
    {Stroke::OUTLINE, NUMBER_PANEL, nullptr},
    {Stroke::LINE, {513, 194, 513, 226}, nullptr},
    {Stroke::LINE, {513, 210, 639, 210}, nullptr},
    {Stroke::LINE, {579, 194, 579, 226}, nullptr},
    {Stroke::TEXT, {}, &TILE_COUNT_LABEL},
    {Stroke::TEXT, {}, &CURRENT_TILE_LABEL},
    {Stroke::OUTLINE, MODE_PANEL, nullptr},
    {Stroke::TEXT, {}, &MODE_TITLE_LABEL},
    {Stroke::LINE, MODE_DIVIDER, nullptr},
    {Stroke::MODE_NAME, {}, nullptr},
    {Stroke::OUTLINE, MENU_BOX, nullptr},
    {Stroke::TEXT, {}, &MENU_LABEL},
};

}  // namespace app
