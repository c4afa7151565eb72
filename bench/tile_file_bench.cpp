// Saving and loading a full bank of 1000 tiles (256438 bytes). A save
// includes creating the new file, flushing it to disk and renaming it over
// the old one, so its figure depends on the file system it runs on.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "state/state.h"
#include "state/tile_file.h"
#include "support/harness.h"

namespace {

void fill_full_bank() {
    state::reset_state();
    state::tile_count = state::TILE_CAPACITY;
    for (int n = 0; n < state::TILE_CAPACITY; ++n)
        for (int p = 0; p < state::TILE_SIZE; ++p) state::TileBank[n][p] = static_cast<uint8_t>(n + p);
}

void BM_SaveFullBank(benchmark::State& state) {
    fill_full_bank();
    const std::string path = harness::temp_path("FULL.TIL");
    for (auto _ : state) {
        if (state::write_tile_file(state::work, path.c_str()) != state::TileFileResult::Ok)
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * (438 + 256 * 1000));
}
BENCHMARK(BM_SaveFullBank)->Unit(benchmark::kMillisecond);

void BM_LoadFullBank(benchmark::State& state) {
    fill_full_bank();
    const std::string path = harness::temp_path("FULL.TIL");
    if (state::write_tile_file(state::work, path.c_str()) != state::TileFileResult::Ok)
        state.SkipWithError("save failed");
    for (auto _ : state) {
        if (state::read_tile_file(state::work, path.c_str()) != state::TileFileResult::Ok)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(state::TileBank);
    }
    state.SetBytesProcessed(state.iterations() * (438 + 256 * 1000));
}
BENCHMARK(BM_LoadFullBank)->Unit(benchmark::kMillisecond);

}  // namespace
