// Turns of the editor screen on the scripted binding: the whole turn as the
// main loop runs it (its retrace wait on the binding's virtual clock), with
// the pointer resting, and with the left button held painting; one pass of
// a held drag; and passes of the map screen, the pointer resting on the map
// and a held stroke of placements.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/recovery/recovery.h"

#include <cstdlib>

#include "app/screens/editor.h"
#include "app/screens/map_screen.h"
#include "app/language/language.h"
#include "gfx/display.h"
#include "input/mouse.h"
#include "platform/files/supplied_files.h"
#include "platform/scripted/scripted.h"
#include "state/map.h"
#include "state/state.h"
#include "support/harness.h"

namespace {

// What the pointer does while a benchmark runs.
enum class Hand { Resting, Painting, Dragging, MapResting, MapStroke };
Hand hand = Hand::Resting;
int hand_step = 0;
// The map screen's passes left before Esc ends it.
int map_passes_left = 0;

// Set up once, as the program does at start-up. Where the images and video
// memory land matters: buffers from fresh mappings, as a program's first
// large allocations are, made the turn two to three times as fast here as
// buffers reused from the heap after an earlier setup was freed.
platform::scripted::Scripted& bench_devices() {
    static platform::scripted::Scripted* io = [] {
        auto* d = new platform::scripted::Scripted;
        d->check_rows_named = false;  // a test's check, not the binding's work
        d->generator = [d](platform::scripted::Step& s) {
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
                case Hand::MapResting:  // on the map's view, no button down
                    s.x = 300;
                    s.y = 200;
                    break;
                case Hand::MapStroke: {  // the left button held, a cell further each pass
                    const int k = hand_step % (app::MAP_VIEW_COLUMNS * app::MAP_VIEW_ROWS);
                    s.x = static_cast<int16_t>(16 * (k % app::MAP_VIEW_COLUMNS) + 7);
                    s.y = static_cast<int16_t>(16 * (k / app::MAP_VIEW_COLUMNS) + 7);
                    s.buttons = 1;
                    // Another tile at every sweep, so that every pass places one.
                    if (k == 0) state::current_tile ^= 1;
                    break;
                }
            }
            if ((hand == Hand::MapResting || hand == Hand::MapStroke) && --map_passes_left == 0)
                d->press_now(platform::SHORTCUT_ESC);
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

// Passes of the map screen (app/screens/map_screen.h) over the empty start
// map with a bank of two tiles of 132 colours: `passes` passes a run of the
// screen, from its opening to Esc.
void map_passes(benchmark::State& state, Hand how, int passes) {
    platform::scripted::Scripted& io = bench_devices();
    for (int p = 0; p < 256; ++p) state::TileBank[1][p] = static_cast<uint8_t>(131 - p % 132);
    state::tile_count = 2;
    for (auto _ : state) {
        state::reset_map(state::work_map);
        hand = how;
        map_passes_left = passes;
        app::map_screen();
        benchmark::DoNotOptimize(io.video_memory.data());
    }
    hand = Hand::Resting;
    state.SetItemsProcessed(state.iterations() * passes);
}
void BM_MapScreenIdle(benchmark::State& state) { map_passes(state, Hand::MapResting, 100); }
BENCHMARK(BM_MapScreenIdle);
void BM_MapScreenStroke(benchmark::State& state) { map_passes(state, Hand::MapStroke, 100); }
BENCHMARK(BM_MapScreenStroke);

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
    // One run of the map screen of that many passes.
    benchmark::RegisterBenchmark("BM_MapIdlePassesCounted", [turns](benchmark::State& s) {
        map_passes(s, Hand::MapResting, turns);
    })->Iterations(1);
    benchmark::RegisterBenchmark("BM_MapStrokePassesCounted", [turns](benchmark::State& s) {
        map_passes(s, Hand::MapStroke, turns);
    })->Iterations(1);
    return turns;
}();

}  // namespace
