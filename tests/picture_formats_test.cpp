// Every picture format the editor reads, each picture made by a real tool
// (tests/pictures/make_pictures.sh: ImageMagick, Pillow, netpbm) from one
// sheet, against the same picture as the tool reads it back into a PNG: the
// same size and colours pixel for pixel, the same transparent pixels; shown
// on the pick screen in those colours; and a piece taken from it gives the
// tile and colours that the PNG gives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/import.h"
#include "colour/picture.h"
#include "colour/picture_formats.h"
#include "input/mouse.h"
#include "platform/scripted/scripted.h"
#include "state/state.h"
#include "support/harness.h"

namespace {

using colour::Picture;
using colour::PictureRead;
using platform::scripted::Scripted;
using state::Rgb;

constexpr int W = 640;

struct Case {
    std::string file;
    int tolerance;  // how far a channel may be from the PNG's
    bool lossy;     // then also shown through a palette of fewer colours
};

// Made by the build (tests/picture_files.cmake) beside the binary; else
// once, by the first test that needs them, in a folder of their own that
// the process that made it removes at its exit (not a child that a test
// forks).
char made[64] = "/tmp/tilesmith-pictures-XXXXXX";
pid_t maker = 0;
void remove_made() {
    if (getpid() != maker) return;
    std::error_code ec;
    std::filesystem::remove_all(made, ec);
}

const std::string& made_dir() {
    static const std::string dir = [] {
        const std::string built = TILESMITH_BUILD_DIR "/test-pictures";
        if (std::filesystem::exists(built + "/cases")) return built;
        if (!mkdtemp(made)) return std::string();
        maker = getpid();
        std::atexit(remove_made);
        const std::string command =
            std::string("bash '" TILESMITH_SOURCE_DIR "/tests/pictures/make_pictures.sh' '") + made + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0 ? std::string(made) : std::string();
    }();
    return dir;
}

std::vector<Case> cases() {
    std::vector<Case> all;
    std::ifstream in(TILESMITH_SOURCE_DIR "/tests/pictures/cases");
    std::string file, tolerance;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        if (line.empty() || line[0] == '#' || !(words >> file >> tolerance)) continue;
        all.push_back({file, tolerance == "L" ? 2 : std::stoi(tolerance), tolerance == "L"});
    }
    return all;
}

std::string reference_of(const std::string& file) { return file.substr(0, file.rfind('.')) + ".ref.png"; }

// The sheet's formats that keep a palette, and the picture kinds that must
// come out indexed.
bool kept_indexed(const std::string& f) {
    for (const char* p : {"bmp1.", "bmp4", "bmp8", "pcx1", "pcx4", "pcx8", "gif", "iff4", "tga_mapped", "pgm", "pbm"})
        if (f.rfind(p, 0) == 0) return true;
    return false;
}

int channel_gap(const Rgb& a, const Rgb& b) {
    return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

class PictureFormats : public ::testing::TestWithParam<Case> {};

TEST_P(PictureFormats, ReadAsTheToolReadsIt) {
    const Case& c = GetParam();
    const std::string dir = made_dir();
    ASSERT_FALSE(dir.empty()) << "the tools did not make the pictures";
    auto picture = std::make_unique<Picture>();
    auto reference = std::make_unique<Picture>();
    ASSERT_EQ(colour::read_picture((dir + "/" + c.file).c_str(), *picture), PictureRead::Read) << c.file;
    ASSERT_EQ(colour::read_picture((dir + "/" + reference_of(c.file)).c_str(), *reference), PictureRead::Read);
    ASSERT_EQ(picture->width, reference->width);
    ASSERT_EQ(picture->height, reference->height);
    if (kept_indexed(c.file)) {
        EXPECT_TRUE(picture->indexed) << "a picture of a palette keeps its indices";
    }
    int worst = 0;
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x) {
            ASSERT_EQ(picture->clear(x, y), reference->clear(x, y)) << x << "," << y;
            if (picture->clear(x, y)) continue;
            worst = std::max(worst, channel_gap(picture->colour(x, y), reference->colour(x, y)));
        }
    // A lossy picture: its decoder and the tool's agree but for rounding.
    EXPECT_LE(worst, c.tolerance);
}

