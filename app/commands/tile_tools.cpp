#include "app/commands/tile_tools.h"

#include <cstring>

namespace app {

using state::Tile;
using state::TILE_SIZE;

namespace {

constexpr int SIDE = 16;

// Every pixel (x, y) takes pixel from(x, y) of the tile as it was.
template <typename From>
void remap(Tile& tile, From from) {
    Tile before;
    std::memcpy(before, tile, TILE_SIZE);
    for (int x = 0; x < SIDE; ++x)
        for (int y = 0; y < SIDE; ++y) {
            const auto [fx, fy] = from(x, y);
            tile[x * SIDE + y] = before[fx * SIDE + fy];
        }
}

struct Xy {
    int x, y;
};

int wrap(int v) { return ((v % SIDE) + SIDE) % SIDE; }

}  // namespace

void flip_horizontal(Tile& tile) {
    remap(tile, [](int x, int y) { return Xy{SIDE - 1 - x, y}; });
}

void flip_vertical(Tile& tile) {
    remap(tile, [](int x, int y) { return Xy{x, SIDE - 1 - y}; });
}

void turn_clockwise(Tile& tile) {
    remap(tile, [](int x, int y) { return Xy{y, SIDE - 1 - x}; });
}

void turn_anticlockwise(Tile& tile) {
    remap(tile, [](int x, int y) { return Xy{SIDE - 1 - y, x}; });
}

void shift_tile(Tile& tile, int dx, int dy) {
    remap(tile, [dx, dy](int x, int y) { return Xy{wrap(x - dx), wrap(y - dy)}; });
}

// A scan of the region with an explicit stack of at most 256 cells: each
// cell is pushed once, when it takes the colour.
void flood_fill(Tile& tile, int x, int y, uint8_t colour) {
    if (x < 0 || x >= SIDE || y < 0 || y >= SIDE) return;
    const uint8_t old = tile[x * SIDE + y];
    if (old == colour) return;
    uint8_t stack[TILE_SIZE];
    int top = 0;
    tile[x * SIDE + y] = colour;
    stack[top++] = static_cast<uint8_t>(x * SIDE + y);
    while (top > 0) {
        const int at = stack[--top];
        const int cx = at / SIDE, cy = at % SIDE;
        const Xy next[4] = {{cx - 1, cy}, {cx + 1, cy}, {cx, cy - 1}, {cx, cy + 1}};
        for (const Xy& n : next) {
            if (n.x < 0 || n.x >= SIDE || n.y < 0 || n.y >= SIDE) continue;
            uint8_t& p = tile[n.x * SIDE + n.y];
            if (p != old) continue;
            p = colour;
            stack[top++] = static_cast<uint8_t>(n.x * SIDE + n.y);
        }
    }
}

}  // namespace app
