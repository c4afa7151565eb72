// Files dropped on the window (XDND on X11, through SDL's drop events): each
// drop's files, in order, wait here until the system takes them.
#include <SDL_syswm.h>

#include <cstdio>
#include <deque>

#include "platform/sdl/sdl_binding.h"
#include "platform/sdl/shared.h"

namespace platform::sdl {

namespace {

// SDL 2.0.5 and later frame a drop's files with DROPBEGIN and DROPCOMPLETE;
// a file without them is a drop of its own.
std::deque<std::vector<std::string>> drops;
std::vector<std::string> gathering;
bool in_drop = false;

}  // namespace

void drop_event(const SDL_DropEvent& e) {
    switch (e.type) {
        case SDL_DROPBEGIN:
            in_drop = true;
            gathering.clear();
            break;
        case SDL_DROPFILE:
            if (e.file) gathering.emplace_back(e.file);
            if (!in_drop && !gathering.empty()) drops.push_back(std::move(gathering)), gathering.clear();
            break;
        case SDL_DROPCOMPLETE:
            in_drop = false;
            if (!gathering.empty()) drops.push_back(std::move(gathering));
            gathering.clear();
            break;
        default:
            break;
    }
    if (e.file) SDL_free(e.file);
}

std::vector<std::string> take_dropped_files() {
    if (drops.empty()) return {};
    std::vector<std::string> files = std::move(drops.front());
    drops.pop_front();
    return files;
}

std::string parent_window_handle() {
    SDL_Window* w = window.shown ? window.shown : window.hidden;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!w || !SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return "";
    char handle[32];
    std::snprintf(handle, sizeof handle, "x11:%lx", static_cast<unsigned long>(info.info.x11.window));
    return handle;
}

}  // namespace platform::sdl
