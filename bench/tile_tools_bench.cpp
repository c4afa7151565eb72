// The tile operations of the editor screen's keys. The flood fill's worst
// tile is one region of all 256 pixels: every pixel is pushed, popped and
// looked at from its four sides once. A serpentine region (one path that
// winds through the tile) is the deepest the fill's stack goes for a region
// with walls in it.
#include <benchmark/benchmark.h>

#include <cstring>

#include "app/commands/tile_tools.h"

namespace {

// Each pass fills the whole tile, in the other colour than the last.
void BM_FloodFillWholeTile(benchmark::State& s) {
    state::Tile tile;
    std::memset(tile, 0, sizeof tile);
    uint8_t colour = 1;
    for (auto _ : s) {
        app::flood_fill(tile, 7, 7, colour);
        colour ^= 1;
        benchmark::DoNotOptimize(tile);
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(256 * s.iterations());  // items: pixels filled
}
BENCHMARK(BM_FloodFillWholeTile);

// Columns 1, 5, 9, 13 are walls open at the bottom, 3, 7, 11, 15 open at
// the top: the region of 0 winds from x = 0 to x = 14, 136 pixels.
void BM_FloodFillSerpentine(benchmark::State& s) {
    state::Tile start;
    std::memset(start, 0, sizeof start);
    for (int x = 1; x < 16; x += 2)
        for (int y = 0; y < 15; ++y) start[x * 16 + (x % 4 == 1 ? y : y + 1)] = 9;
    state::Tile tile;
    std::memcpy(tile, start, sizeof tile);
    uint8_t colour = 1;
    for (auto _ : s) {
        app::flood_fill(tile, 0, 0, colour);
        colour ^= 1;
        benchmark::DoNotOptimize(tile);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloodFillSerpentine);

void BM_TurnClockwise(benchmark::State& s) {
    state::Tile tile;
    for (int i = 0; i < 256; ++i) tile[i] = static_cast<uint8_t>(i);
    for (auto _ : s) {
        app::turn_clockwise(tile);
        benchmark::DoNotOptimize(tile);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TurnClockwise);

void BM_ShiftLeft(benchmark::State& s) {
    state::Tile tile;
    for (int i = 0; i < 256; ++i) tile[i] = static_cast<uint8_t>(i);
    for (auto _ : s) {
        app::shift_tile(tile, -1, 0);
        benchmark::DoNotOptimize(tile);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ShiftLeft);

}  // namespace
