// The tile and colour formats of the consoles tilekit writes for: how an
// 8 x 8 tile's pixels lie in its bytes, how many sub-palettes of how many
// colours the console has, and how it stores a colour. A colour of the
// console is held as its own value (an NES master palette index, a Game
// Boy shade, a BGR555 word...) in a uint16_t.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/state.h"

namespace tilekit {

enum class Console { Nes, Gb, Gbc, Snes, Pce, Sms, Md, Gba };

struct ConsoleFormat {
    Console console;
    const char* name;   // as --format takes it
    int bits;           // per pixel: 2 or 4
    int sub_palettes;   // of the console's palette memory
    int entry_bytes;    // of one palette entry (gb: its one BGP byte for all)
    int colours() const { return (1 << bits) - 1; }  // of a sub-palette, besides colour 0
    int entries() const { return 1 << bits; }        // of a sub-palette, colour 0 included
    int tile_bytes() const { return 8 * bits; }      // of an 8 x 8 tile
};

inline constexpr ConsoleFormat CONSOLE_FORMATS[] = {
    {Console::Nes, "nes", 2, 4, 1},   {Console::Gb, "gb", 2, 1, 1},     {Console::Gbc, "gbc", 2, 8, 2},
    {Console::Snes, "snes", 4, 8, 2}, {Console::Pce, "pce", 4, 16, 2}, {Console::Sms, "sms", 4, 2, 1},
    {Console::Md, "md", 4, 4, 2},     {Console::Gba, "gba", 4, 16, 2},
};

// The format of that name; nullptr for none.
const ConsoleFormat* console_format(const std::string& name);
// "nes, gb, gbc, ..." for messages.
std::string console_format_names();

// A colour as the console stores it, 8-bit components reduced by rounding
// to the nearest level (nes: the nearest colour of NES_MASTER_PALETTE;
// gb: the nearest of four shades by brightness).
uint16_t to_console(const ConsoleFormat& f, const state::Rgb& colour);
// The console's colour back in 8-bit components, its levels spread over 0
// to 255 (bit replication); bits the console ignores are ignored.
state::Rgb from_console(const ConsoleFormat& f, uint16_t value);

// The NES master palette used, 64 entries, and the entries the nearest
// colour is chosen from (every one but the repeated blacks and $0D).
extern const state::Rgb NES_MASTER_PALETTE[64];
bool nes_colour_offered(int index);

// The console's palette memory: every sub-palette in order, each of
// entries() colours from colour 0 on (gb: the one BGP byte).
using SubPalette = std::vector<uint16_t>;  // entries() values, colour 0 first
std::vector<uint8_t> palette_memory(const ConsoleFormat& f, const std::vector<SubPalette>& sub_palettes);
// Its size in bytes, and the sub-palettes back from it.
size_t palette_memory_size(const ConsoleFormat& f);
std::vector<SubPalette> read_palette_memory(const ConsoleFormat& f, const uint8_t* bytes);

// One 8 x 8 tile: `pixels` row by row, each a colour number below
// entries(), to and from tile_bytes() bytes.
void encode_tile8(const ConsoleFormat& f, const uint8_t* pixels, uint8_t* out);
void decode_tile8(const ConsoleFormat& f, const uint8_t* bytes, uint8_t* pixels);

// Where the four 8 x 8 quarters of a 16 x 16 tile go: rows takes the
// top-left, top-right, bottom-left, bottom-right; columns top-left,
// bottom-left, top-right, bottom-right (as 8 x 16 sprites take them).
enum class QuarterOrder { Rows, Columns };
// The offset, in pixels, of the quarter at place `q` (0 to 3) of the order.
inline int quarter_x(QuarterOrder order, int q) { return order == QuarterOrder::Rows ? (q & 1) * 8 : (q >> 1) * 8; }
inline int quarter_y(QuarterOrder order, int q) { return order == QuarterOrder::Rows ? (q >> 1) * 8 : (q & 1) * 8; }

}  // namespace tilekit
