#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "colour/display_palette.h"
#include "colour/palette.h"
#include "colour/picture.h"
#include "colour/picture_formats.h"
#include "platform/scripted/scripted.h"
#include "support/harness.h"
#include "support/picture_files.h"
#include "support/png_files.h"

namespace {

using colour::PictureRead;
using png_files::Bytes;
using png_files::Kind;
using platform::scripted::Scripted;
using state::Rgb;

constexpr Rgb CLEAR_SHOWN{7, 8, 9};

// The PNG reader through read_picture, and the display palette the pick
// screen shows a picture of true colours through.
struct PngReaderTest : ::testing::Test {
    Scripted io;
    std::unique_ptr<colour::Picture> picture = std::make_unique<colour::Picture>();
    Rgb palette[256];
    Bytes shown;

    void SetUp() override {
        platform::install(io.devices());
        reset();
    }
    void TearDown() override { EXPECT_TRUE(io.dac_writes.empty()) << "the reader leaves the display to the import command"; }
    // A picture of one pixel stands for the caller's before each read.
    void reset() {
        ASSERT_TRUE(picture->allocate(1, 1, true));
        picture->pixels[0] = 0x33;
        std::memset(palette, 0x11, sizeof palette);
    }
    PictureRead load(const Bytes& file) {
        const std::string path = harness::temp_path("PICTURE.PNG");
        harness::write_file(path, file);
        return colour::read_picture(path.c_str(), *picture);
    }
    void show() {
        shown.assign(size_t(picture->width) * picture->height, 0);
        ASSERT_TRUE(colour::make_display_palette(*picture, CLEAR_SHOWN, palette, shown.data()));
    }
    void expect_nothing_changed() const {
        EXPECT_EQ(picture->width, 1);
        EXPECT_EQ(picture->height, 1);
        EXPECT_EQ(picture->pixels[0], 0x33);
    }
};

// A source picture of at most 240 colours with low bits set, fully clear,
// half and opaque pixels.
Rgb source_colour(int x, int y) {
    const int c = (x * 7 + y * 3) % 240;
    return {static_cast<uint8_t>(c | 1), static_cast<uint8_t>((255 - c) | 2), static_cast<uint8_t>((c * 5) | 3)};
}
uint8_t source_alpha(int x, int y) { return (x + y) % 5 == 0 ? 0 : (x + y) % 5 == 1 ? 128 : 255; }
Bytes source_rgba(int width, int height) {
    Bytes rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = source_colour(x, y);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = c.red, p[1] = c.green, p[2] = c.blue, p[3] = source_alpha(x, y);
        }
    return rgba;
}

struct KindCase {
    Kind kind;
    int depth;
    bool colour_key;
};

