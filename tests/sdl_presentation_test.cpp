// The window binding's arithmetic: layout, pointer conversion, DAC values,
// changed rows and refresh timing. Header-only, so no SDL is linked.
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
    for (auto [six, eight] : cases) EXPECT_EQ(sdl::expand_dac(six), eight) << int(six);
}

TEST(SdlPresentation, ChangedRowsComeInBands) {
    std::vector<uint8_t> shown(640 * 480, 7), frame = shown;
    std::vector<std::pair<int, int>> bands;
    auto collect = [&bands](int first, int count) { bands.emplace_back(first, count); };
    sdl::for_each_changed_band(frame.data(), shown.data(), 640, 480, collect);
    EXPECT_TRUE(bands.empty());

    frame[0] = 1;                // row 0, first byte
    frame[5 * 640 + 639] = 1;    // rows 5 to 7, last byte of 5
    frame[6 * 640 + 300] = 1;
    frame[7 * 640] = 1;
    frame[479 * 640 + 639] = 1;  // the very last byte
    sdl::for_each_changed_band(frame.data(), shown.data(), 640, 480, collect);
    const std::vector<std::pair<int, int>> expected = {{0, 1}, {5, 3}, {479, 1}};
    EXPECT_EQ(bands, expected);
}

TEST(SdlPresentation, RetraceIsTheStartOfEachRefresh) {
    const auto t = sdl::RefreshTiming::at(60, 1000);
    EXPECT_EQ(t.period, 16'666'666);
    EXPECT_TRUE(t.in_retrace(1000));
    EXPECT_TRUE(t.in_retrace(1000 + t.retrace - 1));
    EXPECT_FALSE(t.in_retrace(1000 + t.retrace));
    EXPECT_TRUE(t.in_retrace(1000 + t.period));
    EXPECT_EQ(t.next_transition(1000), 1000 + t.retrace);
    EXPECT_EQ(t.next_transition(1000 + t.retrace), 1000 + t.period);
    EXPECT_EQ(t.slot(1000 + 3 * t.period - 1), 2);
    EXPECT_EQ(sdl::RefreshTiming::at(0, 0).period, sdl::RefreshTiming::at(60, 0).period);
    EXPECT_EQ(sdl::RefreshTiming::at(144, 0).period, 6'944'444);
}

// Frames shown as fast as a nested loop completes them: one per refresh,
// each at the start of its slot.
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
}

// The main loop shows a frame, then waits for the start of the next
// retrace: the pacing of frames must not halve its rate.
TEST(SdlPresentation, MainLoopGetsOneTurnPerRefresh) {
    const auto t = sdl::RefreshTiming::at(60, 0);
    int64_t now = 3'000'000, last = -1;
    std::vector<int64_t> slots;
    for (int turn = 0; turn < 6; ++turn) {
        now += 200'000;  // the turn draws its screen
        now = t.show_time(now, last);
        last = t.slot(now);
        slots.push_back(last);
        while (t.in_retrace(now)) now = t.next_transition(now);
        while (!t.in_retrace(now)) now = t.next_transition(now);
        EXPECT_EQ(t.phase(now), 0);
    }
    const std::vector<int64_t> expected = {0, 1, 2, 3, 4, 5};
    EXPECT_EQ(slots, expected);
}
