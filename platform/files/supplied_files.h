// Where the supplied files (STAND.PAL, HFONT.FNT, EFONT.FNT) are found.
//
// Each is looked up, in this order, in the current directory (a user's own
// copy wins), beside the executable (the build folder), in
// $XDG_DATA_HOME/tilesmith (~/.local/share/tilesmith by default), and in the
// installed data directory found from the executable's own place
// (PREFIX/share/tilesmith for PREFIX/bin/tilesmith, so that a moved prefix
// still works). The first usable copy is taken: a regular file, opened
// without blocking, that holds at least the bytes its format needs. A copy
// passed over is named on stderr with the reason; when no place holds a
// usable copy, one line on stderr names every place searched. A copy that
// begins with the tile file's signature is a saved work, never a palette or
// a font: it is passed over too (a work saved as STAND.PAL would otherwise
// change every colour at every later start in that folder).
#pragma once

#include <string>

namespace platform {

// The first 21 bytes of every tile file: its text and a zero byte.
inline constexpr char TILE_FILE_SIGNATURE[21] = "Brickadoon 1.0 Files";

// True for the names of the supplied files in any case (stand.pal,
// Hfont.Fnt), the last part of a path: names a work may never be saved as.
bool is_supplied_file_name(const std::string& path);

// Remembers the directory of the running executable: `executable` when
// given (tests place a program anywhere), else /proc/self/exe.
void note_program_location(const char* executable = nullptr);

// The path to open for a supplied file; "" when no usable copy exists,
// which every loader treats as a missing file.
std::string supplied_file(const char* name);

// True when path (its links followed) is a copy that supplied_file handed
// out in this run, by device and inode: a save must not write over the
// palette or a font the editor uses.
bool is_supplied_file_in_use(const std::string& path);

}  // namespace platform
