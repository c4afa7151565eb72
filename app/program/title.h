// The window's title: "NAME - tilesmith", with a leading "*" while the work
// has changes that no file holds. NAME is the last part of the work's file,
// or "untitled".
#pragma once

#include <string>

namespace app {

// Bytes of the name that are not UTF-8 (a Linux name may hold any) are
// shown as U+FFFD, since the window system takes the title as UTF-8.
std::string window_title(const std::string& file_name, bool modified);

// Sets the title of the window when the work's file or its saved state has
// changed since the last call; at the first call of a run, always.
void show_work_in_title(bool modified, bool first = false);

}  // namespace app