// Cut short, at any of a few places past its header: refused, and the
// caller's picture as it was. (Of a GIF of two frames only the first is
// read: cut within the first.)
TEST_P(PictureFormats, CutShortIsRefused) {
    const Case& c = GetParam();
    const std::string dir = made_dir();
    ASSERT_FALSE(dir.empty()) << "the tools did not make the pictures";
    const std::vector<uint8_t> whole = harness::read_file(dir + "/" + c.file);
    ASSERT_GT(whole.size(), 100u);
    const std::vector<double> parts =
        c.file.find("frames") != std::string::npos ? std::vector<double>{0.3} : std::vector<double>{0.9, 0.6, 0.3};
    for (const double part : parts) {
        SCOPED_TRACE(testing::Message() << part << " of " << whole.size() << " bytes");
        const std::string cut = harness::temp_path("CUT");
        harness::write_file(cut, std::vector<uint8_t>(whole.begin(), whole.begin() + long(double(whole.size()) * part)));
        auto picture = std::make_unique<Picture>();
        ASSERT_TRUE(picture->allocate(1, 1, true));
        picture->pixels[0] = 77;
        EXPECT_EQ(colour::read_picture(cut.c_str(), *picture), PictureRead::Unreadable);
        EXPECT_EQ(picture->width, 1);
        EXPECT_EQ(picture->pixels[0], 77);
    }
}

// The pick screen over the file and over its PNG: one run each, from the
// name to a click on the piece at (8, 4).
struct PickRun {
    std::vector<uint8_t> frame;  // the first frame of the pick
    uint8_t dac[256][3];
    std::vector<uint8_t> tile;
    std::vector<Rgb> palette;
};

PickRun pick(const std::string& path) {
    Scripted io;
    harness::start_without_running(io);
    state::tile_count = 2;
    state::current_tile = 1;
    std::memset(state::TileBank[0], 5, 256);
    std::filesystem::copy_file(path, "P.PIC", std::filesystem::copy_options::overwrite_existing);
    PickRun run{};
    io.on_frame = [&](Scripted& d) {
        if (!run.frame.empty()) return;
        for (int i = 0; i < 256; ++i)
            if (d.dac_table[i][0] != state::Palette[i].red >> 2 || d.dac_table[i][2] != state::Palette[i].blue >> 2) {
                run.frame = d.shown_frame;
                std::memcpy(run.dac, d.dac_table, sizeof run.dac);
                return;
            }
    };
    io.keys("p.pic\r");
    io.step(8, 4);
    io.step(8, 4, input::LEFT_BUTTON);
    io.step(8, 4);
    app::import_bmp();
    run.tile.assign(state::TileBank[1], state::TileBank[1] + 256);
    run.palette.assign(state::Palette, state::Palette + 256);
    return run;
}

TEST_P(PictureFormats, ShownAndTakenAsItsPng) {
    const Case& c = GetParam();
    const std::string dir = made_dir();
    ASSERT_FALSE(dir.empty()) << "the tools did not make the pictures";
    // A folder of the test's own for the name typed (the tests run side
    // by side).
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(harness::temp_path("P.PIC")).parent_path());
    const PickRun file = pick(dir + "/" + c.file);
    const PickRun png = pick(dir + "/" + reference_of(c.file));
    std::filesystem::current_path(old);
    auto reference = std::make_unique<Picture>();
    ASSERT_EQ(colour::read_picture((dir + "/" + reference_of(c.file)).c_str(), *reference), PictureRead::Read);
    ASSERT_FALSE(file.frame.empty()) << "the picture was not shown";
    // In the colours the tool meant, but under the square (the transparent
    // ones show what the picture shows there, as in a PNG). A lossy picture
    // has colours to spare, and shows through a palette of fewer.
    long total = 0, pixels = 0;
    for (int y = 0; y < reference->height; ++y)
        for (int x = 0; x < reference->width; ++x) {
            if ((x >= 8 && x < 24 && y >= 4 && y < 20) || reference->clear(x, y)) continue;
            const uint8_t* shown = file.dac[file.frame[y * W + x]];
            const Rgb want = reference->colour(x, y);
            const int gap = std::max({std::abs(shown[0] - (want.red >> 2)), std::abs(shown[1] - (want.green >> 2)),
                                      std::abs(shown[2] - (want.blue >> 2))});
            total += gap, ++pixels;
            ASSERT_LE(gap, c.lossy ? 8 : c.tolerance) << x << "," << y;
        }
    EXPECT_LE(double(total) / double(pixels), c.lossy ? 1.0 : c.tolerance);
    EXPECT_NE(file.tile, std::vector<uint8_t>(256, 0)) << "a piece was taken";
    if (c.tolerance > 0) return;  // its colours are not the PNG's to the last bit
    EXPECT_EQ(file.tile, png.tile);
    EXPECT_EQ(file.palette, png.palette);
}

