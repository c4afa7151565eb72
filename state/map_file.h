// The map file: a work's map (state/map.h) on disk, in a file of its own
// beside the work's tile file, whose format never changes.
//
//   offset 0   16 bytes  signature: "tilesmith map", CR, LF, 0x1A
//   offset 16   2 bytes  version, 1
//   offset 18   2 bytes  width in cells, 1 to 1024
//   offset 20   2 bytes  height in cells, 1 to 1024
//   offset 22   2 bytes  0
//   offset 24            width x height cells, row by row from the top, each
//                        row from the left, 2 bytes each
//
// Every number is little-endian. A cell is 0 when empty, else the tile's
// number + 1 (1 to 1000) in bits 0 to 12 and the orientation in bits 13 to
// 15: horizontal flip 15, vertical 14, diagonal 13, as Tiled's GIDs order
// them. The CR LF and 0x1A catch a file carried through a text conversion.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/replace_file.h"
#include "state/map.h"

namespace state {

inline constexpr char MAP_FILE_SIGNATURE[16] = {'t', 'i', 'l', 'e', 's', 'm', 'i', 't',
                                                'h', ' ', 'm', 'a', 'p', '\r', '\n', 0x1A};
inline constexpr int MAP_FILE_VERSION = 1;
inline constexpr int MAP_FILE_HEADER_SIZE = 24;

// The map file of the work whose tile file is `work_path`: the same path
// with the last name's extension replaced by ".map" (".MAP" when the name
// has no small letter), or ".map" added when the name has no extension or
// already ends in ".map". "LEVEL1.TIL" -> "LEVEL1.MAP", "a/b/forest.til" ->
// "a/b/forest.map", "tiles" -> "tiles.map".
std::string map_file_path(const std::string& work_path);

enum class MapFileResult {
    Ok,
    Missing,     // no file of that name: the work has no map file
    CannotOpen,  // not a regular file, or not readable
    Damaged,     // a wrong signature or version, a size out of range, a
                 // cell above the bank's capacity, a short or long file
};

// Reads the map file `path` into `m`. Anything but Ok leaves `m` the empty
// start map. On Ok, cells of tiles at or above `bank_count` are emptied and
// counted in `dropped`.
MapFileResult read_map_file(TileMap& m, const char* path, int bank_count, int& dropped);

// The file's bytes for `m`.
std::vector<uint8_t> map_file_bytes(const TileMap& m);

// Whether a save of a work with the map m writes its map file map_path: when
// the map is not the empty start map, or when a regular file is there (an
// older map of the work, or one beside a new target), which the map as it
// now stands replaces. A work that never had a map writes none.
bool map_file_needed(const TileMap& m, const std::string& map_path);

// Replaces `path` with the map, through the file-replacement routine.
platform::ReplaceResult write_map_file(const TileMap& m, const std::string& path);

}  // namespace state
