// The presenter: the refresh grid that paces frames and times the retrace
// bit, and the picture: video memory through the DAC into the window
// surface, scaled, changed rectangles only (steps 1, 3 and 4 of the pipeline
// told in shared.h).
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/sdl/shared.h"

namespace platform::sdl {

namespace {

// Pacing.
RefreshTiming timing;
int64_t shown_slot = -1;   // the slot of the last frame shown
int64_t pumped_slot = -1;  // the slot of the last pump of the window's events
RetraceReads retrace;

// The picture.
Canvas canvas;         // where it is drawn for the window
bool on_x11 = false;   // the canvas is shared with the X server
uint8_t shown[SCREEN_BYTES];  // the frame last pushed to the window
uint32_t shown_pixels[256] = {};
bool full_redraw = true;
// The rows of video memory written since the last frame shown.
bool written[SCREEN_HEIGHT] = {};
int written_first = SCREEN_HEIGHT, written_last = -1;
int column_first = 0;
std::vector<uint16_t> column_source;
std::vector<SDL_Rect> rects;

// The canvas of the window, fetched anew every frame: SDL replaces the
// surface after a resize, and the shared picture is made anew for a new
// size. Once this returns, the canvas may be drawn into.
bool fetch_canvas() {
    Canvas c;
    on_x11 = x11_canvas(window.shown, c);
    if (!on_x11) {
        SDL_Surface* s = SDL_GetWindowSurface(window.shown);
        if (!s) return false;
        c.pixels = static_cast<uint8_t*>(s->pixels);
        c.pitch = s->pitch;
        c.width = s->w;
        c.height = s->h;
        c.format = s->format;
    }
    if (c.pixels != canvas.pixels || c.width != canvas.width || c.height != canvas.height ||
        c.format != canvas.format) {
        canvas = c;
        const Layout& l = window.layout = layout_for(c.width, c.height);
        full_redraw = true;
        // The columns of the canvas that show the image, and the screen
        // column each of them shows.
        const int x0 = std::max(0, l.offset_x);
        const int x1 = std::min(c.width, l.offset_x + SCREEN_WIDTH * l.scale);
        column_first = x0;
        column_source.clear();
        for (int x = x0; x < x1; ++x)
            column_source.push_back(static_cast<uint16_t>((x - l.offset_x) / l.scale));
    }
    return true;
}

void push(const SDL_Rect* r, int count) {
    if (on_x11)
        x11_push(r, count);
    else if (count == 1 && r->w == canvas.width && r->h == canvas.height)
        SDL_UpdateWindowSurface(window.shown);
    else
        SDL_UpdateWindowSurfaceRects(window.shown, r, count);
}

void map_dac(uint32_t* pixels) {
    for (int i = 0; i < 256; ++i)
        pixels[i] = SDL_MapRGB(canvas.format, expand_dac(screen.dac.table[i][0]),
                               expand_dac(screen.dac.table[i][1]), expand_dac(screen.dac.table[i][2]));
}

// Sets `count` pixels of `bpp` bytes from dest to `value`.
void put_pixels(uint8_t* dest, int bpp, int count, uint32_t value) {
    if (bpp == 4) {
        uint32_t* d = reinterpret_cast<uint32_t*>(dest);
        for (int c = 0; c < count; ++c) d[c] = value;
    } else {
        for (int c = 0; c < count; ++c) std::memcpy(dest + c * bpp, &value, bpp);
    }
}

// `count` screen pixels from `src`, each `scale` times across, into 32-bit
// pixels: the common case, without the column table.
void scale_row(uint32_t* d, const uint8_t* src, int count, int scale) {
    switch (scale) {
        case 1:
            for (int x = 0; x < count; ++x) d[x] = shown_pixels[src[x]];
            break;
        case 2:
            for (int x = 0; x < count; ++x) d[2 * x] = d[2 * x + 1] = shown_pixels[src[x]];
            break;
        case 3:
            for (int x = 0; x < count; ++x)
                d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = shown_pixels[src[x]];
            break;
        default:
            for (int x = 0; x < count; ++x)
                for (int k = 0; k < scale; ++k) *d++ = shown_pixels[src[x]];
    }
}

// Converts columns left to right of rows top to bottom of the frame last
// shown into the canvas and notes the rectangle they cover.
void draw_rect(const ScreenRect& r) {
    const Layout& l = window.layout;
    const int s = l.scale;
    const int y0 = std::max(0, l.offset_y + r.top * s);
    const int y1 = std::min(canvas.height, l.offset_y + (r.bottom + 1) * s);
    const int all = static_cast<int>(column_source.size());
    const int c0 = std::max(0, l.offset_x + r.left * s - column_first);
    const int c1 = std::min(all, l.offset_x + (r.right + 1) * s - column_first);
    const int width = c1 - c0;
    if (y0 >= y1 || width <= 0) return;
    const int bpp = canvas.format->BytesPerPixel;
    uint8_t* base = canvas.pixels + (column_first + c0) * bpp;
    const uint16_t* source = column_source.data() + c0;
    // No column of the rectangle is cut off by the window's edge.
    const bool whole_columns = column_first + c0 == l.offset_x + r.left * s &&
                               width == (r.right - r.left + 1) * s;
    int converted = -1;  // the screen row last converted, and where
    uint8_t* converted_at = nullptr;
    for (int y = y0; y < y1; ++y) {
        const int row = (y - l.offset_y) / s;
        uint8_t* dest = base + static_cast<ptrdiff_t>(y) * canvas.pitch;
        if (row == converted) {
            std::memcpy(dest, converted_at, static_cast<size_t>(width) * bpp);
            continue;
        }
        const uint8_t* src = shown + row * SCREEN_WIDTH;
        if (bpp == 4 && whole_columns) {
            scale_row(reinterpret_cast<uint32_t*>(dest), src + r.left, r.right - r.left + 1, s);
        } else if (bpp == 4) {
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
    rects.push_back(SDL_Rect{column_first + c0, y0, width, y1 - y0});
}

// Of a rectangle that changed, only the pixels that differ from the frame
// last shown are converted: the canvas still holds that frame, and writing a
// pixel into memory that the X server has just read costs more than
// comparing it. False, and nothing done, for a rectangle that the window's
// edge cuts or a canvas that is not 32-bit.
bool draw_changed_pixels(const ScreenRect& r) {
    const Layout& l = window.layout;
    const int s = l.scale;
    const int x0 = l.offset_x + r.left * s, y0 = l.offset_y + r.top * s;
    const int w = (r.right - r.left + 1) * s, h = (r.bottom - r.top + 1) * s;
    if (canvas.format->BytesPerPixel != 4 || x0 < 0 || y0 < 0 || x0 + w > canvas.width ||
        y0 + h > canvas.height)
        return false;
    for (int y = r.top; y <= r.bottom; ++y) {
        uint8_t* was = shown + y * SCREEN_WIDTH;
        const uint8_t* now = screen.memory + y * SCREEN_WIDTH;
        uint8_t* block_row = canvas.pixels + static_cast<ptrdiff_t>(l.offset_y + y * s) * canvas.pitch;
        for (int x = r.left; x <= r.right; ++x) {
            if (now[x] == was[x]) continue;
            was[x] = now[x];
            const uint32_t v = shown_pixels[now[x]];
            for (int j = 0; j < s; ++j) {
                uint32_t* d = reinterpret_cast<uint32_t*>(block_row + j * canvas.pitch) + l.offset_x + x * s;
                for (int k = 0; k < s; ++k) d[k] = v;
            }
        }
    }
    rects.push_back(SDL_Rect{x0, y0, w, h});
    return true;
}

void forget_written_rows() {
    if (written_last >= written_first)
        std::memset(written + written_first, 0, static_cast<size_t>(written_last - written_first + 1));
    written_first = SCREEN_HEIGHT;
    written_last = -1;
}

// Everything anew, the letterbox borders in black included.
void draw_all() {
    full_redraw = false;
    const int bpp = canvas.format->BytesPerPixel;
    const uint32_t black = SDL_MapRGB(canvas.format, 0, 0, 0);
    for (int y = 0; y < canvas.height; ++y)
        put_pixels(canvas.pixels + static_cast<ptrdiff_t>(y) * canvas.pitch, bpp, canvas.width, black);
    rects.clear();
    draw_rect(ScreenRect{0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1});
    const SDL_Rect all{0, 0, canvas.width, canvas.height};
    push(&all, 1);
}

}  // namespace

// --- pacing ---

void start_refresh_grid(int hz) {
    timing = RefreshTiming::at(hz, now_ns());
    shown_slot = pumped_slot = -1;
    retrace = RetraceReads{};
}

void frame_pumped() { pumped_slot = timing.slot(now_ns()); }

// At most one frame per slot: a frame completed in a slot that has shown one
// already waits for the next, and the window's events are pumped once in
// the slot, after the wakeup, so that the next frame is composed from them.
void begin_frame() {
    const int64_t now = now_ns();
    if (timing.slot(now) <= shown_slot) {
        sleep_until(timing.show_time(now, shown_slot));
        pump();
    } else if (timing.slot(now) != pumped_slot) {
        pump();
    }
}

void frame_shown() { shown_slot = timing.slot(now_ns()); }

// The main loop's wait for the retrace sleeps once, to the next frame time,
// and pumps the window's events there, at the start of the next turn.
uint8_t read_retrace_status() {
    if (!retrace.sleeps()) return 0;
    sleep_until(timing.next_frame_time(now_ns()));
    if (window.shown) pump();
    return STATUS_VERTICAL_RETRACE;
}

// A loop that waits for a button presents nothing: it sleeps until an event
// comes or the next frame time, whichever is first, and then pumps.
void wait_for_input_or_frame() {
    const int64_t now = now_ns();
    const int64_t until = timing.next_frame_time(now);
    SDL_WaitEventTimeout(nullptr, static_cast<int>((until - now + 999'999) / 1'000'000));
    pump();
}

// --- the picture ---

void start_presenting() {
    std::memset(shown, 0, sizeof shown);
    canvas = Canvas{};
    present();
}

void rows_written(int first, int count) {
    const int end = std::min(SCREEN_HEIGHT, first + count);
    if (first < 0 || first >= end) return;
    std::memset(written + first, 1, static_cast<size_t>(end - first));
    written_first = std::min(written_first, first);
    written_last = std::max(written_last, end - 1);
}

// Shows video memory: the changed rectangles of the rows written, or
// everything when the colours or the surface changed.
void present() {
    if (!fetch_canvas()) {
        forget_written_rows();
        return;
    }
    if (!screen.dac.seen || full_redraw) {
        screen.dac.seen = true;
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
        forget_written_rows();
        return;
    }
    rects.clear();
    for_each_changed_rect(screen.memory, shown, SCREEN_WIDTH, written, written_first, written_last,
                          [](const ScreenRect& r) {
                              if (draw_changed_pixels(r)) return;
                              const int width = r.right - r.left + 1;
                              for (int y = r.top; y <= r.bottom; ++y)
                                  std::memcpy(shown + y * SCREEN_WIDTH + r.left,
                                              screen.memory + y * SCREEN_WIDTH + r.left,
                                              static_cast<size_t>(width));
                              draw_rect(r);
                          });
    forget_written_rows();
    if (!rects.empty()) push(rects.data(), static_cast<int>(rects.size()));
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
    if (!window.shown || !fetch_canvas()) return;
    map_dac(shown_pixels);
    draw_all();
}

}  // namespace platform::sdl
