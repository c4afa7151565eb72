// The lookup of STAND.PAL and the fonts: the order of the places, copies
// that are passed over (and said so), and the search named when none is
// usable. The program is placed in a made-up prefix, PREFIX/bin/tilesmith.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "state/state.h"
#include "app/commands/tile_commands.h"
#include "colour/palette.h"
#include "platform/files/supplied_files.h"
#include "platform/scripted/scripted.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;

// Runs `work` on a thread of its own and waits at most `seconds` for it, so
// that an open that blocks (on a FIFO) fails the test instead of hanging it.
// A blocked thread is left behind; the test has failed by then.
bool within_seconds(int seconds, std::function<void()> work) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([done, work] {
        work();
        done->set_value();
    }).detach();
    return finished.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready;
}

enum Kind { Absent, Exact, Longer, Short, Empty, Fifo, Directory, TileFile };

struct Layout {
    fs::path root, cwd, bin, xdg, installed;
};

// Places: 0 the current directory, 1 beside the program, 2 the XDG data
// home, 3 PREFIX/share/tilesmith.
class SuppliedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        l.root = fs::path(harness::temp_path("lookup"));
        l.cwd = l.root / "work dir";
        l.bin = l.root / "prefix" / "bin";
        l.xdg = l.root / "data";
        l.installed = l.root / "prefix" / "share" / "tilesmith";
        for (const fs::path& p : {l.cwd, l.bin, l.xdg / "tilesmith", l.installed}) fs::create_directories(p);
        old_cwd = fs::current_path();
        fs::current_path(l.cwd);
        const char* xdg = std::getenv("XDG_DATA_HOME");
        old_xdg = xdg ? xdg : "";
        had_xdg = xdg != nullptr;
        setenv("XDG_DATA_HOME", l.xdg.c_str(), 1);
        platform::note_program_location((l.bin / "tilesmith").c_str());
    }
    void TearDown() override {
        fs::current_path(old_cwd);
        if (had_xdg)
            setenv("XDG_DATA_HOME", old_xdg.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        platform::note_program_location();
    }

    fs::path dir(int place) const {
        const fs::path dirs[] = {l.cwd, l.bin, l.xdg / "tilesmith", l.installed};
        return dirs[place];
    }

    void make(int place, const char* name, Kind kind, size_t least) {
        const fs::path p = dir(place) / name;
        switch (kind) {
            case Absent: break;
            case Exact: harness::write_file(p, std::vector<uint8_t>(least, uint8_t(place + 1))); break;
            case Longer: harness::write_file(p, std::vector<uint8_t>(least + 100, uint8_t(place + 1))); break;
            case Short: harness::write_file(p, std::vector<uint8_t>(least - 1, 7)); break;
            case Empty: harness::write_file(p, {}); break;
            case Fifo: ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); break;
            case Directory: fs::create_directory(p); break;
            case TileFile: {
                // A work saved under the name: long enough, yet a tile file.
                std::vector<uint8_t> bytes(least + 100, 9);
                std::memcpy(bytes.data(), platform::TILE_FILE_SIGNATURE, sizeof platform::TILE_FILE_SIGNATURE);
                harness::write_file(p, bytes);
                break;
            }
        }
    }

    std::string lookup(const char* name, std::string& err) {
        std::string path = "(blocked)";
        testing::internal::CaptureStderr();
        const bool finished = within_seconds(5, [&path, name] { path = platform::supplied_file(name); });
        err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(finished) << "the lookup of " << name << " blocks";
        return path;
    }

    Layout l;
    fs::path old_cwd;
    std::string old_xdg;
    bool had_xdg = false;
};

struct Case {
    const char* label;
    const char* name;
    size_t least;
    Kind kinds[4];
    int taken;                 // the place whose copy is used
    const char* skipped[3];    // reasons on stderr, one line each, in order
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

const Case CASES[] = {
    {"own_copy_wins", "STAND.PAL", 768, {Exact, Exact, Exact, Exact}, 0, {}},
    {"fifo_here", "STAND.PAL", 768, {Fifo, Absent, Absent, Exact}, 3, {"a FIFO, not a regular file"}},
    {"directory_here_short_beside", "STAND.PAL", 768, {Directory, Short, Longer, Exact}, 2,
     {"a directory, not a regular file", "767 bytes, too short (at least 768)"}},
    {"empty_everywhere_but_installed", "STAND.PAL", 768, {Empty, Empty, Empty, Longer}, 3,
     {"0 bytes, too short", "0 bytes, too short", "0 bytes, too short"}},
    {"beside_before_data_home", "STAND.PAL", 768, {Absent, Exact, Exact, Absent}, 1, {}},
    {"hangul_font_exact_size", "HFONT.FNT", 11520, {Absent, Absent, Short, Exact}, 3,
     {"11519 bytes, too short (at least 11520)"}},
    {"latin_font_fifo_and_short", "EFONT.FNT", 4096, {Fifo, Short, Absent, Longer}, 3,
     {"a FIFO, not a regular file", "4095 bytes, too short (at least 4096)"}},
    {"latin_font_exact_here", "EFONT.FNT", 4096, {Exact, Absent, Absent, Absent}, 0, {}},
    {"tile_file_saved_as_the_palette", "STAND.PAL", 768, {TileFile, Absent, Absent, Exact}, 3,
     {"a tile file, not a supplied file; skipped"}},
    {"tile_files_saved_as_a_font_here_and_beside", "HFONT.FNT", 11520, {TileFile, TileFile, Exact, Longer}, 2,
     {"a tile file, not a supplied file; skipped", "a tile file, not a supplied file; skipped"}},
};

class SuppliedFileCases : public SuppliedFiles, public ::testing::WithParamInterface<Case> {};

TEST_P(SuppliedFileCases, TakesTheFirstUsableCopyAndNamesThosePassedOver) {
    const Case& c = GetParam();
    for (int place = 0; place < 4; ++place) make(place, c.name, c.kinds[place], c.least);
    std::string err;
    const std::string path = lookup(c.name, err);
    const std::string expected =
        c.taken == 0 ? std::string(c.name) : (dir(c.taken) / c.name).lexically_normal().string();
    EXPECT_EQ(path, expected);
    EXPECT_EQ(harness::read_file(path).size(), c.kinds[c.taken] == Exact ? c.least : c.least + 100);
    // One line per copy passed over, naming it, in the order searched, and
    // nothing else.
    size_t at = 0;
    int place = 0, expected_lines = 0;
    for (const char* reason : c.skipped) {
        if (!reason) break;
        while (c.kinds[place] == Absent || c.kinds[place] == Exact || c.kinds[place] == Longer) ++place;
        const std::string shown = place == 0 ? std::string("./") + c.name : (dir(place) / c.name).string();
        const std::string line = shown + ": " + reason;
        const size_t found = err.find(line, at);
        EXPECT_NE(found, std::string::npos) << "no line \"" << line << "\" in:\n" << err;
        if (found != std::string::npos) at = found + line.size();
        ++place;
        ++expected_lines;
    }
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), expected_lines) << err;
}

