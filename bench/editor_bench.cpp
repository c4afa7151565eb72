// Turns of the editor screen on the scripted binding: the whole turn as the
// main loop runs it (its retrace wait on the binding's virtual clock), with
// the pointer resting, and with the left button held painting; and one pass
// of a held drag.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/recovery/recovery.h"

#include <cstdlib>

#include "app/screens/editor.h"
#include "app/language/language.h"
#include "gfx/display.h"
#include "input/mouse.h"
#include "platform/files/supplied_files.h"
#include "platform/scripted/scripted.h"
#include "state/state.h"
#include "support/harness.h"

namespace {

// What the pointer does while a benchmark runs.
enum class Hand { Resting, Painting, Dragging };
Hand hand = Hand::Resting;
int hand_step = 0;

// Set up once, as the program does at start-up. Where the images and video
// memory land matters: buffers from fresh mappings, as a program's first
// large allocations are, made the turn two to three times as fast here as
// buffers reused from the heap after an earlier setup was freed.
platform::scripted::Scripted& bench_devices() {
    static platform::scripted::Scripted* io = [] {
        auto* d = new platform::scripted::Scripted;
        d->check_rows_named = false;  // a test's check, not the binding's work
        d->generator = [](platform::scripted::Step& s) {
            ++hand_step;
            switch (hand) {
                case Hand::Resting:  // on the canvas, no button down, for ever
                    s.x = 300;
                    s.y = 200;
                    break;
                case Hand::Painting:  // the left button held, a cell further each turn
                    s.x = static_cast<int16_t>(52 + 25 * (hand_step % 16));
                    s.y = static_cast<int16_t>(52 + 25 * (hand_step / 16 % 16));
                    s.buttons = 1;
                    break;
                case Hand::Dragging:  // the left button held, a pixel further each pass
                    s.x = static_cast<int16_t>(60 + hand_step % 360);
                    s.y = static_cast<int16_t>(60 + hand_step % 360);
                    s.buttons = 1;
                    break;
            }
            return true;
        };
        harness::start_without_running(*d);
        // TILESMITH_BENCH_LANG=en: the turns of the English interface.
        if (const char* language = std::getenv("TILESMITH_BENCH_LANG")) {
            platform::note_program_location();
            app::start_language(language);
        }
        for (int p = 0; p < 256; ++p) state::TileBank[0][p] = static_cast<uint8_t>(p % 132);
        // The recovery copy's schedule at every pass, as the program runs it
        // (TILESMITH_BENCH_COPIES=1; scripts/callgrind_turn.sh idle-copies).
        if (const char* c = std::getenv("TILESMITH_BENCH_COPIES"); c && c[0] == '1') {
            setenv("XDG_STATE_HOME", (std::filesystem::temp_directory_path() / "tilesmith-bench-state").c_str(), 1);
            app::recovery::start();
        }
        return d;
    }();
    return *io;
}

void BM_EditorTurn(benchmark::State& state) {
    platform::scripted::Scripted& io = bench_devices();
    hand = Hand::Resting;
    for (auto _ : state) {
        app::editor_turn();
        benchmark::DoNotOptimize(io.video_memory.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EditorTurn);

// The Point tool with the left button held: every turn paints the cell under
// the pointer in a colour other than the one it holds, so that the screen
// changes every turn (the left colour changes at every sweep of the tile).
void BM_HeldPaintTurn(benchmark::State& state) {
    platform::scripted::Scripted& io = bench_devices();
    hand = Hand::Painting;
    state::draw_mode = state::Point;
    int turn = 0;
    for (auto _ : state) {
        if (turn++ % 256 == 0) state::left_colour = state::left_colour == 7 ? 120 : 7;
        app::editor_turn();
        benchmark::DoNotOptimize(io.video_memory.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeldPaintTurn);

// One pass of the two-corner tools' drag: the cursor drawn over the frame as
// it stands at the newly polled position, and the frame presented.
void BM_DragPass(benchmark::State& state) {
    platform::scripted::Scripted& io = bench_devices();
    hand = Hand::Dragging;
    for (auto _ : state) {
        input::draw_mouse_cursor(state::FrameBuffer);
        gfx::present_frame(state::FrameBuffer);
        benchmark::DoNotOptimize(io.video_memory.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DragPass);

// A fixed number of turns or passes (TILESMITH_TURNS, default 100), for
// counting instructions under callgrind: scripts/callgrind_turn.sh runs one
// of them with two counts and divides the difference, so that start-up
// cancels out.
const int counted_turns = [] {
    const char* n = std::getenv("TILESMITH_TURNS");
    const int turns = n ? std::atoi(n) : 100;
    benchmark::RegisterBenchmark("BM_EditorTurnsCounted", BM_EditorTurn)->Iterations(turns);
    benchmark::RegisterBenchmark("BM_HeldPaintTurnsCounted", BM_HeldPaintTurn)->Iterations(turns);
    benchmark::RegisterBenchmark("BM_DragPassesCounted", BM_DragPass)->Iterations(turns);
    return turns;
}();

}  // namespace
