// Where the supplied files (STAND.PAL, HFONT.FNT, EFONT.FNT) are found.
#pragma once

#include <string>

namespace platform {

// Remembers the directory of the running executable (from /proc/self/exe).
void note_program_location();

// The path to open for a supplied file: the name itself when it exists in the
// current directory, else the copy beside the executable, else the one in the
// installed data directory; the plain name when none exists.
std::string supplied_file(const char* name);

}  // namespace platform
