// The window's size: where it opens (the state kept from the last run, when
// it still fits the desktop, else the largest whole scale that fits), the
// keys of the window itself (F11 fullscreen, Ctrl+plus and Ctrl+minus a
// whole scale up or down), and the state kept for the next run, written
// half a second after the last change and on the way out.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/sdl/shared.h"
#include "platform/sdl/window_state.h"

namespace platform::sdl {

namespace {

constexpr int64_t KEEP_AFTER_NS = 500'000'000;

std::string state_path;
WindowState windowed;    // the window when not fullscreen: as it is now
WindowState written;     // as the file holds it
bool unwritten = false;  // windowed differs from written
int64_t changed_at = 0;
std::string untold;  // what opening_size found wrong with the kept state

SDL_Rect usable_area() {
    SDL_Rect usable{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    const int display = window.shown ? std::max(0, SDL_GetWindowDisplayIndex(window.shown)) : 0;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
    return usable;
}

bool is_fullscreen() {
    return window.shown && (SDL_GetWindowFlags(window.shown) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void note_change() {
    windowed.scale = fitting_scale(windowed.width, windowed.height);
    if (windowed == written) return;
    unwritten = true;
    changed_at = now_ns();
}

// The window at `scale`, its inside exactly the screen's size times it.
void set_scale(int scale) {
    if (scale < 1 || scale > fitting_scale(usable_area().w, usable_area().h)) return;
    SDL_SetWindowSize(window.shown, SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale);
}

}  // namespace

void opening_size(int& width, int& height, bool& fullscreen) {
    state_path = window_state_path(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    const SDL_Rect usable = usable_area();
    const int scale = fitting_scale(usable.w, usable.h);
    width = SCREEN_WIDTH * scale;
    height = SCREEN_HEIGHT * scale;
    fullscreen = false;
    WindowState kept;
    std::string why;
    switch (read_window_state(state_path, kept, why)) {
        case StateRead::Read:
            written = kept;
            // A desktop grown smaller since: the usual size.
            if (!fits_desktop(kept, usable.w, usable.h)) break;
            width = kept.width;
            height = kept.height;
            fullscreen = kept.fullscreen;
            break;
        case StateRead::Missing:
            break;
        case StateRead::Damaged:
        case StateRead::OtherVersion:
            // Told once the window is open: stderr is closed while it opens.
            untold = state_path + " is " + why + "; the window opens at its usual size";
            break;
    }
    windowed = {width, height, fitting_scale(width, height), fullscreen};
}

void window_opened(bool fullscreen) {
    if (fullscreen) SDL_SetWindowFullscreen(window.shown, SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (untold.empty()) return;
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, untold.c_str());
    untold.clear();
}

bool window_key(const SDL_Keysym& key) {
    if (!window.shown || (key.mod & (KMOD_ALT | KMOD_GUI))) return false;
    if (key.sym == SDLK_F11 && !(key.mod & (KMOD_CTRL | KMOD_SHIFT))) {
        const bool to_fullscreen = !is_fullscreen();
        SDL_SetWindowFullscreen(window.shown, to_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        windowed.fullscreen = to_fullscreen;
        note_change();
        return true;
    }
    if (!(key.mod & KMOD_CTRL)) return false;
    const bool up = key.sym == SDLK_PLUS || key.sym == SDLK_EQUALS || key.sym == SDLK_KP_PLUS;
    const bool down = key.sym == SDLK_MINUS || key.sym == SDLK_KP_MINUS;
    if (!up && !down) return false;
    // Fullscreen shows the largest scale there is.
    if (!is_fullscreen()) set_scale(window.layout.scale + (up ? 1 : -1));
    return true;
}

void window_size_changed(int width, int height) {
    windowed.fullscreen = is_fullscreen();
    if (!windowed.fullscreen) {
        windowed.width = width;
        windowed.height = height;
    }
    note_change();
}

void keep_window_state(bool at_once) {
    if (!unwritten || (!at_once && now_ns() - changed_at < KEEP_AFTER_NS)) return;
    unwritten = false;
    const std::string why = write_window_state(state_path, windowed);
    written = windowed;
    static bool told = false;
    if (why.empty() || told) return;
    told = true;
    std::fprintf(stderr, "%s: the window's state was not kept in %s: %s\n", program_invocation_short_name,
                 state_path.c_str(), why.c_str());
}

}  // namespace platform::sdl
