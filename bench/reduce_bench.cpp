// The pixel rewrite of the colour reduction over a full bank: the mapped
// rewrite of the system against the search per pixel that it replaces.
// Argument 0: 132 distinct random tile colours; 1: the supplied STAND.PAL.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "colour/palette.h"
#include "colour/reduce.h"
#include "platform/files/supplied_files.h"
#include "state/state.h"

namespace {

using state::Palette;
using state::Rgb;

constexpr int THRESHOLD = 99;

state::Tile start_bank[state::TILE_CAPACITY];
state::Tile reference_bank[state::TILE_CAPACITY];

void random_palette(std::mt19937& rng) {
    for (int k = 0; k < state::PALETTE_SIZE; ++k) {
        bool distinct;
        do {
            Palette[k] = {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng())};
            distinct = true;
            for (int j = 0; j < k && k < state::TILE_COLOUR_COUNT; ++j)
                distinct = distinct && colour::colour_distance(Palette[j], Palette[k]) != 0;
        } while (!distinct);
    }
}

// The search as the command describes it, anew for every pixel, with the
// system's colour_distance (inline, as the mapped rewrite has it).
void per_pixel_search(int threshold) {
    for (int n = 0; n < state::tile_count; ++n)
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y) {
                uint8_t& pixel = state::TileBank[n][x * 16 + y];
                const Rgb p = Palette[pixel];
                for (int k = 0; k < state::TILE_COLOUR_COUNT; ++k)
                    if (colour::colour_distance(p, Palette[k]) <= threshold) {
                        pixel = static_cast<uint8_t>(k);
                        break;
                    }
            }
}

// 1000 full tiles of random tile colours, the same in every run, and the bank
// that the per-pixel search makes of them.
void prepare(int palette_kind) {
    std::mt19937 rng(2024);
    if (palette_kind == 0) {
        random_palette(rng);
    } else {
        platform::note_program_location();
        colour::load_palette_file(platform::supplied_file("STAND.PAL").c_str(), Palette);
    }
    for (auto& tile : start_bank)
        for (uint8_t& p : tile) p = static_cast<uint8_t>(rng() % state::TILE_COLOUR_COUNT);
    state::tile_count = state::TILE_CAPACITY;
    std::memcpy(state::TileBank, start_bank, sizeof start_bank);
    per_pixel_search(THRESHOLD);
    std::memcpy(reference_bank, state::TileBank, sizeof reference_bank);
}

template <void (*Rewrite)(int)>
void rewrite_bank(benchmark::State& state) {
    prepare(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(state::TileBank, start_bank, sizeof start_bank);
        state.ResumeTiming();
        Rewrite(THRESHOLD);
        benchmark::ClobberMemory();
    }
    // A benchmark of a wrong result is void.
    if (std::memcmp(reference_bank, state::TileBank, sizeof reference_bank) != 0)
        state.SkipWithError("the rewrite differs from the per-pixel search");
    state.SetItemsProcessed(state.iterations() * state::TILE_CAPACITY * state::TILE_SIZE);
}

void remap_editor_bank(int threshold) { colour::remap_bank_colours(state::work, threshold); }

void BM_RemapBankColours(benchmark::State& state) { rewrite_bank<remap_editor_bank>(state); }
// The 256 searches alone: with no tile in use there is nothing to look up.
void BM_RemapSearchesOnly(benchmark::State& state) {
    prepare(static_cast<int>(state.range(0)));
    state::tile_count = 0;
    for (auto _ : state) {
        colour::remap_bank_colours(state::work, THRESHOLD);
        benchmark::ClobberMemory();
    }
}
void BM_PerPixelOptimise(benchmark::State& state) { rewrite_bank<per_pixel_search>(state); }

BENCHMARK(BM_RemapBankColours)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemapSearchesOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PerPixelOptimise)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
