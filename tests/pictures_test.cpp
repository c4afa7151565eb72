#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "colour/pictures.h"
#include "platform/scripted/scripted.h"
#include "support/harness.h"
#include "support/picture_files.h"

namespace {

using state::Rgb;
using picture_files::Bytes;
using platform::scripted::Scripted;

constexpr int W = 640, H = 480, SIZE = W * H;
constexpr int GUARD = 256;  // bytes behind the buffer that must never change
constexpr uint8_t OLD = 0x33;

struct ReaderTest : ::testing::Test {
    Scripted io;
    Bytes buffer = Bytes(SIZE + GUARD, OLD);
    Rgb palette[256];

    void SetUp() override {
        platform::install(io.devices());
        std::memset(palette, 0x11, sizeof palette);
    }
    void TearDown() override {
        EXPECT_TRUE(std::all_of(buffer.begin() + SIZE, buffer.end(), [](uint8_t b) { return b == OLD; }))
            << "a reader wrote past the 640 x 480 buffer";
    }

    bool load(bool (*reader)(const char*, Rgb*, uint8_t*), const Bytes& file) {
        const std::string path = harness::temp_path("PICTURE");
        harness::write_file(path, file);
        return reader(path.c_str(), palette, buffer.data());
    }
    bool pcx(const Bytes& file) { return load(colour::load_pcx, file); }
    bool bmp(const Bytes& file) { return load(colour::load_bmp, file); }

    uint8_t at(int x, int y) const { return buffer[y * W + x]; }
    // Count of bytes of row y, columns x0 to x1, equal to v.
    int count_in_row(int y, int x0, int x1, uint8_t v) const {
        return static_cast<int>(std::count(buffer.begin() + y * W + x0, buffer.begin() + y * W + x1 + 1, v));
    }
    // The picture's palette as the file gives it, all 8 bits; the reader
    // leaves the display to the import command.
    void expect_palette_read(const Bytes& rgb) const {
        EXPECT_EQ(std::memcmp(palette, rgb.data(), 768), 0);
        EXPECT_TRUE(io.dac_writes.empty());
    }
};

// A picture with long runs, values of 0xC0 and above, and single pixels.
Bytes pattern(int width, int height) {
    Bytes p(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p[y * width + x] = static_cast<uint8_t>(x < 100 ? y : (x % 7 == 0 ? 0xC0 + y % 64 : x * 3 + y));
    return p;
}

TEST_F(ReaderTest, FullScreenPcxFillsTheBufferAndReadsItsPalette) {
    Bytes pal = picture_files::test_palette();
    pal[0] = 0x83;  // low bits stay in the picture palette
    const Bytes pixels = pattern(W, H);
    ASSERT_TRUE(pcx(picture_files::pcx_image(W, H, pixels, pal)));
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), buffer.begin()));
    expect_palette_read(pal);
}

TEST_F(ReaderTest, SmallPcxLeavesTheRestOfTheBuffer) {
    const Bytes pixels = pattern(320, 200);
    ASSERT_TRUE(pcx(picture_files::pcx_image(320, 200, pixels, picture_files::test_palette())));
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const uint8_t want = (x < 320 && y < 200) ? pixels[y * 320 + x] : OLD;
            ASSERT_EQ(at(x, y), want) << x << "," << y;
        }
    }
}

TEST_F(ReaderTest, TallPcxStopsAfterRow479) {
    const Bytes pixels = pattern(W, 600);
    ASSERT_TRUE(pcx(picture_files::pcx_image(W, 600, pixels, picture_files::test_palette())));
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + SIZE, buffer.begin()));
}

TEST_F(ReaderTest, WidePcxIsCutIntoRowsOf640) {
    const Bytes pixels = pattern(800, 3);
    ASSERT_TRUE(pcx(picture_files::pcx_image(800, 3, pixels, picture_files::test_palette())));
    // Three rows of 640 pixels each, taken one after another from the stream.
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + 3 * W, buffer.begin()));
    EXPECT_EQ(count_in_row(3, 0, W - 1, OLD), W);
}

TEST_F(ReaderTest, RunOfCountZeroWritesNothingAndEatsItsValue) {
    ASSERT_TRUE(pcx(picture_files::pcx_file(3, 0, {5, 0xC0, 0x77, 6, 0xC0, 0xC0, 7, 8}, picture_files::test_palette())));
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 5), (Bytes{5, 6, 7, 8, OLD}));
}

