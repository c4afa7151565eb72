// Lost work, continued: a recovery copy retired once its work is saved, and
// the work's name and saved state through undo and redo of a load or new
// work (tests/nothing_lost_test.cpp has the copies from every screen, the
// replaced work, the file changed on disk and the reserved names).
#include "support/nothing_lost.h"

namespace {

using namespace nothing_lost;

// --- a copy retired once its work is saved ---

TEST(NothingLost, ACopyOpenedAndSavedIsRetired) {
    Places places;
    fs::create_directories(places.folder);
    const std::string copy = places.folder + "/W-20260101-000000-7-0000abcd.til";
    one_tile_file(copy, 3);
    Scripted io;
    paint(io);
    tap(io, SAVE);
    io.keys("mine.til\r");
    io.step(AWAY.x, AWAY.y, 0, 3);
    quit(io);
    const std::string err = run(io, copy.c_str());
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_TRUE(places.copies().empty());
    EXPECT_TRUE(fs::exists(places.dir / "MINE.TIL"));
    Scripted next;
    quit(next);
    EXPECT_EQ(run(next), "");  // nothing named at the next start
}

// retire_copy alone: only a copy in the recovery folder, not the file saved.
TEST(NothingLost, RetiredOnlyACopyOfTheFolderThatIsNotTheFileSaved) {
    Places places;
    fs::create_directories(places.folder);
    const std::string copy = places.folder + "/W-20260101-000000-7-0000abcd.til";
    const std::string elsewhere = (places.dir / "W-20260101-000000-7-0000abcd.til").string();
    const std::string not_a_copy = places.folder + "/notes.til";
    const std::string saved = (places.dir / "MINE.TIL").string();
    struct Case {
        const char* what;
        std::string opened_from, target;
        bool removed;
    };
    const Case cases[] = {
        {"a copy, saved elsewhere", copy, saved, true},
        {"a copy, saved over itself", copy, copy, false},
        {"a copy's name outside the folder", elsewhere, saved, false},
        {"not a copy's name in the folder", not_a_copy, saved, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& p : {copy, elsewhere, not_a_copy, saved}) one_tile_file(p, 1);
        app::recovery::retire_copy(c.opened_from, c.target);
        EXPECT_EQ(!fs::exists(c.opened_from), c.removed);
        EXPECT_TRUE(fs::exists(c.target));
    }
}

// --- the name and the saved point through undo and redo ---

// A.TIL, modified or not, then a load of B.TIL or new work; undo and redo.
TEST(NothingLost, UndoAndRedoOfALoadOrNewWorkBringTheirNameAndSavedState) {
    struct Case {
        const char* what;
        bool paint_first, load;
        const char* after, *undone;
    };
    const Case cases[] = {
        {"load over a modified work", true, true, "B.TIL - tilesmith", "*A.TIL - tilesmith"},
        {"load over a saved work", false, true, "B.TIL - tilesmith", "A.TIL - tilesmith"},
        {"new work over a modified work", true, false, "untitled - tilesmith", "*A.TIL - tilesmith"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Places places;
        one_tile_file((places.dir / "A.TIL").string(), 2);
        one_tile_file((places.dir / "B.TIL").string(), 9);
        Scripted io;
        std::string after, undone, redone, undone_file, copy_after_undo;
        if (c.paint_first) paint(io);
        tap(io, c.load ? LOAD : NEW_WORK);
        if (c.load) io.keys("b.til\r");
        io.step(AWAY.x, AWAY.y, 0, 2);
        io.then([&] { after = io.titles.back(); });
        io.step(AWAY.x, AWAY.y, 0, 1);
        io.then([&] { io.shortcut_now(platform::SHORTCUT_UNDO); });
        io.step(AWAY.x, AWAY.y, 0, 2 * TURNS_PER_SECOND);
        io.then([&] {
            undone = io.titles.back();
            undone_file = state::work_file();
            copy_after_undo = app::recovery::settle();
        });
        io.step(AWAY.x, AWAY.y, 0, 1);
        io.then([&] { io.shortcut_now(platform::SHORTCUT_REDO); });
        io.step(AWAY.x, AWAY.y, 0, 2);
        io.then([&] { redone = io.titles.back(); });
        quit(io);
        run(io, "A.TIL");
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(undone, c.undone);
        EXPECT_EQ(undone_file, "A.TIL");
        EXPECT_EQ(redone, c.after);
        // The copy of the work undone to is named after it.
        if (c.undone[0] == '*') EXPECT_EQ(fs::path(copy_after_undo).filename().string().rfind("A-", 0), 0u);
        else EXPECT_EQ(copy_after_undo, "");
    }
}

}  // namespace
