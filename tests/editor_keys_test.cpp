// The keys of the editor screen, on the scripted binding: each key's exact
// result on a model of the bank, as the screen shows it, as one step that
// Ctrl+Z takes back to the screen seen before; the keys dropped where the
// editor screen is not the one that runs; Ctrl+S.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "input/mouse.h"
#include "platform/devices/devices.h"
#include "platform/scripted/scripted.h"
#include "state/history.h"
#include "state/state.h"
#include "state/work_file.h"
#include "state/work_status.h"
#include "support/harness.h"
#include "support/key_script.h"
#include "support/tile_model.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using namespace key_script;
using platform::scripted::Scripted;
using tile_model::Bytes;

struct KeyCase {
    const char* name;
    int key;
    int count, current;  // the bank set up
    At pointer;
    std::function<void(Bank&)> model;  // what the key does to the bank
    std::vector<At> clicks;            // in the screen or box it opens
    bool step;                         // a change of the work: one step
};

std::vector<KeyCase> key_cases() {
    using namespace tile_model;
    const Bytes zero(256, 0);
    return {
        {"H", SHORTCUT_H, 1, 0, REST, [](Bank& b) { b.tile() = flipped_h(b.tile()); }, {}, true},
        {"V", SHORTCUT_V, 3, 1, REST, [](Bank& b) { b.tile() = flipped_v(b.tile()); }, {}, true},
        {"R", SHORTCUT_R, 1, 0, REST, [](Bank& b) { b.tile() = turned_cw(b.tile()); }, {}, true},
        {"Shift+R", SHORTCUT_SHIFT_R, 2, 1, REST, [](Bank& b) { b.tile() = turned_acw(b.tile()); }, {}, true},
        {"Left", SHORTCUT_LEFT, 1, 0, REST, [](Bank& b) { b.tile() = shifted(b.tile(), -1, 0); }, {}, true},
        {"Right", SHORTCUT_RIGHT, 1, 0, cell(3, 3), [](Bank& b) { b.tile() = shifted(b.tile(), 1, 0); }, {}, true},
        {"Up", SHORTCUT_UP, 1, 0, REST, [](Bank& b) { b.tile() = shifted(b.tile(), 0, -1); }, {}, true},
        {"Down", SHORTCUT_DOWN, 1, 0, REST, [](Bank& b) { b.tile() = shifted(b.tile(), 0, 1); }, {}, true},
        {"F under the pointer", SHORTCUT_F, 1, 0, cell(7, 2),
         [](Bank& b) { b.tile() = filled(b.tile(), 7, 2, LEFT); }, {}, true},
        {"Shift+F at the canvas's last pixel", SHORTCUT_SHIFT_F, 1, 0, At{439, 439},
         [](Bank& b) { b.tile() = filled(b.tile(), 15, 15, RIGHT); }, {}, true},
        {"F on the canvas outline: nothing", SHORTCUT_F, 1, 0, At{440, 200}, [](Bank&) {}, {}, false},
        {"F off the canvas: nothing", SHORTCUT_F, 1, 0, REST, [](Bank&) {}, {}, false},
        {"X", SHORTCUT_X, 1, 0, REST, [](Bank& b) { std::swap(b.left, b.right); }, {}, false},
        {"Page Down", SHORTCUT_PAGE_DOWN, 3, 1, REST, [](Bank& b) { b.current = 2; }, {}, false},
        {"Page Down at the last tile, yes", SHORTCUT_PAGE_DOWN, 3, 2, REST,
         [zero](Bank& b) {
             b.tiles.push_back(zero);
             b.current = 3;
         },
         {YES}, true},
        {"Page Down at the last tile, no", SHORTCUT_PAGE_DOWN, 3, 2, REST, [](Bank&) {}, {NO}, false},
        {"Page Up", SHORTCUT_PAGE_UP, 3, 2, REST, [](Bank& b) { b.current = 1; }, {}, false},
        {"Page Up at tile 1: nothing", SHORTCUT_PAGE_UP, 3, 0, REST, [](Bank&) {}, {}, false},
        {"Ctrl+C", SHORTCUT_CTRL_C, 2, 1, REST, [](Bank& b) { b.clipboard = b.tile(); }, {}, false},
        {"Ctrl+V", SHORTCUT_CTRL_V, 2, 1, REST, [](Bank& b) { b.tile() = b.clipboard; }, {}, true},
        {"Insert", SHORTCUT_INSERT, 3, 1, REST,
         [zero](Bank& b) { b.tiles.insert(b.tiles.begin() + 1, zero); }, {}, true},
        {"Delete, yes", SHORTCUT_DELETE, 3, 1, REST, [](Bank& b) { b.tiles.erase(b.tiles.begin() + 1); }, {YES},
         true},
        {"Delete of the last tile, yes", SHORTCUT_DELETE, 3, 2, REST,
         [](Bank& b) {
             b.tiles.pop_back();
             b.current = 1;
         },
         {YES}, true},
        {"Delete, no", SHORTCUT_DELETE, 3, 1, REST, [](Bank&) {}, {NO}, false},
        {"Delete of the only tile: no question", SHORTCUT_DELETE, 1, 0, REST, [](Bank&) {}, {}, false},
        {"B, a click on tile 3", SHORTCUT_B, 4, 0, REST, [](Bank& b) { b.current = 2; }, {At{2 * 16 + 4, 4}}, false},
        {"F1, a click", SHORTCUT_F1, 2, 1, REST, [](Bank&) {}, {At{100, 100}}, false},
        {"Ctrl+N", SHORTCUT_CTRL_N, 3, 2, REST,
         [zero](Bank& b) {
             b.tiles = {zero};
             b.current = 0;
             b.left = 0;
             b.right = 131;
             b.clipboard = zero;
         },
         {}, true},
    };
}