TEST_F(ReaderTest, OddWidthWithPaddingShiftsEachRowOneMore) {
    Bytes body;
    for (int row = 0; row < 4; ++row)
        for (uint8_t value : {1, 2, 3, 4, 5, 9}) body.push_back(value);
    ASSERT_TRUE(pcx(picture_files::pcx_file(4, 3, body, picture_files::test_palette())));
    const Bytes want[4] = {{1, 2, 3, 4, 5}, {9, 1, 2, 3, 4}, {5, 9, 1, 2, 3}, {4, 5, 9, 1, 2}};
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(Bytes(buffer.begin() + y * W, buffer.begin() + y * W + 5), want[y]) << "row " << y;
        EXPECT_EQ(at(5, y), OLD);
    }
}

// A run that passes the row limit is written in full along the buffer:
// further along the same row, on into the next buffer row, or, past the last
// byte, nowhere.
TEST_F(ReaderTest, RunPastTheRowLimitIsWrittenOnAlongTheBuffer) {
    struct Case {
        int xmax, ymax;
        Bytes body;
        int first, last;  // buffer offsets that receive the run value 7
    };
    const Bytes filler(630, 1);
    auto with_run = [&](const Bytes& head, Bytes tail) {
        Bytes b = head;
        b.push_back(0xC0 | 20);
        b.push_back(7);
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    const Case cases[] = {
        {9, 1, with_run(Bytes(8, 1), Bytes(10, 2)), 8, 27},       // columns 8 to 27 of row 0
        {639, 0, with_run(filler, {}), 630, 649},                  // into the start of row 1
        {639, 1, with_run(filler, Bytes(640, 2)), 630, 639},       // row 1 overwrites the spill
        {639, 479, with_run(Bytes(SIZE - 10, 1), {}), SIZE - 10, SIZE - 1},  // the rest dropped
    };
    for (const Case& c : cases) {
        std::fill(buffer.begin(), buffer.end(), OLD);
        ASSERT_TRUE(pcx(picture_files::pcx_file(c.xmax, c.ymax, c.body, picture_files::test_palette())));
        EXPECT_EQ(std::count(buffer.begin(), buffer.end(), 7), c.last - c.first + 1) << c.xmax << "," << c.ymax;
        for (int o = c.first; o <= c.last; ++o) ASSERT_EQ(buffer[o], 7) << o;
        if (c.ymax == 1) {
            EXPECT_EQ(count_in_row(1, 0, c.xmax, 2), c.xmax + 1);  // the next row as given
        }
    }
}

TEST_F(ReaderTest, TruncatedPcxFillsOnWith255InRunsOf63) {
    // 100 pixels a row and nothing after the header: each row gets two runs
    // of 63, the second passing the limit by 26 pixels.
    ASSERT_TRUE(pcx(picture_files::pcx_file(99, 2, {}, {})));
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(count_in_row(y, 0, 125, 255), 126) << y;
        EXPECT_EQ(at(126, y), OLD);
    }
    EXPECT_EQ(count_in_row(3, 0, W - 1, OLD), W);

    // A full-screen picture cut short: what was read, then 255 to the end.
    std::fill(buffer.begin(), buffer.end(), OLD);
    Bytes pixels(SIZE);
    for (int k = 0; k < SIZE; ++k) pixels[k] = static_cast<uint8_t>((k / 3) % 0xC0);  // no 255, runs of 3
    Bytes file = picture_files::pcx_image(W, H, pixels, {});
    file.resize(128 + 2000);
    ASSERT_TRUE(pcx(file));
    const auto first_255 = std::find(buffer.begin(), buffer.end(), 255) - buffer.begin();
    EXPECT_GT(first_255, 2000);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + first_255, pixels.begin()));
    EXPECT_TRUE(std::all_of(buffer.begin() + first_255, buffer.begin() + SIZE, [](uint8_t b) { return b == 255; }));
    // The palette is still the last 768 bytes of the file.
    EXPECT_EQ(std::memcmp(palette, &file[file.size() - 768], 768), 0);
}

TEST_F(ReaderTest, PcxShorterThanItsPaletteTakesItFromAfterTheHeader) {
    ASSERT_TRUE(pcx(picture_files::pcx_file(1, 0, {4, 5, 6, 7}, {})));
    EXPECT_EQ(palette[0].red, 4);
    EXPECT_EQ(palette[1].red, 7);
    EXPECT_EQ(palette[1].green, 255);  // past the end of the file
    EXPECT_EQ(palette[255].blue, 255);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 3), (Bytes{4, 5, OLD}));
}

