// The desktop's file chooser behind the editor's keys, on the scripted
// desktop: what each key asks the chooser, what an answer does (a path kept
// whole, the title, the file written or read, the list of recent files),
// and that a cancel, an error or a chooser given up with Esc changes
// nothing; without a chooser the name box asks, told once on stderr; while
// the chooser is open the editor screen goes on being drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/file_commands.h"
#include "app/language/language.h"
#include "app/recovery/recovery.h"
#include "gfx/language.h"
#include "platform/devices/desktop.h"
#include "platform/devices/devices.h"
#include "platform/files/supplied_files.h"
#include "state/history.h"
#include "state/map.h"
#include "state/map_file.h"
#include "state/state.h"
#include "state/work_file.h"
#include "state/work_status.h"
#include "support/chooser_script.h"
#include "support/harness.h"
#include "support/key_script.h"

namespace {

namespace fs = std::filesystem;
using namespace key_script;
using namespace chooser_script;
using namespace platform;
using platform::ChooserAction;
using platform::ChooserAnswer;
using Answer = Scripted::ChooserScript;

// Ctrl+O: the chooser opens in the current folder with the tile files'
// filter first; while it is open the editor screen is drawn turn by turn;
// the path chosen (case, spaces and all) is loaded as 불러오기 loads a file,
// names the title, and goes to the list of recent files.
TEST(Chooser, CtrlOLoadsThePathChosenWhole) {
    Folder folder;
    const std::string path = folder.at("Games/Forest Level/My Tiles.TiL");
    harness::write_file(path, tile_file(3, 40));
    Script s;
    s.io.chooser_script.push_back(Answer{ChooserAnswer::Chosen, path, 30});
    int frames_before = 0;
    s.then([&] { frames_before = s.io.frames_shown; });
    press_and_wait(s, SHORTCUT_CTRL_O, 30);
    s.check([&] {
        EXPECT_GE(s.io.frames_shown - frames_before, 30) << "the editor screen was not drawn while the chooser was open";
        EXPECT_EQ(state::work_file(), path);
        EXPECT_EQ(s.io.titles.back(), "My Tiles.TiL - tilesmith");
        EXPECT_EQ(state::tile_count, 3);
        EXPECT_EQ(state::TileBank[2][0], 42);
        EXPECT_EQ(state::current_tile, 0);
        EXPECT_EQ(s.io.key_flushes, 0) << "a name box opened";
        EXPECT_FALSE(state::work_modified());
    });
    s.run();
    ASSERT_EQ(s.io.chooser_requests.size(), 1u);
    const platform::ChooserRequest& q = s.io.chooser_requests[0];
    EXPECT_EQ(q.action, ChooserAction::Open);
    EXPECT_EQ(q.folder, folder.dir.string());
    EXPECT_EQ(q.title, "타일 파일 열기");
    ASSERT_EQ(q.filters.size(), 2u);
    EXPECT_EQ(q.filters[0].patterns, (std::vector<std::string>{"*.til", "*.TIL"}));
    EXPECT_EQ(q.filters[0].mime_types, std::vector<std::string>{app::TILE_FILE_TYPE});
    EXPECT_EQ(q.filters[1].patterns, std::vector<std::string>{"*"});
    ASSERT_EQ(s.io.recent_files.size(), 1u);
    EXPECT_EQ(s.io.recent_files[0].first, path);
    EXPECT_EQ(s.io.recent_files[0].second, app::TILE_FILE_TYPE);
}

// The chooser's texts are the interface's, in UTF-8 for the desktop: the
// English catalogue's, and a translation in Hangul (drawn as Johab) turned
// back into the same UTF-8.
TEST(Chooser, TitlesAndFiltersInTheInterfacesLanguage) {
    Folder folder;
    gfx::Catalogue catalogue;
    catalogue.entries = {{"타일 파일 열기", "타일을 여는 창 Open"}, {"타일 파일", "Tiles (.til)"}};
    std::vector<platform::ChooserRequest> asked;
    for (int run = 0; run < 2; ++run) {
        platform::note_program_location();  // where the catalogues are
        if (run == 0) app::start_language("en");
        else gfx::use_catalogue(catalogue);
        Script s;
        s.io.chooser_script.push_back(Answer{ChooserAnswer::Cancelled, "", 2});
        press_and_wait(s, run == 0 ? SHORTCUT_CTRL_I : SHORTCUT_CTRL_O, 2);
        s.run();
        gfx::use_originals();
        ASSERT_EQ(s.io.chooser_requests.size(), 1u);
        asked.push_back(s.io.chooser_requests[0]);
    }
    EXPECT_EQ(asked[0].title, "Take a picture");
    EXPECT_EQ(asked[0].filters[0].name, "Pictures");
    EXPECT_EQ(asked[0].filters[1].name, "All files");
    EXPECT_EQ(asked[1].title, "타일을 여는 창 Open");
    EXPECT_EQ(asked[1].filters[0].name, "Tiles (.til)");
    EXPECT_EQ(asked[1].filters[1].name, "모든 파일");
}

// Cancel, an error, and Esc in the window while the chooser is open: the
// work, its file and its history stay as they were, no box opens; only the
// error says something on stderr. Esc closes the chooser.
TEST(Chooser, CancelErrorAndEscChangeNothing) {
    struct Case {
        const char* what;
        Answer answer;
        bool esc;
        const char* said;
    } cases[] = {
        {"cancelled", {ChooserAnswer::Cancelled, "", 5}, false, nullptr},
        {"an error", {ChooserAnswer::Failed, "the portal answered: no", 5}, false, "the portal answered: no"},
        {"an error at once", {ChooserAnswer::Failed, "the request could not be sent", 0}, false,
         "the request could not be sent"},
        {"given up with Esc", {ChooserAnswer::Chosen, "/never/answered.til", 100000}, true, nullptr},
    };
    for (const int key : {SHORTCUT_CTRL_O, SHORTCUT_CTRL_SHIFT_S, SHORTCUT_CTRL_S, SHORTCUT_CTRL_I}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", key " + std::to_string(key));
            Folder folder;
            Script s;
            s.then([] { state::left_colour = LEFT; });
            s.rest();
            s.at(cell(2, 2), L);
            s.rest();
            Bytes tile;
            size_t steps = 0;
            s.then([&] {
                tile.assign(state::TileBank[0], state::TileBank[0] + 256);
                steps = state::undo_steps_held();
            });
            s.io.chooser_script.push_back(c.answer);
            if (c.esc) {
                s.press(key);
                s.press(SHORTCUT_ESC);
            } else {
                press_and_wait(s, key, c.answer.polls);
            }
            s.check([&] {
                EXPECT_EQ(Bytes(state::TileBank[0], state::TileBank[0] + 256), tile);
                EXPECT_EQ(state::undo_steps_held(), steps);
                EXPECT_EQ(state::work_file(), "");
                EXPECT_TRUE(state::work_modified());
                EXPECT_EQ(s.io.key_flushes, 0);
                EXPECT_FALSE(notice_shown(s.io));
                EXPECT_EQ(s.io.titles.back(), "*untitled - tilesmith");
            });
            // The editor goes on: a stroke after it paints.
            s.at(cell(5, 5), L);
            s.rest();
            s.check([&] { EXPECT_EQ(state::TileBank[0][5 * 16 + 5], LEFT); });
            const std::string err = run_capturing_stderr(s);
            if (c.said)
                EXPECT_NE(err.find(c.said), std::string::npos) << err;
            else
                EXPECT_EQ(err, "");
            EXPECT_EQ(s.io.chooser_closes, c.esc ? 1 : 0);
            EXPECT_TRUE(fs::is_empty(folder.dir));
        }
    }
}