// Each key: the bank the model gives, on the screen; a change is one step
// and marks the work modified; Ctrl+Z then gives back the screen seen
// before the key, and Ctrl+Y the one after it.
TEST(EditorKeys, EachKeyGivesTheModelsBankAndOneUndoGivesThePreviousScreen) {
    for (const KeyCase& c : key_cases()) {
        SCOPED_TRACE(c.name);
        Script s;
        Bank before, expected;
        Bytes before_screen, after_screen;
        s.then([&] { set_up(c.count, c.current); });
        s.rest(c.pointer);
        s.check(
            [&] {
                before = expected = Bank::now();
                c.model(expected);
                before_screen = screen_without_credits(s.io);
            },
            c.pointer);
        s.press(c.key, c.pointer);
        for (At a : c.clicks) s.click(a);
        s.rest(c.pointer);
        s.check(
            [&] {
                EXPECT_TRUE(Bank::now() == expected);
                expect_screen_shows(s.io, expected);
                EXPECT_EQ(state::undo_steps_held(), c.step ? 1u : 0u);
                if (c.key != SHORTCUT_CTRL_N) {
                    EXPECT_EQ(state::work_modified(), c.step);
                    EXPECT_EQ(s.io.titles.back()[0] == '*', c.step) << s.io.titles.back();
                }
                after_screen = screen_without_credits(s.io);
            },
            c.pointer);
        s.press(SHORTCUT_UNDO, c.pointer);
        s.check(
            [&] {
                // New work's colours are no part of the work, as from the
                // menu: its undo gives back the tiles alone.
                if (c.key == SHORTCUT_CTRL_N) {
                    EXPECT_TRUE(Bank::now().tiles == before.tiles);
                    return;
                }
                EXPECT_TRUE(screen_without_credits(s.io) == (c.step ? before_screen : after_screen));
            },
            c.pointer);
        s.press(SHORTCUT_REDO, c.pointer);
        s.check([&] { EXPECT_TRUE(screen_without_credits(s.io) == after_screen); }, c.pointer);
        s.run();
    }
}

// Held down, a key repeats: every repeat acts, each its own step.
TEST(EditorKeys, AKeyHeldDownActsAtEveryRepeat) {
    Script s;
    Bank start;
    s.then([] { set_up(1, 0); });
    s.rest();
    s.check([&] { start = Bank::now(); });
    s.press(SHORTCUT_LEFT, REST, 5);
    s.check([&] {
        EXPECT_EQ(Bank::now().tile(), tile_model::shifted(start.tile(), -5, 0));
        EXPECT_EQ(state::undo_steps_held(), 5u);
    });
    s.press(SHORTCUT_R, REST, 4);  // four turns: the tile as it was
    s.press(SHORTCUT_UNDO, REST, 9);
    s.check([&] { EXPECT_TRUE(Bank::now() == start); });
    s.run();
}

