// The file the work belongs to: the path it was last saved to or loaded
// from, as the user gave it; empty for a work that has none yet (at start,
// after new work). The window title and the recovery copy are named after it.
#pragma once

#include <string>

namespace state {

const std::string& work_file();
void set_work_file(const std::string& path);

// The last part of the path, or "untitled" for a work without a file.
std::string work_file_name();

}  // namespace state
