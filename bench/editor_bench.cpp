// One turn of the editor screen: frame, contents, cursor and present into
// video memory (the retrace wait left out), on the scripted binding.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/editor.h"
#include "gfx/display.h"
#include "input/mouse.h"
#include "platform/scripted/scripted.h"
#include "state/state.h"
#include "support/harness.h"

namespace {

void editor_turn_without_retrace() {
    app::draw_editor_frame();
    app::draw_editor_contents();
    input::draw_mouse_cursor(state::FrameBuffer);
    gfx::present_frame(state::FrameBuffer);
}

// Set up once, as the program does at start-up. Where the images and video
// memory land matters: buffers from fresh mappings, as a program's first
// large allocations are, made the turn two to three times as fast here as
// buffers reused from the heap after an earlier setup was freed.
platform::scripted::Scripted& bench_devices() {
    static platform::scripted::Scripted* io = [] {
        auto* d = new platform::scripted::Scripted;
        // The pointer rests on the canvas with no button down, for ever.
        d->generator = [](platform::scripted::Step& s) {
            s.x = 300;
            s.y = 200;
            return true;
        };
        harness::start_without_running(*d);
        for (int p = 0; p < 256; ++p) state::TileBank[0][p] = static_cast<uint8_t>(p % 132);
        return d;
    }();
    return *io;
}

void BM_EditorTurn(benchmark::State& state) {
    platform::scripted::Scripted& io = bench_devices();
    for (auto _ : state) {
        editor_turn_without_retrace();
        benchmark::DoNotOptimize(io.video_memory.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EditorTurn);

// A fixed number of turns (TILESMITH_TURNS, default 100), for counting
// instructions under callgrind: scripts/callgrind_turn.sh runs it with two
// counts and divides the difference, so that start-up cancels out.
void BM_EditorTurnsCounted(benchmark::State& state) { BM_EditorTurn(state); }
const int counted_turns = [] {
    const char* n = std::getenv("TILESMITH_TURNS");
    const int turns = n ? std::atoi(n) : 100;
    benchmark::RegisterBenchmark("BM_EditorTurnsCounted", BM_EditorTurnsCounted)->Iterations(turns);
    return turns;
}();

}  // namespace