// Where the editor screen is not the one that runs, its keys do nothing,
// then or later, and type what they always typed: in the name box the
// letters make the name, in the menu, the browser and help they are lost.
TEST(EditorKeys, KeysPressedInANestedScreenAreDropped) {
    const int keys[] = {SHORTCUT_H, SHORTCUT_R, SHORTCUT_LEFT, SHORTCUT_X, SHORTCUT_T, SHORTCUT_F,
                        SHORTCUT_DELETE, SHORTCUT_PAGE_DOWN, SHORTCUT_CTRL_V, SHORTCUT_B};
    struct Case {
        const char* where;
        std::function<void(Script&, std::function<void()>)> open_and_press;
    } cases[] = {
        {"the open menu",
         [](Script& s, std::function<void()> press) {
             s.at({560, 300}, 0, 2);
             s.then(press);
             s.at({560, 300}, 0, 2);
         }},
        {"the browser",
         [](Script& s, std::function<void()> press) {
             s.press(SHORTCUT_B);
             s.then(press);
             s.click({4, 4});
         }},
        {"the help screen",
         [](Script& s, std::function<void()> press) {
             s.press(SHORTCUT_F1);
             s.then(press);
             s.click({100, 100});
         }},
        {"the yes/no box",
         [](Script& s, std::function<void()> press) {
             s.press(SHORTCUT_DELETE);
             s.then(press);
             s.click(NO);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Script s;
        Bank start;
        s.then([] { set_up(2, 0); });
        s.rest(cell(4, 4));
        s.check([&] { start = Bank::now(); }, cell(4, 4));
        c.open_and_press(s, [&s, &keys] {
            for (int k : keys) s.io.press_now(k);
        });
        s.rest(cell(4, 4), 6);
        s.check([&] {
            Bank now = Bank::now();
            now.current = start.current;  // the browser's click picks tile 1 again
            EXPECT_TRUE(now == start);
            EXPECT_EQ(state::undo_steps_held(), 0u);
        }, cell(4, 4));
        s.run();
    }
}

TEST(EditorKeys, InTheNameBoxTheLettersAreTheName) {
    fs::path old = fs::current_path();
    fs::current_path(fs::path(harness::temp_path("x")).parent_path());
    Script s;
    Bank start;
    s.then([] { set_up(1, 0); });
    s.rest();
    s.check([&] { start = Bank::now(); });
    s.at(SAVE, 0, 2);
    s.at(SAVE, L);
    // Pressed when the field waits: H, T and V, each also an editor key
    // (T would open the preview), then Enter.
    int typed = 0;
    s.io.key_generator = [&](int& k) {
        const int codes[] = {SHORTCUT_H, SHORTCUT_T, SHORTCUT_V};
        if (typed < 3) {
            s.io.press_now(codes[typed++]);
            k = s.io.read_key();
            return true;
        }
        if (typed++ == 3) {
            k = '\r';
            return true;
        }
        return false;
    };
    s.rest(REST, 6);
    s.check([&] {
        EXPECT_TRUE(Bank::now() == start);
        expect_screen_shows(s.io, start);
        EXPECT_EQ(state::work_file(), "HTV");
    });
    s.run();
    EXPECT_EQ(harness::read_file("HTV").size(), 438u + 256);
    fs::current_path(old);
}

// --- Ctrl+S ---

// A directory of its own for each test, and back.
struct InFreshDirectory {
    fs::path old = fs::current_path();
    fs::path dir = fs::path(harness::temp_path("x")).parent_path();
    InFreshDirectory() { fs::current_path(dir); }
    ~InFreshDirectory() { fs::current_path(old); }
};

// A tile file of two tiles, every byte of tile n equal to n + 1.
Bytes two_tile_file() {
    Bytes b(438 + 512, 0);
    b[40] = 2;
    std::fill(b.begin() + 438, b.begin() + 438 + 256, 1);
    std::fill(b.begin() + 438 + 256, b.end(), 2);
    return b;
}

// Ctrl+S writes an opened file back to its path, with no question, and the
// title loses its '*'; the menu's save still asks for a name.
TEST(CtrlS, WritesTheOpenedFileBackWithoutAQuestion) {
    InFreshDirectory in_directory;
    harness::write_file("Work.til", two_tile_file());
    Script s;
    s.then([] { state::left_colour = LEFT; });
    s.rest();
    s.at(cell(3, 4), L);
    s.rest();
    s.check([&] {
        EXPECT_EQ(s.io.titles.back(), "*Work.til - tilesmith");
        EXPECT_EQ(s.io.key_flushes, 0);
    });
    s.press(SHORTCUT_CTRL_S);
    s.check([&] {
        EXPECT_EQ(s.io.titles.back(), "Work.til - tilesmith");
        EXPECT_FALSE(state::work_modified());
        EXPECT_EQ(s.io.key_flushes, 0) << "a name box opened";
        EXPECT_EQ(state::undo_steps_held(), 1u) << "the save is no step";
    });
    // The menu's save asks for a name, and the work's file becomes that one.
    s.io.keys("OTHER.TIL\r");
    s.at(SAVE, 0, 2);
    s.at(SAVE, L);
    s.rest();
    s.check([&] {
        EXPECT_EQ(s.io.key_flushes, 1);
        EXPECT_EQ(state::work_file(), "OTHER.TIL");
    });
    s.at(cell(5, 5), L);
    s.rest();
    s.press(SHORTCUT_CTRL_S);
    s.check([&] { EXPECT_EQ(s.io.key_flushes, 1); });
    const std::string path = (in_directory.dir / "Work.til").string();
    app::ProgramOptions options;
    options.file = path.c_str();
    harness::run_program(s.io, options);
    EXPECT_EQ(s.checked, s.checks);

    Bytes want = two_tile_file();
    want[438 + 3 * 16 + 4] = LEFT;
    const Bytes written = harness::read_file("Work.til");
    ASSERT_EQ(written.size(), want.size());
    // The record takes the signature and colours as every save writes them.
    EXPECT_TRUE(std::equal(written.begin() + 438, written.end(), want.begin() + 438));
    EXPECT_EQ(std::string(written.begin(), written.begin() + 20), "Brickadoon 1.0 Files");
    const Bytes other = harness::read_file("OTHER.TIL");
    ASSERT_EQ(other.size(), want.size());
    EXPECT_EQ(other[438 + 5 * 16 + 5], LEFT);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator{}), 2);
}