// No chooser on the desktop (no bus, or no portal found after a wait): each
// key asks with the name box instead, exactly as the menu's command would;
// the first time says so on stderr, and the desktop is not asked again.
TEST(Chooser, WithoutAChooserTheNameBoxAsksAndStderrSaysSoOnce) {
    for (const bool after_a_wait : {false, true}) {
        SCOPED_TRACE(after_a_wait ? "found absent after a wait" : "absent at once");
        Folder folder;
        harness::write_file("OLD.TIL", tile_file(2, 10));
        Script s;
        if (after_a_wait) s.io.chooser_script.push_back(Answer{ChooserAnswer::Absent, "no FileChooser", 4});
        s.io.keys("old.til\r");
        press_and_wait(s, SHORTCUT_CTRL_O, 4);
        s.check([&] {
            EXPECT_EQ(s.io.key_flushes, 1);
            EXPECT_EQ(state::work_file(), "OLD.TIL");
            EXPECT_EQ(state::tile_count, 2);
        });
        s.then([] { state::left_colour = LEFT; });
        s.at(cell(1, 1), L);
        s.rest();
        s.io.keys("NEW.TIL\r");
        s.press(SHORTCUT_CTRL_SHIFT_S);
        s.check([&] {
            EXPECT_EQ(s.io.key_flushes, 2);
            EXPECT_EQ(state::work_file(), "NEW.TIL");
            EXPECT_FALSE(state::work_modified());
        });
        const std::string err = run_capturing_stderr(s);
        EXPECT_EQ(s.io.chooser_requests.size(), 1u) << "asked again after the desktop had none";
        EXPECT_EQ(count_of(err, "no file chooser on this desktop"), 1u) << err;
        EXPECT_NE(err.find(after_a_wait ? "no FileChooser" : "no chooser in the script"), std::string::npos) << err;
        EXPECT_EQ(harness::read_file("NEW.TIL")[438 + 16 + 1], LEFT);
    }
}

