#include "state/tile_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/file_commands.h"
#include "colour/palette.h"
#include "input/mouse.h"
#include "platform/scripted/scripted.h"
#include "state/state.h"
#include "support/harness.h"

namespace state {
void PrintTo(TileFileResult r, std::ostream* os) {
    static const char* const names[] = {"Ok", "Short", "CannotOpen", "BadCount", "CannotWrite"};
    *os << names[static_cast<int>(r)];
}
}  // namespace state

namespace {

namespace fs = std::filesystem;
using state::TileFileResult;
using platform::scripted::Scripted;
using Bytes = std::vector<uint8_t>;

constexpr size_t HEADER = 438;

// A tile file as another run might have written it: bytes 21 to 39 of the
// signature not zero, colours and tiles that differ from byte to byte.
Bytes tile_file(uint16_t count_field, size_t tiles_present, uint8_t seed) {
    Bytes b(HEADER + tiles_present * 256);
    std::memcpy(b.data(), "Brickadoon 1.0 Files", 21);
    for (int i = 21; i < 40; ++i) b[i] = static_cast<uint8_t>(seed + i);
    b[40] = static_cast<uint8_t>(count_field & 0xFF);
    b[41] = static_cast<uint8_t>(count_field >> 8);
    for (size_t i = 42; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 7 + seed);
    return b;
}

// Everything a load may change.
struct Snapshot {
    Bytes header, palette, bank;
    uint16_t current;
    static Snapshot take() {
        auto bytes = [](const void* p, size_t n) {
            const auto* u = static_cast<const uint8_t*>(p);
            return Bytes(u, u + n);
        };
        return {bytes(&state::TileFileHeader, HEADER), bytes(state::Palette, 768),
                bytes(state::TileBank, sizeof state::TileBank), state::current_tile};
    }
    bool operator==(const Snapshot&) const = default;
};

struct TileFileTest : ::testing::Test {
    Scripted io;
    fs::path cwd = fs::current_path();
    void SetUp() override {
        harness::start_without_running(io);
        for (int i = 0; i < 768; ++i)
            reinterpret_cast<uint8_t*>(state::Palette)[i] = static_cast<uint8_t>(255 - i);
    }
    void TearDown() override { fs::current_path(cwd); }

