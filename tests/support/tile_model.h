// Models of the editor screen's tile operations, written from what the keys
// do to coordinates (app/commands/tile_tools.h is what they check), for the tests.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tile_model {

using Bytes = std::vector<uint8_t>;  // 256 bytes, pixel (x, y) at x * 16 + y

// Pixel (x, y) of the result takes pixel from(x, y) of the tile.
inline Bytes remapped(const Bytes& tile, const std::function<std::pair<int, int>(int, int)>& from) {
    Bytes out(256);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y) {
            const auto [fx, fy] = from(x, y);
            out[x * 16 + y] = tile[fx * 16 + fy];
        }
    return out;
}

inline int wrap(int v) { return (v + 16) % 16; }

inline Bytes flipped_h(const Bytes& t) { return remapped(t, [](int x, int y) { return std::pair{15 - x, y}; }); }
inline Bytes flipped_v(const Bytes& t) { return remapped(t, [](int x, int y) { return std::pair{x, 15 - y}; }); }
inline Bytes turned_cw(const Bytes& t) { return remapped(t, [](int x, int y) { return std::pair{y, 15 - x}; }); }
inline Bytes turned_acw(const Bytes& t) { return remapped(t, [](int x, int y) { return std::pair{15 - y, x}; }); }
// The content moved dx right and dy down, wrapping.
inline Bytes shifted(const Bytes& t, int dx, int dy) {
    return remapped(t, [dx, dy](int x, int y) { return std::pair{wrap(x - dx), wrap(y - dy)}; });
}

// The colour spread from (x, y) to equal 4-neighbours until nothing changes.
inline Bytes filled(Bytes t, int x, int y, uint8_t colour) {
    const uint8_t old = t[x * 16 + y];
    if (old == colour) return t;
    std::vector<bool> in(256, false);
    in[x * 16 + y] = true;
    for (bool grew = true; grew;) {
        grew = false;
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j) {
                if (in[i * 16 + j] || t[i * 16 + j] != old) continue;
                const bool touches = (i > 0 && in[(i - 1) * 16 + j]) || (i < 15 && in[(i + 1) * 16 + j]) ||
                                     (j > 0 && in[i * 16 + j - 1]) || (j < 15 && in[i * 16 + j + 1]);
                if (touches) in[i * 16 + j] = grew = true;
            }
    }
    for (int i = 0; i < 256; ++i)
        if (in[i]) t[i] = colour;
    return t;
}

}  // namespace tile_model
