// The presenter: the refresh grid that paces frames and times the retrace
// bit, and the picture: video memory through the DAC into the window
// surface, scaled, changed rows only (steps 1, 3 and 4 of the pipeline told
// in shared.h).
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/sdl/shared.h"

namespace platform::sdl {

namespace {

// Pacing.
RefreshTiming timing;
int64_t last_slot = -1;

// The picture.
SDL_Surface* surface = nullptr;
int surface_w = 0, surface_h = 0;
uint8_t shown[SCREEN_BYTES];  // the frame last pushed to the window
uint32_t shown_pixels[256] = {};
bool full_redraw = true;
int column_first = 0;
std::vector<uint16_t> column_source;
std::vector<SDL_Rect> rects;

// The window surface, fetched anew when SDL replaced it (after a resize).
bool fetch_surface() {
    SDL_Surface* s = SDL_GetWindowSurface(window.shown);
    if (!s) return false;
    if (s != surface || s->w != surface_w || s->h != surface_h) {
        surface = s;
        surface_w = s->w;
        surface_h = s->h;
        const Layout& l = window.layout = layout_for(s->w, s->h);
        full_redraw = true;
        // The columns of the surface that show the image, and the screen
        // column each of them shows.
        const int x0 = std::max(0, l.offset_x);
        const int x1 = std::min(s->w, l.offset_x + SCREEN_WIDTH * l.scale);
        column_first = x0;
        column_source.clear();
        for (int c = x0; c < x1; ++c)
            column_source.push_back(static_cast<uint16_t>((c - l.offset_x) / l.scale));
    }
    return true;
}

void map_dac(uint32_t* pixels) {
    for (int i = 0; i < 256; ++i)
        pixels[i] = SDL_MapRGB(surface->format, expand_dac(screen.dac[i][0]),
                               expand_dac(screen.dac[i][1]), expand_dac(screen.dac[i][2]));
}

// Converts rows first .. first + count - 1 of the frame last shown into the
// surface and notes the rectangle they cover.
void draw_rows(int first, int count) {
    const Layout& l = window.layout;
    const int s = l.scale;
    const int y0 = std::max(0, l.offset_y + first * s);
    const int y1 = std::min(surface->h, l.offset_y + (first + count) * s);
    const int width = static_cast<int>(column_source.size());
    if (y0 >= y1 || width == 0) return;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const int bpp = surface->format->BytesPerPixel;
    uint8_t* base = static_cast<uint8_t*>(surface->pixels) + column_first * bpp;
    const uint16_t* source = column_source.data();
    int converted = -1;  // the screen row last converted, and where
    uint8_t* converted_at = nullptr;
    for (int y = y0; y < y1; ++y) {
        const int row = (y - l.offset_y) / s;
        uint8_t* dest = base + static_cast<ptrdiff_t>(y) * surface->pitch;
        if (row == converted) {
            std::memcpy(dest, converted_at, static_cast<size_t>(width) * bpp);
            continue;
        }
        const uint8_t* src = shown + row * SCREEN_WIDTH;
        if (bpp == 4) {
            uint32_t* d = reinterpret_cast<uint32_t*>(dest);
            for (int c = 0; c < width; ++c) d[c] = shown_pixels[src[source[c]]];
        } else if (bpp == 2) {
            uint16_t* d = reinterpret_cast<uint16_t*>(dest);
            for (int c = 0; c < width; ++c)
                d[c] = static_cast<uint16_t>(shown_pixels[src[source[c]]]);
        } else {
            for (int c = 0; c < width; ++c)
                std::memcpy(dest + c * bpp, &shown_pixels[src[source[c]]], bpp);
        }
        converted = row;
        converted_at = dest;
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    rects.push_back(SDL_Rect{column_first, y0, width, y1 - y0});
}

void draw_all() {
    full_redraw = false;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    rects.clear();
    draw_rows(0, SCREEN_HEIGHT);
    SDL_UpdateWindowSurface(window.shown);
}

}  // namespace

// --- pacing ---

void start_refresh_grid(int hz) {
    timing = RefreshTiming::at(hz, now_ns());
    last_slot = -1;
}

void wait_for_frame_slot() {
    sleep_until(timing.show_time(now_ns(), last_slot));
    last_slot = timing.slot(now_ns());
}

// Sleeps until the next change of the retrace bit (never more than one
// refresh period) and then reads it, so a retrace wait sleeps instead of
// spinning and still sees the start of the retrace at once. One sleep per
// change rather than many short ones: every wake-up costs about 13 us of CPU
// here, so 2 ms naps would cost some 0.6 % of a core.
uint8_t read_retrace_status() {
    sleep_until(timing.next_transition(now_ns()));
    return timing.in_retrace(now_ns()) ? STATUS_VERTICAL_RETRACE : 0;
}

// --- the picture ---

void start_presenting() {
    std::memset(shown, 0, sizeof shown);
    surface = nullptr;
    present();
}

// Shows video memory: the changed bands of rows, or everything when the
// colours or the surface changed.
void present() {
    if (!fetch_surface()) return;
    if (!screen.dac_mapped || full_redraw) {
        screen.dac_mapped = true;
        uint32_t pixels[256];
        map_dac(pixels);
        if (std::memcmp(pixels, shown_pixels, sizeof pixels) != 0) {
            std::memcpy(shown_pixels, pixels, sizeof pixels);
            full_redraw = true;
        }
    }
    if (full_redraw) {
        std::memcpy(shown, screen.memory, SCREEN_BYTES);
        draw_all();
        return;
    }
    rects.clear();
    for_each_changed_band(screen.memory, shown, SCREEN_WIDTH, SCREEN_HEIGHT,
                          [](int first, int count) {
                              std::memcpy(shown + first * SCREEN_WIDTH,
                                          screen.memory + first * SCREEN_WIDTH,
                                          static_cast<size_t>(count) * SCREEN_WIDTH);
                              draw_rows(first, count);
                          });
    if (!rects.empty())
        SDL_UpdateWindowSurfaceRects(window.shown, rects.data(), static_cast<int>(rects.size()));
}

void present_everything() {
    full_redraw = true;
    present();
}

void window_resized(int width, int height) {
    window.layout = layout_for(width, height);
    redraw_shown();
}

// Redraws the frame last shown, for a resized or uncovered window; also
// while the editor waits for a key and shows no frames.
void redraw_shown() {
    if (!window.shown || !fetch_surface()) return;
    map_dac(shown_pixels);
    draw_all();
}

}  // namespace platform::sdl
