// Lost work, continued: a recovery copy retired once its work is saved, and
// the work's name and saved state through undo and redo of a load or new
// work (tests/nothing_lost_test.cpp has the copies from every screen, the
// replaced work, the file changed on disk and the reserved names).
#include "support/nothing_lost.h"

namespace {

using namespace nothing_lost;

// --- a copy retired once its work is saved ---

// A run that paints and quits leaves its copy, and its list naming it.
std::string left_copy(const Places& places) {
    Scripted io;
    paint(io);
    quit(io);
    run(io);
    EXPECT_EQ(places.copies().size(), 1u);
    return places.copies().empty() ? "" : places.folder + "/" + places.copies()[0];
}

// An earlier run's copy, opened and saved under a name of one's own, by the
// menu or by Ctrl+S (which asks for the name: the copy is no file of the
// user's): the copy and its list go, and the next start names nothing.
TEST(NothingLost, ACopyOpenedAndSavedIsRetired) {
    for (const bool by_key : {false, true}) {
        SCOPED_TRACE(by_key ? "Ctrl+S" : "저장하기");
        Places places;
        const std::string copy = left_copy(places);
        ASSERT_EQ(app::recovery::listed_copies(places.folder), places.copies());
        Scripted io;
        paint(io);
        if (by_key) {
            io.step(AWAY.x, AWAY.y, 0, 1);
            io.then([&] { io.shortcut_now(platform::SHORTCUT_CTRL_S); });
            io.step(AWAY.x, AWAY.y, 0, 2);
        } else {
            tap(io, SAVE);
        }
        io.keys("mine.til\r");
        io.step(AWAY.x, AWAY.y, 0, 3);
        quit(io);
        run(io, copy.c_str());
        EXPECT_FALSE(fs::exists(copy));
        EXPECT_TRUE(places.copies().empty());
        EXPECT_TRUE(app::recovery::lists_in(places.folder).empty());
        EXPECT_TRUE(fs::exists(places.dir / "MINE.TIL"));
        EXPECT_EQ(io.titles.back(), "MINE.TIL - tilesmith");
        Scripted next;
        quit(next);
        EXPECT_EQ(run(next), "");  // nothing named at the next start
    }
}

// retire_copy alone: only a copy that a run made (its list names it), in
// the recovery folder, and not the file saved; a file saved under a copy's
// name is the user's, out of every list.
TEST(NothingLost, RetiredOnlyACopyThatARunMadeAndThatIsNotTheFileSaved) {
    const std::string name = "W-20260101-000000-7-0000abcd.til";
    struct Case {
        const char* what;
        bool listed;
        bool in_folder;
        const char* target;  // "" for the copy itself
        bool removed;
    };
    const Case cases[] = {
        {"a run's copy, saved elsewhere", true, true, "MINE.TIL", true},
        {"a run's copy, saved over itself", true, true, "", false},
        {"a copy's name that no run's list holds", false, true, "MINE.TIL", false},
        {"a copy's name outside the folder, even listed", true, false, "MINE.TIL", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Places places;
        fs::create_directories(places.folder);
        const std::string copy = (c.in_folder ? places.folder : places.dir.string()) + "/" + name;
        const std::string target = *c.target ? (places.dir / c.target).string() : copy;
        one_tile_file(copy, 1);
        one_tile_file(target, 1);
        if (c.listed) app::recovery::write_list(places.folder, "", {name, "X-20260101-000000-7-00001234.til"});
        app::recovery::retire_copy(copy, target);
        EXPECT_EQ(!fs::exists(copy), c.removed);
        EXPECT_TRUE(fs::exists(target));
        // The list keeps its other copy; the one retired or saved over is
        // out of it.
        const std::vector<std::string> still = app::recovery::listed_copies(places.folder);
        const bool named = std::find(still.begin(), still.end(), name) != still.end();
        EXPECT_EQ(named, c.listed && !c.in_folder);
        EXPECT_EQ(still.size(), c.listed ? (named ? 2u : 1u) : 0u);
    }
}

// A user's file in the recovery folder whose name looks like a copy's,
// opened and saved elsewhere: it stays (no run made it), and the next
// start still names it, as it names anything of a copy's name there.
TEST(NothingLost, AFileThatOnlyLooksLikeACopyIsNeverRemoved) {
    Places places;
    fs::create_directories(places.folder);
    const std::string looks = places.folder + "/KEPT-20240101-000000-1-00002024.til";
    one_tile_file(looks, 4);
    const Bytes before = harness::read_file(looks);
    Scripted io;
    paint(io);
    tap(io, SAVE);
    io.keys("mine.til\r");
    io.step(AWAY.x, AWAY.y, 0, 3);
    quit(io);
    run(io, looks.c_str());
    EXPECT_EQ(harness::read_file(looks), before);
    EXPECT_TRUE(fs::exists(places.dir / "MINE.TIL"));
}

// A run's own copy saved over by name (the user typed its name): the file
// is the user's, and the run neither rewrites nor removes it afterwards.
TEST(NothingLost, ARunsOwnCopySavedOverIsTheUsersFile) {
    Places places;
    Scripted io;
    std::string copy;
    Bytes saved;
    paint(io);
    io.step(AWAY.x, AWAY.y, 0, 2 * TURNS_PER_SECOND);  // the copy is written
    io.then([&] {
        copy = app::recovery::settle();
        ASSERT_FALSE(copy.empty());
        // What a save to that path does, as the menu's would.
        state::Work w = state::work;
        ASSERT_EQ(state::write_tile_file(w, copy.c_str()), state::TileFileResult::Ok);
        state::note_work_saved();
        state::set_work_file(copy);
        app::recovery::retire_copy("", copy);
        saved = harness::read_file(copy);
    });
    io.step(AWAY.x, AWAY.y, 0, 2 * TURNS_PER_SECOND);
    quit(io);
    run(io);
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(harness::read_file(copy), saved);
    EXPECT_TRUE(app::recovery::listed_copies(places.folder).empty());
}

// A copy removed by hand leaves its name in its run's list until the next
// start, which takes it out (so that a file of that name made later is no
// copy); the list, left empty, goes.
TEST(NothingLost, AListForgetsACopyRemovedByHand) {
    Places places;
    const std::string copy = left_copy(places);
    ASSERT_EQ(app::recovery::lists_in(places.folder).size(), 1u);
    fs::remove(copy);
    Scripted next;
    quit(next);
    run(next);
    EXPECT_TRUE(app::recovery::lists_in(places.folder).empty());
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