// A work with no file yet: Ctrl+S asks for a name as the menu's save does;
// after that, it saves there without asking.
TEST(CtrlS, AWorkWithoutAFileAsksForAName) {
    InFreshDirectory in_directory;
    Script s;
    s.then([] { state::left_colour = LEFT; });
    s.rest();
    s.at(cell(1, 1), L);
    s.rest();
    s.io.keys("new.til\r");
    s.press(SHORTCUT_CTRL_S);
    s.check([&] {
        EXPECT_EQ(s.io.key_flushes, 1);
        EXPECT_EQ(state::work_file(), "NEW.TIL");
        EXPECT_EQ(s.io.titles.back(), "NEW.TIL - tilesmith");
    });
    s.at(cell(2, 1), L);
    s.rest();
    s.press(SHORTCUT_CTRL_S);
    s.check([&] {
        EXPECT_EQ(s.io.key_flushes, 1);
        EXPECT_FALSE(state::work_modified());
    });
    s.run();
    const Bytes file = harness::read_file("NEW.TIL");
    ASSERT_EQ(file.size(), 438u + 256);
    EXPECT_EQ(file[438 + 1 * 16 + 1], LEFT);
    EXPECT_EQ(file[438 + 2 * 16 + 1], LEFT);
}

// A file that cannot be written back (its folder is gone): the save's
// notice, the work still modified and its title still marked.
TEST(CtrlS, AFailedWriteShowsTheSavesNotice) {
    InFreshDirectory in_directory;
    fs::create_directory("gone");
    harness::write_file("gone/W.TIL", two_tile_file());
    Script s;
    bool notice = false;
    s.then([] { state::left_colour = LEFT; });
    s.rest();
    s.at(cell(1, 1), L);
    s.rest();
    s.check([&] { fs::remove_all("gone"); });
    s.press(SHORTCUT_CTRL_S);
    s.then([&] { notice = notice_shown(s.io); });
    s.click(NOTICE_OK);
    s.rest();
    s.check([&] {
        EXPECT_TRUE(state::work_modified());
        EXPECT_EQ(s.io.titles.back(), "*W.TIL - tilesmith");
    });
    const std::string path = (in_directory.dir / "gone" / "W.TIL").string();
    app::ProgramOptions options;
    options.file = path.c_str();
    harness::run_program(s.io, options);
    EXPECT_EQ(s.checked, s.checks);
    EXPECT_TRUE(notice);
    EXPECT_FALSE(fs::exists("gone"));
}

}  // namespace
