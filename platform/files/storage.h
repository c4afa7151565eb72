// Where written files are kept: the one seam between the system and a
// binding that is not a device, chosen when the program is linked rather
// than installed at run time.
//
// Every file that the file-replacement routine puts in place
// (replace_file.h) is announced here once it is renamed into place and its
// folder flushed. A program links exactly one definition of file_written:
// the desktop's (storage.cpp, which does nothing: the file is on disk) or
// that of a binding whose files live elsewhere, which saves it its own way
// (the web binding flushes its folder to the browser's storage). A build
// that takes storage.cpp out must bring its own, or the link fails.
#pragma once

namespace platform {

// Called after a file was replaced, with the path of the file written, on
// the thread that replaced it.
void file_written(const char* path);

}  // namespace platform
