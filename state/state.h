// The state the whole editor shares: one instance of each item, alive for the
// run, reached directly by the commands and screens above this layer. The
// drawing, palette and file operations take what they work on as an argument.
//
// Who may change what:
//
//   work            besides the owners below, undo and redo put back what a
//                   step changed (state/history.h)
//   work.header     the tile file's record; load replaces it, save rewrites
//                   its signature text and colours, and its count field is
//                   tile_count
//   tile_count      start-up (1), load, new work, the tile commands that add
//                   or remove a tile
//   work.tiles      painting, load, the tile commands, colour merge and
//                   shadow, picture import
//   work.palette    start-up and new work (STAND.PAL, all 256 entries), load
//                   (entries 0 to 131), the RGB editor, picture import
//   current_tile    load (0), the tile commands, the browser, undo and redo
//   left_colour,    the swatches and the colour pick of the editor screen,
//   right_colour    new work
//   draw_mode       the mode button, new work
//   running         the quit command
//   ClipboardTile   copy; start-up and new work clear it
//   FrameBuffer,    allocated and freed by the lifecycle only; every screen
//   BackdropBuffer  draws into FrameBuffer, the browser and picture import
//                   into BackdropBuffer
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace state {

inline constexpr int TILE_CAPACITY = 1000;
inline constexpr int TILE_SIZE = 256;  // 16 x 16, pixel (x, y) at byte x * 16 + y
// Palette entries 0 to 131 are the tile colours (the swatches, stored in the
// tile file); 132 to 255 the interface colours (state/interface_colours.h).
inline constexpr int PALETTE_SIZE = 256;
inline constexpr int TILE_COLOUR_COUNT = 132;

using Tile = uint8_t[TILE_SIZE];

// 8-bit components; the display shows each shifted right by 2.
struct Rgb {
    uint8_t red, green, blue;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
static_assert(sizeof(Rgb) == 3);

enum DrawMode : uint8_t { Point = 0, Line = 1, Rectangle = 2, FilledRectangle = 3, ColourPick = 4 };
inline constexpr int DRAW_MODE_COUNT = 5;

// The header record of the tile file (state/tile_file.h), kept for the whole
// run. Its count field is tile_count itself.
inline constexpr int SIGNATURE_SIZE = 40;
struct TileFileHeaderRecord {
    char signature[SIGNATURE_SIZE];
    uint16_t tile_count;
    uint8_t tile_colours[TILE_COLOUR_COUNT * 3];
};
static_assert(sizeof(TileFileHeaderRecord) == 438);
inline constexpr int TILE_FILE_HEADER_SIZE = 438;

// The work: all that a save writes and a load replaces, and all that the
// screen shows of it. Plain bytes without padding, so that a copy is an
// assignment and a comparison is memcmp.
//
// The whole 256-entry palette belongs to the work, not only the 132 tile
// colours the file stores: the display's colour table is programmed from all
// of it after every command, new work reloads all of it, and the RGB editor
// can change an interface entry (through a colour picked from a tile that
// holds an index above 131). With the palette inside, a copy of the work is
// enough to show again exactly what the user saw.
//
// The tiles come first, on a cache-line boundary: the colour merge reads and
// writes them eight bytes at a time, and behind the 438-byte record every
// eighth of those words would straddle two cache lines (the merge of a full
// bank measured 10 to 20 % slower so).
struct alignas(64) Work {
    Tile tiles[TILE_CAPACITY];  // tiles 0 to tile_count - 1 are in use; the browser shows all
    TileFileHeaderRecord header;
    Rgb palette[PALETTE_SIZE];
    uint8_t unused[10];  // to the alignment, always 0: no padding for memcmp to meet
};
static_assert(std::has_unique_object_representations_v<Work>);
static_assert(sizeof(Work) == TILE_CAPACITY * TILE_SIZE + TILE_FILE_HEADER_SIZE + PALETTE_SIZE * 3 + 10);

inline bool operator==(const Work& a, const Work& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The editor's work. tilekit and the fuzzers make Works of their own.
extern Work work;

// The system's names for the parts of the editor's work.
inline TileFileHeaderRecord& TileFileHeader = work.header;
inline uint16_t& tile_count = work.header.tile_count;
inline Tile (&TileBank)[TILE_CAPACITY] = work.tiles;
inline Rgb (&Palette)[PALETTE_SIZE] = work.palette;

// The rest of the EditorState.
extern uint16_t current_tile;
extern uint8_t left_colour;
extern uint8_t right_colour;
extern uint8_t draw_mode;  // a DrawMode
extern uint8_t running;

extern Tile ClipboardTile;

// The two 640 x 480 images, allocated at start-up and freed at shut-down.
extern uint8_t* FrameBuffer;
extern uint8_t* BackdropBuffer;

// Puts every value back to its start value: a fresh Work without a file
// (state/work_file.h) and the start values of the EditorState, with an empty
// undo history (the program's own start, and the start of each run in the
// tests). The images are not touched.
void reset_state();

inline uint8_t* current_tile_pixels() { return TileBank[current_tile]; }

}  // namespace state