TEST_F(ReaderTest, PcxOfOnlyRunBytesEnds) {
    // Two megabytes of runs of count 0 write nothing; then the end of the file.
    const Bytes only_runs(2 << 20, 0xC0);
    const std::string path = harness::temp_path("RUNS.PCX");
    harness::write_file(path, only_runs);
    ASSERT_TRUE(colour::load_pcx(path.c_str(), palette, buffer.data()));
    EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + SIZE, 255), SIZE);
    EXPECT_EQ(palette[17].green, 0xC0);

    // Runs of 63 that never end in a row (header Xmax and Ymax 0xC0C0, so
    // the limits are 639 and 479).
    std::fill(buffer.begin(), buffer.end(), OLD);
    harness::write_file(path, Bytes(1 << 20, 0xFF));
    ASSERT_TRUE(colour::load_pcx(path.c_str(), palette, buffer.data()));
    EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + SIZE, 255), SIZE);
}

TEST_F(ReaderTest, BmpColourTableIsBlueGreenRed) {
    Bytes pal = picture_files::test_palette();
    pal[0] = 30, pal[1] = 20, pal[2] = 10;  // stored as (10, 20, 30, 0)
    const Bytes file = picture_files::bmp_file(pal, Bytes(SIZE, 0));
    ASSERT_EQ(Bytes(file.begin() + 54, file.begin() + 58), (Bytes{10, 20, 30, 0}));
    ASSERT_TRUE(bmp(file));
    EXPECT_EQ(palette[0].red, 30);
    EXPECT_EQ(palette[0].green, 20);
    EXPECT_EQ(palette[0].blue, 10);
    expect_palette_read(pal);
}

TEST_F(ReaderTest, BmpRowsComeBottomRowFirst) {
    Bytes rows(SIZE);
    for (int k = 0; k < SIZE; ++k) rows[k] = static_cast<uint8_t>(k * 7 + k / W);
    ASSERT_TRUE(bmp(picture_files::bmp_file(picture_files::test_palette(), rows)));
    EXPECT_TRUE(std::equal(rows.begin(), rows.begin() + W, buffer.begin() + 479 * W));
    EXPECT_TRUE(std::equal(rows.end() - W, rows.end(), buffer.begin()));
    for (int y = 0; y < H; ++y)
        ASSERT_TRUE(std::equal(rows.begin() + (479 - y) * W, rows.begin() + (480 - y) * W, buffer.begin() + y * W)) << y;
}

TEST_F(ReaderTest, BmpThatEndsEarlyFillsTheTopRowsWith255) {
    const Bytes rows(3 * W + 100, 9);
    ASSERT_TRUE(bmp(picture_files::bmp_file(picture_files::test_palette(), rows)));
    for (int y = 477; y < H; ++y) EXPECT_EQ(count_in_row(y, 0, W - 1, 9), W);
    EXPECT_EQ(count_in_row(476, 0, 99, 9), 100);
    EXPECT_EQ(count_in_row(476, 100, W - 1, 255), W - 100);
    EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + 476 * W, 255), 476 * W);

    // Cut inside the colour table: the entries not read are (255, 255, 255).
    std::fill(buffer.begin(), buffer.end(), OLD);
    Bytes file = picture_files::bmp_file(picture_files::test_palette(), {});
    file.resize(54 + 4 * 2 + 2);
    ASSERT_TRUE(bmp(file));
    EXPECT_EQ(palette[1].red, 1);
    EXPECT_EQ(palette[2].blue, 2 ^ 0x5A);
    EXPECT_EQ(palette[2].green, 255 - 2);
    EXPECT_EQ(palette[2].red, 255);
    EXPECT_EQ(palette[3].blue, 255);
    EXPECT_EQ(std::count(buffer.begin(), buffer.begin() + SIZE, 255), SIZE);
}

TEST_F(ReaderTest, FileThatCannotBeOpenedReadsNothing) {
    const std::string missing = harness::temp_path("NONE.PCX");
    const std::string directory = harness::temp_path("DIR.BMP");
    std::filesystem::create_directory(directory);
    const std::string fifo = harness::temp_path("FIFO.PCX");  // no writer: must not wait
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Rgb before[256];
    std::memcpy(before, palette, sizeof palette);
    for (auto reader : {colour::load_pcx, colour::load_bmp}) {
        for (const std::string& name : {missing, directory, fifo, std::string("/dev/zero")}) {
            EXPECT_FALSE(reader(name.c_str(), palette, buffer.data())) << name;
        }
    }
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), OLD), SIZE + GUARD);
    EXPECT_EQ(std::memcmp(before, palette, sizeof palette), 0);
    EXPECT_TRUE(io.dac_writes.empty());
}

}  // namespace
