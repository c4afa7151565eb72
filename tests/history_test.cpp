// The work's history on its own: what a step keeps, undo and redo of it, the
// saved point, and the limits of steps and memory, measured against the
// allocator.
#include "state/history.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "colour/reduce.h"
#include "state/map.h"
#include "state/state.h"
#include "state/work_status.h"

namespace {

using state::StepScope;
using state::Work;

uint8_t* work_bytes() { return reinterpret_cast<uint8_t*>(&state::work); }
constexpr size_t WORK_SIZE = sizeof(Work);
constexpr size_t PALETTE_AT = offsetof(Work, palette);

// A work whose every byte is set, tile_count among them, and an empty history.
void start_with_a_full_work(unsigned seed) {
    state::reset_state();
    std::mt19937 random(seed);
    for (size_t i = 0; i < WORK_SIZE; ++i) work_bytes()[i] = static_cast<uint8_t>(random());
    state::tile_count = 1000;
    state::current_tile = 7;
    state::clear_history();
}

bool is_work(const Work& w) { return std::memcmp(&state::work, &w, WORK_SIZE) == 0; }

struct ChangeCase {
    const char* what;
    std::function<void()> change;
    bool palette;
    size_t most_bytes;  // what the step may cost at most
};

// Byte patterns at the edges of the work and of the joining of runs: each is
// kept as a step, and undo and redo give back the work before and after it
// exactly, however often they alternate.
TEST(History, AStepGivesBackTheWorkBeforeAndAfterIt) {
    const size_t gap = 8;  // runs this close are kept as one
    const ChangeCase cases[] = {
        {"the first byte", [] { work_bytes()[0] ^= 1; }, false, 64},
        {"the last byte", [] { work_bytes()[WORK_SIZE - 1] ^= 1; }, false, 64},
        {"two bytes a join apart",
         [&] { work_bytes()[1000] ^= 1, work_bytes()[1000 + gap] ^= 1; }, false, 64},
        {"two bytes one more apart",
         [&] { work_bytes()[1000] ^= 1, work_bytes()[1001 + gap] ^= 1; }, false, 64},
        {"one palette entry", [] { state::Palette[200].green ^= 0x40; }, true, 64},
        {"the byte before the palette", [] { work_bytes()[PALETTE_AT - 1] ^= 1; }, false, 64},
        {"the tile count", [] { state::tile_count = 3; }, false, 64},
        {"every byte of the bank", [] { for (auto& t : state::TileBank) for (auto& p : t) p ^= 0xFF; },
         false, 256000 + 4096},
        {"every ninth byte of the work (a range each)",
         [&] { for (size_t i = 0; i < WORK_SIZE; i += gap + 1) work_bytes()[i] ^= 0x11; }, true,
         (WORK_SIZE / (gap + 1) + 1) * (gap + 1) + 4096},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        start_with_a_full_work(1);
        const auto before = std::make_unique<Work>(state::work);
        state::begin_step(StepScope::Work);
        c.change();
        state::end_step();
        const auto after = std::make_unique<Work>(state::work);
        ASSERT_EQ(state::undo_steps_held(), 1u);
        EXPECT_LE(state::history_bytes(), c.most_bytes);
        for (int round = 0; round < 2; ++round) {
            const state::StepApplied undone = state::undo_step();
            EXPECT_TRUE(undone.done);
            EXPECT_EQ(undone.palette_changed, c.palette);
            EXPECT_TRUE(is_work(*before));
            EXPECT_EQ(state::redo_step().palette_changed, c.palette);
            EXPECT_TRUE(is_work(*after));
        }
    }
}

// A step that changed nothing, or changed bytes and put them back, is no
// step: it leaves the redo steps alone and moves nothing.
TEST(History, NoChangeIsNoStep) {
    start_with_a_full_work(2);
    state::begin_step(StepScope::CurrentTile);
    state::TileBank[7][3] ^= 1;
    state::end_step();
    state::undo_step();
    const uint64_t generation = state::work_generation();
    for (const StepScope scope : {StepScope::CurrentTile, StepScope::Work}) {
        state::begin_step(scope);
        state::end_step();
        state::begin_step(scope);
        state::TileBank[7][3] ^= 0x80;
        state::Palette[9].red ^= 0x80;
        state::TileBank[7][3] ^= 0x80;
        state::Palette[9].red ^= 0x80;
        state::end_step();
    }
    EXPECT_EQ(state::undo_steps_held(), 0u);
    EXPECT_EQ(state::redo_steps_held(), 1u);
    EXPECT_EQ(state::work_generation(), generation);
}

// The map is kept beside the work: a step of map rows (a stroke), of the
// map (a change of size) and of the work (a load of a taller map, a bank
// command's renumbering) give back the map before and after them exactly.
TEST(History, TheMapIsKeptWithTheWork) {
    using state::make_cell;
    struct Case {
        const char* what;
        std::function<void()> begin;
        std::function<void()> change;
    };
    auto& m = state::work_map;
    const Case cases[] = {
        {"cells of rows 5 to 32, a stroke", [] { state::begin_map_rows_step(5, 32); },
         [&] { for (int k = 0; k < 28; ++k) m.at(k, 5 + k) = make_cell(3, static_cast<uint8_t>(k % 8)); }},
        {"a change of size, cells cut", [] { state::begin_step(StepScope::Map); },
         [&] { state::resize_map(m, 10, 1024); }},
        {"a taller map loaded, cells far below the old size", [] { state::begin_step(StepScope::Work); },
         [&] {
             state::reset_map(m);
             state::resize_map(m, 1024, 1024);
             m.at(1023, 1023) = make_cell(999, 7);
             m.at(0, 900) = make_cell(0, 0);
             state::tile_count = 999;
         }},
        {"a tile deleted, cells renumbered", [] { state::begin_step(StepScope::Work); },
         [&] { state::map_tile_deleted(m, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_with_a_full_work(11);
        for (int r = 0; r < 64; ++r)
            for (int col = 0; col < 64; col += 3) m.at(col, r) = make_cell((r + col) % 5, static_cast<uint8_t>(r % 8));
        state::clear_history();
        const auto work_before = std::make_unique<Work>(state::work);
        const auto map_before = std::make_unique<state::TileMap>(m);
        c.begin();
        EXPECT_FALSE(state::work_modified());
        c.change();
        EXPECT_TRUE(state::work_modified()) << "the open step counts";
        state::end_step();
        const auto work_after = std::make_unique<Work>(state::work);
        const auto map_after = std::make_unique<state::TileMap>(m);
        ASSERT_EQ(state::undo_steps_held(), 1u);
        for (int round = 0; round < 2; ++round) {
            EXPECT_TRUE(state::undo_step().map_changed);
            EXPECT_TRUE(is_work(*work_before));
            EXPECT_EQ(std::memcmp(&m, map_before.get(), sizeof m), 0);
            EXPECT_FALSE(state::work_modified());
            state::redo_step();
            EXPECT_TRUE(is_work(*work_after));
            EXPECT_EQ(std::memcmp(&m, map_after.get(), sizeof m), 0);
        }
    }
}

// A stroke that puts a cell back as it was has changed nothing, whatever
// the open step found before.
TEST(History, AStrokeUndoneByHandIsUnmodified) {
    start_with_a_full_work(12);
    state::reset_map(state::work_map);
    state::clear_history();
    state::begin_map_rows_step(0, 27);
    state::work_map.at(4, 4) = state::make_cell(1, 0);
    EXPECT_TRUE(state::work_modified());
    EXPECT_TRUE(state::work_modified());
    state::work_map.at(4, 4) = state::EMPTY_CELL;
    EXPECT_FALSE(state::work_modified());
    state::end_step();
    EXPECT_EQ(state::undo_steps_held(), 0u);
}

// Nothing to undo, nothing to redo: nothing moves.
TEST(History, UndoAndRedoAtTheEndsDoNothing) {
    start_with_a_full_work(3);
    const auto start = std::make_unique<Work>(state::work);
    EXPECT_FALSE(state::undo_step().done);
    EXPECT_FALSE(state::redo_step().done);
    EXPECT_TRUE(is_work(*start));
    EXPECT_EQ(state::current_tile, 7);
}

// The tile to show: the one the gesture painted, the one current before a
// command on undo and after it on redo, kept below tile_count.
TEST(History, UndoAndRedoMakeTheStepsTileCurrent) {
    start_with_a_full_work(4);
    state::current_tile = 5;
    state::begin_step(StepScope::CurrentTile);
    state::TileBank[5][0] ^= 1;
    state::end_step();
    state::current_tile = 900;
    state::begin_step(StepScope::Work);  // a delete of the last tiles, as it were
    state::tile_count = 950;
    state::current_tile = 949;
    state::end_step();
    state::current_tile = 3;
    state::begin_step(StepScope::Work);  // a load: tile 0 and fewer tiles
    state::tile_count = 2;
    state::current_tile = 0;
    state::end_step();
    state::current_tile = 1;

    state::undo_step();
    EXPECT_EQ(state::current_tile, 3);
    state::undo_step();
    EXPECT_EQ(state::current_tile, 900);
    state::undo_step();
    EXPECT_EQ(state::current_tile, 5);
    state::redo_step();
    EXPECT_EQ(state::current_tile, 5);
    state::redo_step();
    EXPECT_EQ(state::current_tile, 949);
    state::redo_step();
    EXPECT_EQ(state::current_tile, 0);
    // A tile the work no longer has (the count changed outside any step):
    // the last tile instead.
    state::current_tile = 1;
    state::begin_step(StepScope::CurrentTile);
    state::TileBank[1][0] ^= 1;
    state::end_step();
    state::tile_count = 1;
    state::undo_step();
    EXPECT_EQ(state::current_tile, 0);
    state::redo_step();
    EXPECT_EQ(state::current_tile, 0);
}

// A save puts the signature and the colours into the record: inside the
// command that is no step, and it survives the undo and redo of steps that
// did not touch those bytes.
TEST(History, BytesRewrittenByASaveAreNoStep) {
    start_with_a_full_work(5);
    state::begin_step(StepScope::CurrentTile);
    state::TileBank[7][9] ^= 1;
    state::end_step();
    state::begin_step(StepScope::Work);
    std::memcpy(state::TileFileHeader.signature, "Brickadoon", 10);
    state::note_work_rewritten(&state::TileFileHeader, sizeof state::TileFileHeader);
    state::note_work_saved();
    state::end_step();
    EXPECT_EQ(state::undo_steps_held(), 1u);
    EXPECT_FALSE(state::work_modified());
    state::undo_step();
    EXPECT_TRUE(state::work_modified());
    EXPECT_EQ(std::memcmp(state::TileFileHeader.signature, "Brickadoon", 10), 0);
    state::redo_step();
    EXPECT_FALSE(state::work_modified());
}

// The saved point is a position: undo back to it makes the work unmodified
// again; a new change made after undoing past it, or dropping its step,
// leaves it out of reach for good.
TEST(History, TheSavedPointIsAPosition) {
    start_with_a_full_work(6);
    auto paint = [] {
        state::begin_step(StepScope::CurrentTile);
        ++state::TileBank[state::current_tile][0];
        state::end_step();
    };
    EXPECT_FALSE(state::work_modified());
    paint();
    EXPECT_TRUE(state::work_modified());
    paint();
    state::note_work_saved();  // saved after two steps
    EXPECT_FALSE(state::work_modified());
    paint();
    EXPECT_TRUE(state::work_modified());
    state::undo_step();
    EXPECT_FALSE(state::work_modified());
    state::undo_step();
    EXPECT_TRUE(state::work_modified());
    state::redo_step();
    EXPECT_FALSE(state::work_modified());

    // A load inside a command: the saved point is the work after it.
    state::begin_step(StepScope::Work);
    state::tile_count = 4;
    state::note_work_saved();
    state::end_step();
    EXPECT_EQ(state::undo_steps_held(), 3u);
    EXPECT_FALSE(state::work_modified());
    state::undo_step();
    EXPECT_TRUE(state::work_modified());

    // A new step after undoing past the saved point: out of reach.
    state::undo_step();
    paint();
    EXPECT_EQ(state::redo_steps_held(), 0u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(state::work_modified());
        state::undo_step();
    }
    EXPECT_TRUE(state::work_modified());

    // A stroke still held has changed the work before it is a step.
    state::clear_history();
    EXPECT_FALSE(state::work_modified());
    state::begin_step(StepScope::CurrentTile);
    EXPECT_FALSE(state::work_modified());
    ++state::TileBank[state::current_tile][1];
    EXPECT_TRUE(state::work_modified());
    state::end_step();
    EXPECT_TRUE(state::work_modified());
}

// Past the step limit the oldest steps go, and with the first of them the
// saved point of the start.
TEST(History, TheOldestStepsGoPastTheStepLimit) {
    start_with_a_full_work(7);
    const int extra = 3;
    std::vector<uint8_t> cell;  // the painted cell after each step
    for (int i = 0; i < state::HISTORY_STEP_LIMIT + extra; ++i) {
        state::begin_step(StepScope::CurrentTile);
        state::TileBank[7][0] = static_cast<uint8_t>(state::TileBank[7][0] + 1 + i % 3);
        state::end_step();
        cell.push_back(state::TileBank[7][0]);
    }
    EXPECT_EQ(state::undo_steps_held(), static_cast<size_t>(state::HISTORY_STEP_LIMIT));
    while (state::undo_step().done) {
    }
    EXPECT_EQ(state::TileBank[7][0], cell[extra - 1]);
    EXPECT_TRUE(state::work_modified());
}

// Past the memory limit too: full-bank steps of 256 KB each, as many as fit
// in 32 MB, then the oldest go and undo ends at the first step still held.
TEST(History, TheOldestStepsGoPastTheMemoryLimit) {
    start_with_a_full_work(8);
    const int steps = 140;  // about 36 MB of changes
    for (int i = 0; i < steps; ++i) {
        state::begin_step(StepScope::Work);
        std::memset(state::TileBank, i + 1, sizeof state::TileBank);
        state::end_step();
        ASSERT_LE(state::history_bytes(), state::HISTORY_BYTE_LIMIT);
    }
    const size_t held = state::undo_steps_held();
    EXPECT_LT(held, static_cast<size_t>(steps));
    EXPECT_GT(held, state::HISTORY_BYTE_LIMIT / (sizeof state::TileBank + 4096));
    while (state::undo_step().done) {
    }
    EXPECT_EQ(state::TileBank[0][0], steps - held);
    EXPECT_EQ(state::TileBank[999][255], steps - held);
}

// Full-bank steps in an address space limited to 16 MB more than the
// process has: the history must make room as memory runs out. Exits 0 when
// it went on with the newest steps held. (Not run under the sanitizer.)
[[noreturn, maybe_unused]] void record_in_a_small_address_space() {
    start_with_a_full_work(10);
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t room = static_cast<rlim_t>(pages) * 4096 + (16 << 20);
    const struct rlimit limit = {room, room};
    setrlimit(RLIMIT_AS, &limit);
    const int steps = 200;  // 50 MB of changes
    for (int i = 0; i < steps; ++i) {
        state::begin_step(StepScope::Work);
        std::memset(state::TileBank, i + 1, sizeof state::TileBank);
        state::end_step();
    }
    const size_t held = state::undo_steps_held();
    bool ok = held > 10 && held < static_cast<size_t>(steps);
    ok = ok && state::undo_step().done && state::TileBank[500][0] == steps - 1;
    ok = ok && state::redo_step().done && state::TileBank[500][0] == steps;
    std::fprintf(stderr, "held %zu steps in %zu bytes\n", held, state::history_bytes());
    std::exit(ok ? 0 : 1);
}

// Where memory runs out before the limit (a small address space, a heap
// that cannot grow), the oldest steps go to make room for the new one, and
// the history goes on.
TEST(History, WhenMemoryRunsShortTheOldestStepsGo) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's shadow memory needs the address space";
#else
    EXPECT_EXIT(record_in_a_small_address_space(), ::testing::ExitedWithCode(0), "held");
#endif
}

// 5000 painting steps and 50 merges of a full bank stay under the memory
// limit, all held; the history's count of its memory is the allocator's own,
// and all of it is given back when the history is emptied.
TEST(History, PaintingAndMergesOfAFullBankFitTheMemoryLimit) {
    state::reset_state();
    state::tile_count = 1000;
    // Entries 2k and 2k + 1 are one colour: a merge with threshold 0 moves
    // every odd index to the even one below it.
    for (int k = 0; k < 66; ++k)
        state::Palette[2 * k] = state::Palette[2 * k + 1] = {static_cast<uint8_t>(3 * k), 40, 200};
    std::mt19937 random(9);
    state::clear_history();
#ifndef __SANITIZE_ADDRESS__
    const struct mallinfo2 before = mallinfo2();
#endif
    for (int i = 0; i < 5000; ++i) {
        state::current_tile = static_cast<uint16_t>(random() % 1000);
        state::begin_step(StepScope::CurrentTile);
        for (int n = 1 + i % 4; n > 0; --n) state::TileBank[state::current_tile][random() % 256] ^= 1 << n;
        state::end_step();
    }
    for (int m = 0; m < 50; ++m) {
        // The bank laid out anew outside the history: odd indices all over,
        // or (every other merge) one odd pixel in nine, a range each.
        for (int n = 0; n < 1000; ++n)
            for (int p = 0; p < 256; ++p) {
                const int k = static_cast<int>(random() % 66);
                const bool odd = m % 2 == 0 || (n * 256 + p) % 9 == 0;
                state::TileBank[n][p] = static_cast<uint8_t>(2 * k + (odd ? 1 : 0));
            }
        state::begin_step(StepScope::Work);
        colour::remap_bank_colours(state::work, 0);
        state::end_step();
    }
    const size_t counted = state::history_bytes();
    EXPECT_EQ(state::undo_steps_held(), 5050u);
    EXPECT_LT(counted, state::HISTORY_BYTE_LIMIT);
    EXPECT_GT(counted, 25u * 256000);  // the merges' pixels, at the least
#ifndef __SANITIZE_ADDRESS__
    const struct mallinfo2 full = mallinfo2();
    const auto in_use = [](const struct mallinfo2& m) { return static_cast<double>(m.uordblks + m.hblkhd); };
    EXPECT_NEAR(in_use(full) - in_use(before), static_cast<double>(counted), counted * 0.01 + 65536);
    state::clear_history();
    EXPECT_NEAR(in_use(mallinfo2()), in_use(before), 65536);
#endif
    std::printf("5000 painting steps and 50 full-bank merges: %zu bytes (limit %zu)\n", counted,
                state::HISTORY_BYTE_LIMIT);
}

}  // namespace