    // Tiles 0 to count - 1 of the bank take the values n * 16 + pixel.
    static void mark_tiles(int count) {
        state::tile_count = static_cast<uint16_t>(count);
        for (int n = 0; n < count; ++n)
            for (int p = 0; p < 256; ++p) state::TileBank[n][p] = static_cast<uint8_t>(n * 16 + p);
    }
    // Typed names are upper-cased and short: the commands run in a directory
    // of their own.
    static std::string enter_fresh_directory() {
        const fs::path dir = fs::path(harness::temp_path("x")).parent_path();
        fs::current_path(dir);
        return dir;
    }
    void click_to_close_notice() {
        io.step(500, 340);
        io.step(500, 340, input::LEFT_BUTTON);
        io.step(500, 340);
    }
    bool notice_shown() const {
        return io.frames_shown > 0 && io.shown_frame[313 * 640 + 460] == 255;
    }
};

TEST_F(TileFileTest, SaveWritesHeaderAndTheTilesInUse) {
    for (int count : {1, 1000}) {
        SCOPED_TRACE(count);
        mark_tiles(count);
        const std::string path = harness::temp_path("W.TIL");
        ASSERT_EQ(state::write_tile_file(state::work, path.c_str()), TileFileResult::Ok);
        const Bytes b = harness::read_file(path);
        ASSERT_EQ(b.size(), HEADER + 256u * count);  // 694 for one tile
        EXPECT_EQ(std::string(b.begin(), b.begin() + 20), "Brickadoon 1.0 Files");
        EXPECT_EQ(Bytes(b.begin() + 20, b.begin() + 40), Bytes(20, 0));
        EXPECT_EQ(b[40] | b[41] << 8, count);
        EXPECT_EQ(0, std::memcmp(b.data() + 42, state::Palette, 396));
        EXPECT_EQ(0, std::memcmp(b.data() + HEADER, state::TileBank, 256u * count));
    }
}

TEST_F(TileFileTest, LoadThenSaveGivesAnIdenticalFile) {
    mark_tiles(10);
    state::current_tile = 5;
    const std::string in = harness::temp_path("IN.TIL"), out = harness::temp_path("OUT.TIL");
    const Bytes original = tile_file(3, 3, 40);
    harness::write_file(in, original);
    const Bytes interface_colours(reinterpret_cast<uint8_t*>(state::Palette) + 396,
                                  reinterpret_cast<uint8_t*>(state::Palette) + 768);

    ASSERT_EQ(state::read_tile_file(state::work, in.c_str()), TileFileResult::Ok);
    EXPECT_EQ(state::tile_count, 3);
    EXPECT_EQ(state::current_tile, 5);  // the load command makes tile 0 current, not the reader
    EXPECT_EQ(0, std::memcmp(state::Palette, original.data() + 42, 396));
    EXPECT_EQ(0, std::memcmp(reinterpret_cast<uint8_t*>(state::Palette) + 396,
                             interface_colours.data(), 372));
    // Tiles from the count on are not part of the work and keep their pixels.
    for (int n = 3; n < 10; ++n) EXPECT_EQ(state::TileBank[n][7], n * 16 + 7) << n;

    ASSERT_EQ(state::write_tile_file(state::work, out.c_str()), TileFileResult::Ok);
    EXPECT_EQ(harness::read_file(out), original);  // bytes 21 to 39 included
}

// tilekit and the fuzzers read and write Works of their own: the reader and
// the writer touch the Work they are given and nothing of the editor's.
TEST_F(TileFileTest, ReadAndWriteOnlyTheWorkGiven) {
    mark_tiles(2);
    const state::Work editor_before = state::work;
    const std::string in = harness::temp_path("IN.TIL"), out = harness::temp_path("OUT.TIL");
    const Bytes original = tile_file(3, 3, 9);
    harness::write_file(in, original);

    auto other = std::make_unique<state::Work>();
    other->palette[200] = {1, 2, 3};
    ASSERT_EQ(state::read_tile_file(*other, in.c_str()), TileFileResult::Ok);
    EXPECT_EQ(other->header.tile_count, 3);
    EXPECT_EQ(0, std::memcmp(&other->header, original.data(), HEADER));
    EXPECT_EQ(0, std::memcmp(other->palette, original.data() + 42, 396));
    EXPECT_EQ(0, std::memcmp(other->tiles, original.data() + HEADER, 3 * 256));
    EXPECT_TRUE(other->palette[200] == (state::Rgb{1, 2, 3}));  // entries 132 to 255 stay

    other->palette[7] = {70, 71, 72};  // a save takes the colours from the palette
    ASSERT_EQ(state::write_tile_file(*other, out.c_str()), TileFileResult::Ok);
    const Bytes written = harness::read_file(out);
    ASSERT_EQ(written.size(), original.size());
    EXPECT_EQ(Bytes(written.begin() + 42 + 21, written.begin() + 42 + 24), (Bytes{70, 71, 72}));
    EXPECT_EQ(Bytes(written.begin() + HEADER, written.end()), Bytes(original.begin() + HEADER, original.end()));
    EXPECT_TRUE(state::work == editor_before);
}

TEST_F(TileFileTest, CountOutsideOneToCapacityIsRefusedAndChangesNothing) {
    mark_tiles(4);
    state::current_tile = 2;
    for (uint16_t count : {0, 1001, 65535}) {
        SCOPED_TRACE(count);
        const std::string path = harness::temp_path("BAD.TIL");
        harness::write_file(path, tile_file(count, 2, 9));
        const Snapshot before = Snapshot::take();
        EXPECT_EQ(state::read_tile_file(state::work, path.c_str()), TileFileResult::BadCount);
        EXPECT_TRUE(Snapshot::take() == before);
    }
}

TEST_F(TileFileTest, ShortFileIsReadAsFarAsItGoes) {
    mark_tiles(6);
    // Five tiles announced, two and a half present.
    const std::string path = harness::temp_path("SHORT.TIL");
    Bytes b = tile_file(5, 3, 3);
    b.resize(HEADER + 2 * 256 + 128);
    harness::write_file(path, b);
    EXPECT_EQ(state::read_tile_file(state::work, path.c_str()), TileFileResult::Short);
    EXPECT_EQ(state::tile_count, 5);
    EXPECT_EQ(0, std::memcmp(state::TileBank, b.data() + HEADER, 2 * 256 + 128));
    EXPECT_EQ(state::TileBank[2][128], 2 * 16 + 128);
    EXPECT_EQ(state::TileBank[4][0], 4 * 16);

    // A header cut at byte 100: the rest of the record, and so of the tile
    // colours copied from it, is what the record held.
    std::memset(state::TileFileHeader.tile_colours, 0x11, 396);
    const Bytes bank = Snapshot::take().bank;
    b.resize(100);
    harness::write_file(path, b);
    EXPECT_EQ(state::read_tile_file(state::work, path.c_str()), TileFileResult::Short);
    EXPECT_EQ(0, std::memcmp(state::Palette, b.data() + 42, 58));
    EXPECT_EQ(reinterpret_cast<uint8_t*>(state::Palette)[58], 0x11);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(state::Palette)[395], 0x11);
    EXPECT_EQ(state::tile_count, 5);
    EXPECT_TRUE(Snapshot::take().bank == bank);
}

