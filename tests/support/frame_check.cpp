// Every test of this binary runs with the frame check on: each partial
// redraw is compared with a full one, each present's copy with the whole
// frame, and each frame the scripted binding shows with video memory. A
// difference fails the test that made it, with its place.
#include <gtest/gtest.h>

#include "gfx/frame_changes.h"
#include "platform/scripted/scripted.h"

namespace {

void partial_redraw_differs(const char* where) {
    ADD_FAILURE() << "a partial redraw differs from the full one: " << where;
}

void row_changed_unnamed(int frame) {
    ADD_FAILURE() << "frame " << frame << " changed a row of video memory that was not named";
}

const bool installed = [] {
    gfx::frame_check.on = true;
    gfx::frame_check.report = partial_redraw_differs;
    platform::scripted::Scripted::report_rows_unnamed = row_changed_unnamed;
    return true;
}();

}  // namespace
