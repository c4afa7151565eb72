// The state the whole editor shares: one instance of each, alive for the run.
#pragma once

#include <cstdint>

#include "colour/palette.h"

namespace app {

inline constexpr int TILE_CAPACITY = 1000;
inline constexpr int TILE_COLOUR_COUNT = colour::TILE_COLOUR_COUNT;
inline constexpr int TILE_SIZE = 256;  // 16 x 16, pixel (x, y) at byte x * 16 + y

using Tile = uint8_t[TILE_SIZE];

enum DrawMode : uint8_t { Point = 0, Line = 1, Rectangle = 2, FilledRectangle = 3, ColourPick = 4 };
inline constexpr int DRAW_MODE_COUNT = 5;

// The header record of the tile file, kept for the whole run. Its count field
// is tile_count itself.
inline constexpr int SIGNATURE_SIZE = 40;
struct TileFileHeaderRecord {
    char signature[SIGNATURE_SIZE];
    uint16_t tile_count;
    uint8_t tile_colours[TILE_COLOUR_COUNT * 3];
};
static_assert(sizeof(TileFileHeaderRecord) == 438);
inline constexpr int TILE_FILE_HEADER_SIZE = 438;

extern TileFileHeaderRecord TileFileHeader;

// The EditorState.
inline uint16_t& tile_count = TileFileHeader.tile_count;
extern uint16_t current_tile;
extern uint8_t left_colour;
extern uint8_t right_colour;
extern uint8_t draw_mode;  // a DrawMode
extern uint8_t running;

extern Tile TileBank[TILE_CAPACITY];
extern Tile ClipboardTile;

// The two 640 x 480 images, allocated at start-up and freed at shut-down.
extern uint8_t* FrameBuffer;
extern uint8_t* BackdropBuffer;

// Work areas of the picture import: the piece's true colours in tile order,
// and one free flag per tile colour.
extern colour::Rgb import_rgb[TILE_SIZE];
extern uint8_t colour_free[TILE_COLOUR_COUNT];

// Puts every value back to its start value (the program's own start, and the
// start of each run in the tests).
void reset_state();

inline uint8_t* current_tile_pixels() { return TileBank[current_tile]; }

}  // namespace app
