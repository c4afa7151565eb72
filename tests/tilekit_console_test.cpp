// tilekit's console formats, run as the built program. Every file it
// writes is read back here by decoders written from the consoles' own
// layouts (not tilekit's code), the NES colours from the master palette
// table of the user's guide, and checked against the work it came from;
// then imported and exported again, which must give the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "state/state.h"
#include "support/harness.h"
#include "support/test_work.h"
#include "support/tilekit_run.h"

namespace {

using namespace tkrun;
using state::Rgb;
using tkrun::tilekit;

// ------------------------------------------------------------ the formats

struct Format {
    std::string name;
    int bits, sub_palettes;
    int colours() const { return (1 << bits) - 1; }
    int entries() const { return 1 << bits; }
    size_t tile8_bytes() const { return size_t(8 * bits); }
    size_t palette_bytes() const {
        if (name == "gb") return 1;
        return size_t(sub_palettes * entries() * (name == "nes" || name == "sms" ? 1 : 2));
    }
};

const std::vector<Format> FORMATS = {{"nes", 2, 4},  {"gb", 2, 1},  {"gbc", 2, 8}, {"snes", 4, 8},
                                     {"pce", 4, 16}, {"sms", 4, 2}, {"md", 4, 4},  {"gba", 4, 16}};

// The NES master palette as the user's guide lists it: rows "| $Nx |" of
// sixteen rrggbb.
const std::vector<Rgb>& nes_table() {
    static const std::vector<Rgb> table = [] {
        std::vector<Rgb> t;
        std::ifstream in(TILESMITH_SOURCE_DIR "/docs/USER-GUIDE.md");
        std::string line;
        while (std::getline(in, line)) {
            // "| $Nx |" and then sixteen " rrggbb |", nothing else.
            const std::string head = "| $" + std::to_string(t.size() / 16) + "x |";
            if (t.size() >= 64 || line.size() != head.size() + 16 * 9 || line.compare(0, head.size(), head) != 0)
                continue;
            std::vector<Rgb> row;
            for (size_t at = head.size(); at < line.size(); at += 9) {
                const std::string cell = line.substr(at, 9);
                if (cell[0] != ' ' || cell.substr(7) != " |" ||
                    cell.substr(1, 6).find_first_not_of("0123456789ABCDEF") != std::string::npos)
                    break;
                const unsigned long v = std::stoul(cell.substr(1, 6), nullptr, 16);
                row.push_back({uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
            }
            if (row.size() == 16) t.insert(t.end(), row.begin(), row.end());
        }
        return t;
    }();
    return table;
}

// $0D and the blacks that repeat $0F are never chosen.
bool nes_offered(int i) { return (i & 15) < 14 ? i != 0x0D && i != 0x1D : i == 0x0F; }

int distance(const Rgb& a, const Rgb& b) {
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

int level(int v, int top) { return int(std::lround(v * top / 255.0)); }

// What the console stores for an 8-bit colour, by the rules of the guide.
uint16_t stored(const Format& f, const Rgb& c) {
    if (f.name == "nes") {
        int best = -1;
        for (int i = 0; i < 64; ++i)
            if (nes_offered(i) && (best < 0 || distance(c, nes_table()[i]) < distance(c, nes_table()[best])))
                best = i;
        return uint16_t(best);
    }
    if (f.name == "gb") return uint16_t(3 - level(int(std::lround(0.299 * c.red + 0.587 * c.green + 0.114 * c.blue)), 3));
    if (f.name == "pce") return uint16_t(level(c.green, 7) << 6 | level(c.red, 7) << 3 | level(c.blue, 7));
    if (f.name == "sms") return uint16_t(level(c.blue, 3) << 4 | level(c.green, 3) << 2 | level(c.red, 3));
    if (f.name == "md") return uint16_t(level(c.blue, 7) << 9 | level(c.green, 7) << 5 | level(c.red, 7) << 1);
    return uint16_t(level(c.blue, 31) << 10 | level(c.green, 31) << 5 | level(c.red, 31));  // BGR555
}

// The colour an import gives back for a stored value.
Rgb shown(const Format& f, uint16_t v) {
    auto five = [](int x) { return uint8_t(x << 3 | x >> 2); };
    auto three = [](int x) { return uint8_t(x << 5 | x << 2 | x >> 1); };
    if (f.name == "nes") return nes_table()[v];
    if (f.name == "gb") return {uint8_t(255 - 85 * v), uint8_t(255 - 85 * v), uint8_t(255 - 85 * v)};
    if (f.name == "pce") return {three(v >> 3 & 7), three(v >> 6 & 7), three(v & 7)};
    if (f.name == "sms") return {uint8_t((v & 3) * 85), uint8_t((v >> 2 & 3) * 85), uint8_t((v >> 4 & 3) * 85)};
    if (f.name == "md") return {three(v >> 1 & 7), three(v >> 5 & 7), three(v >> 9 & 7)};
    return {five(v & 31), five(v >> 5 & 31), five(v >> 10 & 31)};
}

// Entry `e` of sub-palette `s` of the palette memory.
uint16_t entry(const Format& f, const Bytes& p, int s, int e) {
    if (f.name == "gb") return uint16_t(p[0] >> (2 * e) & 3);
    const size_t i = size_t(s * f.entries() + e);
    if (f.name == "nes") return uint16_t(p[i] & 0x3F);
    if (f.name == "sms") return p[i];
    if (f.name == "md") return uint16_t(p[2 * i] << 8 | p[2 * i + 1]);
    return uint16_t(p[2 * i] | p[2 * i + 1] << 8);
}

// Pixel (x, y) of the 8 x 8 tile at `t`.
int pixel8(const Format& f, const uint8_t* t, int x, int y) {
    auto bit = [&](int byte) { return t[byte] >> (7 - x) & 1; };
    if (f.name == "nes") return bit(y) | bit(8 + y) << 1;
    if (f.name == "gb" || f.name == "gbc") return bit(2 * y) | bit(2 * y + 1) << 1;
    if (f.name == "snes" || f.name == "pce")
        return bit(2 * y) | bit(2 * y + 1) << 1 | bit(16 + 2 * y) << 2 | bit(17 + 2 * y) << 3;
    if (f.name == "sms") return bit(4 * y) | bit(4 * y + 1) << 1 | bit(4 * y + 2) << 2 | bit(4 * y + 3) << 3;
    const uint8_t pair = t[4 * y + x / 2];
    const bool high = (x % 2 == 0) == (f.name == "md");
    return high ? pair >> 4 : pair & 15;
}

// Pixel (x, y) of 16 x 16 tile `tile` in the tile data.
int pixel16(const Format& f, const Bytes& data, bool columns, int tile, int x, int y) {
    const int quarter = columns ? (x / 8) * 2 + y / 8 : (y / 8) * 2 + x / 8;
    return pixel8(f, data.data() + (size_t(tile) * 4 + quarter) * f.tile8_bytes(), x % 8, y % 8);
}

// ------------------------------------------------------------- the works


// Groups of as many colours as a sub-palette holds, distinct as the console
// stores them; tile t uses colours of group t % groups (the first tile of
// each group all of them, the others a random part), and the last tile is
// colour 0 alone. Colours are random, so most lie between the console's
// levels; the gb ones are four of distinct shades.
TestWork grouped_work(const Format& f, int tiles, uint32_t seed) {
    std::mt19937 rng(seed);
    TestWork w;
    const int groups = std::min(f.sub_palettes, 131 / f.colours());
    std::set<uint16_t> taken;
    if (f.name == "gb") {
        w.colours = {{20, 30, 200}, {250, 240, 245}, {0, 250, 10}, {240, 10, 0}};
    } else {
        while (int(w.colours.size()) < 1 + groups * f.colours()) {
            const Rgb c{uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
            if (taken.insert(stored(f, c)).second) w.colours.push_back(c);
        }
    }
    for (int t = 0; t < tiles; ++t) {
        std::array<uint8_t, 256> tile{};
        const int g = t % groups;
        std::vector<uint8_t> mine = {0};
        for (int k = 1; k <= f.colours(); ++k)
            if (t < groups || rng() % 3 != 0) mine.push_back(uint8_t(g * f.colours() + k));
        for (size_t p = 0; p < 256; ++p) tile[p] = p < mine.size() ? mine[p] : mine[rng() % mine.size()];
        if (t == tiles - 1) tile.fill(0);
        w.tiles.push_back(tile);
    }
    return w;
}

struct Written {
    Bytes tiles, palettes, attributes;
};

Written export_console(const std::string& dir, const std::string& work, const Format& f, const std::string& extra,
                       Outcome& run) {
    run = tilekit(dir, "export " + work + " out.bin --format " + f.name + " --palettes pal.bin --attributes attr.bin " +
                           extra);
    return {harness::read_file(dir + "/out.bin"), harness::read_file(dir + "/pal.bin"),
            harness::read_file(dir + "/attr.bin")};
}

// ------------------------------------------------------------ round trip

struct RoundTripCase {
    Format format;
    bool columns;
};
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.format.name << (c.columns ? "_columns" : ""); }

class ConsoleRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ConsoleRoundTrip, DecodesToTheWorkAndComesBackToTheSameBytes) {
    const Format& f = GetParam().format;
    const bool columns = GetParam().columns;
    const std::string order = columns ? "--order columns" : "";
    const std::string dir = fresh_dir();
    const int count = 37;
    const TestWork work = grouped_work(f, count, 11u + uint32_t(f.bits * f.sub_palettes));
    harness::write_file(dir + "/w.til", work.bytes());

    Outcome run;
    const Written out = export_console(dir, "w.til", f, order, run);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(out.tiles.size(), size_t(count) * 4 * f.tile8_bytes());
    ASSERT_EQ(out.palettes.size(), f.palette_bytes());
    ASSERT_EQ(out.attributes.size(), size_t(count));

    const uint16_t zero = stored(f, work.colours[0]);
    std::vector<std::set<int>> shown_places(size_t(f.sub_palettes));
    for (int t = 0; t < count; ++t) {
        const int sub = out.attributes[size_t(t)];
        ASSERT_LT(sub, f.sub_palettes) << "tile " << t;
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y) {
                const int index = work.tiles[size_t(t)][size_t(x * 16 + y)];
                const int place = pixel16(f, out.tiles, columns, t, x, y);
                ASSERT_EQ(place == 0, index == 0) << "tile " << t << " (" << x << ", " << y << ")";
                ASSERT_EQ(entry(f, out.palettes, sub, place), stored(f, work.colours[size_t(index)]))
                    << "tile " << t << " (" << x << ", " << y << ") in sub-palette " << sub << " place " << place;
                shown_places[size_t(sub)].insert(place);
            }
    }
    // Colour 0 in every entry 0 and in every entry no pixel shows.
    for (int s = 0; s < f.sub_palettes; ++s)
        for (int e = 0; e < f.entries(); ++e) {
            if (e == 0 || !shown_places[size_t(s)].count(e)) {
                EXPECT_EQ(entry(f, out.palettes, s, e), zero) << "sub-palette " << s << " entry " << e;
            }
        }
    EXPECT_EQ(out.attributes[size_t(count - 1)], 0) << "the tile of colour 0 alone";

    // Back into a work: the same pixels, in the console's colours.
    run = tilekit(dir, "import out.bin back.til --format " + f.name + " --palettes pal.bin --attributes attr.bin " + order);
    ASSERT_EQ(run.status, 0) << run.err;
    const Bytes back = harness::read_file(dir + "/back.til");
    ASSERT_EQ(back.size(), 438 + 256 * size_t(count));
    for (int t = 0; t < count; ++t)
        for (int p = 0; p < 256; ++p) {
            const int index = work.tiles[size_t(t)][size_t(p)], again = work_pixel(back, t, p / 16, p % 16);
            ASSERT_EQ(again == 0, index == 0) << "tile " << t << " pixel " << p;
            ASSERT_EQ(work_colour(back, again), shown(f, stored(f, work.colours[size_t(index)])))
                << "tile " << t << " pixel " << p;
        }
    const Written again = export_console(dir, "back.til", f, order, run);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(again.tiles, out.tiles);
    EXPECT_EQ(again.palettes, out.palettes);
    EXPECT_EQ(again.attributes, out.attributes);
}

std::vector<RoundTripCase> round_trip_cases() {
    std::vector<RoundTripCase> cases;
    for (const Format& f : FORMATS)
        for (bool columns : {false, true}) cases.push_back({f, columns});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Tilekit, ConsoleRoundTrip, ::testing::ValuesIn(round_trip_cases()),
                         [](const auto& p) { return p.param.format.name + (p.param.columns ? "_columns" : "_rows"); });

TEST(TilekitConsole, TheGuideListsTheWholeNesMasterPalette) {
    ASSERT_EQ(nes_table().size(), 64u);
    EXPECT_EQ(nes_table()[0x0F], (Rgb{0, 0, 0}));
    EXPECT_EQ(nes_table()[0x30], (Rgb{0xFC, 0xFC, 0xFC}));
}

// One shared sub-palette: a work's colours packed, tile 0 with four
// colours, two of which the NES shows alike; an index past the tile
// colours takes STAND.PAL's colour, as on a PNG sheet.
TEST(TilekitConsole, ColoursTheConsoleStoresAlikeCountOnce) {
    const std::string dir = fresh_dir();
    TestWork w;
    w.colours = {{0, 0, 0}, {0xF8, 0x38, 0x00}, {0xF0, 0x3A, 0x04}, {0x00, 0x00, 0xFC}, {0xFC, 0xFC, 0xFC}};
    std::array<uint8_t, 256> tile{};
    for (int p = 0; p < 256; ++p) tile[size_t(p)] = uint8_t(p % 5);
    w.tiles = {tile};
    tile.fill(0);
    tile[17] = 200;
    w.tiles.push_back(tile);
    harness::write_file(dir + "/w.til", w.bytes());
    Outcome run;
    const Format& nes = FORMATS[0];
    const Written out = export_console(dir, "w.til", nes, "", run);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(entry(nes, out.palettes, 0, 0), 0x0F);
    std::set<uint16_t> first;
    for (int e = 1; e < 4; ++e) first.insert(entry(nes, out.palettes, 0, e));
    EXPECT_EQ(first, (std::set<uint16_t>{0x16, 0x01, 0x30}));
    const Bytes standard = harness::read_file(STAND_PAL);
    ASSERT_EQ(standard.size(), 768u);
    const Rgb interface_colour{standard[600], standard[601], standard[602]};
    const int sub = out.attributes[1];
    EXPECT_EQ(entry(nes, out.palettes, sub, pixel16(nes, out.tiles, false, 1, 1, 1)), stored(nes, interface_colour));
}

}  // namespace
