// The window's title, and the tile file given on the command line.
#include "app/program/title.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/johab.h"
#include "gfx/text.h"
#include "input/mouse.h"
#include "platform/scripted/scripted.h"
#include "state/interface_colours.h"
#include "state/state.h"
#include "state/tile_file.h"
#include "state/work_file.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using platform::scripted::Scripted;
using Bytes = std::vector<uint8_t>;
constexpr uint8_t L = input::LEFT_BUTTON, R = input::RIGHT_BUTTON;

TEST(WindowTitle, NameSavedStateAndBytesThatAreNotUtf8) {
    struct Case {
        const char* name;
        bool modified;
        const char* title;
    };
    const Case cases[] = {
        {"untitled", false, "untitled - tilesmith"},
        {"level1.til", true, "*level1.til - tilesmith"},
        {"\xED\x83\x80\xEC\x9D\xBC.til", false, "\xED\x83\x80\xEC\x9D\xBC.til - tilesmith"},  // 타일.til
        {"a\xFF" "b", false, "a\xEF\xBF\xBD" "b - tilesmith"},                     // not UTF-8 at all
        {"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD - tilesmith"},               // an overlong '/'
        {"x\xE2\x82", false, "x\xEF\xBF\xBD\xEF\xBF\xBD - tilesmith"},             // cut short
        {"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD - tilesmith"},  // a surrogate
        {"\xF4\x90\x80\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD - tilesmith"},  // > U+10FFFF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(app::window_title(c.name, c.modified), c.title);
    }
}

// The title follows the work through a run: a change, a save under a
// name, another change, new work; each title set once.
TEST(WindowTitle, FollowsChangesSavesAndNewWork) {
    const fs::path cwd = fs::current_path();
    fs::current_path(fs::path(harness::temp_path("x")).parent_path());
    Scripted io;
    io.step(150, 90, R, 2);
    io.step(300, 400, 0, 2);
    io.step(500, 300, 0, 3);  // "저장하기"
    io.step(500, 300, L);
    io.keys("w.til\r");
    io.step(300, 400, 0, 3);
    io.step(150, 115, R, 2);
    io.step(300, 400, 0, 2);
    io.step(600, 276, 0, 3);  // "새작업"
    io.step(600, 276, L);
    io.step(300, 400, 0, 3);
    io.then([] { state::running = 0; });
    io.step(300, 400);
    EXPECT_EQ(harness::run_program(io), 0);
    fs::current_path(cwd);
    const std::vector<std::string> expected = {"untitled - tilesmith", "*untitled - tilesmith", "W.TIL - tilesmith",
                                               "*W.TIL - tilesmith", "untitled - tilesmith"};
    EXPECT_EQ(io.titles, expected);
}

// --- the command line's FILE ---

struct StartWithFile : ::testing::Test {
    Scripted io;
    // The first frame with a notice before the main loop's first turn.
    std::vector<uint8_t> first_notice;
    bool turned = false;
    void SetUp() override {
        io.on_frame = [this](Scripted& s) {
            if (!turned && first_notice.empty() && s.shown_frame[313 * 640 + 460] == state::WHITE)
                first_notice = s.shown_frame;
        };
        io.on_turn_end = [this](Scripted&) { turned = true; };
    }
    bool notice_shown() const { return !first_notice.empty(); }
    // With a notice: closed by a click below its text, the pointer then off
    // the menu box. Then a turn, and quit.
    int run(const std::string& file, std::string& err, bool notice) {
        if (notice) {
            io.step(620, 360, 0, 2);
            io.step(620, 360, L);
        }
        io.then([] { state::running = 0; });
        io.step(300, 400);
        app::ProgramOptions options;
        options.file = file.c_str();
        testing::internal::CaptureStderr();
        const int status = harness::run_program(io, options);
        err = testing::internal::GetCapturedStderr();
        return status;
    }
    bool notice_said(const char* line1, const char* line2) const {
        if (!notice_shown()) return false;
        std::vector<uint8_t> expected(640 * 480, state::WHITE);
        gfx::draw_text(464, 317, line1, state::BACKGROUND, 0, expected.data());
        gfx::draw_text(464, 333, line2, state::BACKGROUND, 0, expected.data());
        for (int y = 317; y < 349; ++y)
            for (int x = 464; x < 632; ++x)
                if (first_notice[y * 640 + x] != expected[y * 640 + x]) return false;
        // Over the editor screen: its frame at the top left.
        return first_notice[0] == state::WHITE && first_notice[40 * 640 + 40] == state::WHITE;
    }
};

