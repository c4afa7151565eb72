// The floor of what the idle editor can cost: a plain SDL2 program that does
// only what any 60 Hz presenter of the idle editor screen has to do, and
// nothing of the editor. Per frame: one timed sleep to the next frame time,
// one pump of the window system's events, and the one band of the screen
// that changes (the credits line, which takes a new colour every frame)
// converted from colour indices through a colour table and pushed to the
// window surface. The window, the scale and the surface are set up as the
// editor's SDL binding sets them up, so that the two can be measured side
// by side (scripts/measure_cpu.sh floor).
//
//   floor_presenter [x y width height]   the band in screen pixels;
//                                        default: the credits line's ink
//   floor_presenter sleep                the timed sleep alone, every frame:
//                                        what 60 wakeups a second cost here
#include <SDL.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/devices/devices.h"  // the screen's size, and nothing else

namespace {

using platform::SCREEN_HEIGHT;
using platform::SCREEN_WIDTH;
constexpr int64_t PERIOD_NS = 1'000'000'000 / 60;

int64_t now_ns() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void sleep_until(int64_t when) {
    timespec t;
    t.tv_sec = static_cast<time_t>(when / 1'000'000'000);
    t.tv_nsec = static_cast<long>(when % 1'000'000'000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The rectangle the editor's presenter pushes for the credits line:
    // the columns and rows in which "Programming Dovrenka...." has ink.
    int band_x = 11, band_y = 13, band_w = 188, band_h = 13;
    const bool sleep_only = argc == 2 && std::strcmp(argv[1], "sleep") == 0;
    if (argc == 5) {
        band_x = std::atoi(argv[1]);
        band_y = std::atoi(argv[2]);
        band_w = std::atoi(argv[3]);
        band_h = std::atoi(argv[4]);
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Without a pump SDL's SIGTERM handler would never be heard.
    if (sleep_only) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Rect usable{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    int scale = std::min(usable.w / SCREEN_WIDTH, usable.h / SCREEN_HEIGHT);
    if (scale < 1) scale = 1;
    SDL_Window* window =
        SDL_CreateWindow("tilesmith floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale, 0);
    if (!window) return 1;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->format->BytesPerPixel != 4) return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);

    // A colour table as the DAC gives one, and a band of ink and background
    // like the glyphs of a line of text.
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = SDL_MapRGB(surface->format, static_cast<uint8_t>(i),
                                static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7));
    std::vector<uint8_t> band(static_cast<size_t>(band_w) * band_h);
    for (int y = 0; y < band_h; ++y)
        for (int x = 0; x < band_w; ++x) band[y * band_w + x] = ((x * 7 + y * 3) % 5) < 2;

    SDL_Rect rect{band_x * scale, band_y * scale, band_w * scale, band_h * scale};
    int64_t next = now_ns();
    for (unsigned frame = 1;; ++frame) {
        next += PERIOD_NS;
        sleep_until(next);
        if (sleep_only) continue;

        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            if (e.type == SDL_QUIT) return 0;

        const uint8_t ink = static_cast<uint8_t>(frame);
        uint8_t* pixels = static_cast<uint8_t*>(surface->pixels);
        for (int y = 0; y < band_h; ++y) {
            uint32_t* first = reinterpret_cast<uint32_t*>(
                pixels + static_cast<ptrdiff_t>(rect.y + y * scale) * surface->pitch) + rect.x;
            const uint8_t* src = band.data() + y * band_w;
            for (int x = 0; x < band_w; ++x) {
                const uint32_t p = colours[src[x] ? ink : 0];
                for (int k = 0; k < scale; ++k) first[x * scale + k] = p;
            }
            for (int k = 1; k < scale; ++k)
                std::memcpy(reinterpret_cast<uint8_t*>(first) + k * surface->pitch, first,
                            static_cast<size_t>(rect.w) * 4);
        }
        SDL_UpdateWindowSurfaceRects(window, &rect, 1);
    }
}