// Every colour type but the palette, at each of its depths, interlaced and
// not: the kept colours are the picture's own at 8 bits, the pixels of alpha
// below 128 are clear (those of 128 are not), and a picture of at most 256
// colours is shown exactly.
TEST_F(PngReaderTest, EveryKindKeepsItsTrueColoursAndShowsThemExactly) {
    const KindCase cases[] = {
        {Kind::Rgb, 8, false},  {Kind::Rgb, 16, false},  {Kind::Rgba, 8, false},     {Kind::Rgba, 16, false},
        {Kind::Grey, 1, false}, {Kind::Grey, 2, false},  {Kind::Grey, 4, false},     {Kind::Grey, 8, false},
        {Kind::Grey, 16, false}, {Kind::GreyAlpha, 8, false}, {Kind::GreyAlpha, 16, false},
        {Kind::Rgb, 8, true},   {Kind::Rgb, 16, true},   {Kind::Grey, 4, true},
    };
    constexpr int PW = 37, PH = 23;
    const Bytes rgba = source_rgba(PW, PH);
    const Rgb key = source_colour(3, 2);
    for (const KindCase& c : cases) {
        for (const bool interlaced : {false, true}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " depth " << c.depth << " key "
                                            << c.colour_key << " interlaced " << interlaced);
            reset();
            png_files::Options o;
            o.depth = c.depth;
            o.interlaced = interlaced;
            o.colour_key = c.colour_key;
            o.key[0] = key.red, o.key[1] = key.green, o.key[2] = key.blue;
            ASSERT_EQ(load(png_files::rgba_png(PW, PH, rgba, c.kind, o)), PictureRead::Read);
            ASSERT_FALSE(picture->indexed);
            ASSERT_EQ(picture->width, PW);
            ASSERT_EQ(picture->height, PH);
            show();
            const bool grey = c.kind == Kind::Grey || c.kind == Kind::GreyAlpha;
            const bool has_alpha = c.kind == Kind::GreyAlpha || c.kind == Kind::Rgba;
            std::vector<Rgb> shown_order;
            for (int y = 0; y < PH; ++y) {
                for (int x = 0; x < PW; ++x) {
                    Rgb want = source_colour(x, y);
                    if (grey) {
                        const uint8_t g = c.depth < 8 ? png_files::grey_seen(want.red, c.depth) : want.red;
                        want = {g, g, g};
                    }
                    bool clear = has_alpha && source_alpha(x, y) == 0;
                    if (c.colour_key) {
                        const Rgb k = grey ? Rgb{png_files::grey_seen(key.red, c.depth), 0, 0} : key;
                        clear = grey ? want.red == k.red : want == k;
                    }
                    ASSERT_EQ(picture->colour(x, y), want) << x << "," << y;
                    ASSERT_EQ(picture->clear(x, y), clear) << x << "," << y;
                    const Rgb seen = clear ? CLEAR_SHOWN : want;
                    ASSERT_EQ(palette[shown[y * PW + x]], seen) << x << "," << y;
                    if (std::find(shown_order.begin(), shown_order.end(), seen) == shown_order.end())
                        shown_order.push_back(seen);
                }
            }
            // The colours in the order they first occur, then black but for
            // the square cursor's white.
            for (size_t i = 0; i < 256; ++i) {
                const Rgb unused = i == 254 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
                ASSERT_EQ(palette[i], (i < shown_order.size() ? shown_order[i] : unused)) << "entry " << i;
            }
        }
    }
}

// An indexed PNG keeps its indices and its palette at every depth; the
// entries its palette lacks are black, and its tRNS entries of alpha below
// 128 alone make pixels clear.
TEST_F(PngReaderTest, IndexedPngKeepsItsIndicesAndPaletteAtEveryDepth) {
    const Bytes full = picture_files::test_palette();
    for (const int depth : {1, 2, 4, 8}) {
        for (const bool interlaced : {false, true}) {
            SCOPED_TRACE(testing::Message() << "depth " << depth << " interlaced " << interlaced);
            reset();
            const int entries = depth == 8 ? 200 : 1 << depth;
            constexpr int PW = 29, PH = 17;
            Bytes indices(PW * PH);
            for (size_t k = 0; k < indices.size(); ++k) indices[k] = static_cast<uint8_t>((k * 7 + k / PW) % entries);
            const Bytes alphas = depth == 1 ? Bytes{255, 0} : Bytes{255, 0, 128};  // entry 1 alone is clear
            const Bytes plte(full.begin(), full.begin() + 3 * entries);
            ASSERT_EQ(load(png_files::indexed_png(PW, PH, indices, plte, depth, interlaced, alphas)), PictureRead::Read);
            ASSERT_TRUE(picture->indexed);
            ASSERT_EQ(picture->width, PW);
            ASSERT_EQ(picture->height, PH);
            for (int i = 0; i < 256; ++i) {
                const Rgb want = i < entries ? Rgb{full[3 * i], full[3 * i + 1], full[3 * i + 2]} : Rgb{0, 0, 0};
                ASSERT_EQ(picture->palette[i], want) << "entry " << i;
                ASSERT_EQ(picture->clear_entry[i], i == 1) << "entry " << i;
            }
            for (int y = 0; y < PH; ++y)
                for (int x = 0; x < PW; ++x) {
                    const uint8_t index = indices[y * PW + x];
                    ASSERT_EQ(picture->pixels[y * PW + x], index);
                    ASSERT_EQ(picture->colour(x, y), picture->palette[index]);
                    ASSERT_EQ(picture->clear(x, y), index == 1);
                }
        }
    }
}

