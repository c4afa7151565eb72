// The recovery copy of unsaved work: its folder, names, schedule and what a
// start names, and whole runs of the editor on the scripted binding (a turn is
// one refresh, about 16.7 ms, of the virtual clock).
#include "app/recovery/recovery.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "input/mouse.h"
#include "platform/scripted/scripted.h"
#include "state/state.h"
#include "state/tile_file.h"
#include "support/harness.h"

namespace {

namespace fs = std::filesystem;
using app::recovery::Entry;
using app::recovery::Schedule;
using platform::scripted::Scripted;
using Bytes = std::vector<uint8_t>;
constexpr uint8_t L = input::LEFT_BUTTON, R = input::RIGHT_BUTTON;
constexpr int TURNS_PER_SECOND = 60;

TEST(RecoveryFolder, XdgStateHomeWhenAbsoluteElseHome) {
    struct Case {
        const char *xdg, *home, *folder;
    };
    const Case cases[] = {
        {"/x/state", "/home/u", "/x/state/tilesmith/recovery"},
        {"/x/state/", "/home/u", "/x/state/tilesmith/recovery"},
        {"/", "/home/u", "/tilesmith/recovery"},
        {nullptr, "/home/u", "/home/u/.local/state/tilesmith/recovery"},
        {"", "/home/u/", "/home/u/.local/state/tilesmith/recovery"},
        {"state", "/home/u", "/home/u/.local/state/tilesmith/recovery"},  // relative: ignored
        {"state", "home", ""},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(app::recovery::folder_for(c.xdg, c.home), c.folder);
    }
}

TEST(RecoveryNames, AfterTheWorkTheStartTheProcessAndARandomPart) {
    std::tm start{};
    start.tm_year = 2026 - 1900;
    start.tm_mon = 0;
    start.tm_mday = 5;
    start.tm_hour = 14;
    start.tm_min = 2;
    start.tm_sec = 33;
    const std::string long_name = std::string(63, 'a') + "\xED\x95\x9C" + "b.til";  // a syllable across byte 64
    struct Case {
        std::string file;
        uint32_t random;
        std::string copy;
    };
    const Case cases[] = {
        {"untitled", 0x9f3a0c1e, "untitled-20260105-140233-4242-9f3a0c1e.til"},
        {"LEVEL1.TIL", 0, "LEVEL1-20260105-140233-4242-00000000.til"},
        {"work.Til", 0x12345678, "work-20260105-140233-4242-12345678.til"},  // all digits: still the random part
        {"sheet.pcx.til", 0xffffffff, "sheet.pcx-20260105-140233-4242-ffffffff.til"},
        {"notes", 1, "notes-20260105-140233-4242-00000001.til"},
        {".til", 2, "untitled-20260105-140233-4242-00000002.til"},
        {long_name, 3, std::string(63, 'a') + "-20260105-140233-4242-00000003.til"},
        // A copy opened and changed: its copy is named after it.
        {"w-20260105-140233-1-0000000a.til", 4, "w-20260105-140233-1-0000000a-20260105-140233-4242-00000004.til"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string name = app::recovery::copy_name(c.file, start, 4242, c.random);
        EXPECT_EQ(name, c.copy);
        EXPECT_TRUE(app::recovery::is_copy_name(name));
        EXPECT_EQ(app::recovery::run_of_copy(name), "-20260105-140233-4242-");
    }
    // Copies of earlier versions, which ended in the process: still copies,
    // of the same run as this version's of that start and process.
    for (const char* earlier : {"untitled-20260105-140233-4242.til", "a-20260105-140233-1.til"}) {
        SCOPED_TRACE(earlier);
        EXPECT_TRUE(app::recovery::is_copy_name(earlier));
    }
    EXPECT_EQ(app::recovery::run_of_copy("untitled-20260105-140233-4242.til"), "-20260105-140233-4242-");
    for (const char* other : {"notes.txt", "LEVEL1.TIL", "-20260105-140233-4242.til", "a-2026010-140233-4242.til",
                              "a-20260105-14023-4242.til", "a-20260105-140233-.til", "a-20260105-140233-42.TIL",
                              ".a-20260105-140233-42.til.77-1.tmp", "a20260105-140233-42.til",
                              "a-20260105-140233-42-9F3A0C1E.til", "a-20260105-140233-42-9f3a0c1.til",
                              "a-20260105-140233--9f3a0c1e.til", "-20260105-140233-42-9f3a0c1e.til"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(app::recovery::is_copy_name(other));
        EXPECT_EQ(app::recovery::run_of_copy(other), "");
    }
}

TEST(RecoveryNames, ShellQuotingOnlyWhenNeeded) {
    EXPECT_EQ(app::recovery::shell_quoted("/home/u/.local/state/a-1.til"), "/home/u/.local/state/a-1.til");
    EXPECT_EQ(app::recovery::shell_quoted("/tmp/my work.til"), "'/tmp/my work.til'");
    EXPECT_EQ(app::recovery::shell_quoted("/tmp/it's.til"), "'/tmp/it'\\''s.til'");
    EXPECT_EQ(app::recovery::shell_quoted("/tmp/$HOME.til"), "'/tmp/$HOME.til'");
}

// A start names the newest copy, then every other copy its run kept (a
// work replaced by a load or new work keeps its own), newest first.
TEST(RecoveryNamedAtStart, TheNewestAndTheOthersOfItsRun) {
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {"none", {{"notes.txt", 5}}, {}},
        {"one run",
         {{"a-20260101-000000-7-00000001.til", 10}, {"b-20260101-000000-7-00000002.til", 30},
          {"untitled-20260101-000000-7-00000003.til", 20}, {"notes.txt", 99}},
         {"b-20260101-000000-7-00000002.til", "untitled-20260101-000000-7-00000003.til",
          "a-20260101-000000-7-00000001.til"}},
        {"the newest run's only: another process, another second",
         {{"a-20260101-000000-7-00000001.til", 40}, {"b-20260101-000000-8-00000002.til", 30},
          {"c-20260101-000001-7-00000003.til", 20}, {"d-20260101-000000-7.til", 10}},
         {"a-20260101-000000-7-00000001.til", "d-20260101-000000-7.til"}},
        {"ties by name", {{"a-20260101-000000-1.til", 5}, {"w-20260101-000000-1.til", 5}},
         {"w-20260101-000000-1.til", "a-20260101-000000-1.til"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(app::recovery::copies_to_name(c.entries), c.named);
    }
}

// Each case: the times of the changes, then when the first copy is due
// (checked at every millisecond from the first change).
TEST(RecoverySchedule, AfterAPauseOrAtTheLatestNeverTwiceASecond) {
    struct Case {
        const char* what;
        std::vector<uint32_t> changes;
        uint32_t due;
    };
    std::vector<uint32_t> steady;  // a stroke that goes on: a change every 100 ms
    for (uint32_t t = 0; t <= 6000; t += 100) steady.push_back(t);
    const Case cases[] = {
        {"one change: a second after it", {0}, 1000},
        {"a short burst: a second after its last change", {0, 200, 450}, 1450},
        {"changes that go on: 4 s after the first", steady, 4000},
        {"the clock wraps between them", {0xFFFFFF00u, 0xFFFFFFF0u}, 0xFFFFFFF0u + 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Schedule s;
        size_t next = 0;
        uint32_t due = 0;
        bool found = false;
        for (uint32_t t = c.changes[0]; t != c.changes[0] + 10000; ++t) {
            while (next < c.changes.size() && c.changes[next] == t) s.changed(c.changes[next++]);
            if (s.due(t)) {
                due = t;
                found = true;
                break;
            }
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(due, c.due);
    }

    Schedule s;
    s.changed(0);
    EXPECT_FALSE(s.due(999));
    s.copy_taken(1000);
    EXPECT_FALSE(s.due(5000));  // nothing new since
    s.changed(1001);
    EXPECT_FALSE(s.due(1999));  // quiet for 998 ms, and less than a second since the copy
    EXPECT_TRUE(s.due(2001));
}

// --- whole runs ---

// $XDG_STATE_HOME for one test: a fresh folder, or what the test makes of it.
struct StateHome {
    std::string home = fs::path(harness::temp_path("x")).parent_path() / "state";
    std::string folder = home + "/tilesmith/recovery";
    std::string saved;
    bool was_set;
    StateHome() {
        const char* s = std::getenv("XDG_STATE_HOME");
        was_set = s != nullptr;
        if (s) saved = s;
        setenv("XDG_STATE_HOME", home.c_str(), 1);
    }
    ~StateHome() {
        if (was_set) setenv("XDG_STATE_HOME", saved.c_str(), 1);
        else unsetenv("XDG_STATE_HOME");
    }
    std::vector<std::string> copies() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (app::recovery::is_copy_name(e.path().filename())) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

const app::ProgramOptions WITH_COPIES{nullptr, true};

// Runs the program with its recovery copies; stderr as it printed it.
std::string run_with_copies(Scripted& io, int& status, const app::ProgramOptions& options = WITH_COPIES) {
    testing::internal::CaptureStderr();
    status = harness::run_program(io, options);
    return testing::internal::GetCapturedStderr();
}

std::string kept_line(const std::string& path) {
    return std::string(program_invocation_short_name) + ": unsaved work kept in " + path +
           "; open it with: tilesmith " + path + "\n";
}

// The bytes a save of the work gives, for comparison with a copy.
Bytes saved_bytes() {
    const std::string path = harness::temp_path("EXPECTED.TIL");
    state::Work w = state::work;
    EXPECT_EQ(state::write_tile_file(w, path.c_str()), state::TileFileResult::Ok);
    return harness::read_file(path);
}

void idle(Scripted& io, int turns) { io.step(300, 400, 0, turns); }

TEST(RecoveryRun, ACopyAfterASecondOfQuietAndTheLastOneNamedOnTheWayOut) {
    StateHome home;
    Scripted io;
    std::string early, copy;
    io.step(150, 90, R, 2);  // canvas cell (4, 2) in the right colour, 131
    idle(io, TURNS_PER_SECOND / 2);
    io.then([&] { early = app::recovery::settle(); });
    idle(io, TURNS_PER_SECOND * 2 / 3);
    io.then([&] { copy = app::recovery::settle(); });
    idle(io, 1);
    Bytes copied;
    io.then([&] {
        copied = harness::read_file(copy);
        state::running = 0;
    });
    idle(io, 1);
    int status;
    const std::string err = run_with_copies(io, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(early, "");  // half a second after the stroke
    ASSERT_NE(copy, "");
    EXPECT_EQ(fs::path(copy).parent_path(), home.folder);
    EXPECT_EQ(fs::path(copy).filename().string().rfind("untitled-", 0), 0u) << copy;
    EXPECT_EQ(state::TileBank[0][4 * 16 + 2], 131);
    const Bytes expected = saved_bytes();
    EXPECT_EQ(copied, expected);
    // Quit: the last copy, in the same file, named once on stderr.
    EXPECT_EQ(harness::read_file(copy), expected);
    EXPECT_EQ(err, kept_line(copy));
    EXPECT_EQ(home.copies().size(), 1u);
    struct stat st;
    ASSERT_EQ(stat(home.folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);  // a state folder is the user's alone
}

TEST(RecoveryRun, ClosedFromANestedScreenTheLastCopyIsStillWritten) {
    StateHome home;
    Scripted io;
    io.step(150, 90, R, 2);
    io.step(500, 300, 0, 3);  // the menu opens; "저장하기" is under the pointer
    io.step(500, 300, L);     // the prompt waits for a key that never comes: the window is closed
    int status;
    const std::string err = run_with_copies(io, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(home.copies().size(), 1u);
    const std::string copy = home.folder + "/" + home.copies()[0];
    EXPECT_EQ(harness::read_file(copy), saved_bytes());
    EXPECT_EQ(err, kept_line(copy));
}

TEST(RecoveryRun, ASaveRemovesTheCopyAndAnExitWithoutChangesLeavesNone) {
    StateHome home;
    const fs::path cwd = fs::current_path();
    fs::current_path(fs::path(harness::temp_path("x")).parent_path());
    Scripted io;
    size_t copies_before_save = 0, copies_after_save = 9;
    io.step(150, 90, R, 2);
    idle(io, TURNS_PER_SECOND * 3 / 2);
    io.then([&] {
        app::recovery::settle();
        copies_before_save = home.copies().size();
    });
    io.step(500, 300, 0, 3);
    io.step(500, 300, L);  // "저장하기"
    io.keys("w.til\r");
    io.step(300, 400, 0, 3);
    io.then([&] {
        app::recovery::settle();
        copies_after_save = home.copies().size();
    });
    io.step(600, 250, 0, 3);
    io.step(600, 250, L);  // "끝내기"
    int status;
    const std::string err = run_with_copies(io, status);
    fs::current_path(cwd);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(copies_before_save, 1u);
    EXPECT_EQ(copies_after_save, 0u);
    EXPECT_TRUE(home.copies().empty());
    EXPECT_EQ(err, "");
}

TEST(RecoveryRun, TheNewestCopyIsNamedAtStartAndNoneIsOpened) {
    StateHome home;
    fs::create_directories(home.folder);
    const char* names[] = {"a-20260101-000000-1.til", "b-20260102-000000-2.til", "c-20260103-000000-3.til"};
    const time_t times[] = {1'000'000, 3'000'000, 2'000'000};
    for (int i = 0; i < 3; ++i) {
        const std::string path = home.folder + "/" + names[i];
        state::Work w{};
        w.header.tile_count = 1;
        std::memset(w.tiles[0], 77, state::TILE_SIZE);
        ASSERT_EQ(state::write_tile_file(w, path.c_str()), state::TileFileResult::Ok);
        const utimbuf t{times[i], times[i]};
        utime(path.c_str(), &t);
    }
    harness::write_file(home.folder + "/later-notes.txt", {1});  // newer, but not a copy
    Scripted io;
    io.then([] { state::running = 0; });
    idle(io, 1);
    int status;
    const std::string err = run_with_copies(io, status);
    EXPECT_EQ(status, 0);
    const std::string newest = home.folder + "/b-20260102-000000-2.til";
    EXPECT_EQ(err, std::string(program_invocation_short_name) + ": unsaved work of an earlier run was kept in " +
                       newest + "; open it with: tilesmith " + newest + "\n");
    EXPECT_EQ(state::TileBank[0][0], 0);  // a new work: the copy was not opened
    EXPECT_EQ(home.copies().size(), 3u);  // nor removed: they are not this run's
}

// A run writes and removes only the copies it made: however many other
// runs left (or are writing at this moment, in another container), none is
// touched, nor anything else in the folder.
TEST(RecoveryRun, CopiesOfOtherRunsAreNeverReplacedOrRemoved) {
    StateHome home;
    fs::create_directories(home.folder);
    std::vector<std::string> others;
    for (int i = 0; i < 25; ++i) {
        const std::string name = "old" + std::to_string(100 + i) + "-20250101-000000-9.til";
        harness::write_file(home.folder + "/" + name, {static_cast<uint8_t>(i)});
        const utimbuf t{1'000'000 + i, 1'000'000 + i};
        utime((home.folder + "/" + name).c_str(), &t);
        others.push_back(name);
    }
    harness::write_file(home.folder + "/notes.txt", {2});
    Scripted io;
    std::vector<std::string> during;
    io.step(150, 90, R, 2);
    idle(io, TURNS_PER_SECOND * 3 / 2);
    io.then([&] {
        app::recovery::settle();
        during = home.copies();
    });
    io.step(600, 276, 0, 3);  // "새작업": this run's copy is kept
    io.step(600, 276, L);
    idle(io, 3);
    io.step(600, 250, 0, 3);  // "끝내기"
    io.step(600, 250, L);
    int status;
    run_with_copies(io, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(during.size(), 26u);
    const std::vector<std::string> after = home.copies();
    ASSERT_EQ(after.size(), 26u);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(harness::read_file(home.folder + "/" + others[i]), Bytes{static_cast<uint8_t>(i)}) << others[i];
    EXPECT_EQ(harness::read_file(home.folder + "/notes.txt"), Bytes{2});
}

// XDG_STATE_HOME names a file: no folder can be made under it. The editor
// says so once, though copies fall due again and again, and goes on.
TEST(RecoveryRun, AFolderThatCannotBeMadeIsToldOnceAndTheEditorGoesOn) {
    StateHome home;
    harness::write_file(home.home, {5});
    setenv("XDG_STATE_HOME", home.home.c_str(), 1);
    Scripted io;
    io.step(150, 90, R, 2);
    idle(io, TURNS_PER_SECOND * 3 / 2);
    io.step(150, 127, R, 2);  // cell (4, 3)
    idle(io, TURNS_PER_SECOND * 3 / 2);
    io.then([] { state::running = 0; });
    idle(io, 1);
    int status;
    const std::string err = run_with_copies(io, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(state::TileBank[0][4 * 16 + 3], 131);  // the second stroke was painted
    EXPECT_EQ(err, std::string(program_invocation_short_name) + ": cannot keep recovery copies in " + home.folder +
                       ": Not a directory; the editor goes on without them\n");
    EXPECT_EQ(harness::read_file(home.home), Bytes{5});
}

}  // namespace
