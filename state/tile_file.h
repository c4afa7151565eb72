// The tile file: a work (the tiles in use and the 132 tile colours) on disk.
//
//   offset 0    40 bytes   signature "Brickadoon 1.0 Files", a zero byte, 19 more bytes
//   offset 40    2 bytes   tile count, little-endian, 1 to 1000
//   offset 42  396 bytes   palette entries 0 to 131, red, green, blue
//   offset 438             the tiles 0 to count - 1, 256 bytes each, column by column
//
// The first 438 bytes are the work's header record itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/replace_file.h"
#include "state/map.h"
#include "state/state.h"

namespace state {

enum class TileFileResult {
    Ok,
    // Read: the file ended before the size its header announces; what it
    // lacks kept its previous content.
    Short,
    // Read: no such file, or not a regular file. Write: the new file could
    // not be created beside the target, or the target is not a regular file.
    CannotOpen,
    // Read: the count field is 0 or above TILE_CAPACITY; nothing was changed.
    BadCount,
    // Write: writing, flushing or putting the new file in place failed; the
    // target was left as it was.
    CannotWrite,
};

// The file work alone, on the Work given: no prompt, no palette programming,
// no notice, and no editor state outside the Work. read_tile_file changes the
// header record with its tile count, palette entries 0 to 131 and the tiles
// read, and none of it unless the count field is valid. write_tile_file
// rewrites bytes 0 to 20 of the signature and the colours of the record, and
// replaces the file only once the new one is completely on disk.
TileFileResult read_tile_file(Work& w, const char* name);
TileFileResult write_tile_file(Work& w, const char* name);
// The same, with the account of a failure: the step and its reason.
TileFileResult write_tile_file(Work& w, const char* name, platform::ReplaceResult& detail);
// A new file only (platform::create_file): CannotOpen, with EEXIST in the
// detail, when the name is taken.
TileFileResult write_new_tile_file(Work& w, const char* name, platform::ReplaceResult& detail);
// The tile file and its map file (state/map_file.h) replaced together, the
// map's last, through one call of platform::replace_files: each is written
// whole to its temporary file first, so a failure to write either leaves
// both as they were. Only a failed rename of the map file, after the tile
// file's, leaves the tile file new and the map file old (detail.replaced
// names the tile file then; the record is rewritten as on success).
TileFileResult write_tile_and_map_files(Work& w, const char* name, const TileMap& m, const std::string& map_path,
                                        platform::ReplaceResult& detail);

// The bytes write_tile_file writes for w, for a caller that replaces the
// file together with others (platform::replace_files). w is not changed.
std::vector<uint8_t> tile_file_bytes(const Work& w);

}  // namespace state
