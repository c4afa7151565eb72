#include "state/history.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>
#if defined(__GLIBC__) || defined(__EMSCRIPTEN__)
#include <malloc.h>
#endif

#include "state/map.h"
#include "state/state.h"
#include "state/work_file.h"
#include "state/work_status.h"

namespace state {

namespace {

// A run of changed bytes, at an offset into what the history keeps: the
// work's bytes, then the map's (MAP_BASE on).
struct Range {
    uint32_t offset, length;
};

// The file a step's other side belongs to, for a step that replaced the
// work (a load, new work): its path, what was on disk there and under its
// map file's name, and its saved point.
struct FileSide {
    std::string path;
    FileSeen seen, map_seen;
    uint64_t saved;
};

// One step is one allocation: this record, its ranges, then the bytes of the
// other side, range after range.
struct Step {
    FileSide* file;  // nullptr, or the other side's file (its own allocation)
    uint32_t range_count;
    uint32_t byte_count;
    uint32_t allocated;  // as counted in bytes_held
    uint16_t tile_before, tile_after;  // current tile to show after an undo, after a redo
    Range* ranges() { return reinterpret_cast<Range*>(this + 1); }
    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(ranges() + range_count); }
};
static_assert(alignof(Range) <= alignof(Step) && sizeof(Step) % alignof(Range) == 0);

constexpr size_t WORK_SIZE = sizeof(Work);
constexpr size_t PALETTE_OFFSET = offsetof(Work, palette);
constexpr size_t PALETTE_BYTES = sizeof(Work::palette);
// The map follows the work in the offsets of the ranges: its size, then its
// rows of MAP_SIDE_LIMIT cells each.
constexpr size_t MAP_BASE = WORK_SIZE;
constexpr size_t MAP_ROWS_OFFSET = offsetof(TileMap, cells);
constexpr size_t MAP_ROW_BYTES = MAP_SIDE_LIMIT * sizeof(MapCell);
constexpr size_t KEPT_SIZE = WORK_SIZE + sizeof(TileMap);
static_assert(KEPT_SIZE < UINT32_MAX);

// Two changed runs this close are kept as one: the equal bytes between them
// cost no more than the record of another range.
constexpr size_t JOIN_GAP = sizeof(Range);

// The steps held, oldest first, in a ring indexed by absolute step numbers:
// steps first to end - 1 are held, and the work stands after step
// position - 1 (so at position first, nothing is left to undo).
Step* ring[HISTORY_STEP_LIMIT];
uint64_t first = 0, position = 0, end = 0;
size_t bytes_held = 0;

// The position whose work a file holds; NOT_REACHABLE once its step was
// dropped or a new step has left it on an abandoned branch.
constexpr uint64_t NOT_REACHABLE = UINT64_MAX;
uint64_t saved = 0;
uint64_t generation = 0;

// The open step: the parts of the work and the map it may change, and the
// copy of them taken when it began (at the same offsets as they are kept).
// A part that is the map's size and its rows in use (map_in_use) grows at
// the end of the step to the rows in use then: the rows added were empty.
struct Part {
    size_t offset, length;
};
bool open = false;
Part open_parts[2];
int open_part_count = 0;
bool open_map_in_use = false;  // the last part is the map's size and rows in use
int open_first_row = 0, open_last_row = -1;  // a step of map rows: those rows
StepScope open_scope = StepScope::CurrentTile;
uint16_t open_tile = 0;
// Where the open step was last found to differ from its copy: looked at first
// when asked again (a stroke's first changed cell stays changed).
size_t open_known_difference = SIZE_MAX;
alignas(64) uint8_t before[KEPT_SIZE];
std::vector<Range> found;

// The ranges of a large step are many; their room is given back after it
// (the history counts only the steps' own memory).
void release_found() {
    if (found.capacity() > 1024) std::vector<Range>().swap(found);
}

Step*& slot(uint64_t n) { return ring[n % HISTORY_STEP_LIMIT]; }

uint8_t* work_bytes() { return reinterpret_cast<uint8_t*>(&work); }
uint8_t* map_bytes() { return reinterpret_cast<uint8_t*>(&work_map); }
// The kept bytes at an offset: the work's below MAP_BASE, the map's above.
uint8_t* kept_at(size_t offset) { return offset < MAP_BASE ? work_bytes() + offset : map_bytes() + (offset - MAP_BASE); }

// The map's size and its rows in use, as one part.
Part map_in_use() { return {MAP_BASE, MAP_ROWS_OFFSET + static_cast<size_t>(work_map.height) * MAP_ROW_BYTES}; }

// What the allocator holds for a block: its usable size and its size word.
size_t allocated_size(void* block, size_t asked) {
#if defined(__GLIBC__) || defined(__EMSCRIPTEN__)
    (void)asked;
    return malloc_usable_size(block) + sizeof(size_t);
#else
    return asked + sizeof(size_t);
#endif
}

uint64_t load_word(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The two scans of the comparison, eight bytes at a time (the bytes of a
// word in memory order are its bytes from the lowest, little-endian).
static_assert(std::endian::native == std::endian::little);
constexpr uint64_t LOW_BITS = 0x0101010101010101u, HIGH_BITS = 0x8080808080808080u;

// The first position from p on where a and b differ, or n.
size_t next_difference(const uint8_t* a, const uint8_t* b, size_t p, size_t n) {
    for (; p + 8 <= n; p += 8)
        if (const uint64_t x = load_word(a + p) ^ load_word(b + p))
            return p + static_cast<size_t>(std::countr_zero(x)) / 8;
    while (p < n && a[p] == b[p]) ++p;
    return p;
}

// The first position from p on where a and b agree, or n. A byte of x is
// zero where they agree; the lowest byte flagged by the test is exact.
size_t next_agreement(const uint8_t* a, const uint8_t* b, size_t p, size_t n) {
    for (; p + 8 <= n; p += 8) {
        const uint64_t x = load_word(a + p) ^ load_word(b + p);
        if (const uint64_t zero = (x - LOW_BITS) & ~x & HIGH_BITS)
            return p + static_cast<size_t>(std::countr_zero(zero)) / 8;
    }
    while (p < n && a[p] != b[p]) ++p;
    return p;
}

// The runs in which the n bytes at a and b differ, at offsets from `base`,
// added to `found`.
void find_changes(const uint8_t* a, const uint8_t* b, size_t n, size_t base) {
    size_t i = next_difference(a, b, 0, n);
    while (i < n) {
        const size_t start = i;
        size_t last, next;
        for (;;) {
            last = next_agreement(a, b, i, n) - 1;
            next = next_difference(a, b, last + 1, n);
            if (next >= n || next - last > JOIN_GAP) break;
            i = next;
        }
        found.push_back({static_cast<uint32_t>(base + start), static_cast<uint32_t>(last - start + 1)});
        i = next;
    }
}

void free_step(Step* s) {
    delete s->file;
    bytes_held -= s->allocated;
    std::free(s);
}

void drop_oldest() {
    free_step(slot(first));
    slot(first) = nullptr;
    ++first;
    if (saved != NOT_REACHABLE && saved < first) saved = NOT_REACHABLE;
}

void drop_redo_steps() {
    while (end > position) {
        --end;
        free_step(slot(end));
        slot(end) = nullptr;
    }
    if (saved != NOT_REACHABLE && saved > position) saved = NOT_REACHABLE;
}

// The new step after the current position (the steps that could be redone
// are gone), with the oldest dropped to make room.
void push(Step* s) {
    while (first < end &&
           (end - first >= HISTORY_STEP_LIMIT || bytes_held + s->allocated > HISTORY_BYTE_LIMIT))
        drop_oldest();
    slot(end++) = s;
    position = end;
    bytes_held += s->allocated;
}

// The bytes of the step and the work's (or the map's) change places, a
// block at a time through a buffer (std::swap_ranges goes byte by byte).
StepApplied swap_with_work(Step* s) {
    uint8_t* kept = s->bytes();
    StepApplied applied{true, false, false};
    uint8_t buffer[4096];
    for (uint32_t r = 0; r < s->range_count; ++r) {
        const Range& range = s->ranges()[r];
        uint8_t* w = kept_at(range.offset);
        for (uint32_t done = 0; done < range.length;) {
            const size_t n = std::min<size_t>(sizeof buffer, range.length - done);
            uint8_t* at = w + done;
            std::memcpy(buffer, at, n);
            std::memcpy(at, kept, n);
            std::memcpy(kept, buffer, n);
            kept += n;
            done += static_cast<uint32_t>(n);
        }
        applied.palette_changed |= range.offset < PALETTE_OFFSET + PALETTE_BYTES &&
                                   range.offset + range.length > PALETTE_OFFSET;
        applied.map_changed |= range.offset >= MAP_BASE;
    }
    return applied;
}

// The work's file and its saved point change places with the step's: undo
// and redo of a load or new work bring back the name and the saved state
// that went with the work they bring back. A saved point whose step has gone
// meanwhile is out of reach.
void swap_file_side(Step* s) {
    if (!s->file) return;
    FileSide here{work_file(), work_file_seen(), work_map_file_seen(), saved};
    const uint64_t back = s->file->saved;
    restore_work_file(s->file->path, s->file->seen);
    restore_work_map_file_seen(s->file->map_seen);
    saved = back != NOT_REACHABLE && back >= first && back <= end ? back : NOT_REACHABLE;
    *s->file = std::move(here);
}

uint16_t below_tile_count(uint16_t tile) {
    return std::min<uint16_t>(tile, static_cast<uint16_t>(tile_count - 1));
}

}  // namespace

bool close_step();

namespace {

// The parts of the open step, from its scope, and their copy.
void take_before() {
    open_part_count = 0;
    open_map_in_use = false;
    switch (open_scope) {
        case StepScope::CurrentTile:
            open_parts[open_part_count++] = {static_cast<size_t>(current_tile) * TILE_SIZE, TILE_SIZE};
            break;
        case StepScope::Work:
            open_parts[open_part_count++] = {0, WORK_SIZE};
            open_parts[open_part_count++] = map_in_use();
            open_map_in_use = true;
            break;
        case StepScope::Map:
            open_parts[open_part_count++] = map_in_use();
            open_map_in_use = true;
            break;
        case StepScope::MapRows:
            open_parts[open_part_count++] = {MAP_BASE + MAP_ROWS_OFFSET + static_cast<size_t>(open_first_row) * MAP_ROW_BYTES,
                                             static_cast<size_t>(open_last_row - open_first_row + 1) * MAP_ROW_BYTES};
            break;
    }
    for (int p = 0; p < open_part_count; ++p)
        std::memcpy(before + open_parts[p].offset, kept_at(open_parts[p].offset), open_parts[p].length);
    open_known_difference = SIZE_MAX;
}

void begin(StepScope scope) {
    end_step();
    open = true;
    open_tile = current_tile;
    open_scope = scope;
    take_before();
}

// A map whose rows in use grew within the step: the rows added were empty
// before it, and the part takes them in.
void grow_map_part() {
    if (!open_map_in_use) return;
    Part& part = open_parts[open_part_count - 1];
    const Part now = map_in_use();
    if (now.length <= part.length) return;
    std::memset(before + part.offset + part.length, 0, now.length - part.length);
    part.length = now.length;
}

}  // namespace

void begin_step(StepScope scope) { begin(scope); }

void begin_map_rows_step(int first_row, int last_row) {
    open_first_row = std::clamp(first_row, 0, MAP_SIDE_LIMIT - 1);
    open_last_row = std::clamp(last_row, open_first_row, MAP_SIDE_LIMIT - 1);
    begin(StepScope::MapRows);
}

bool step_open() { return open; }

void end_step() { close_step(); }

namespace {

// The changed ranges found become a step; true when they did.
bool record_found() {
    const size_t count = found.size();
    if (count == 0) return false;

    size_t changed = 0;
    for (size_t r = 0; r < count; ++r) changed += found[r].length;
    const size_t asked = sizeof(Step) + count * sizeof(Range) + changed;
    ++generation;
    // The redo steps go in any case; when memory runs short, the oldest go
    // too, until the new step has room.
    drop_redo_steps();
    Step* s = static_cast<Step*>(std::malloc(asked));
    while (!s && first < end) {
        drop_oldest();
        s = static_cast<Step*>(std::malloc(asked));
    }
    if (!s) {
        // Not even alone: the work moves on unrecorded, and no file holds it.
        saved = NOT_REACHABLE;
        return false;
    }
    s->file = nullptr;
    s->range_count = static_cast<uint32_t>(count);
    s->byte_count = static_cast<uint32_t>(changed);
    s->allocated = static_cast<uint32_t>(allocated_size(s, asked));
    s->tile_before = open_tile;
    s->tile_after = current_tile;
    std::memcpy(s->ranges(), found.data(), count * sizeof(Range));
    uint8_t* kept = s->bytes();
    for (size_t r = 0; r < count; ++r) {
        std::memcpy(kept, before + found[r].offset, found[r].length);
        kept += found[r].length;
    }
    push(s);
    return true;
}

}  // namespace

// Ends the open step; true when it became a step.
bool close_step() {
    if (!open) return false;
    open = false;
    grow_map_part();
    found.clear();
    for (int p = 0; p < open_part_count; ++p)
        find_changes(before + open_parts[p].offset, kept_at(open_parts[p].offset), open_parts[p].length,
                     open_parts[p].offset);
    const bool stepped = record_found();
    release_found();
    return stepped;
}

void note_work_rewritten(const void* at, size_t size) {
    if (!open) return;
    const size_t offset = static_cast<size_t>(static_cast<const uint8_t*>(at) - work_bytes());
    for (int p = 0; p < open_part_count; ++p) {
        const size_t from = std::max(offset, open_parts[p].offset);
        const size_t to = std::min(offset + size, open_parts[p].offset + open_parts[p].length);
        if (from < to) std::memcpy(before + from, kept_at(from), to - from);
    }
}

StepApplied undo_step() {
    end_step();
    if (position == first) return {};
    Step* s = slot(position - 1);
    const StepApplied applied = swap_with_work(s);
    --position;
    swap_file_side(s);
    ++generation;
    current_tile = below_tile_count(s->tile_before);
    return applied;
}

StepApplied redo_step() {
    end_step();
    if (position == end) return {};
    Step* s = slot(position);
    const StepApplied applied = swap_with_work(s);
    ++position;
    swap_file_side(s);
    ++generation;
    current_tile = below_tile_count(s->tile_after);
    return applied;
}

size_t undo_steps_held() { return static_cast<size_t>(position - first); }
size_t redo_steps_held() { return static_cast<size_t>(end - position); }
size_t history_bytes() { return bytes_held; }

void clear_history() {
    open = false;
    while (first < end) drop_oldest();
    first = position = end = 0;
    saved = 0;
    ++generation;
}

// --- the work's saved state (state/work_status.h), kept by position ---

uint64_t work_generation() { return generation; }

// An open step is compared too: a stroke still held has changed the work
// before it is a step (256 bytes; on the map, the rows of the view; inside a
// command, the whole work and map). The place of the last difference found
// is looked at first, so a stroke costs the comparison once.
bool work_modified() {
    if (position != saved) return true;
    if (!open) return false;
    if (open_known_difference != SIZE_MAX && before[open_known_difference] != *kept_at(open_known_difference))
        return true;
    grow_map_part();
    for (int p = 0; p < open_part_count; ++p) {
        const Part& part = open_parts[p];
        const size_t at = next_difference(before + part.offset, kept_at(part.offset), 0, part.length);
        if (at < part.length) {
            open_known_difference = part.offset + at;
            return true;
        }
    }
    open_known_difference = SIZE_MAX;
    return false;
}

namespace {

// A step still open is taken up again after a saved point is set inside it.
void reopen(bool was_open) {
    if (!was_open) return;
    open = true;
    open_tile = current_tile;
    take_before();
}

}  // namespace

// Inside a command (a load, new work), what the command changed so far is
// made a step first, so that the saved point is the work after it.
void note_work_saved() {
    const bool was_open = open;
    end_step();
    saved = position;
    ++generation;
    reopen(was_open);
}

void note_work_replaced(const std::string& path) {
    const bool was_open = open;
    FileSide old{work_file(), work_file_seen(), work_map_file_seen(), 0};
    const bool stepped = close_step();
    old.saved = saved;
    // Out of memory for the side: the step undoes the bytes, not the name.
    if (stepped) slot(position - 1)->file = new (std::nothrow) FileSide(std::move(old));
    set_work_file(path);
    saved = position;
    ++generation;
    reopen(was_open);
}

}  // namespace state