INSTANTIATE_TEST_SUITE_P(Made, PictureFormats, ::testing::ValuesIn(cases()), [](const auto& param_info) {
    std::string name = param_info.param.file;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// What the fuzzers found in SDL2_image's readers, kept among their seeds
// (fuzz/corpus/*/found_*): refused, without harm.
TEST(PictureFindings, AreRefused) {
    int found = 0;
    for (const auto& family : std::filesystem::directory_iterator(TILESMITH_SOURCE_DIR "/fuzz/corpus"))
        for (const auto& entry : std::filesystem::directory_iterator(family.path())) {
            if (entry.path().filename().string().rfind("found_", 0) != 0) continue;
            ++found;
            auto picture = std::make_unique<Picture>();
            EXPECT_EQ(colour::read_picture(entry.path().c_str(), *picture), PictureRead::Unreadable) << entry.path();
        }
    EXPECT_GT(found, 0);
}

// Two IFF layouts its decoder reads past its colour map or into a palette
// its surface lacks, made of the chunks of netpbm's files: a 24-plane
// picture with a colour map (of the 4-plane one), and one of hold-and-modify
// (the 6-plane one's CAMG). Both refused from the header.
TEST(PictureFindings, IffLayoutsItsDecoderCannotTakeAreRefused) {
    const std::string& dir = made_dir();
    ASSERT_FALSE(dir.empty());
    using Bytes = std::vector<uint8_t>;
    auto chunk_of = [&](const std::string& file, const char* id) {
        const Bytes b = harness::read_file(dir + "/" + file);
        for (size_t at = 12; at + 8 <= b.size();) {
            const uint32_t length = uint32_t(b[at + 4]) << 24 | uint32_t(b[at + 5]) << 16 | uint32_t(b[at + 6]) << 8 | b[at + 7];
            const size_t whole = 8 + length + (length & 1);
            if (std::memcmp(&b[at], id, 4) == 0) return Bytes(b.begin() + long(at), b.begin() + long(std::min(b.size(), at + whole)));
            at += whole;
        }
        ADD_FAILURE() << file << " has no " << id;
        return Bytes();
    };
    const Bytes header = chunk_of("iff24.lbm", "BMHD"), body = chunk_of("iff24.lbm", "BODY");
    for (const Bytes& extra : {chunk_of("iff4.lbm", "CMAP"), chunk_of("iff_ham6.lbm", "CAMG")}) {
        Bytes chunks = {'I', 'L', 'B', 'M'};
        for (const Bytes* c : {&header, &extra, &body}) chunks.insert(chunks.end(), c->begin(), c->end());
        const uint32_t n = uint32_t(chunks.size());
        Bytes file(8 + chunks.size());
        const uint8_t form[8] = {'F', 'O', 'R', 'M', uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
        std::memcpy(file.data(), form, 8);
        std::memcpy(file.data() + 8, chunks.data(), chunks.size());
        const std::string path = dir + "/spliced.lbm";
        harness::write_file(path, file);
        auto picture = std::make_unique<Picture>();
        EXPECT_EQ(colour::read_picture(path.c_str(), *picture), PictureRead::Unreadable)
            << std::string(extra.begin(), extra.begin() + 4);
    }
}

}  // namespace
