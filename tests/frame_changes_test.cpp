// Presenting only what changed: which rows a present copies and names to the
// device, what the screens redraw when nothing they show changed, that a
// change of anything the editor screen shows is shown at the next turn, and
// that the frame check finds a frame written behind the notes' back.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "app/screens/editor.h"
#include "gfx/display.h"
#include "gfx/draw.h"
#include "gfx/frame_changes.h"
#include "gfx/screen_passes.h"
#include "input/mouse.h"
#include "platform/scripted/scripted.h"
#include "state/state.h"
#include "support/harness.h"

namespace {

using platform::scripted::Scripted;
using Frame = std::vector<uint8_t>;
using Runs = std::vector<std::pair<uint16_t, uint16_t>>;  // (first row, count)

Frame screen_of(const Scripted& io) {
    return Frame(io.video_memory.begin(), io.video_memory.begin() + gfx::SCREEN_SIZE);
}

// One change after another to a frame presented whole once, and the runs of
// rows each present names; after each, video memory and the screen as shown
// hold the frame.
TEST(FrameChanges, PresentNamesTheRowsThatChanged) {
    struct Case {
        const char* what;
        std::function<void(uint8_t*)> change;
        Runs named;
    };
    const Case cases[] = {
        {"a box", [](uint8_t* f) { gfx::fill_box(10, 100, 50, 120, 9, f); }, {{100, 21}}},
        {"the same box again", [](uint8_t* f) { gfx::fill_box(10, 100, 50, 120, 9, f); }, {}},
        {"a pixel and two rows far below",
         [](uint8_t* f) {
             gfx::put_pixel(5, 5, 1, f);
             gfx::fill_box(0, 300, 639, 301, 2, f);
         },
         {{5, 1}, {300, 2}}},
        // Row 102 lies across banks 0 and 1.
        {"the row across the first two banks", [](uint8_t* f) { gfx::draw_line(0, 102, 639, 102, 4, f); },
         {{102, 1}}},
        {"the last row", [](uint8_t* f) { gfx::draw_line(600, 479, 639, 479, 5, f); }, {{479, 1}}},
        // Nothing noted: the whole frame is compared, and the change found.
        {"a pixel written directly", [](uint8_t* f) { f[200 * 640 + 17] = 6; }, {{200, 1}}},
    };
    for (uint16_t kb : {64, 4}) {
        Scripted io;
        io.set_granularity_kb(kb);
        platform::install(io.devices());
        gfx::init_svga();
        Frame frame(gfx::SCREEN_SIZE, 3);
        gfx::present_frame(frame.data());
        EXPECT_EQ(io.rows_shown, (Runs{{0, 480}})) << kb << " KB";
        for (const Case& c : cases) {
            c.change(frame.data());
            gfx::present_frame(frame.data());
            EXPECT_EQ(io.rows_shown, c.named) << c.what << ", " << kb << " KB";
            EXPECT_EQ(screen_of(io), frame) << c.what << ", " << kb << " KB";
            EXPECT_EQ(io.shown_frame, frame) << c.what << ", " << kb << " KB";
        }
        // Another image is new to video memory: every row is compared.
        Frame other = frame;
        other[50 * 640] = 8;
        other[450 * 640 + 639] = 8;
        gfx::present_frame(other.data());
        EXPECT_EQ(io.rows_shown, (Runs{{50, 1}, {450, 1}})) << kb << " KB";
        EXPECT_EQ(io.shown_frame, other);
    }
}

// The rows named by the frames of a script from its `skip`-th frame on.
std::vector<Runs> named_rows(Scripted& io, int skip) {
    std::vector<Runs> named;
    io.on_frame = [&named, skip, k = 0](Scripted& s) mutable {
        if (k++ >= skip) named.push_back(s.rows_shown);
    };
    harness::run_program(io);
    return named;
}

// With the pointer standing still, a screen that waits shows nothing new:
// the editor screen only its credits line (rows 13 to 25 hold its ink), the
// menu, the browser and the question box nothing at all.
TEST(FrameChanges, AStillPointerShowsNothingNewButTheCreditsLine) {
    struct Case {
        const char* screen;
        std::function<void(Scripted&)> script;
        Runs allowed;  // rows any frame may name
    };
    const Case cases[] = {
        {"editor screen", [](Scripted& io) { io.step(200, 300, 0, 8); }, {{13, 13}}},
        {"command menu", [](Scripted& io) { io.step(600, 300, 0, 8); }, {}},
        {"tile browser",
         [](Scripted& io) {
             io.step(594, 421, 0, 2);  // 미리보기
             io.step(594, 421, input::LEFT_BUTTON);
             io.step(300, 200, 0, 8);
         },
         {}},
        {"question box",
         [](Scripted& io) {
             io.step(504, 325, 0, 2);  // 다음타일 on the last tile asks
             io.step(504, 325, input::LEFT_BUTTON);
             io.step(504, 325, 0, 8);
         },
         {}},
    };
    for (const Case& c : cases) {
        Scripted io;
        c.script(io);
        const auto named = named_rows(io, 0);
        ASSERT_GE(named.size(), 8u) << c.screen;
        // The last frames, once the screen stands.
        for (size_t k = named.size() - 4; k < named.size(); ++k)
            for (auto [first, count] : named[k]) {
                bool inside = false;
                for (auto [a, n] : c.allowed) inside |= first >= a && first + count <= a + n;
                EXPECT_TRUE(inside) << c.screen << ": frame " << k << " names rows " << first << " to "
                                    << first + count - 1;
            }
    }
}

// The editor screen composed whole for the state at the end of a script,
// for comparison with the frame shown: the rows of the credits line (its
// colour is drawn anew every turn) and of the cursor (at `cursor_y`) left out.
void expect_composed_whole(const Frame& shown, int cursor_y, const char* what) {
    app::draw_editor_frame();
    app::draw_editor_contents();
    int wrong = 0, first_wrong = -1;
    for (int y = 0; y < 480; ++y) {
        if ((y >= 10 && y < 26) || (y >= cursor_y && y < cursor_y + 16)) continue;
        for (int x = 0; x < 640; ++x) {
            if (shown[y * 640 + x] == state::FrameBuffer[y * 640 + x]) continue;
            if (first_wrong < 0) first_wrong = y * 640 + x;
            ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << what << ": first at (" << first_wrong % 640 << ", " << first_wrong / 640 << ")";
}

// Each thing the editor screen shows, changed between two turns of a still
// pointer, is on the screen from the next turn on: nothing that the screen
// follows is left out when it decides to take only the cursor off.
TEST(FrameChanges, EveryChangeOfWhatTheEditorShowsIsShown) {
    using namespace state;
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a pixel of the current tile", [] { TileBank[0][3 * 16 + 4] = 77; }},
        {"the left colour", [] { left_colour = 50; }},
        {"the right colour", [] { right_colour = 60; }},
        {"the red of the left colour", [] { Palette[left_colour].red ^= 0x40; }},
        {"the blue of the right colour", [] { Palette[right_colour].blue ^= 0x40; }},
        {"the tool", [] { draw_mode = Rectangle; }},
        {"the tile count", [] { tile_count = 5; }},
        {"the current tile",
         [] {
             tile_count = 3;
             current_tile = 1;
             TileBank[1][0] = 99;
         }},
    };
    for (const Case& c : cases) {
        Scripted io;
        io.step(300, 400, 0, 4);
        io.then(c.change);
        io.step(300, 400, 0, 4);
        Frame last;
        io.on_frame = [&last](Scripted& s) { last = s.shown_frame; };
        harness::run_program(io);
        expect_composed_whole(last, 400, c.what);
    }
}

// What the tests' frame check is for: a frame changed without a note (here
// a pixel poked into the FrameBuffer between two turns) is found, by the
// editor screen's full composition and by present_frame's comparison with
// video memory; and video memory changed behind present_frame's back is
// found by the scripted binding's comparison with what it showed.
TEST(FrameCheck, FindsChangesMadeBehindTheNotes) {
    static int reported = 0, unnamed = 0;
    const auto keep_report = gfx::frame_check.report;
    const auto keep_unnamed = Scripted::report_rows_unnamed;
    gfx::frame_check.report = [](const char*) { ++reported; };
    Scripted::report_rows_unnamed = [](int) { ++unnamed; };
    reported = unnamed = 0;

    Scripted io;
    io.step(300, 400, 0, 3);
    io.then([] { state::FrameBuffer[300 * 640 + 100] ^= 0xFF; });
    io.step(300, 400, 0, 3);
    io.then([&io] { io.video_memory[250 * 640 + 5] ^= 0xFF; });
    io.step(300, 400, 0, 3);
    const long before = gfx::frame_check.mismatches;
    harness::run_program(io);
    const long found = gfx::frame_check.mismatches - before;

    gfx::frame_check.report = keep_report;
    Scripted::report_rows_unnamed = keep_unnamed;
    gfx::frame_check.mismatches = before;
    EXPECT_GE(found, 2);
    EXPECT_EQ(reported, found);
    EXPECT_GE(unnamed, 1);
    EXPECT_GE(io.frames_with_rows_unnamed, 1);
}

}  // namespace

namespace {

// A loop written with gfx::ScreenPasses alone, as a new screen (a preview)
// would be: each line of the table is one pass, after what happened before
// it, with whether the pass composed its picture into the frame and the rows
// its present named. A still pass that differs from a full composition (its
// touch-up drawing one wrong pixel) is reported by the frame check.
TEST(ScreenPasses, ANewScreenGetsTheFloorByUsingThem) {
    Scripted io;
    int16_t px = 300, py = 200;
    io.generator = [&px, &py](platform::scripted::Step& s) {
        s.x = px;
        s.y = py;
        s.buttons = 0;
        return true;
    };
    harness::start_without_running(io);
    io.place(px, py);

    uint8_t colour = 40;
    bool touch_up_wrong = false;
    int composed = 0;  // into the frame; the frame check composes beside it
    auto compose = [&](uint8_t* f) {
        composed += f == state::FrameBuffer;
        gfx::fill_box(100, 100, 400, 300, colour, f);
    };
    auto touch_up = [&](uint8_t* f) {
        if (touch_up_wrong) gfx::put_pixel(101, 101, static_cast<uint8_t>(colour + 1), f);
    };
    static int reported = 0;
    const auto keep_report = gfx::frame_check.report;
    gfx::frame_check.report = [](const char*) { ++reported; };
    reported = 0;

    struct Case {
        const char* what;
        std::function<void()> before;
        gfx::PassPicture picture;
        bool composes;
        Runs named;
        int reports;
    };
    const Case cases[] = {
        {"the first pass", [] {}, gfx::NOTHING_NEW, true, {{100, 201}}, 0},
        // Presenting an image new to video memory starts the notes afresh.
        {"the second pass", [] {}, gfx::NOTHING_NEW, true, {}, 0},
        {"a still pass", [] {}, gfx::NOTHING_NEW, false, {}, 0},
        {"another still pass", [] {}, gfx::NOTHING_NEW, false, {}, 0},
        {"a new colour, said", [&] { colour = 41; }, gfx::COMPOSED_ANEW, true, {{100, 201}}, 0},
        {"something else drew", [] { gfx::fill_box(0, 0, 9, 9, 7, state::FrameBuffer); },
         gfx::NOTHING_NEW, true, {{0, 10}}, 0},
        // The arrow's ink covers 13 rows.
        {"the pointer moved inside the box", [&] { io.place(px = 320, py = 220); }, gfx::NOTHING_NEW,
         false, {{200, 13}, {220, 13}}, 0},
        {"the pointer left the box", [&] { io.place(px = 500, py = 400); }, gfx::NOTHING_NEW, false,
         {{220, 13}, {400, 13}}, 0},
        // Only the box is composed: the cursor outside it stays, as a trail.
        {"back inside from outside", [&] { io.place(px = 300, py = 200); }, gfx::NOTHING_NEW, true,
         {{200, 13}}, 0},
        {"a touch-up that differs", [&] { touch_up_wrong = true; }, gfx::NOTHING_NEW, false,
         {{101, 1}}, 1},
    };
    gfx::ScreenPasses passes;
    for (const Case& c : cases) {
        c.before();
        const int composed_before = composed, reported_before = reported;
        const long comparisons = gfx::frame_check.comparisons;
        passes.draw(state::FrameBuffer, 100, 100, 400, 300, c.picture, compose, touch_up, "a new screen");
        input::draw_mouse_cursor(state::FrameBuffer);
        passes.present(state::FrameBuffer);
        EXPECT_EQ(composed - composed_before, c.composes ? 1 : 0) << c.what;
        EXPECT_EQ(io.rows_shown, c.named) << c.what;
        EXPECT_EQ(reported - reported_before, c.reports) << c.what;
        // Every pass that did not compose was compared with a full composition.
        EXPECT_EQ(gfx::frame_check.comparisons - comparisons, c.composes ? 5 : 6) << c.what;
    }
    gfx::frame_check.report = keep_report;
    gfx::frame_check.mismatches -= 1;
}

}  // namespace
