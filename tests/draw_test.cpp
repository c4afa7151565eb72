#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "gfx/draw.h"

namespace {

using Pixels = std::vector<std::pair<int, int>>;

// The pixels a line sets, in a 20 x 20 corner of the image.
Pixels line_pixels(int x1, int y1, int x2, int y2) {
    std::vector<uint8_t> buffer(gfx::SCREEN_SIZE, 0);
    gfx::draw_line(x1, y1, x2, y2, 1, buffer.data());
    Pixels set;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (buffer[y * 640 + x]) set.emplace_back(x, y);
    std::sort(set.begin(), set.end());
    return set;
}

Pixels sorted(Pixels p) {
    std::sort(p.begin(), p.end());
    return p;
}

TEST(DrawLine, WorkedExamples) {
    struct Case {
        int x1, y1, x2, y2;
        Pixels expected;
    } cases[] = {
        {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {0, 0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {0, 0, 5, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {3, 0, 0, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {4, 2, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},  // reversed: same pixels
        {0, 3, 0, 0, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},          // vertical, bottom to top
        {5, 5, 5, 5, {{5, 5}}},                                  // one point
    };
    for (const auto& c : cases)
        EXPECT_EQ(line_pixels(c.x1, c.y1, c.x2, c.y2), sorted(c.expected))
            << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
}

TEST(DrawLine, RisingLineStaysBetweenItsEnds) {
    // x grows while y falls: mirrored stepping, one pixel per column.
    EXPECT_EQ(line_pixels(0, 2, 4, 0), sorted({{0, 2}, {1, 2}, {2, 1}, {3, 1}, {4, 0}}));
}

TEST(FillBox, SpansAndEmptyCases) {
    std::vector<uint8_t> b(gfx::SCREEN_SIZE, 0);
    gfx::fill_box(10, 10, 10, 10, 7, b.data());
    EXPECT_EQ(std::count(b.begin(), b.end(), 7), 1);
    EXPECT_EQ(b[10 * 640 + 10], 7);
    gfx::fill_box(20, 20, 30, 19, 8, b.data());  // y2 = y1 - 1: nothing
    gfx::fill_box(20, 20, 19, 25, 8, b.data());  // x2 = x1 - 1: empty spans
    EXPECT_EQ(std::count(b.begin(), b.end(), 8), 0);
    gfx::fill_box(1, 2, 3, 4, 9, b.data());
    EXPECT_EQ(std::count(b.begin(), b.end(), 9), 9);
    EXPECT_EQ(b[4 * 640 + 3], 9);
}

TEST(DrawBox, OutlineAndFlatBox) {
    std::vector<uint8_t> b(gfx::SCREEN_SIZE, 0);
    gfx::draw_box(0, 0, 639, 479, 5, b.data());
    EXPECT_EQ(std::count(b.begin(), b.end(), 5), 2 * 640 + 2 * 478);
    EXPECT_EQ(b[479 * 640 + 639], 5);
    EXPECT_EQ(b[1 * 640 + 1], 0);
    std::vector<uint8_t> c(gfx::SCREEN_SIZE, 0);
    gfx::draw_box(10, 7, 20, 7, 6, c.data());
    EXPECT_EQ(std::count(c.begin(), c.end(), 6), 11);
}

TEST(ClearFrame, WritesExactlyTheImage) {
    std::vector<uint8_t> b(gfx::SCREEN_SIZE + 2, 0xAA);
    gfx::clear_frame(3, b.data() + 1);
    EXPECT_EQ(b.front(), 0xAA);
    EXPECT_EQ(b.back(), 0xAA);
    EXPECT_EQ(std::count(b.begin(), b.end(), 3), gfx::SCREEN_SIZE);
}

}  // namespace
