// Where written files are kept. On the desktop a replaced file is on disk
// once it is renamed and its folder flushed; a binding whose files live
// elsewhere (the browser's storage) hears of every file written here and
// saves it its own way.
#pragma once

namespace platform {

// Called after a file was replaced, with the path of the file written.
void file_written(const char* path);

}  // namespace platform
