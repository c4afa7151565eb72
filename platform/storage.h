// Where written files are kept. The file-replacement routine calls
// file_written after every file it has put in place; a binding whose files
// live in memory (the browser's) stores them from there. The desktop keeps
// its files on disk and does nothing.
#pragma once

namespace platform {

void file_written(const char* path);

}  // namespace platform
