#include "state/work_status.h"

#include <cstring>

#include "state/state.h"

namespace state {

// A stand-in until the undo history keeps the saved point: the work is
// compared with a copy of it as it was saved. Only the work proper is
// compared, what a save writes and the screen shows of it: the header
// record with the tile count, the palette and the tiles in use (the tiles
// from tile_count on are not part of the work). The main loop asks once per
// turn, and comparing the whole bank then cost the idle editor a point of
// a core at scale 2.
namespace {

Work saved;
Work seen;
uint64_t generation = 0;
uint64_t judged_at = ~uint64_t{0};  // the generation work_modified last judged
bool judged_modified = false;

size_t tiles_in_use(const Work& w) { return static_cast<size_t>(w.header.tile_count) * TILE_SIZE; }

bool same_work(const Work& a, const Work& b) {
    return std::memcmp(&a.header, &b.header, sizeof a.header) == 0 &&
           std::memcmp(a.palette, b.palette, sizeof a.palette) == 0 &&
           std::memcmp(a.tiles, b.tiles, tiles_in_use(a)) == 0;
}

void copy_work(Work& to, const Work& from) {
    to.header = from.header;
    std::memcpy(to.palette, from.palette, sizeof to.palette);
    std::memcpy(to.tiles, from.tiles, tiles_in_use(from));
}

}  // namespace

uint64_t work_generation() {
    if (!same_work(seen, work)) {
        copy_work(seen, work);
        ++generation;
    }
    return generation;
}

bool work_modified() {
    const uint64_t now = work_generation();
    if (now != judged_at) {
        judged_at = now;
        judged_modified = !same_work(saved, work);
    }
    return judged_modified;
}

void note_work_saved() {
    copy_work(saved, work);
    judged_at = work_generation();
    judged_modified = false;
}

}  // namespace state