// Ctrl+Shift+S: the chooser proposes the work's folder and name; the work is
// written to the path chosen in another folder, which becomes its file:
// the title follows, Ctrl+S then writes there, and the old file is left.
// A work without a file: Ctrl+S asks the chooser as Ctrl+Shift+S does.
TEST(Chooser, SaveAsWritesWhereChosenAndTheWorkFollows) {
    Folder folder;
    const std::string first = folder.at("a/Start.til"), chosen = folder.at("b/c/New Name.TIL");
    const std::string untitled = folder.at("d/Fresh.til");
    harness::write_file(first, tile_file(1, 5));
    Script s;
    s.io.chooser_script.push_back(Answer{ChooserAnswer::Chosen, chosen, 3});
    s.io.chooser_script.push_back(Answer{ChooserAnswer::Chosen, untitled, 3});
    s.then([] { state::left_colour = LEFT; });
    s.rest();
    s.at(cell(3, 3), L);
    s.rest();
    press_and_wait(s, SHORTCUT_CTRL_SHIFT_S, 3);
    s.check([&] {
        EXPECT_EQ(state::work_file(), chosen);
        EXPECT_EQ(s.io.titles.back(), "New Name.TIL - tilesmith");
        EXPECT_FALSE(state::work_modified());
    });
    s.at(cell(4, 4), L);
    s.rest();
    s.press(SHORTCUT_CTRL_S);
    s.check([&] { EXPECT_FALSE(state::work_modified()); });
    s.press(SHORTCUT_CTRL_N);
    s.then([] { state::left_colour = LEFT; });
    s.at(cell(6, 6), L);
    s.rest();
    press_and_wait(s, SHORTCUT_CTRL_S, 3);
    s.check([&] {
        EXPECT_EQ(state::work_file(), untitled);
        EXPECT_EQ(s.io.titles.back(), "Fresh.til - tilesmith");
    });
    app::ProgramOptions options;
    options.file = first.c_str();
    harness::run_program(s.io, options);
    EXPECT_EQ(s.checked, s.checks);

    ASSERT_EQ(s.io.chooser_requests.size(), 2u);
    const platform::ChooserRequest& q = s.io.chooser_requests[0];
    EXPECT_EQ(q.action, ChooserAction::Save);
    EXPECT_EQ(q.folder, (folder.dir / "a").string());
    EXPECT_EQ(q.name, "Start.til");
    EXPECT_EQ(s.io.chooser_requests[1].name, "untitled.til");
    EXPECT_EQ(s.io.chooser_requests[1].folder, folder.dir.string());
    EXPECT_EQ(harness::read_file(first), tile_file(1, 5)) << "the old file was written";
    const Bytes saved = harness::read_file(chosen);
    ASSERT_EQ(saved.size(), 438u + 256);
    EXPECT_EQ(saved[438 + 3 * 16 + 3], LEFT);
    EXPECT_EQ(saved[438 + 4 * 16 + 4], LEFT) << "Ctrl+S did not write back to the chosen path";
    EXPECT_EQ(harness::read_file(untitled)[438 + 6 * 16 + 6], LEFT);
    // The start's load, then each save: the list of recent files has them all.
    std::vector<std::string> recent;
    for (const auto& [p, type] : s.io.recent_files) recent.push_back(p);
    EXPECT_EQ(recent, (std::vector<std::string>{first, chosen, chosen, untitled}));
}

