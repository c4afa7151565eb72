// The undo history: what recording adds to a point-tool click and to a menu
// command, and the undo of a colour merge over a full bank.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

#include "app/screens/editor_keys.h"
#include "app/commands/undo.h"
#include "colour/reduce.h"
#include "platform/scripted/scripted.h"
#include "state/history.h"
#include "state/state.h"
#include "support/harness.h"

namespace {

using state::StepScope;

// The history as it stands after a long session: full to its step limit,
// so that every new step also drops the oldest.
void fill_history_with_clicks() {
    state::reset_state();
    state::tile_count = 1000;
    for (int i = 0; i < state::HISTORY_STEP_LIMIT; ++i) {
        state::current_tile = static_cast<uint16_t>(i % 1000);
        state::begin_step(StepScope::CurrentTile);
        state::TileBank[state::current_tile][i % 256] ^= 1;
        state::end_step();
    }
}

// A point-tool click as the editor turns make it: the gesture opened at the
// press, one cell painted, the gesture ended at the release.
void BM_PointClickRecorded(benchmark::State& s) {
    fill_history_with_clicks();
    int i = 0;
    for (auto _ : s) {
        state::current_tile = static_cast<uint16_t>(i % 1000);
        app::continue_gesture();
        state::TileBank[state::current_tile][i % 256] ^= 1;
        app::end_gesture();
        ++i;
    }
    s.counters["bytes_held"] = static_cast<double>(state::history_bytes());
}
BENCHMARK(BM_PointClickRecorded);

// The same click without the history, the cost it adds to.
void BM_PointClickUnrecorded(benchmark::State& s) {
    state::reset_state();
    int i = 0;
    for (auto _ : s) {
        state::current_tile = static_cast<uint16_t>(i % 1000);
        state::TileBank[state::current_tile][i % 256] ^= 1;
        benchmark::ClobberMemory();
        ++i;
    }
}
BENCHMARK(BM_PointClickUnrecorded);

// A menu command that changes nothing (copy, a move between tiles, Esc at a
// prompt): the copy of the whole work and the comparison with it.
void BM_CommandWithoutChange(benchmark::State& s) {
    state::reset_state();
    state::tile_count = 1000;
    std::mt19937 random(1);
    for (auto& t : state::TileBank)
        for (auto& p : t) p = static_cast<uint8_t>(random() % 132);
    for (auto _ : s) {
        app::run_command([] {});
    }
}
BENCHMARK(BM_CommandWithoutChange)->Unit(benchmark::kMicrosecond);

// A full bank (1000 tiles) in which a merge at threshold 0 moves every pixel:
// entries 2k and 2k + 1 are one colour, and every pixel is odd.
void prepare_full_bank_merge() {
    state::reset_state();
    state::tile_count = 1000;
    for (int k = 0; k < 66; ++k)
        state::Palette[2 * k] = state::Palette[2 * k + 1] = {static_cast<uint8_t>(3 * k), 40, 200};
    std::mt19937 random(2);
    for (auto& t : state::TileBank)
        for (auto& p : t) p = static_cast<uint8_t>(2 * (random() % 66) + 1);
    state::clear_history();
}

// The merge as the menu runs it, recorded: the merge itself, and the copy,
// comparison and keeping of its 256 000 changed bytes. Each pass undoes it
// outside the timing.
void BM_FullBankMergeRecorded(benchmark::State& s) {
    prepare_full_bank_merge();
    for (auto _ : s) {
        app::run_command([] { colour::remap_bank_colours(state::work, 0); });
        s.PauseTiming();
        state::undo_step();
        state::clear_history();
        s.ResumeTiming();
    }
}
BENCHMARK(BM_FullBankMergeRecorded)->Unit(benchmark::kMicrosecond);

// The merge alone, the cost the recording adds to.
void BM_FullBankMergeUnrecorded(benchmark::State& s) {
    prepare_full_bank_merge();
    static state::Tile odd[state::TILE_CAPACITY];
    std::memcpy(odd, state::TileBank, sizeof odd);
    for (auto _ : s) {
        colour::remap_bank_colours(state::work, 0);
        benchmark::ClobberMemory();
        s.PauseTiming();
        std::memcpy(state::TileBank, odd, sizeof odd);
        s.ResumeTiming();
    }
}
BENCHMARK(BM_FullBankMergeUnrecorded)->Unit(benchmark::kMicrosecond);

// The undo of that merge, then its redo: each swaps the 256 000 bytes back.
void BM_UndoFullBankMerge(benchmark::State& s) {
    prepare_full_bank_merge();
    app::run_command([] { colour::remap_bank_colours(state::work, 0); });
    for (auto _ : s) {
        state::undo_step();
        benchmark::ClobberMemory();
        state::redo_step();
        benchmark::ClobberMemory();
    }
    s.SetItemsProcessed(2 * s.iterations());  // items: undos and redos
}
BENCHMARK(BM_UndoFullBankMerge)->Unit(benchmark::kMicrosecond);

// What the idle editor turn does for undo: the editor screen's keys read
// (none) and no gesture to end.
void BM_IdleTurnUndoWork(benchmark::State& s) {
    static platform::scripted::Scripted io;
    harness::start_without_running(io);
    for (auto _ : s) {
        app::take_editor_keys();
        app::end_gesture();
    }
}
BENCHMARK(BM_IdleTurnUndoWork);

}  // namespace