INSTANTIATE_TEST_SUITE_P(Places, SuppliedFileCases, ::testing::ValuesIn(CASES),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(SuppliedFiles, NoUsableCopyNamesEverySearchedPlaceAndGivesNoPath) {
    make(0, "STAND.PAL", Fifo, 768);
    make(3, "STAND.PAL", Short, 768);
    std::string err;
    EXPECT_EQ(lookup("STAND.PAL", err), "");
    const std::string searched = "no usable STAND.PAL; searched the current directory, " + l.bin.string() + ", " +
                                 (l.xdg / "tilesmith").string() + ", " + l.installed.string() + "\n";
    EXPECT_NE(err.find(searched), std::string::npos) << err;
    EXPECT_NE(err.find((l.installed / "STAND.PAL").string() + ": 767 bytes, too short"), std::string::npos) << err;

    // The loaders take "" as a missing file: the palette keeps what it held.
    state::Rgb table[256];
    std::memset(table, 0x5A, sizeof table);
    colour::load_palette_file("", table);
    EXPECT_EQ(table[255].blue, 0x5A);
}

TEST_F(SuppliedFiles, PlacesThatAreOneDirectoryAreSearchedOnce) {
    // Started in its own folder, as from the build folder: the current
    // directory and the program's are the same place.
    fs::current_path(l.bin);
    make(1, "EFONT.FNT", Fifo, 4096);
    std::string err;
    EXPECT_EQ(lookup("EFONT.FNT", err), "");
    EXPECT_EQ(err, std::string("tilesmith_tests: ./EFONT.FNT: a FIFO, not a regular file; skipped\n") +
                       "tilesmith_tests: no usable EFONT.FNT; searched the current directory, " +
                       (l.xdg / "tilesmith").string() + ", " + l.installed.string() + "\n");
}

TEST_F(SuppliedFiles, DataHomeFallsBackToHomeWhenUnsetOrRelative) {
    const char* home = std::getenv("HOME");
    const std::string old_home = home ? home : "";
    setenv("HOME", l.root.c_str(), 1);
    fs::create_directories(l.root / ".local" / "share" / "tilesmith");
    harness::write_file(l.root / ".local" / "share" / "tilesmith" / "STAND.PAL", std::vector<uint8_t>(768, 1));
    for (const char* xdg : {"relative/data", ""}) {
        SCOPED_TRACE(xdg);
        setenv("XDG_DATA_HOME", xdg, 1);
        std::string err;
        EXPECT_EQ(lookup("STAND.PAL", err), (l.root / ".local/share/tilesmith/STAND.PAL").string());
        EXPECT_EQ(err, "");
    }
    setenv("HOME", old_home.c_str(), 1);
}

// New work reads STAND.PAL again: a FIFO or a short file put in the current
// directory meanwhile is passed over for the copy beside the program.
TEST(SuppliedFilesNewWork, UnusableCopiesHereAreSkipped) {
    platform::scripted::Scripted io;
    harness::start_without_running(io);
    const std::vector<uint8_t> standard = harness::read_file(TILESMITH_BUILD_DIR "/STAND.PAL");
    ASSERT_EQ(standard.size(), 768u);
    const fs::path old_cwd = fs::current_path();
    for (Kind kind : {Fifo, Short, Directory}) {
        const fs::path here = harness::temp_path("new-work");
        fs::create_directories(here);
        fs::current_path(here);
        if (kind == Fifo) {
            ASSERT_EQ(mkfifo("STAND.PAL", 0644), 0);
        }
        if (kind == Short) harness::write_file("STAND.PAL", std::vector<uint8_t>(767, 200));
        if (kind == Directory) fs::create_directory("STAND.PAL");
        std::memset(state::Palette, 0x11, sizeof state::Palette);
        testing::internal::CaptureStderr();
        const bool finished = within_seconds(5, [] { app::new_work(); });
        const std::string err = testing::internal::GetCapturedStderr();
        fs::current_path(old_cwd);
        ASSERT_TRUE(finished) << "new work blocks on STAND.PAL";
        EXPECT_EQ(std::memcmp(state::Palette, standard.data(), 768), 0);
        EXPECT_NE(err.find("./STAND.PAL: "), std::string::npos) << err;
    }
}

}  // namespace