// A chosen path is held to the save's rules as a typed name is, in any
// folder: the supplied files' names are refused, and a file changed on
// disk since it was read asks first. Each refusal shows the save's notice
// and names the file on stderr.
TEST(Chooser, ChosenPathsFollowTheSavesRules) {
    Folder folder;
    const std::string palette = folder.at("elsewhere/Stand.Pal");
    const std::string work = folder.at("w/Work.til");
    harness::write_file(work, tile_file(1, 1));
    Script s;
    s.io.chooser_script.push_back(Answer{ChooserAnswer::Chosen, palette, 2});
    s.io.chooser_script.push_back(Answer{ChooserAnswer::Chosen, work, 2});
    s.then([] { state::left_colour = LEFT; });
    s.rest();
    s.at(cell(1, 2), L);
    s.rest();
    press_and_wait(s, SHORTCUT_CTRL_SHIFT_S, 2);
    s.check([&] {
        EXPECT_TRUE(notice_shown(s.io));
        EXPECT_EQ(state::work_file(), work);
    });
    s.click(NOTICE_OK);
    s.rest();
    // Another program writes the work's file meanwhile.
    s.then([&] { harness::write_file(work, tile_file(2, 9)); });
    s.rest();
    press_and_wait(s, SHORTCUT_CTRL_SHIFT_S, 2);
    s.check([&] { EXPECT_TRUE(state::work_modified()); });
    s.click(NO);
    s.rest();
    app::ProgramOptions options;
    options.file = work.c_str();
    testing::internal::CaptureStderr();
    harness::run_program(s.io, options);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.checked, s.checks);
    EXPECT_FALSE(fs::exists(palette));
    EXPECT_EQ(harness::read_file(work), tile_file(2, 9)) << "no was answered, and the file was replaced";
    EXPECT_NE(err.find(palette + ": cannot be saved"), std::string::npos) << err;
}

// The map's file follows the work's path: the one beside the chosen work is
// loaded with it, and a save under another name in another folder writes
// the map beside the new file, named after it; the old map is left.
TEST(Chooser, TheMapFollowsTheChosenPath) {
    Folder folder;
    const std::string work = folder.at("old/Castle Walls.til"), saved = folder.at("new place/Keep.TIL");
    harness::write_file(work, tile_file(3, 7));
    auto map = std::make_unique<state::TileMap>();
    state::reset_map(*map);
    map->at(5, 9) = state::make_cell(2, 0);
    ASSERT_TRUE(state::write_map_file(*map, state::map_file_path(work)).ok());
    const Bytes old_map = harness::read_file(state::map_file_path(work));
    Script s;
    s.io.chooser_script.push_back(Answer{ChooserAnswer::Chosen, work, 2});
    s.io.chooser_script.push_back(Answer{ChooserAnswer::Chosen, saved, 2});
    press_and_wait(s, SHORTCUT_CTRL_O, 2);
    s.check([] { EXPECT_EQ(state::work_map.at(5, 9), state::make_cell(2, 0)); });
    s.then([] { state::work_map.at(6, 9) = state::make_cell(1, 0); });
    press_and_wait(s, SHORTCUT_CTRL_SHIFT_S, 2);
    s.run();
    const std::string new_map = folder.at("new place/Keep.map");
    EXPECT_EQ(state::map_file_path(saved), new_map);
    const Bytes written = harness::read_file(new_map);
    ASSERT_EQ(written.size(), old_map.size());
    auto back = std::make_unique<state::TileMap>();
    int dropped = 0;
    ASSERT_EQ(state::read_map_file(*back, new_map.c_str(), 3, dropped), state::MapFileResult::Ok);
    EXPECT_EQ(back->at(5, 9), state::make_cell(2, 0));
    EXPECT_EQ(back->at(6, 9), state::make_cell(1, 0));
    EXPECT_EQ(harness::read_file(state::map_file_path(work)), old_map);
}

// The recovery copy of a work opened by its path is named after that file,
// however deep its folder.
TEST(Chooser, TheRecoveryCopyIsNamedAfterTheChosenFile) {
    Folder folder;
    const std::string home = folder.at("state");
    setenv("XDG_STATE_HOME", home.c_str(), 1);
    const std::string path = folder.at("deep/er/Castle Walls.til");
    harness::write_file(path, tile_file(1, 3));
    Script s;
    s.io.chooser_script.push_back(Answer{ChooserAnswer::Chosen, path, 2});
    press_and_wait(s, SHORTCUT_CTRL_O, 2);
    s.at(cell(2, 2), L);
    s.rest(REST, 200);
    std::string copy;
    s.then([&] { copy = app::recovery::settle(); });
    s.rest();
    app::ProgramOptions options;
    options.recovery_copies = true;
    testing::internal::CaptureStderr();
    harness::run_program(s.io, options);
    testing::internal::GetCapturedStderr();
    unsetenv("XDG_STATE_HOME");
    ASSERT_NE(copy, "");
    EXPECT_EQ(fs::path(copy).filename().string().rfind("Castle Walls-", 0), 0u) << copy;
}

}  // namespace
