// The project's icon: a 16 x 16 tile drawn here (bricks under the editor's
// kind of arrow), in colours of its own. The desktop's icons (tools/make_icon
// writes them at 16 to 256 pixels) and the window's icon are this tile at a
// whole scale, each tile pixel a square of scale x scale.
//
// For the window: icon_rgba(2, pixels) gives 32 x 32 pixels for
// SDL_CreateRGBSurfaceWithFormatFrom(pixels, 32, 32, 32, 32 * 4,
// SDL_PIXELFORMAT_RGBA32) and SDL_SetWindowIcon.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int ICON_TILE_SIZE = 16;

// Writes the icon at `scale` (1 or more): (16 * scale) squared pixels, row by
// row from the top, each as red, green, blue, alpha bytes (alpha 0 or 255).
void icon_rgba(int scale, uint8_t* out);

}  // namespace platform