TEST_F(TileFileTest, WhatCannotBeOpenedChangesNothing) {
    mark_tiles(2);
    const std::string dir = harness::temp_path("DIR.TIL");
    fs::create_directory(dir);
    for (const std::string& name : {dir, dir + "/MISSING", std::string()}) {
        SCOPED_TRACE(name);
        const Snapshot before = Snapshot::take();
        EXPECT_EQ(state::read_tile_file(state::work, name.c_str()), TileFileResult::CannotOpen);
        EXPECT_TRUE(Snapshot::take() == before);
    }
}

// The target keeps its old content whenever the new file cannot be made whole.
TEST_F(TileFileTest, FailedSaveLeavesTheOldFileByteForByte) {
    mark_tiles(1000);
    {
        SCOPED_TRACE("a path component is a regular file");
        const std::string file = harness::temp_path("PLAIN");
        harness::write_file(file, {1, 2, 3});
        const std::string name = file + "/A.TIL";
        EXPECT_EQ(state::write_tile_file(state::work, name.c_str()), TileFileResult::CannotOpen);
        EXPECT_EQ(harness::read_file(file), (Bytes{1, 2, 3}));
    }
    {
        SCOPED_TRACE("the target is a directory");
        const std::string dir = harness::temp_path("D.TIL");
        fs::create_directory(dir);
        EXPECT_EQ(state::write_tile_file(state::work, dir.c_str()), TileFileResult::CannotOpen);
        EXPECT_TRUE(fs::is_directory(dir));
        EXPECT_TRUE(fs::is_empty(dir));
    }
    {
        SCOPED_TRACE("a file size limit stops the write midway");
        const std::string path = harness::temp_path("OLD.TIL");
        const Bytes old = tile_file(3, 3, 1);
        harness::write_file(path, old);
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = 10000;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const TileFileResult result = state::write_tile_file(state::work, path.c_str());
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
        EXPECT_EQ(result, TileFileResult::CannotWrite);
        EXPECT_EQ(harness::read_file(path), old);
        // The partly written new file is gone.
        EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), {}), 1);
    }
}

TEST_F(TileFileTest, FileTheUserMayNotWriteIsNotReplaced) {
    // Anyone may pass through and create files in the directory; only the
    // target is read-only. (The harness makes its directories private.)
    char pattern[] = "/tmp/tilesmith-ro-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    fs::permissions(dir, fs::perms::all);
    const std::string path = dir / "RO.TIL";
    harness::write_file(path, {7});
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(seteuid(65534), 0);  // root may write anything
    }
    const TileFileResult result = state::write_tile_file(state::work, path.c_str());
    if (root) {
        ASSERT_EQ(seteuid(0), 0);
    }
    EXPECT_EQ(result, TileFileResult::CannotOpen);
    EXPECT_EQ(harness::read_file(path), Bytes{7});
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
    fs::remove_all(dir);
}

struct ModeCase {
    int existing;  // mode of the file replaced, -1 for a new file
    mode_t mask;
    int expected;
};

TEST_F(TileFileTest, ReplacedFileKeepsItsPermissionsNewOneFollowsTheUmask) {
    const ModeCase cases[] = {{0640, 022, 0640}, {0604, 077, 0604}, {0755, 022, 0755},
                              {-1, 022, 0644},   {-1, 027, 0640},   {-1, 0, 0666}};
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.existing);
        const std::string path = harness::temp_path("M.TIL");
        if (c.existing >= 0) {
            harness::write_file(path, {9});
            ASSERT_EQ(chmod(path.c_str(), static_cast<mode_t>(c.existing)), 0);
        }
        const mode_t saved = umask(c.mask);
        const TileFileResult result = state::write_tile_file(state::work, path.c_str());
        umask(saved);
        ASSERT_EQ(result, TileFileResult::Ok);
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, static_cast<mode_t>(c.expected));
        EXPECT_EQ(harness::read_file(path).size(), 694u);
    }
}

// As a plain open for writing would: the file the link names is written,
// whether it exists yet or not, and the link stays.
TEST_F(TileFileTest, SaveThroughALinkWritesTheFileItNamesAndKeepsTheLink) {
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "existing file" : "no file yet");
        const std::string real = harness::temp_path("REAL.TIL");
        const std::string link = fs::path(real).parent_path() / "LINK.TIL";
        if (exists) harness::write_file(real, {1});
        fs::create_symlink("REAL.TIL", link);
        ASSERT_EQ(state::write_tile_file(state::work, link.c_str()), TileFileResult::Ok);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), "REAL.TIL");
        EXPECT_EQ(harness::read_file(real).size(), 694u);
    }
}

