// The window binding's arithmetic: layout, pointer conversion, DAC values,
// changed parts of a frame and refresh timing. Header-only, so no SDL is
// linked.
#include "platform/sdl/presentation.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace sdl = platform::sdl;

TEST(SdlPresentation, LayoutKeepsAnIntegerScaleAndCentres) {
    struct Case {
        int w, h, scale, x, y;
    };
    const Case cases[] = {
        {640, 480, 1, 0, 0},     {1024, 768, 1, 192, 144}, {1279, 959, 1, 319, 239},
        {1280, 960, 2, 0, 0},    {1381, 1021, 2, 50, 30},  {3000, 1000, 2, 860, 20},
        {2400, 1600, 3, 240, 80}, {600, 400, 1, -20, -40},
    };
    for (const Case& c : cases) {
        const sdl::Layout l = sdl::layout_for(c.w, c.h);
        EXPECT_EQ(l.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(l.offset_x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(l.offset_y, c.y) << c.w << "x" << c.h;
    }
}

TEST(SdlPresentation, WindowCoordinatesRoundDownToScreenPixels) {
    struct Case {
        int window, offset, scale, screen;
    };
    const Case cases[] = {
        {0, 0, 1, 0},    {639, 0, 1, 639}, {50, 50, 2, 0},  {51, 50, 2, 0},  {52, 50, 2, 1},
        {49, 50, 2, -1}, {48, 50, 2, -1},  {47, 50, 2, -2}, {30, 30, 3, 0},  {32, 30, 3, 0},
        {33, 30, 3, 1},  {29, 30, 3, -1},  {0, 30, 3, -10}, {1990, 30, 3, 653},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sdl::to_screen(c.window, c.offset, c.scale), c.screen)
            << c.window << " offset " << c.offset << " scale " << c.scale;
}

TEST(SdlPresentation, WarpTargetMapsBackOntoItsPixel) {
    for (int scale = 1; scale <= 3; ++scale)
        for (int offset : {0, 50, -20})
            for (int x : {0, 1, 319, 320, 639, 640}) {
                const int w = sdl::to_window(x, offset, scale);
                EXPECT_EQ(sdl::to_screen(w, offset, scale), x) << scale << " " << offset;
                EXPECT_GE(w, offset + x * scale);
                EXPECT_LT(w, offset + (x + 1) * scale);
            }
}

TEST(SdlPresentation, DacValuesExpandToEightBits) {
    const std::pair<uint8_t, uint8_t> cases[] = {{0, 0},    {1, 4},     {15, 60},  {16, 65},
                                                 {40, 162}, {62, 251},  {63, 255}, {0x7F, 255},
                                                 {0xC0, 0}};
    for (auto [six, eight] : cases) EXPECT_EQ(platform::expand_dac(six), eight) << int(six);
}

// Every column of a row, at each of the places where the eight-byte steps
// of the search meet the byte steps.
TEST(SdlPresentation, ChangedColumnsAreTheFirstAndLastThatDiffer) {
    const std::vector<uint8_t> shown(640, 7);
    int left = -1, right = -1;
    EXPECT_FALSE(platform::changed_columns(shown.data(), shown.data(), 640, left, right));
    const std::pair<int, int> cases[] = {{0, 0},   {639, 639}, {7, 8},   {8, 8},     {0, 639},
                                         {300, 300}, {5, 634}, {631, 632}, {16, 23}};
    for (auto [a, b] : cases) {
        std::vector<uint8_t> row = shown;
        row[a] = 1;
        row[b] = 2;
        ASSERT_TRUE(platform::changed_columns(row.data(), shown.data(), 640, left, right)) << a;
        EXPECT_EQ(left, a);
        EXPECT_EQ(right, b);
    }
}

// Bands of consecutive changed rows among the rows written, each as wide as
// the columns that changed in any of its rows; a row not written is taken
// as shown even if it differs, and ends a band.
TEST(SdlPresentation, ChangedPartsComeAsRectanglesOfWrittenRows) {
    std::vector<uint8_t> shown(640 * 480, 7), frame = shown;
    bool written[480] = {};
    std::vector<std::vector<int>> rects;
    auto collect = [&rects](const platform::ScreenRect& r) {
        rects.push_back({r.left, r.top, r.right, r.bottom});
    };
    for (int y = 0; y < 480; ++y) written[y] = true;
    platform::for_each_changed_rect(frame.data(), shown.data(), 640, written, 0, 479, collect);
    EXPECT_TRUE(rects.empty());

    frame[0] = 1;                // row 0, first byte
    frame[5 * 640 + 639] = 1;    // rows 5 to 7: columns 0 to 639 in all
    frame[6 * 640 + 300] = 1;
    frame[7 * 640] = 1;
    frame[20 * 640 + 100] = 1;   // rows 20 and 22, with row 21 unchanged between
    frame[22 * 640 + 90] = 1;
    frame[300 * 640 + 50] = 1;   // rows 300 and 301, but 301 not written
    frame[301 * 640 + 60] = 1;
    frame[479 * 640 + 639] = 1;  // the very last byte
    written[301] = false;
    platform::for_each_changed_rect(frame.data(), shown.data(), 640, written, 0, 479, collect);
    const std::vector<std::vector<int>> expected = {{0, 0, 0, 0},       {0, 5, 639, 7},
                                                    {100, 20, 100, 20}, {90, 22, 90, 22},
                                                    {50, 300, 50, 300}, {639, 479, 639, 479}};
    EXPECT_EQ(rects, expected);

    // Only the rows from first to last are looked at.
    rects.clear();
    platform::for_each_changed_rect(frame.data(), shown.data(), 640, written, 6, 21, collect);
    const std::vector<std::vector<int>> middle = {{0, 6, 300, 7}, {100, 20, 100, 20}};
    EXPECT_EQ(rects, middle);
}

TEST(SdlPresentation, RefreshSlotsAndFrameTimes) {
    const auto t = sdl::RefreshTiming::at(60, 1000);
    EXPECT_EQ(t.period, 16'666'666);
    EXPECT_EQ(t.slot(1000), 0);
    EXPECT_EQ(t.slot(1000 + 3 * t.period - 1), 2);
    EXPECT_EQ(t.slot(999), -1);
    EXPECT_EQ(t.slot_start(2), 1000 + 2 * t.period);
    EXPECT_EQ(t.next_frame_time(1000), 1000 + t.period);
    EXPECT_EQ(t.next_frame_time(1000 + t.period - 1), 1000 + t.period);
    EXPECT_EQ(t.next_frame_time(1000 + t.period), 1000 + 2 * t.period);
    EXPECT_EQ(sdl::RefreshTiming::at(0, 0).period, sdl::RefreshTiming::at(60, 0).period);
    EXPECT_EQ(sdl::RefreshTiming::at(144, 0).period, 6'944'444);
}

// Frames shown as fast as a nested loop completes them: one per refresh,
// each at the start of its slot; a frame completed after a slot went by
// without one is shown at once.
TEST(SdlPresentation, FramesAreShownAtMostOncePerRefresh) {
    const auto t = sdl::RefreshTiming::at(60, 0);
    int64_t now = 5'000'000, last = -1;
    for (int k = 0; k < 5; ++k) {
        now = t.show_time(now, last);
        last = t.slot(now);
        EXPECT_EQ(last, k);
        EXPECT_EQ(now, k == 0 ? 5'000'000 : k * t.period);
        now += 100'000;  // the loop composes its next frame
    }
    now = 7 * t.period + 300;  // a long command: slots 5 and 6 showed nothing
    EXPECT_EQ(t.show_time(now, last), now);
}

// The main loop shows a frame, then waits for the retrace (reads until the
// bit is clear, then until it is set): one sleep per turn, to the start of
// the next slot, and one turn per refresh, also when a turn takes long.
TEST(SdlPresentation, MainLoopSleepsOncePerTurn) {
    const auto t = sdl::RefreshTiming::at(60, 0);
    platform::RetraceReads retrace;
    int64_t now = 3'000'000, last = -1;
    std::vector<int64_t> slots;
    std::vector<int> sleeps;
    for (int turn = 0; turn < 6; ++turn) {
        now += turn == 3 ? 20'000'000 : 200'000;  // the turn draws its screen
        now = t.show_time(now, last);
        last = t.slot(now);
        slots.push_back(last);
        int slept = 0;
        auto read = [&] {
            if (!retrace.sleeps()) return false;
            now = t.next_frame_time(now);
            ++slept;
            return true;
        };
        while (read()) {
        }
        while (!read()) {
        }
        EXPECT_EQ(t.phase(now), 0);
        sleeps.push_back(slept);
    }
    const std::vector<int64_t> expected_slots = {0, 1, 2, 4, 5, 6};
    EXPECT_EQ(slots, expected_slots);
    const std::vector<int> expected_sleeps = {1, 1, 1, 1, 1, 1};
    EXPECT_EQ(sleeps, expected_sleeps);
}
