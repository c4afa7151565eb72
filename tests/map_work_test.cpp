// The map as part of the work, in whole runs on the scripted binding: which
// saves write its file, a save that cannot write it, loads and damaged map
// files, the file-changed question, the recovery copy, and the bank's insert
// and delete renumbering the cells (tests/map_test.cpp has the model and
// the file format alone).
#include <memory>

#include "app/commands/tile_commands.h"
#include "gfx/language.h"
#include "gfx/text.h"
#include "state/history.h"
#include "state/map.h"
#include "state/map_file.h"
#include "support/nothing_lost.h"

namespace {

using namespace nothing_lost;
using state::make_cell;
using state::TileMap;

// The map screen's cell (c, r) while its view is at the map's corner.
At map_cell(int c, int r) { return {static_cast<int16_t>(16 * c + 7), static_cast<int16_t>(16 * r + 7)}; }

void key(Scripted& io, int code, At where = AWAY) {
    io.step(where.x, where.y, 0, 1);
    io.then([&io, code] { io.press_now(code); });
    io.step(where.x, where.y, 0, 2);
}
void click(Scripted& io, At a, uint8_t button = L) {
    io.step(a.x, a.y, 0, 2);
    io.step(a.x, a.y, button);
    io.step(a.x, a.y, 0, 2);
}
// On the map screen: a click on cell (c, r), then back to the editor.
void place_on_map(Scripted& io, int c, int r, uint8_t button = L) {
    key(io, platform::SHORTCUT_M);
    click(io, map_cell(c, r), button);
    key(io, platform::SHORTCUT_M);
}
// The answer to a box, then the pointer off the menu box (which the boxes
// stand in), so that no menu opens under it.
void answer(Scripted& io, At a) {
    click(io, a);
    io.step(AWAY.x, AWAY.y, 0, 3);
}

std::unique_ptr<TileMap> new_map(int width = state::MAP_START_SIDE, int height = state::MAP_START_SIDE) {
    auto m = std::make_unique<TileMap>();
    state::reset_map(*m);
    state::resize_map(*m, width, height);
    return m;
}
void write_map(const std::string& path, const TileMap& m) { ASSERT_TRUE(state::write_map_file(m, path).ok()); }
Bytes map_bytes(const TileMap& m) { return state::map_file_bytes(m); }

// The map file at path as read for a bank of `count` tiles; Missing when none.
state::MapFileResult read_map(const std::string& path, TileMap& m, int count = 1) {
    int dropped = 0;
    return state::read_map_file(m, path.c_str(), count, dropped);
}

// The first line of the question or notice box shows `text`.
bool box_says(const Scripted& io, const char* text) {
    std::vector<uint8_t> drawn(640 * 480, 255);
    gfx::draw_text(464, 317, text, 0, 0, drawn.data());
    for (int y = 317; y < 333; ++y)
        for (int x = 462; x < 638; ++x)
            if (io.shown_frame[y * 640 + x] != drawn[y * 640 + x]) return false;
    return true;
}

// Ctrl+S: into the work's file, or the name box for a work without one.
void save_by_key(Scripted& io) { key(io, platform::SHORTCUT_CTRL_S); }

// Which saves write the map file: only a map that is not the empty start
// map, or one whose file is already there (an old map of the work, a stale
// one beside a new target), which the map as it stands replaces.
TEST(MapWork, ASaveWritesTheMapFileWhenTheMapNeedsOne) {
    struct Case {
        const char* what;
        bool map_before;  // W.MAP holds a map with cell (1, 1) before the run
        std::function<void(Scripted&)> act;
        const char* target;  // the file saved to, beside which the map's is looked at
        bool map_after;      // a map file there afterwards
        int cell_after;      // its cell (3, 2): the tile + 1, 0 when empty
        int cell_1_1 = 0;    // and (1, 1)
    };
    const Case cases[] = {
        {"the map never changed: no map file", false, [](Scripted&) {}, "W.MAP", false, 0},
        {"a tile placed: the map file", false, [](Scripted& io) { place_on_map(io, 3, 2); }, "W.MAP", true, 1},
        {"placed and undone: no map file, as there was none", false,
         [](Scripted& io) {
             place_on_map(io, 3, 2);
             key(io, platform::SHORTCUT_UNDO);
         },
         "W.MAP", false, 0},
        {"the work's map emptied again: the empty map over its file", true,
         [](Scripted& io) { place_on_map(io, 1, 1, R); }, "W.MAP", true, 0},
        {"unchanged, its map file there: written as it was read", true, [](Scripted&) {}, "W.MAP", true, 0, 1},
        {"saved under a new name with a stale map beside it: replaced", false,
         [](Scripted& io) {
             io.then([] { harness::write_file("N.MAP", harness::read_file("STALE.MAP")); });
             tap(io, SAVE);
             io.keys("n.til\r");
         },
         "N.MAP", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Places places;
        one_tile_file("W.TIL", 7);
        auto stale = new_map(20, 10);
        stale->at(3, 2) = make_cell(0, 3);
        write_map("STALE.MAP", *stale);
        if (c.map_before) {
            auto m = new_map();
            m->at(1, 1) = make_cell(0, 0);
            write_map("W.MAP", *m);
        }
        Scripted io;
        c.act(io);
        save_by_key(io);
        io.step(AWAY.x, AWAY.y, 0, 3);
        quit(io);
        run(io, "W.TIL");
        EXPECT_EQ(io.titles.back()[0], std::string(c.target) == "N.MAP" ? 'N' : 'W') << "saved";
        const auto owned = new_map();
        TileMap& m = *owned;
        const state::MapFileResult r = read_map(c.target, m);
        ASSERT_EQ(r, c.map_after ? state::MapFileResult::Ok : state::MapFileResult::Missing);
        if (!c.map_after) continue;
        EXPECT_EQ(m.at(3, 2), c.cell_after);
        EXPECT_EQ(m.at(1, 1), c.cell_1_1);
        if (c.cell_after == 0 && c.cell_1_1 == 0) {
            EXPECT_TRUE(state::map_is_start_map(m));
        }
    }
}

// A map file that cannot be written: the save's notice, and neither file is
// changed; a map file whose rename alone fails (after the work's) leaves the
// work's file new and the map's as it was, and the next save asks nothing.
TEST(MapWork, ASaveThatCannotWriteTheMapChangesNeitherFile) {
    {
        SCOPED_TRACE("a folder named W.MAP");
        Places places;
        one_tile_file("W.TIL", 7);
        fs::create_directory("W.MAP");
        const Bytes before = harness::read_file("W.TIL");
        Scripted io;
        bool shown = false;
        paint(io);
        place_on_map(io, 3, 2);
        save_by_key(io);
        io.step(NOTICE_OK.x, NOTICE_OK.y, 0, 2);
        io.then([&] { shown = box_says(io, TR("저장하지 못했습니다.")); });
        answer(io, NOTICE_OK);
        quit(io);
        run(io, "W.TIL");
        EXPECT_TRUE(shown);
        EXPECT_EQ(harness::read_file("W.TIL"), before);
        EXPECT_TRUE(fs::is_directory("W.MAP"));
        EXPECT_EQ(io.titles.back(), "*W.TIL - tilesmith");
    }
    {
        SCOPED_TRACE("the map's rename fails");
        Places places;
        one_tile_file("W.TIL", 7);
        auto old_map = new_map();
        old_map->at(9, 9) = make_cell(0, 0);
        write_map("W.MAP", *old_map);
        static int renames;
        renames = 0;
        platform::rename_for_tests = [](const char* from, const char* to) {
            const std::string target = to;
            if (target.size() > 4 && target.compare(target.size() - 4, 4, ".MAP") == 0 && renames++ == 0) {
                errno = EIO;
                return -1;
            }
            return ::rename(from, to);
        };
        Scripted io;
        Bytes first_tile_file;
        paint(io);
        place_on_map(io, 3, 2);
        save_by_key(io);
        answer(io, NOTICE_OK);
        io.then([&] { first_tile_file = harness::read_file("W.TIL"); });
        io.step(AWAY.x, AWAY.y, 0, 2);
        save_by_key(io);  // no question: the work's file is this editor's
        io.step(AWAY.x, AWAY.y, 0, 3);
        quit(io);
        run(io, "W.TIL");
        platform::rename_for_tests = nullptr;
        EXPECT_EQ(std::count(io.calls.begin(), io.calls.end(), YES_NO_RANGE), 0);
        EXPECT_EQ(first_tile_file, harness::read_file("W.TIL")) << "the first save replaced the work's file";
        EXPECT_EQ(harness::read_file("W.TIL")[state::TILE_FILE_HEADER_SIZE + 4 * 16 + 2], 131);
        const auto owned = new_map();
        TileMap& m = *owned;
        ASSERT_EQ(read_map("W.MAP", m), state::MapFileResult::Ok);
        EXPECT_EQ(m.at(3, 2), make_cell(0, 0)) << "the second save wrote the map";
        EXPECT_EQ(m.at(9, 9), make_cell(0, 0));
        EXPECT_EQ(io.titles.back(), "W.TIL - tilesmith");
    }
}

// The map comes with the work, from the command line and from the menu's
// load; undo of the load gives the map before it back.
TEST(MapWork, ALoadTakesTheMapBesideTheWorkAndItsUndoGivesTheOldMapBack) {
    Places places;
    one_tile_file("W.TIL", 7);
    one_tile_file("V.TIL", 8);
    auto w = new_map(100, 3);
    w->at(99, 2) = make_cell(0, 4);
    write_map("W.MAP", *w);
    auto v = new_map(5, 5);
    v->at(0, 0) = make_cell(0, 1);
    write_map("V.MAP", *v);
    Scripted io;
    Bytes after_start, after_load, after_undo;
    auto now = [] { return map_bytes(state::work_map); };
    io.step(AWAY.x, AWAY.y, 0, 2);
    io.then([&] { after_start = now(); });
    tap(io, LOAD);
    io.keys("v.til\r");
    io.step(AWAY.x, AWAY.y, 0, 2);
    io.then([&] { after_load = now(); });
    key(io, platform::SHORTCUT_UNDO);
    io.then([&] { after_undo = now(); });
    io.step(AWAY.x, AWAY.y, 0, 2);
    quit(io);
    EXPECT_EQ(run(io, "W.TIL"), "");
    EXPECT_EQ(after_start, map_bytes(*w));
    EXPECT_EQ(after_load, map_bytes(*v));
    EXPECT_EQ(after_undo, map_bytes(*w));
    EXPECT_EQ(io.titles.back(), "W.TIL - tilesmith");
}

// A map file that is damaged, cannot be read, or holds tiles the work has
// not: the work opens with an empty map (or those cells emptied), one line
// on stderr names the map file, the notice says so; the work is unmodified
// and nothing is written.
TEST(MapWork, ABadMapFileOpensEmptyWithALineAndTheNotice) {
    struct Case {
        const char* what;
        std::function<void()> make;
        gfx::Text notice;
        const char* line;  // what stderr's line says after the file's name
        int kept_cell;     // cell (2, 0) after the load
    };
    auto full = [] {
        auto m = new_map(10, 10);
        m->at(2, 0) = make_cell(0, 0);
        m->at(5, 5) = make_cell(2, 0);  // a tile the work of one tile lacks
        return m;
    };
    const Case cases[] = {
        {"truncated",
         [&] {
             write_map("W.MAP", *full());
             fs::resize_file("W.MAP", 100);
         },
         TR("지도가 손상됐습니다."), ": the map file is damaged; the work opens with an empty map\n", 0},
        {"a wrong signature",
         [&] {
             Bytes b = map_bytes(*full());
             b[0] = 'T';
             harness::write_file("W.MAP", b);
         },
         TR("지도가 손상됐습니다."), ": the map file is damaged; the work opens with an empty map\n", 0},
        {"a folder",
         [] { fs::create_directory("W.MAP"); },
         TR("지도가 손상됐습니다."),
         ": the map file cannot be read: it is a directory; the work opens with an empty map\n", 0},
        {"a tile beyond the work's count",
         [&] { write_map("W.MAP", *full()); },
         TR("없는 타일의 칸을 비움"), ": 1 cells hold tiles beyond the work's 1; they are emptied\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Places places;
        one_tile_file("W.TIL", 7);
        c.make();
        const Bytes map_before = fs::is_regular_file("W.MAP") ? harness::read_file("W.MAP") : Bytes{};
        Scripted io;
        bool said = false;
        int kept = -1;
        io.step(NOTICE_OK.x, NOTICE_OK.y, 0, 2);
        io.then([&] { said = box_says(io, c.notice); });
        answer(io, NOTICE_OK);
        io.then([&] { kept = state::work_map.at(2, 0); });
        io.step(AWAY.x, AWAY.y, 0, 2 * TURNS_PER_SECOND);
        quit(io);
        const std::string err = run(io, "W.TIL");
        EXPECT_EQ(err, std::string(program_invocation_short_name) + ": W.MAP" + c.line);
        EXPECT_TRUE(said);
        EXPECT_EQ(kept, c.kept_cell);
        EXPECT_EQ(io.titles.back(), "W.TIL - tilesmith");
        EXPECT_TRUE(places.copies().empty()) << "no recovery copy of an unchanged work";
        if (!map_before.empty()) {
            EXPECT_EQ(harness::read_file("W.MAP"), map_before);
        }
    }
}

// Another program wrote the work's map file since the load (or made one
// where there was none): a save asks first, as for the work's own file.
TEST(MapWork, AMapFileChangedOnDiskAsksBeforeTheSave) {
    struct Case {
        const char* what;
        bool map_at_load;
        bool written_meanwhile;
        At answer;
        bool asked;
    };
    const Case cases[] = {
        {"unchanged: no question", true, false, {}, false},
        {"rewritten meanwhile, no", true, true, NO, true},
        {"rewritten meanwhile, yes", true, true, YES, true},
        {"made meanwhile where there was none, no", false, true, NO, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Places places;
        one_tile_file("W.TIL", 7);
        auto theirs = new_map(8, 8);
        theirs->at(7, 7) = make_cell(0, 2);
        if (c.map_at_load) write_map("W.MAP", *new_map());
        Scripted io;
        Bytes tile_file_before;
        place_on_map(io, 3, 2);
        io.then([&] {
            if (c.written_meanwhile) write_map("W.MAP", *theirs);
            tile_file_before = harness::read_file("W.TIL");
        });
        save_by_key(io);
        if (c.asked) answer(io, c.answer);
        io.step(AWAY.x, AWAY.y, 0, 3);
        quit(io);
        run(io, "W.TIL");
        EXPECT_EQ(std::count(io.calls.begin(), io.calls.end(), YES_NO_RANGE), c.asked ? 1 : 0);
        const bool written = !c.asked || c.answer.x == YES.x;
        const auto owned = new_map();
        ASSERT_EQ(read_map("W.MAP", *owned), state::MapFileResult::Ok);
        EXPECT_EQ(owned->at(3, 2), written ? make_cell(0, 0) : 0);
        EXPECT_EQ(owned->at(7, 7), written ? 0 : make_cell(0, 2));
        if (!written) {
            EXPECT_EQ(harness::read_file("W.TIL"), tile_file_before);
        }
        EXPECT_EQ(io.titles.back(), written ? "W.TIL - tilesmith" : "*W.TIL - tilesmith");
    }
}

// A change on the map is in the recovery copy, with the map beside it named
// by the same rule; a save removes both; a copy opened and saved elsewhere
// is retired with its map.
TEST(MapWork, TheRecoveryCopyKeepsTheMapBesideIt) {
    Places places;
    one_tile_file("W.TIL", 7);
    std::string copy;
    Bytes copy_map;
    {
        Scripted io;
        auto clocked = [&io](int turns) {
            for (int i = 0; i < turns; ++i) {
                io.step(AWAY.x, AWAY.y, 0);
                io.then([&io] { io.now_us += Scripted::REFRESH_US; });
            }
        };
        key(io, platform::SHORTCUT_M);
        click(io, map_cell(5, 6));
        clocked(2 * TURNS_PER_SECOND);  // on the map screen still
        io.then([&] {
            copy = app::recovery::settle();
            copy_map = harness::read_file(state::map_file_path(copy));
        });
        key(io, platform::SHORTCUT_M);
        quit(io);
        const std::string err = run(io, "W.TIL");
        EXPECT_EQ(err, kept_line(copy));
    }
    ASSERT_NE(copy, "");
    EXPECT_EQ(state::map_file_path(copy), copy.substr(0, copy.size() - 4) + ".map");
    const auto m = new_map();
    m->at(5, 6) = make_cell(0, 0);
    EXPECT_EQ(copy_map, map_bytes(*m));
    EXPECT_EQ(harness::read_file(state::map_file_path(copy)), map_bytes(*m)) << "the last copy, on the way out";

    // The copy opened and saved as W2.TIL: retired, map and all.
    Scripted io;
    tap(io, SAVE);
    io.keys("w2.til\r");
    io.step(AWAY.x, AWAY.y, 0, 3);
    quit(io);
    run(io, copy.c_str());
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(state::map_file_path(copy)));
    EXPECT_EQ(harness::read_file("W2.MAP"), map_bytes(*m));
    EXPECT_TRUE(places.copies().empty());
}

// Insert moves the numbers at and above it up, delete empties the cells of
// the tile it deletes (its question counts them) and moves those above it
// down; undo gives the map back with the bank.
TEST(MapWork, InsertAndDeleteRenumberTheMapAndUndoGivesItBack) {
    auto laid = [] {
        state::tile_count = 3;
        for (int c = 0; c < 6; ++c) state::work_map.at(c, 0) = make_cell(c % 3, static_cast<uint8_t>(c));
    };
    auto row = [] {
        std::vector<int> r;
        for (int c = 0; c < 6; ++c) r.push_back(state::cell_tile(state::work_map.at(c, 0)));
        return r;
    };
    Scripted io;
    std::vector<int> after_delete, after_undo, after_insert, after_unused_delete;
    bool counted = false, plain = false;
    io.step(AWAY.x, AWAY.y, 0, 1);
    io.then([&] {
        laid();
        state::current_tile = 1;
        state::clear_history();
    });
    io.step(AWAY.x, AWAY.y, 0, 1);
    key(io, platform::SHORTCUT_DELETE);
    io.then([&] {
        char line[48];
        std::snprintf(line, sizeof line, "%s 2", static_cast<const char*>(app::DELETE_USED_CELLS));
        counted = box_says(io, line);
    });
    answer(io, YES);
    io.then([&] { after_delete = row(); });
    key(io, platform::SHORTCUT_UNDO);
    io.then([&] { after_undo = row(); });
    key(io, platform::SHORTCUT_INSERT);  // at tile 1, current again after the undo
    io.then([&] {
        after_insert = row();
        state::current_tile = 1;  // the inserted tile, used nowhere
    });
    key(io, platform::SHORTCUT_DELETE);
    io.then([&] { plain = box_says(io, TR("복구할수 없습니다.")); });
    answer(io, YES);
    io.then([&] { after_unused_delete = row(); });
    io.step(AWAY.x, AWAY.y, 0, 2);
    quit(io);
    run(io);
    EXPECT_TRUE(counted) << "the question counts the cells";
    EXPECT_EQ(after_delete, (std::vector<int>{0, -1, 1, 0, -1, 1}));
    EXPECT_EQ(after_undo, (std::vector<int>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(after_insert, (std::vector<int>{0, 2, 3, 0, 2, 3}));
    EXPECT_TRUE(plain) << "a tile the map does not use: the question as ever";
    EXPECT_EQ(after_unused_delete, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

}  // namespace
