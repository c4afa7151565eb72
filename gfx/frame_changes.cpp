#include "gfx/frame_changes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/draw.h"

namespace gfx {

FrameCheck frame_check;

namespace {

struct Notes {
    const uint8_t* frame = nullptr;  // the buffer last presented
    bool drawn[SCREEN_HEIGHT] = {};
    int first = SCREEN_HEIGHT, last = -1;  // bounds of the rows noted
    uint32_t drawings = 0;
};
Notes notes;

void clear_notes() {
    if (notes.last >= notes.first)
        std::memset(notes.drawn + notes.first, 0, static_cast<size_t>(notes.last - notes.first + 1));
    notes.first = SCREEN_HEIGHT;
    notes.last = -1;
}

}  // namespace

void note_rows_drawn(const uint8_t* buffer, int first_row, int last_row) {
    if (buffer != notes.frame) return;
    first_row = std::max(first_row, 0);
    last_row = std::min(last_row, SCREEN_HEIGHT - 1);
    ++notes.drawings;
    if (first_row > last_row) return;
    std::memset(notes.drawn + first_row, 1, static_cast<size_t>(last_row - first_row + 1));
    notes.first = std::min(notes.first, first_row);
    notes.last = std::max(notes.last, last_row);
}

uint32_t frame_drawings() { return notes.drawings; }

int rows_to_present(const uint8_t* frame, RowRun* runs) {
    if (frame != notes.frame || notes.last < 0) {
        runs[0] = {0, SCREEN_HEIGHT};
        return 1;
    }
    int n = 0;
    for (int y = notes.first; y <= notes.last; ++y) {
        if (!notes.drawn[y]) continue;
        int end = y;
        while (end + 1 <= notes.last && notes.drawn[end + 1]) ++end;
        runs[n++] = {y, end - y + 1};
        y = end;
    }
    return n;
}

void frame_presented(const uint8_t* frame) {
    if (frame != notes.frame) {
        notes.frame = frame;
        ++notes.drawings;
    }
    clear_notes();
}

void forget_presented_frame() {
    notes.frame = nullptr;
    ++notes.drawings;
    clear_notes();
}

uint8_t* frame_check_scratch() {
    static std::vector<uint8_t> scratch(SCREEN_SIZE);
    return scratch.data();
}

void check_frame(const uint8_t* partial, const uint8_t* full, size_t size, const char* where) {
    ++frame_check.comparisons;
    if (std::memcmp(partial, full, size) == 0) return;
    ++frame_check.mismatches;
    if (frame_check.report) frame_check.report(where);
}

}  // namespace gfx