// Larger than the screen: kept whole, wherever the picture goes past the
// screen.
TEST_F(PngReaderTest, LargePicturesAreKeptWhole) {
    struct Case {
        int width, height;
        bool interlaced;
    };
    for (const Case c : {Case{700, 500, false}, Case{700, 500, true}, Case{100, 600, true}, Case{900, 10, false}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " interlaced " << c.interlaced);
        reset();
        Bytes rgba = source_rgba(c.width, c.height);
        for (size_t k = 3; k < rgba.size(); k += 4) rgba[k] = 255;
        png_files::Options o;
        o.interlaced = c.interlaced;
        ASSERT_EQ(load(png_files::rgba_png(c.width, c.height, rgba, Kind::Rgb, o)), PictureRead::Read);
        EXPECT_EQ(picture->width, c.width);
        EXPECT_EQ(picture->height, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                ASSERT_EQ(picture->colour(x, y), source_colour(x, y)) << x << "," << y;
                ASSERT_FALSE(picture->clear(x, y)) << x << "," << y;
            }
        show();
        for (int y = 0; y < c.height; y += 7)
            for (int x = 0; x < c.width; x += 5)
                ASSERT_EQ(palette[shown[size_t(y) * c.width + x]], source_colour(x, y)) << x << "," << y;
    }
}

// More than 256 colours: the display palette approximates them, the kept
// colours stay exact.
TEST_F(PngReaderTest, PictureOfManyColoursIsShownThroughAQuantisedPalette) {
    constexpr int W = 640, H = 480, SIZE = W * H;
    Bytes rgba(static_cast<size_t>(SIZE) * 4);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * W + x) * 4];
            p[0] = static_cast<uint8_t>(x * 255 / 639), p[1] = static_cast<uint8_t>(y * 255 / 479);
            p[2] = static_cast<uint8_t>((x + y) * 255 / 1118), p[3] = 255;
        }
    ASSERT_EQ(load(png_files::rgba_png(W, H, rgba, Kind::Rgb)), PictureRead::Read);
    show();
    long total = 0;
    int worst = 0;
    for (int k = 0; k < SIZE; ++k) {
        const Rgb want{rgba[4 * k], rgba[4 * k + 1], rgba[4 * k + 2]};
        ASSERT_EQ(picture->colour(k % W, k / W), want) << k;
        const int d = colour::colour_distance(palette[shown[k]], want);
        total += d;
        worst = std::max(worst, d);
    }
    EXPECT_LT(static_cast<double>(total) / SIZE, 18.0) << "mean distance of the colours shown";
    EXPECT_LT(worst, 96);
    std::set<int> used(shown.begin(), shown.end());
    EXPECT_GT(used.size(), 128u) << "the palette is used";
    EXPECT_LT(*used.rbegin(), 254) << "entry 254 is kept for the square cursor";
    EXPECT_EQ(palette[254], (Rgb{255, 255, 255}));

    // 256 colours, one a pixel: every entry is one of them, exactly.
    reset();
    Bytes all(16 * 16 * 4, 255);
    for (int k = 0; k < 256; ++k) all[4 * k] = static_cast<uint8_t>(k), all[4 * k + 1] = static_cast<uint8_t>(k * 7);
    ASSERT_EQ(load(png_files::rgba_png(16, 16, all, Kind::Rgba)), PictureRead::Read);
    show();
    for (int k = 0; k < 256; ++k) {
        const Rgb want{all[4 * k], all[4 * k + 1], 255};
        ASSERT_EQ(palette[shown[k]], want) << k;
        ASSERT_EQ(palette[k], want) << k;  // in the order they first occur
    }
}