TEST_F(TileFileTest, CommandsTakeTheTypedNameAndProgramTheDisplay) {
    enter_fresh_directory();
    mark_tiles(2);
    io.keys("work.til\r");
    app::save_tile_file();
    ASSERT_EQ(harness::read_file("WORK.TIL").size(), HEADER + 512);

    harness::write_file("NEXT.TIL", tile_file(1, 1, 5));
    state::current_tile = 1;
    io.keys("next.til\r");
    app::load_tile_file();
    EXPECT_EQ(state::tile_count, 1);
    EXPECT_EQ(state::current_tile, 0);
    const Bytes b = harness::read_file("NEXT.TIL");
    for (int i = 0; i < 132; ++i) {
        EXPECT_EQ(io.dac_table[i][0], b[42 + 3 * i] >> 2) << i;
        EXPECT_EQ(io.dac_table[i][2], b[44 + 3 * i] >> 2) << i;
    }
    EXPECT_FALSE(notice_shown());
}

TEST_F(TileFileTest, EscAtThePromptLeavesWorkDisplayAndDiskAlone) {
    const std::string dir = enter_fresh_directory();
    mark_tiles(3);
    state::current_tile = 2;
    const Snapshot before = Snapshot::take();
    const size_t dac_writes = io.dac_writes.size();
    io.key(27);
    app::load_tile_file();
    EXPECT_TRUE(Snapshot::take() == before);
    EXPECT_EQ(io.dac_writes.size(), dac_writes);
    io.key(27);
    app::save_tile_file();
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(TileFileTest, FailuresShowANoticeClosedByAClick) {
    enter_fresh_directory();
    harness::write_file("PLAIN", {1});
    harness::write_file("ZERO.TIL", tile_file(0, 1, 1));
    for (const char* typed : {"plain/a.til\r", "missing\r", "zero.til\r"}) {
        SCOPED_TRACE(typed);
        mark_tiles(2);
        const Snapshot before = Snapshot::take();
        const size_t dac_writes = io.dac_writes.size();
        io.frames_shown = 0;
        io.keys(typed);
        click_to_close_notice();
        if (typed[0] == 'p') {
            app::save_tile_file();
        } else {
            app::load_tile_file();
        }
        EXPECT_TRUE(notice_shown());
        EXPECT_TRUE(Snapshot::take() == before);
        EXPECT_EQ(io.dac_writes.size(), dac_writes);
    }
    EXPECT_EQ(harness::read_file("PLAIN"), Bytes{1});
}

// The whole program on the scripted binding: paint, save through the menu,
// quit; start again, load through the menu: the tile is back.
TEST(TileFileScenario, SaveAndLoadThroughTheMenu) {
    const fs::path cwd = fs::current_path();
    fs::current_path(fs::path(harness::temp_path("x")).parent_path());
    const Bytes palette = harness::read_file(std::string(TILESMITH_BUILD_DIR) + "/STAND.PAL");
    {
        Scripted io;
        io.step(150, 90, input::RIGHT_BUTTON, 2);  // cell (4, 2) in the right colour, 131
        io.step(150, 90, 0, 2);
        io.step(500, 300, 0, 3);  // the menu opens; "저장하기" is under the pointer
        io.step(500, 300, input::LEFT_BUTTON);
        io.keys("w.til\r");
        io.step(500, 300, 0, 3);
        io.step(600, 250, 0, 3);
        io.step(600, 250, input::LEFT_BUTTON);  // "끝내기"
        EXPECT_EQ(harness::run_program(io), 0);
        EXPECT_EQ(io.calls.back(), "video.text_mode");
    }
    Bytes expected(HEADER + 256, 0);
    std::memcpy(expected.data(), "Brickadoon 1.0 Files", 20);
    expected[40] = 1;
    std::copy(palette.begin(), palette.begin() + 396, expected.begin() + 42);
    expected[HEADER + 4 * 16 + 2] = 131;
    EXPECT_TRUE(harness::read_file("W.TIL") == expected);
    {
        Scripted io;
        io.step(600, 300, 0, 3);  // "불러오기"
        io.step(600, 300, input::LEFT_BUTTON);
        io.keys("w.til\r");
        io.step(300, 400, 0, 3);  // off the menu: the editor screen is drawn again
        io.then([] { state::running = 0; });
        io.step(300, 400);
        EXPECT_EQ(harness::run_program(io), 0);
        EXPECT_EQ(state::TileBank[0][4 * 16 + 2], 131);
        EXPECT_EQ(io.shown_frame[100 * 640 + 150], 131);  // the canvas cell on screen
    }
    fs::current_path(cwd);
}

}  // namespace
