// Ways of losing work that the recovery copy and the saves close: the copy
// taken while a nested screen stays open, the copy of unsaved work that a
// load or new work replaces, a file changed on disk by another editor, the
// supplied files' names refused for a work. Whole runs on the scripted
// binding; tests/nothing_lost_undo_test.cpp has the rest.
#include <fcntl.h>
#include <sys/stat.h>

#include "support/nothing_lost.h"

namespace {

using namespace nothing_lost;

// --- a copy from every screen ---

// Painted, then a nested screen stays open for 3 s of the clock: the copy
// is on disk with the change before the screen closes.
TEST(NothingLost, ACopyIsTakenWhileANestedScreenStaysOpen) {
    struct Case {
        const char* screen;
        std::function<void(Scripted&, std::function<void()>)> open_for_3_s;  // the check runs inside
    };
    auto clocked = [](Scripted& io, At a, int turns, uint8_t buttons = 0) {
        for (int i = 0; i < turns; ++i) {
            io.step(a.x, a.y, buttons);
            io.then([&io] { io.now_us += Scripted::REFRESH_US; });
        }
    };
    const Case cases[] = {
        {"the menu, the pointer resting on it",
         [&](Scripted& io, std::function<void()> check) {
             clocked(io, SAVE, 3 * TURNS_PER_SECOND);
             io.then(check);
             io.step(AWAY.x, AWAY.y, 0, 3);
         }},
        {"the menu's button held down (the wait for its release)",
         [&](Scripted& io, std::function<void()> check) {
             io.step(600, 325, 0, 3);  // "이전타일" (at tile 1 it does nothing): waits for the release
             clocked(io, {600, 325}, 3 * TURNS_PER_SECOND, L);
             io.then(check);
             io.step(600, 325);
             io.step(AWAY.x, AWAY.y, 0, 3);
         }},
        {"the help screen",
         [&](Scripted& io, std::function<void()> check) {
             io.step(HELP.x, HELP.y, 0, 3);
             io.step(HELP.x, HELP.y, L);
             clocked(io, AWAY, 3 * TURNS_PER_SECOND);
             io.then(check);
             io.step(AWAY.x, AWAY.y, L);
             io.step(AWAY.x, AWAY.y, 0, 3);
         }},
        {"the name box waiting for keys",
         [&](Scripted& io, std::function<void()> check) {
             io.step(SAVE.x, SAVE.y, 0, 3);
             io.step(SAVE.x, SAVE.y, L);
             // Each key read waits 100 ms; Backspace in an empty field does nothing.
             int reads = 0;
             io.key_generator = [&io, check, reads](int& k) mutable {
                 io.now_us += 100'000;
                 ++reads;
                 if (reads > 30) return false;
                 if (reads == 30) check();
                 k = reads < 30 ? 8 : 27;
                 return true;
             };
             io.step(AWAY.x, AWAY.y, 0, 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        Places places;
        Scripted io;
        std::string copy;
        Bytes copied, expected;
        paint(io);
        c.open_for_3_s(io, [&] {
            copy = app::recovery::settle();
            copied = harness::read_file(copy);
            expected = work_bytes();
        });
        quit(io);
        run(io);
        ASSERT_NE(copy, "") << "no copy while the screen stayed open";
        EXPECT_EQ(copied, expected);
        EXPECT_EQ(state::TileBank[0][4 * 16 + 2], 131);
    }
}

// --- replaced work keeps its copy ---

// New work or a load over unsaved changes, at once (no copy due yet): their
// copy is written, named on stderr, survives the quit and is named at the
// next start.
TEST(NothingLost, ReplacedUnsavedWorkKeepsItsCopy) {
    struct Case {
        const char* command;
        bool load;
    };
    for (const Case c : {Case{"new work", false}, Case{"load", true}}) {
        SCOPED_TRACE(c.command);
        Places places;
        one_tile_file((places.dir / "B.TIL").string(), 9);
        Scripted io;
        Bytes painted;
        std::vector<std::string> copies_before;
        paint(io);
        io.then([&] {
            painted = work_bytes();
            copies_before = places.copies();
        });
        tap(io, c.load ? LOAD : NEW_WORK);
        if (c.load) io.keys("b.til\r");
        io.step(AWAY.x, AWAY.y, 0, 3 * TURNS_PER_SECOND);  // the new work stays unchanged
        quit(io);
        const std::string err = run(io);
        EXPECT_TRUE(copies_before.empty());
        ASSERT_EQ(places.copies().size(), 1u);
        const std::string copy = places.folder + "/" + places.copies()[0];
        EXPECT_EQ(places.copies()[0].rfind("untitled-", 0), 0u);
        EXPECT_EQ(harness::read_file(copy), painted);
        EXPECT_EQ(err, kept_line(copy));  // at once, and nothing at the quit
        EXPECT_EQ(state::TileBank[0][0], c.load ? 9 : 0);

        Scripted next;
        quit(next);
        EXPECT_EQ(run(next), std::string(program_invocation_short_name) +
                                 ": unsaved work of an earlier run was kept in " + copy +
                                 "; open it with: tilesmith " + copy + "\n");
    }
}

// --- the work's file changed on disk ---

// Another program's change that keeps the file's size and modification
// time: bytes rewritten in place, then the time put back as touch -d, cp -p
// or rsync -t put it back. The kernel's clock for file times moves in
// ticks of a few milliseconds: a pause first, so that the change is one the
// status-change time can show.
void rewrite_keeping_size_and_time(const std::string& p) {
    struct stat before;
    ASSERT_EQ(::stat(p.c_str(), &before), 0);
    ::usleep(30 * 1000);
    Bytes b = harness::read_file(p);
    for (size_t i = state::TILE_FILE_HEADER_SIZE; i < b.size(); ++i) b[i] = 7;
    const int fd = ::open(p.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, b.data(), b.size(), 0), static_cast<ssize_t>(b.size()));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
    struct stat after;
    ASSERT_EQ(::stat(p.c_str(), &after), 0);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_TRUE(after.st_mtim.tv_sec == before.st_mtim.tv_sec && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec);
    ASSERT_FALSE(after.st_ctim.tv_sec == before.st_ctim.tv_sec && after.st_ctim.tv_nsec == before.st_ctim.tv_nsec)
        << "the status-change time did not move";
}

// W.TIL loaded and painted; meanwhile another program writes W.TIL (or
// not); then the work is saved as W.TIL, through the menu or with Ctrl+S.
TEST(NothingLost, ReplacingAFileChangedOnDiskAsksFirst) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> meanwhile;
        bool asked;
        At answer;
        bool written;
    };
    const Case cases[] = {
        {"unchanged: no question", [](const std::string&) {}, false, {}, true},
        {"replaced by another editor's save, no", [](const std::string& p) { one_tile_file(p, 5); }, true, NO, false},
        {"replaced by another editor's save, yes", [](const std::string& p) { one_tile_file(p, 5); }, true, YES, true},
        {"rewritten in place, a byte longer, no",
         [](const std::string& p) {
             Bytes b = harness::read_file(p);
             b.push_back(1);
             harness::write_file(p, b);
         },
         true, NO, false},
        {"removed meanwhile: nothing to lose, no question", [](const std::string& p) { fs::remove(p); }, false, {},
         true},
        // Same size, same modification time: only its status-change time
        // tells.
        {"rewritten in place at its size, its time put back (touch -d), no", rewrite_keeping_size_and_time, true,
         NO, false},
        {"rewritten in place at its size, its time put back (touch -d), yes", rewrite_keeping_size_and_time,
         true, YES, true},
    };
    for (const bool by_key : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (by_key ? ", Ctrl+S" : ", 저장하기"));
        Places places;
        const std::string path = (places.dir / "W.TIL").string();
        one_tile_file(path, 0);
        Scripted io;
        Bytes before_save, painted;
        paint(io);
        io.then([&] {
            c.meanwhile(path);
            before_save = harness::read_file(path);
            painted = work_bytes();
        });
        if (by_key) {
            io.step(AWAY.x, AWAY.y, 0, 1);
            io.then([&] { io.shortcut_now(platform::SHORTCUT_CTRL_S); });  // into the work's file
            io.step(AWAY.x, AWAY.y, 0, 2);
        } else {
            tap(io, SAVE);
            io.keys("w.til\r");
        }
        // The title as the answer leaves it, the pointer still on the answer
        // (on the menu box: the menu opens again under it).
        std::string title_at_answer;
        if (c.asked) {
            io.step(c.answer.x, c.answer.y, 0, 2);
            io.step(c.answer.x, c.answer.y, L);
            io.step(c.answer.x, c.answer.y, 0, 2);
            io.then([&] { title_at_answer = io.titles.back(); });
            io.step(c.answer.x, c.answer.y, 0, 2);
        }
        bool modified_after = false;
        io.step(AWAY.x, AWAY.y, 0, 3);
        io.then([&] { modified_after = state::work_modified(); });
        quit(io);
        run(io, path.c_str());
        EXPECT_EQ(std::count(io.calls.begin(), io.calls.end(), YES_NO_RANGE), c.asked ? 1 : 0);
        EXPECT_EQ(harness::read_file(path), c.written ? painted : before_save);
        EXPECT_EQ(modified_after, !c.written);
        EXPECT_EQ(io.titles.back(), c.written ? "W.TIL - tilesmith" : "*W.TIL - tilesmith");
        if (c.asked) {
            EXPECT_EQ(title_at_answer, c.written ? "W.TIL - tilesmith" : "*W.TIL - tilesmith");
        }
    }
}

