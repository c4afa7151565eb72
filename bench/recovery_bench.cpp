// What the window title and the recovery copy cost the main loop: a turn
// in which the work did not change, and a turn in which a copy falls due (the work taken into the
// writer's buffer and handed over; the writer's file work, on its own
// thread, is not counted).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/recovery/recovery.h"
#include "app/program/title.h"
#include "platform/scripted/scripted.h"
#include "state/state.h"
#include "state/work_status.h"
#include "support/harness.h"

namespace {

// A running recovery copy over the scripted binding, in a folder of its
// own, of a work of `tiles` tiles.
struct Recovering {
    platform::scripted::Scripted io;
    explicit Recovering(int tiles) {
        const std::string home = std::filesystem::path(harness::temp_path("x")).parent_path() / "state";
        setenv("XDG_STATE_HOME", home.c_str(), 1);
        state::reset_state();
        state::tile_count = static_cast<uint16_t>(tiles);
        platform::install(io.devices());
        state::note_work_saved();
        app::recovery::start();
    }
    ~Recovering() {
        state::note_work_saved();  // nothing left to keep: the copy goes
        app::recovery::finish();
    }
};

// All that the main loop adds to a turn for the title and the copy when
// nothing changed: the work's state asked (state/work_status.h), the title
// and the copy's schedule looked at. Of a work of 1 and of 1000 tiles.
void BM_RecoveryTurnUnchanged(benchmark::State& state) {
    Recovering r(static_cast<int>(state.range(0)));
    state::work.tiles[0][0] = 1;  // unsaved changes, already in a copy's schedule
    app::show_work_in_title(state::work_modified(), true);
    app::recovery::after_turn(state::work_generation(), true);
    for (auto _ : state) {
        const bool modified = state::work_modified();
        app::show_work_in_title(modified);
        app::recovery::after_turn(state::work_generation(), modified);
    }
}
BENCHMARK(BM_RecoveryTurnUnchanged)->Arg(1)->Arg(1000);

// The time is the main thread's, measured by the loop itself: the
// benchmark's CPU time would count the writer thread too.
void BM_RecoveryTurnCopyDue(benchmark::State& state) {
    Recovering r(static_cast<int>(state.range(0)));
    uint64_t generation = 1;
    for (auto _ : state) {
        state.PauseTiming();
        app::recovery::settle();  // the writer is free and back in its wait,
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // as it is a second after its last copy
        r.io.now_us += 5'000'000;
        app::recovery::after_turn(++generation, true);  // the change
        r.io.now_us += 5'000'000;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        app::recovery::after_turn(generation, true);  // the copy falls due
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    app::recovery::settle();
}
BENCHMARK(BM_RecoveryTurnCopyDue)->Arg(1)->Arg(1000)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