// The PNG's chunks, to damage one of them and put the file back together
// with correct checksums.
struct Chunk {
    std::string type;
    Bytes data;
};
std::vector<Chunk> chunks_of(const Bytes& png) {
    std::vector<Chunk> out;
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t length = size_t(png[at]) << 24 | size_t(png[at + 1]) << 16 | size_t(png[at + 2]) << 8 | png[at + 3];
        out.push_back({std::string(png.begin() + at + 4, png.begin() + at + 8),
                       Bytes(png.begin() + at + 8, png.begin() + at + 8 + length)});
        at += 12 + length;
    }
    return out;
}
Bytes assemble(const std::vector<Chunk>& chunks) {
    Bytes out = {137, 80, 78, 71, 13, 10, 26, 10};
    for (const Chunk& c : chunks) {
        const uint32_t n = static_cast<uint32_t>(c.data.size());
        out.insert(out.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
        Bytes body(c.type.begin(), c.type.end());
        body.insert(body.end(), c.data.begin(), c.data.end());
        const uint32_t crc = static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())));
        out.insert(out.end(), body.begin(), body.end());
        out.insert(out.end(), {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)});
    }
    return out;
}
Bytes with_size(const Bytes& png, uint32_t width, uint32_t height) {
    std::vector<Chunk> c = chunks_of(png);
    for (int i = 0; i < 4; ++i) {
        c[0].data[i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        c[0].data[4 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    return assemble(c);
}

// Damaged, truncated or too large: Unreadable, and the caller's picture as
// it was; the limits themselves are taken.
TEST_F(PngReaderTest, DamagedTruncatedOrTooLargePicturesAreRefusedWithNothingWritten) {
    const Bytes good = png_files::rgba_png(40, 30, source_rgba(40, 30), Kind::Rgba);
    const Bytes indexed = png_files::indexed_png(40, 30, Bytes(1200, 3), picture_files::test_palette());
    ASSERT_EQ(chunks_of(good).back().type, "IEND");
    auto changed = [](Bytes b, size_t at, uint8_t x) { b.at(at) ^= x; return b; };
    auto cut = [](Bytes b, size_t n) { b.resize(n); return b; };
    auto idat_at = [](const Bytes& b) {
        for (size_t k = 8; k + 4 < b.size(); ++k)
            if (std::memcmp(&b[k], "IDAT", 4) == 0) return k + 4;
        return size_t(0);
    };
    auto rebuilt = [](const Bytes& b, auto&& change) {
        std::vector<Chunk> c = chunks_of(b);
        change(c);
        return assemble(c);
    };
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"empty", {}},
        {"the signature alone", cut(good, 8)},
        {"cut after the header", cut(good, 33)},
        {"cut inside the pixels", cut(good, idat_at(good) + 40)},
        {"cut before the end chunk", cut(good, good.size() - 12)},
        {"the header's checksum wrong", changed(good, 29, 0x01)},
        {"a pixel byte changed", changed(good, idat_at(good) + 30, 0x40)},
        {"the compressed pixels wrong under a right checksum",
         rebuilt(good, [](std::vector<Chunk>& c) { for (Chunk& k : c) if (k.type == "IDAT") k.data[5] ^= 0xFF; })},
        {"pixels missing under right checksums",
         rebuilt(good, [](std::vector<Chunk>& c) { for (Chunk& k : c) if (k.type == "IDAT") k.data.resize(20); })},
        {"a bit depth of 3", rebuilt(good, [](std::vector<Chunk>& c) { c[0].data[8] = 3; })},
        {"a palette picture without its palette",
         rebuilt(indexed, [](std::vector<Chunk>& c) { std::erase_if(c, [](const Chunk& k) { return k.type == "PLTE"; }); })},
        {"width 0", with_size(good, 0, 30)},
        {"16385 pixels wide", png_files::striped_grey_png(16385, 1)},
        {"16385 rows", with_size(good, 40, 16385)},
        {"more pixels than taken (8192 x 8193)", png_files::striped_grey_png(8192, 8193)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        EXPECT_EQ(load(c.file), PictureRead::Unreadable);
        expect_nothing_changed();
    }
    // At the limits: 16384 pixels wide is read whole, and 2^26 pixels.
    for (const auto& [width, height] : {std::pair{16384u, 2u}, std::pair{8192u, 8192u}}) {
        reset();
        ASSERT_EQ(load(png_files::striped_grey_png(width, height)), PictureRead::Read) << width << " x " << height;
        ASSERT_EQ(picture->width, int(width));
        ASSERT_EQ(picture->height, int(height));
        for (const auto& [x, y] : {std::pair{0u, 0u}, std::pair{639u, 0u}, std::pair{width - 1, 1u},
                                   std::pair{width - 2, height - 1}, std::pair{width - 1, height - 1}}) {
            const uint8_t v = (uint64_t(y) * width + x) % 3 == 0 ? 255 : 0;
            ASSERT_EQ(picture->colour(int(x), int(y)), (Rgb{v, v, v})) << x << "," << y;
        }
    }
}

// read_picture opens only a regular file, and only the PNG signature makes
// a file a PNG.
TEST_F(PngReaderTest, OnlyARegularFileIsOpenedAndOnlyThePngSignatureIsAPng) {
    const std::string missing = harness::temp_path("NONE.PNG");
    const std::string directory = harness::temp_path("DIR.PNG");
    std::filesystem::create_directory(directory);
    const std::string fifo = harness::temp_path("FIFO.PNG");  // no writer: must not wait
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& name : {missing, directory, fifo, std::string("/dev/zero")}) {
        EXPECT_EQ(colour::read_picture(name.c_str(), *picture), PictureRead::NotOpened) << name;
    }
    expect_nothing_changed();

    const Bytes png = png_files::indexed_png(2, 2, {0, 1, 1, 0}, picture_files::test_palette());
    struct Case {
        Bytes file;
        bool png;
    };
    const Case cases[] = {
        {png, true},
        {Bytes(png.begin(), png.begin() + 8), true},  // the signature alone: a (damaged) PNG
        {Bytes(png.begin(), png.begin() + 7), false},
        {[&] { Bytes b = png; b[4] = 0x0A; return b; }(), false},  // a signature mangled by a text-mode copy
        {picture_files::bmp_file(picture_files::test_palette(), Bytes(16, 1)), false},
        {picture_files::pcx_image(2, 2, {1, 2, 3, 4}, picture_files::test_palette()), false},
    };
    for (const Case& c : cases) {
        colour::PictureHeader header;
        colour::read_picture_header(c.file.data(), c.file.size(), header);
        EXPECT_EQ(header.format == colour::PictureFormat::Png, c.png) << c.file.size() << " bytes";
    }
}

// A piece takes the picture's colours and clear pixels, and is clear where
// it reaches past the picture.
TEST(PicturePiece, ThePicturesColoursInsideClearOutside) {
    colour::Picture picture;
    ASSERT_TRUE(picture.allocate(20, 10, false));
    for (int k = 0; k < 200; ++k) {
        uint8_t* p = &picture.pixels[size_t(k) * 4];
        p[0] = static_cast<uint8_t>(k), p[1] = static_cast<uint8_t>(k >> 8), p[2] = 200;
        p[3] = k % 7 == 0 ? 127 : k % 7 == 1 ? 128 : 255;
    }
    Rgb piece[256];
    uint8_t clear[256];
    for (const auto& [x, y] : {std::pair{10, 0}, std::pair{0, 0}, std::pair{4, -6}, std::pair{19, 9}}) {
        colour::picture_piece(picture, x, y, piece, clear);
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i) {
                const int px = x + j, py = y + i, at = py * 20 + px;
                const bool inside = px >= 0 && px < 20 && py >= 0 && py < 10;
                if (inside) {
                    ASSERT_EQ(piece[j * 16 + i], (Rgb{uint8_t(at), uint8_t(at >> 8), 200})) << j << "," << i;
                }
                ASSERT_EQ(clear[j * 16 + i], !inside || at % 7 == 0) << j << "," << i;
            }
    }
}

// The fallback display palette of a build without the quantiser: each entry
// maps to itself, and every colour to the entry nearest to it.
TEST(CubePalette, EveryColourMapsToItsNearestEntry) {
    Rgb cube[256];
    colour::cube_palette(cube);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(colour::cube_index(cube[i]), i);
    EXPECT_EQ(cube[255], (Rgb{255, 255, 255}));
    for (int n = 0; n < 5000; ++n) {
        const Rgb c{static_cast<uint8_t>(n * 37), static_cast<uint8_t>(n * 101 >> 2), static_cast<uint8_t>(n * 7 + n / 3)};
        int best = 1 << 20;
        for (const Rgb& e : cube) best = std::min(best, colour::colour_distance(c, e));
        ASSERT_EQ(colour::colour_distance(c, cube[colour::cube_index(c)]), best) << n;
    }
}

}  // namespace
