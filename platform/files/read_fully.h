// Reading a file's bytes until as many as asked for are in or it ends: the
// readers of the system's own formats (the tile file, the map file) take
// what a short file has and judge the rest themselves.
#pragma once

#include <cstddef>

namespace platform {

// Reads from fd until n bytes are in `into` or the file ends, going on after
// an interrupted read; a read error counts as the end. Returns the bytes
// read.
size_t read_fully(int fd, void* into, size_t n);

}  // namespace platform