Bytes tile_file(uint16_t count, uint8_t value) {
    Bytes b(438 + 256, value);
    std::memcpy(b.data(), "Brickadoon 1.0 Files", 21);
    std::memset(b.data() + 21, 0, 19);
    b[40] = static_cast<uint8_t>(count);
    b[41] = static_cast<uint8_t>(count >> 8);
    return b;
}

TEST_F(StartWithFile, AnyPathIsLoadedAsTheLoadCommandLoadsIt) {
    const std::string path = harness::temp_path("my work.Til");  // any name, in any folder
    harness::write_file(path, tile_file(1, 42));
    std::string err;
    EXPECT_EQ(run(path, err, false), 0);
    EXPECT_EQ(err, "");
    EXPECT_FALSE(notice_shown());
    EXPECT_EQ(state::TileBank[0][100], 42);
    EXPECT_EQ(state::work_file(), path);
    EXPECT_EQ(io.titles, (std::vector<std::string>{"untitled - tilesmith", "my work.Til - tilesmith"}));
    EXPECT_EQ(io.dac_table[42][0], 42 >> 2);  // the file's colours are shown
}

TEST_F(StartWithFile, ARefusedFileLeavesTheNewWorkWithTheLoadsNoticeAndALine) {
    const std::string folder = fs::path(harness::open_temp_path("x")).parent_path();
    const std::string missing = folder + "/missing/W.TIL";
    const std::string directory = folder + "/W.TIL";
    fs::create_directory(directory);
    const std::string damaged = harness::temp_path("W.TIL");
    harness::write_file(damaged, tile_file(0, 42));
    const std::string unreadable = harness::open_temp_path("W.TIL");
    harness::write_file(unreadable, tile_file(1, 42));
    chmod(unreadable.c_str(), 0);
    struct Case {
        std::string path;
        const char* notice;
        std::string why;
        const char* name = "W.TIL";   // the notice's second line
        const char* told = nullptr;   // the path on stderr, when not as given
    };
    const Case cases[] = {
        {"", "불러오지 못했습니다."_johab, "cannot be loaded: No such file or directory", "", "''"},
        {missing, "불러오지 못했습니다."_johab, "cannot be loaded: No such file or directory"},
        {directory, "불러오지 못했습니다."_johab, "cannot be loaded: it is a directory"},
        {unreadable, "불러오지 못했습니다."_johab, "cannot be loaded: Permission denied"},
        {damaged, "타일 수가 틀립니다."_johab, "damaged: its tile count is not 1 to 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        io = Scripted();
        SetUp();
        first_notice.clear();
        turned = false;
        // Root reads any file: the unreadable one is opened as nobody.
        const bool as_nobody = c.path == unreadable && geteuid() == 0;
        if (as_nobody) {
            ASSERT_EQ(seteuid(65534), 0);
        }
        std::string err;
        const int status = run(c.path, err, true);
        if (as_nobody) {
            ASSERT_EQ(seteuid(0), 0);
        }
        EXPECT_EQ(status, 0);
        EXPECT_EQ(err, std::string(program_invocation_short_name) + ": " + (c.told ? c.told : c.path) + ": " +
                           c.why + "; starting with a new work\n");
        EXPECT_TRUE(notice_said(c.notice, c.name));
        EXPECT_EQ(state::tile_count, 1);
        EXPECT_EQ(state::TileBank[0][100], 0);
        EXPECT_EQ(state::work_file(), "");
        EXPECT_EQ(io.titles.back(), "untitled - tilesmith");
    }
}

}  // namespace
