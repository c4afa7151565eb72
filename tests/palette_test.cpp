/*
 * Checks palette handling: sending 256 colours to the scripted display, reading them from a file,
 * measuring how far two colours lie apart, and the colours of the built STAND.PAL. Only the first
 * test needs the scripted devices, which record each DAC write. The last test loads the real
 * palette and uses the distance function to judge contrast, so it relies on what the two tests
 * before it check.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "colour/palette.h"
#include "platform/scripted/scripted.h"
#include "support/harness.h"

namespace {

using state::Rgb;
using platform::scripted::Scripted;

TEST(SetPalette, ProgramsEveryEntryWithItsIndexAndSixBitValues) {
    Scripted io;
    // Must come before set_palette, so that its writes reach io.
    platform::install(io.devices());
    Rgb table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i | 3)};
    colour::set_palette(table);
    ASSERT_EQ(io.dac_writes.size(), 1024u);
    for (int i = 0; i < 256; ++i) {
        // Each entry takes four writes: its index, then red, green and blue cut to six bits. Entry
        // 4 is (4, 251, 7), so writes 16 to 19 carry 4, 1, 62, 1.
        EXPECT_EQ(io.dac_writes[4 * i], std::make_pair(uint16_t(0x3C8), uint8_t(i)));
        EXPECT_EQ(io.dac_writes[4 * i + 1].second, i >> 2);
        EXPECT_EQ(io.dac_writes[4 * i + 2].second, (255 - i) >> 2);
        EXPECT_EQ(io.dac_writes[4 * i + 3].second, (i | 3) >> 2);
    }
    EXPECT_EQ(io.dac_table[255][0], 63);
    EXPECT_EQ(io.dac_table[1][0], 0);  // 4 to 7 give 1, 0 to 3 give 0
    EXPECT_EQ(io.dac_table[4][0], 1);
}

TEST(LoadPaletteFile, LongShortAndMissingFiles) {
    // 32 bytes more than the 768 of a table; the excess must be ignored.
    std::vector<uint8_t> bytes(800);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 3);
    const auto long_file = harness::temp_path("LONG.PAL");
    harness::write_file(long_file, bytes);
    Rgb table[256];
    std::memset(table, 0x55, sizeof table);
    colour::load_palette_file(long_file.c_str(), table);
    EXPECT_EQ(std::memcmp(table, bytes.data(), 768), 0);

    const auto short_file = harness::temp_path("SHORT.PAL");
    // Ten bytes fill three entries and the red of the fourth.
    harness::write_file(short_file, std::vector<uint8_t>(10, 9));
    std::memset(table, 0x55, sizeof table);
    colour::load_palette_file(short_file.c_str(), table);
    EXPECT_EQ(table[0].red, 9);
    EXPECT_EQ(table[3].red, 9);
    EXPECT_EQ(table[3].green, 0x55);  // entries the file lacks keep their values
    EXPECT_EQ(table[255].blue, 0x55);

    // The table still holds the short file's values, so a 9 here shows that a missing file changes
    // nothing.
    colour::load_palette_file(harness::temp_path("MISSING.PAL").c_str(), table);
    EXPECT_EQ(table[0].red, 9);
}

TEST(ColourDistance, SumOfComponentDifferences) {
    EXPECT_EQ(colour::colour_distance({0, 0, 0}, {255, 255, 255}), 765);
    // Red rises while green and blue fall: signed differences would give -93, not 113.
    EXPECT_EQ(colour::colour_distance({10, 200, 3}, {20, 100, 0}), 10 + 100 + 3);
    EXPECT_EQ(colour::colour_distance({1, 2, 3}, {1, 2, 3}), 0);
}

TEST(StandardPalette, InterfaceColoursReadInTheirRoles) {
    Rgb pal[256];
    colour::load_palette_file(TILESMITH_BUILD_DIR "/STAND.PAL", pal);
    // A shorter file would leave the end of pal uninitialised.
    EXPECT_EQ(harness::read_file(TILESMITH_BUILD_DIR "/STAND.PAL").size(), 768u);
    auto is = [](Rgb c, int r, int g, int b) { return c.red == r && c.green == g && c.blue == b; };
    EXPECT_TRUE(is(pal[0], 0, 0, 0));
    EXPECT_TRUE(is(pal[255], 255, 255, 255));
    EXPECT_GT(pal[251].red, 2 * std::max(pal[251].green, pal[251].blue));
    EXPECT_GT(pal[252].green, 2 * std::max(pal[252].red, pal[252].blue));
    EXPECT_GT(pal[253].blue, pal[253].red + 64);
    // The cursor outline stands out on black and on white.
    EXPECT_GT(colour::colour_distance(pal[254], pal[0]), 250);
    EXPECT_GT(colour::colour_distance(pal[254], pal[255]), 250);
    EXPECT_GT(colour::colour_distance(pal[233], pal[255]), 150);
    // The 132 tile colours are distinct.
    for (int i = 0; i < 132; ++i)
        for (int j = i + 1; j < 132; ++j) EXPECT_GT(colour::colour_distance(pal[i], pal[j]), 0) << i << " " << j;
}

}  // namespace