// A save after the question's yes is what the editor last wrote: the next
// save asks nothing.
TEST(NothingLost, AfterAnsweringYesTheNextSaveAsksNothing) {
    Places places;
    const std::string path = (places.dir / "W.TIL").string();
    one_tile_file(path, 0);
    Scripted io;
    paint(io);
    io.then([&] { one_tile_file(path, 5); });
    tap(io, SAVE);
    io.keys("w.til\r");
    io.step(YES.x, YES.y, 0, 2);
    io.step(YES.x, YES.y, L);
    io.step(AWAY.x, AWAY.y, 0, 3);
    io.step(150, 115, R, 2);  // cell (4, 3)
    io.step(AWAY.x, AWAY.y, 0, 2);
    tap(io, SAVE);
    io.keys("w.til\r");
    io.step(AWAY.x, AWAY.y, 0, 3);
    quit(io);
    run(io, path.c_str());
    EXPECT_EQ(std::count(io.calls.begin(), io.calls.end(), YES_NO_RANGE), 1);
    EXPECT_EQ(harness::read_file(path)[state::TILE_FILE_HEADER_SIZE + 4 * 16 + 3], 131);
}

// --- the supplied files' names ---

TEST(NothingLost, TheSuppliedFilesNamesAreNeverAWorks) {
    for (const char* name : {"stand.pal", "efont.fnt", "Hfont.Fnt", "HFONT.FNT", "sTaNd.PaL"}) {
        SCOPED_TRACE(name);
        Places places;  // an empty folder: nothing of the name is there
        Scripted io;
        bool modified_after = false;
        paint(io);
        tap(io, SAVE);
        io.keys(std::string(name) + "\r");
        io.step(NOTICE_OK.x, NOTICE_OK.y, 0, 2);
        io.step(NOTICE_OK.x, NOTICE_OK.y, L);
        io.step(AWAY.x, AWAY.y, 0, 3);
        io.then([&] { modified_after = state::work_modified(); });
        quit(io);
        run(io);
        EXPECT_TRUE(fs::is_empty(places.dir)) << "a file was written";
        EXPECT_TRUE(modified_after);
        EXPECT_EQ(io.titles.back(), "*untitled - tilesmith");
    }
    // Names that only look alike are works like any other.
    for (const char* name : {"stand.pa", "xstand.pal", "efont.fn2"}) {
        SCOPED_TRACE(name);
        Places places;
        Scripted io;
        paint(io);
        tap(io, SAVE);
        io.keys(std::string(name) + "\r");
        io.step(AWAY.x, AWAY.y, 0, 3);
        quit(io);
        run(io);
        std::string upper = name;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_TRUE(fs::exists(places.dir / upper));
    }
}

}  // namespace
