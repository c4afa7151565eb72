#include "state/work_status.h"

#include "state/state.h"

namespace state {

// A stand-in until the undo history keeps the saved point: the work is
// compared with a copy of it as it was saved.
namespace {
Work saved;
Work seen;
uint64_t generation = 0;
}  // namespace

uint64_t work_generation() {
    if (!(seen == work)) {
        seen = work;
        ++generation;
    }
    return generation;
}

bool work_modified() { return !(saved == work); }

void note_work_saved() {
    saved = work;
    work_generation();
}

}  // namespace state
