// Undo and redo in the running editor, on the scripted binding: a seeded
// random run of gestures and commands with undos and redos among them, then
// undo to the start and redo to the end, each work met on the way compared
// with the one recorded when it was first reached; then the bad input of the
// keys. TILESMITH_UNDO_SEED runs one seed of the random run instead of the
// usual three.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "input/mouse.h"
#include "platform/devices/devices.h"
#include "platform/scripted/scripted.h"
#include "state/history.h"
#include "state/state.h"
#include "state/work_status.h"
#include "support/harness.h"
#include "support/picture_files.h"

namespace {

namespace fs = std::filesystem;
using platform::SHORTCUT_REDO;
using platform::SHORTCUT_UNDO;
using platform::scripted::Scripted;
using platform::scripted::Step;
using state::Work;
using Bytes = std::vector<uint8_t>;
constexpr uint8_t L = input::LEFT_BUTTON, R = input::RIGHT_BUTTON;

struct At {
    int16_t x, y;
};
// Menu buttons, at the middle of their labels.
constexpr At HELP{504, 253}, NEW_WORK{594, 277}, SAVE{504, 301}, LOAD{594, 301}, NEXT{504, 325},
    PREVIOUS{594, 325}, COPY{504, 349}, PASTE{594, 349}, ROTATE{504, 373}, OPTIMISE{594, 373},
    DELETE{504, 397}, INSERT{594, 397}, SHADOW{504, 421}, BROWSER{594, 421}, FILL{504, 445},
    RGBEDIT{594, 445}, PCX{504, 469}, BMP{594, 469};
constexpr At REST{300, 460};  // off the canvas, the swatches, the mode button and the menu box
constexpr At MODE{500, 236};
constexpr At YES{500, 353}, NO{590, 353};  // of the yes/no box
constexpr At NOTICE_OK{534, 360};
At cell(int i, int j) { return {static_cast<int16_t>(52 + 25 * i), static_cast<int16_t>(52 + 25 * j)}; }
At swatch(int k) { return {static_cast<int16_t>(493 + 12 * (k % 12)), static_cast<int16_t>(12 + 12 * (k / 12))}; }

uint8_t* bytes_of(Work& w) { return reinterpret_cast<uint8_t*>(&w); }

// Two independent 64-bit digests of the work: the random run keeps hundreds
// of works, compared by these, and only its first and last in full.
struct Digest {
    uint64_t fnv, poly;
    bool operator==(const Digest&) const = default;
};
Digest digest_of_work() {
    const uint8_t* p = bytes_of(state::work);
    uint64_t fnv = 0xcbf29ce484222325u, poly = 0;
    for (size_t i = 0; i < sizeof(Work); ++i) {
        fnv = (fnv ^ p[i]) * 0x100000001b3u;
        poly = poly * 0x9E3779B97F4A7C15u + p[i] + 1;
    }
    return {fnv, poly};
}

bool dac_shows_the_palette(const Scripted& io) {
    for (int i = 0; i < 256; ++i) {
        const state::Rgb& c = state::Palette[i];
        if (io.dac_table[i][0] != c.red >> 2 || io.dac_table[i][1] != c.green >> 2 ||
            io.dac_table[i][2] != c.blue >> 2)
            return false;
    }
    return true;
}

// A tile file: a random record with the count given, then `tiles` random
// tiles (fewer than the count for a short file), or only `header_bytes` of
// the record.
Bytes tile_file(std::mt19937& random, int count, int tiles, int header_bytes = 438) {
    Bytes b(438 + 256 * static_cast<size_t>(tiles));
    for (auto& v : b) v = static_cast<uint8_t>(random());
    b[40] = static_cast<uint8_t>(count & 0xFF);
    b[41] = static_cast<uint8_t>(count >> 8);
    if (header_bytes < 438) b.resize(static_cast<size_t>(header_bytes));
    return b;
}

// The files the random run loads and imports, in the directory it runs in.
void make_files(unsigned seed) {
    std::mt19937 random(seed);
    harness::write_file("FULL.TIL", tile_file(random, 1000, 1000));
    harness::write_file("THREE.TIL", tile_file(random, 3, 3));
    harness::write_file("CUT.TIL", tile_file(random, 600, 250));          // ends inside the tiles
    harness::write_file("HEAD.TIL", tile_file(random, 40, 0, 200));        // ends inside the record
    harness::write_file("BAD.TIL", tile_file(random, 0, 1));               // refused: count 0
    Bytes palette(768);
    for (auto& v : palette) v = static_cast<uint8_t>(random());
    Bytes pixels(48 * 32);
    for (auto& v : pixels) v = static_cast<uint8_t>(random());
    harness::write_file("P.PCX", picture_files::pcx_image(48, 32, pixels, palette));
    Bytes rows(640 * 480);
    for (auto& v : rows) v = static_cast<uint8_t>(random() % 7 + 60);
    harness::write_file("B.BMP", picture_files::bmp_file(palette, rows));
}

// The directory of a test, and back.
struct InFreshDirectory {
    fs::path old = fs::current_path();
    InFreshDirectory() { fs::current_path(fs::path(harness::temp_path("x")).parent_path()); }
    ~InFreshDirectory() { fs::current_path(old); }
};

// The random run. The script is made as it goes: whenever its steps run
// out, the editor stands in its main turn with no button down, and the last
// action is checked against the model before the next is chosen from the
// state as it is then.
class RandomRun {
public:
    RandomRun(unsigned seed, int actions) : random_(seed), actions_left_(actions) {
        io_.generator = [this](Step& s) { return next_step(s); };
        io_.key_generator = [this](int& k) { return next_key(k); };
    }

    void run() {
        harness::run_program(io_);
        EXPECT_EQ(phase_, Phase::Done) << "the script ended early";
        EXPECT_FALSE(keys_ran_out_) << "a field asked for a key the script did not type";
    }

    int steps_made() const { return steps_made_; }
    int undone_in_fields() const { return stale_keys_; }

private:
    enum class Phase { Start, Forward, UndoAll, RedoAll, Done };
    enum class Pending { Nothing, Action, Undo, Redo };

    // The work after each step of the branch the history holds: states_[k]
    // after k steps, with the current tile before and after step k.
    struct State {
        Digest digest;
        uint16_t tile_before, tile_after;
        // A load or new work: the step keeps the saved point of the side it
        // is not on (the work it replaced, once done), swapped at its undo
        // and redo.
        bool replaces = false;
        size_t other_saved = NONE;
    };

    // --- the script ---

    void push(At a, uint8_t buttons = 0, int ticks = 1, std::function<void()> on_start = {}) {
        for (int i = 0; i < ticks; ++i) {
            Step s;
            s.x = a.x;
            s.y = a.y;
            s.buttons = buttons;
            if (i == 0) s.on_start = on_start;
            queue_.push_back(std::move(s));
        }
    }
    void rest() { push(REST, 0, 5); }

    // A shortcut key pressed while a nested screen is open: dropped.
    std::function<void()> maybe_stale_key() {
        if (pick(100) >= 15) return {};
        ++stale_keys_;
        const int key = pick(2) ? SHORTCUT_UNDO : SHORTCUT_REDO;
        return [this, key] { io_.shortcut_now(key); };
    }

    // The menu opens under the pointer; the second step holds the button that
    // runs the command, the third releases it.
    void menu(At button, uint8_t b = L) {
        push(button);
        push(button, b, 1, maybe_stale_key());
        push(button);
    }
    // A click inside a box or screen that waits for one.
    void click(At where, uint8_t b = L) {
        push(where, 0, 2);
        push(where, b);
        push(where);
    }
    void type(const std::string& text) {
        for (unsigned char c : text) keys_.push_back(c);
    }
    std::string number(int most) { return std::to_string(pick(most + 1)); }

    int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    At random_cell() { return cell(pick(16), pick(16)); }

    void paint() {
        const uint8_t b = pick(10) < 6 ? L : pick(4) ? R : L | R;
        const bool on_canvas = pick(10) != 0;  // a stroke may start on a swatch
        const At a = on_canvas ? random_cell() : swatch(pick(132));
        switch (state::draw_mode) {
            case state::Point: {
                push(a, b);
                At last = a;
                for (int n = pick(6); n > 0; --n) push(last = random_cell(), b);
                push(last);
                break;
            }
            case state::ColourPick:
                push(a, b);
                push(a);
                break;
            default: {
                // A drag, released on a cell or off the canvas.
                const At end = pick(5) ? random_cell()
                                       : At{static_cast<int16_t>(pick(471)), static_cast<int16_t>(pick(480))};
                push(a, b);
                push(end, b, 1, on_canvas ? maybe_stale_key() : std::function<void()>{});
                push(end);
                break;
            }
        }
    }

    void load() {
        static const char* const names[] = {"FULL.TIL", "THREE.TIL", "CUT.TIL", "HEAD.TIL", "BAD.TIL", "NO.TIL"};
        const int which = pick(7);
        push(LOAD);
        push(LOAD, L, 1, maybe_stale_key());
        if (which == 6) {
            type("\x1b");  // Esc at the prompt
        } else {
            type(std::string(names[which]) + "\r");
            if (which >= 4) click(NOTICE_OK);  // the count refused, no such file
            else marks_saved_ = true;
        }
    }

    void import(bool pcx) {
        menu(pcx ? PCX : BMP);
        const int which = pick(6);
        if (which == 0) {
            type("NONE.PCX\r");
            click(NOTICE_OK);
            return;
        }
        type(pcx ? "P.PCX\r" : "B.BMP\r");
        const At piece{static_cast<int16_t>(pick(40)), static_cast<int16_t>(pick(24))};
        click(piece, which == 1 ? R : L);  // the right button leaves the picture
    }

    void edit_rgb() {
        const bool right = pick(2);
        menu(RGBEDIT, right ? R : L);
        if ((right ? state::right_colour : state::left_colour) == 0) return;  // never edited
        for (int field = 0; field < 3; ++field) {
            if (pick(8) == 0) keys_.push_back(PRESS_UNDO_IN_FIELD);
            type(pick(6) ? number(300) + "\r" : "\x1b");
        }
    }

    void choose_action() {
        pending_ = Pending::Action;
        before_digest_ = digest_of_work();
        tile_at_start_ = state::current_tile;
        redo_at_start_ = state::redo_steps_held();
        marks_saved_ = false;
        const int roll = pick(100);
        if (roll < 30) {
            paint();
        } else if (roll < 35) {
            const bool right = pick(2);
            push(swatch(pick(132)), right ? R : L);
            push(REST);
        } else if (roll < 41) {
            push(MODE, pick(3) ? L : R);
            push(MODE);
        } else if (roll < 43) {
            // Held for some turns: new work runs at every one of them.
            push(NEW_WORK);
            push(NEW_WORK, L, 1 + pick(6));
            marks_saved_ = true;
        } else if (roll < 49) {
            load();
        } else if (roll < 54) {
            menu(NEXT);
            const int n = state::current_tile + 1;
            if (n < state::TILE_CAPACITY && n >= state::tile_count) click(pick(3) ? YES : NO);
        } else if (roll < 57) {
            menu(PREVIOUS);
        } else if (roll < 60) {
            menu(COPY);
        } else if (roll < 64) {
            menu(PASTE);
        } else if (roll < 68) {
            menu(ROTATE);
        } else if (roll < 72) {
            menu(DELETE);
            if (state::tile_count > 1) click(pick(3) ? YES : NO);
        } else if (roll < 76) {
            menu(INSERT);
        } else if (roll < 81) {
            menu(FILL, pick(2) ? L : R);
        } else if (roll < 85) {
            menu(SHADOW);
        } else if (roll < 89) {
            menu(OPTIMISE);
            if (pick(8) == 0) keys_.push_back(PRESS_UNDO_IN_FIELD);
            type(pick(8) ? number(99) + "\r" : "\x1b");
        } else if (roll < 93) {
            edit_rgb();
        } else if (roll < 96) {
            import(pick(3) != 0);
        } else if (roll < 99) {
            menu(BROWSER);
            const int n = pick(state::tile_count);
            click({static_cast<int16_t>(n % 40 * 16 + 4), static_cast<int16_t>(n / 40 * 16 + 4)});
        } else {
            push(HELP);
            push(HELP, L, 1, maybe_stale_key());
            click({100, 100});
        }
        rest();
    }

    // Undo or redo keys pressed in the editor screen, as many as given at
    // once; they act at the start of the next turn.
    void press_shortcut(Pending what, int times) {
        pending_ = what;
        presses_ = times;
        const int key = what == Pending::Undo ? SHORTCUT_UNDO : SHORTCUT_REDO;
        push(REST, 0, 1, [this, key, times] {
            for (int i = 0; i < times; ++i) io_.shortcut_now(key);
        });
        push(REST, 0, 2);
    }

    // --- the model ---

    void expect_saved_state(const char* after) {
        EXPECT_EQ(state::work_modified(), saved_ != pos_) << after;
        EXPECT_TRUE(dac_shows_the_palette(io_)) << after;
    }

    void settle() {
        switch (pending_) {
            case Pending::Nothing:
                break;
            case Pending::Action: {
                EXPECT_TRUE(keys_.empty()) << "a field did not ask for the keys typed for it";
                const Digest now = digest_of_work();
                if (!(now == before_digest_)) {
                    ++steps_made_;
                    ASSERT_EQ(state::undo_steps_held(), pos_ + 1) << "a change made no step, or more";
                    EXPECT_EQ(state::redo_steps_held(), 0u) << "a new step keeps the redo steps";
                    if (saved_ != NONE && saved_ > pos_) saved_ = NONE;
                    states_.resize(pos_ + 1);
                    states_.push_back({now, tile_at_start_, state::current_tile, marks_saved_, saved_});
                    ++pos_;
                    last_work_ = std::make_unique<Work>(state::work);
                    std::memcpy(last_dac_, io_.dac_table, sizeof last_dac_);
                } else {
                    EXPECT_EQ(state::undo_steps_held(), pos_) << "no change, yet a step";
                    EXPECT_EQ(state::redo_steps_held(), redo_at_start_) << "no change, yet redo steps dropped";
                }
                if (marks_saved_) saved_ = pos_;
                expect_saved_state("after an action");
                break;
            }
            case Pending::Undo:
            case Pending::Redo: {
                const bool undo = pending_ == Pending::Undo;
                const size_t last = states_.size() - 1;
                const size_t moves = undo ? std::min<size_t>(presses_, pos_) : std::min<size_t>(presses_, last - pos_);
                const State* step = nullptr;  // the last step undone or redone
                for (size_t i = 0; i < moves; ++i) {
                    step = undo ? &states_[pos_--] : &states_[++pos_];
                    if (step->replaces) std::swap(saved_, states_[undo ? pos_ + 1 : pos_].other_saved);
                }
                ASSERT_TRUE(digest_of_work() == states_[pos_].digest)
                    << (undo ? "undo" : "redo") << " to " << pos_ << " steps does not give that work back";
                EXPECT_EQ(state::undo_steps_held(), pos_);
                EXPECT_EQ(state::redo_steps_held(), last - pos_);
                if (step) {
                    const uint16_t tile = undo ? step->tile_before : step->tile_after;
                    EXPECT_EQ(state::current_tile, std::min<int>(tile, state::tile_count - 1));
                }
                expect_saved_state(undo ? "after an undo" : "after a redo");
                break;
            }
        }
        pending_ = Pending::Nothing;
    }

    bool plan() {
        switch (phase_) {
            case Phase::Start:
                states_.push_back({digest_of_work(), 0, 0});
                first_work_ = std::make_unique<Work>(state::work);
                std::memcpy(first_dac_, io_.dac_table, sizeof first_dac_);
                phase_ = Phase::Forward;
                [[fallthrough]];
            case Phase::Forward:
                if (actions_left_ > 0) {
                    --actions_left_;
                    const int roll = pick(100);
                    if (roll < 10 && pos_ > 0) press_shortcut(Pending::Undo, 1 + pick(3));
                    else if (roll < 15 && pos_ + 1 < states_.size()) press_shortcut(Pending::Redo, 1 + pick(2));
                    else choose_action();
                    return true;
                }
                phase_ = Phase::UndoAll;
                [[fallthrough]];
            case Phase::UndoAll:
                if (pos_ > 0 || !undone_past_start_) {
                    // One undo more than there are steps: nothing to undo.
                    undone_past_start_ = pos_ == 0;
                    press_shortcut(Pending::Undo, 1);
                    return true;
                }
                EXPECT_EQ(std::memcmp(&state::work, first_work_.get(), sizeof(Work)), 0)
                    << "undo to the start does not give the first work byte for byte";
                EXPECT_EQ(std::memcmp(io_.dac_table, first_dac_, sizeof first_dac_), 0);
                EXPECT_EQ(state::current_tile, 0);
                phase_ = Phase::RedoAll;
                [[fallthrough]];
            case Phase::RedoAll:
                if (pos_ + 1 < states_.size() || !redone_past_end_) {
                    redone_past_end_ = pos_ + 1 == states_.size();
                    press_shortcut(Pending::Redo, 1);
                    return true;
                }
                if (last_work_) {
                    EXPECT_EQ(std::memcmp(&state::work, last_work_.get(), sizeof(Work)), 0)
                        << "redo to the end does not give the last work byte for byte";
                    EXPECT_EQ(std::memcmp(io_.dac_table, last_dac_, sizeof last_dac_), 0);
                }
                phase_ = Phase::Done;
                return false;
            case Phase::Done:
                return false;
        }
        return false;
    }

    bool next_step(Step& s) {
        if (queue_.empty()) {
            if (::testing::Test::HasFatalFailure()) return false;
            settle();
            if (::testing::Test::HasFatalFailure() || !plan()) return false;
        }
        s = std::move(queue_.front());
        queue_.pop_front();
        return true;
    }

    // The keys the fields ask for; PRESS_UNDO_IN_FIELD presses Ctrl+Z while
    // a field waits, which types nothing and is dropped after the command.
    static constexpr int PRESS_UNDO_IN_FIELD = -2;
    bool next_key(int& k) {
        while (!keys_.empty() && keys_.front() == PRESS_UNDO_IN_FIELD) {
            keys_.pop_front();
            ++stale_keys_;
            io_.shortcut_now(SHORTCUT_UNDO);
        }
        if (keys_.empty()) {
            keys_ran_out_ = true;
            return false;
        }
        k = keys_.front();
        keys_.pop_front();
        return true;
    }

    static constexpr size_t NONE = SIZE_MAX;

    Scripted io_;
    std::mt19937 random_;
    int actions_left_;
    Phase phase_ = Phase::Start;
    std::deque<Step> queue_;
    std::deque<int> keys_;
    bool keys_ran_out_ = false;

    std::vector<State> states_;
    size_t pos_ = 0;
    size_t saved_ = 0;
    std::unique_ptr<Work> first_work_, last_work_;
    uint8_t first_dac_[256][3] = {}, last_dac_[256][3] = {};
    bool undone_past_start_ = false, redone_past_end_ = false;

    Pending pending_ = Pending::Nothing;
    int presses_ = 0;
    Digest before_digest_{};
    uint16_t tile_at_start_ = 0;
    size_t redo_at_start_ = 0;
    bool marks_saved_ = false;
    int steps_made_ = 0;
    int stale_keys_ = 0;
};

TEST(Undo, RandomRunUndoneToTheStartAndRedoneToTheEnd) {
    InFreshDirectory in_directory;
    std::vector<unsigned> seeds = {1, 2, 3};
    if (const char* s = std::getenv("TILESMITH_UNDO_SEED"); s && *s)
        seeds = {static_cast<unsigned>(std::strtoul(s, nullptr, 10))};
    for (const unsigned seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        make_files(seed);
        RandomRun run(seed, 220);
        run.run();
        // The run is worth something only if it made many steps and pressed
        // keys where they must be dropped.
        EXPECT_GT(run.steps_made(), 60);
        EXPECT_GT(run.undone_in_fields(), 3);
        if (HasFailure()) break;
    }
}

// --- scripts made in advance ---

// One run of the editor, scripted step by step; `check` runs its test in the
// main turn, once everything before it has been acted on.
struct Script {
    Scripted io;
    void at(At a, uint8_t b = 0, int ticks = 1) { io.step(a.x, a.y, b, ticks); }
    void rest(int ticks = 5) { at(REST, 0, ticks); }
    void menu(At button, uint8_t b = L) {
        at(button);
        at(button, b);
        at(button);
        rest();
    }
    void pick_colour(int k) {
        at(swatch(k), L);
        rest(2);
    }
    // Keys pressed in the editor screen act at the start of the next turn.
    void shortcut(int key, int times = 1) {
        io.then([this, key, times] {
            for (int i = 0; i < times; ++i) io.shortcut_now(key);
        });
        rest(3);
    }
    void check(std::function<void()> test) {
        ++checks;
        io.then([this, test = std::move(test)] {
            ++checked;
            test();
        });
        rest(1);
    }
    void run() {
        harness::run_program(io);
        EXPECT_EQ(checked, checks) << "the script ended before its checks";
    }
    int checks = 0, checked = 0;
};

Bytes tile_bytes(int n) { return Bytes(state::TileBank[n], state::TileBank[n] + 256); }

// A stroke held from the canvas onto the menu, where the held button runs
// the command under it: the command is a step of its own, so one undo
// brings back the tile as the stroke left it, and a second the tile before.
TEST(UndoKeys, AStrokeRunOntoTheMenuIsUndoneApartFromTheCommandItRan) {
    struct Case {
        const char* command;
        At button;
    } cases[] = {{"fill", FILL}, {"shadow", SHADOW}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Script s;
        Bytes stroke, command;
        s.pick_colour(27);
        s.at(cell(2, 2), L);
        s.at(cell(3, 2), L);
        s.at(cell(4, 3), L);
        s.at(c.button, L, 2);  // onto the menu; the command waits for the release
        s.at(c.button);
        s.rest();
        s.check([&] {
            command = tile_bytes(0);
            EXPECT_EQ(state::undo_steps_held(), 2u);
        });
        s.shortcut(SHORTCUT_UNDO);
        s.check([&] {
            stroke = tile_bytes(0);
            EXPECT_EQ(state::undo_steps_held(), 1u);
        });
        s.shortcut(SHORTCUT_UNDO);
        s.check([&] { EXPECT_EQ(tile_bytes(0), Bytes(256, 0)); });
        s.shortcut(SHORTCUT_REDO, 2);
        s.check([&] { EXPECT_EQ(tile_bytes(0), command); });
        s.run();
        Bytes painted(256, 0);
        painted[2 * 16 + 2] = painted[3 * 16 + 2] = painted[4 * 16 + 3] = 27;
        EXPECT_EQ(stroke, painted);
        EXPECT_NE(command, painted);
    }
}

// Undo with nothing to undo and redo with nothing to redo, pressed and held
// (repeated): nothing changes and the editor goes on.
TEST(UndoKeys, NothingToUndoOrRedoChangesNothing) {
    Script s;
    std::unique_ptr<Work> start;
    int frames = 0;
    s.check([&] { start = std::make_unique<Work>(state::work); });
    s.shortcut(SHORTCUT_UNDO, 5);
    s.shortcut(SHORTCUT_REDO, 5);
    s.check([&] {
        EXPECT_TRUE(state::work == *start);
        EXPECT_FALSE(state::work_modified());
        frames = s.io.frames_shown;
    });
    s.pick_colour(27);
    s.at(cell(5, 5), L);
    s.rest();
    s.shortcut(SHORTCUT_REDO, 3);
    s.check([&] { EXPECT_EQ(state::TileBank[0][5 * 16 + 5], 27); });
    s.shortcut(SHORTCUT_UNDO, 4);
    s.check([&] {
        EXPECT_TRUE(state::work == *start);
        EXPECT_EQ(state::redo_steps_held(), 1u);
        EXPECT_FALSE(state::work_modified());
    });
    s.run();
    EXPECT_GT(s.io.frames_shown, frames);
}

// In a typing field the undo keys type nothing and undo nothing, then or
// later: the name is what was typed, the steps are all there.
TEST(UndoKeys, InsideATypingFieldTheUndoKeysTypeAndUndoNothing) {
    InFreshDirectory in_directory;
    Script s;
    s.pick_colour(27);
    s.at(cell(1, 1), L);
    s.rest();
    s.at(cell(2, 1), L);
    s.rest();
    s.menu(SAVE);
    s.check([&] {
        EXPECT_EQ(state::undo_steps_held(), 2u);
        EXPECT_EQ(state::TileBank[0][2 * 16 + 1], 27);
    });
    s.shortcut(SHORTCUT_UNDO);
    s.check([&] { EXPECT_EQ(state::undo_steps_held(), 1u); });
    const std::string typed = "AB\r";
    size_t at = 0;
    s.io.key_generator = [&](int& k) {
        if (at == typed.size()) return false;
        if (at < 2) {  // Ctrl+Z twice, then Ctrl+Z and Ctrl+Y, while the field waits
            s.io.shortcut_now(SHORTCUT_UNDO);
            s.io.shortcut_now(at == 0 ? SHORTCUT_UNDO : SHORTCUT_REDO);
        }
        k = typed[at++];
        return true;
    };
    s.run();
    EXPECT_EQ(at, typed.size());
    EXPECT_EQ(harness::read_file("AB").size(), 438u + 256);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator{}), 1);
}

// Keys typed while no field is open are not kept for the next field: "50"
// and Enter typed by mistake no longer save at once under the name 50.
TEST(UndoKeys, KeysTypedWhileNoFieldIsOpenAreNotTakenByTheNextField) {
    struct Case {
        const char* where;
        std::function<void(Script&)> type_50;
    } cases[] = {
        {"the editor screen",
         [](Script& s) {
             s.io.then([&s] { s.io.type_now("50\r"); });
             s.rest();
         }},
        {"the open menu",
         [](Script& s) {
             s.at(SAVE, 0, 2);  // the menu open, passes without a press
             s.io.then([&s] { s.io.type_now("50\r"); });
             s.at(SAVE, 0, 2);
         }},
        {"the help screen",
         [](Script& s) {
             s.at(HELP);
             s.at(HELP, L);
             s.at({100, 100}, 0, 2);
             s.io.then([&s] { s.io.type_now("50\r"); });
             s.at({100, 100}, 0, 2);
             s.at({100, 100}, L);
             s.rest();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        InFreshDirectory in_directory;
        Script s;
        c.type_50(s);
        s.menu(SAVE);
        s.io.keys("W.TIL\r");  // typed when the field asks
        s.run();
        EXPECT_FALSE(fs::exists("50"));
        EXPECT_EQ(harness::read_file("W.TIL").size(), 438u + 256);
        EXPECT_GE(s.io.key_flushes, 1);
    }
}

// Within one box the fields follow each other at once: what the user typed
// ahead while the box was open goes to its next fields.
TEST(UndoKeys, KeysTypedAheadInsideABoxAreKeptForItsNextFields) {
    Script s;
    s.pick_colour(27);
    s.menu(RGBEDIT);
    int asked = 0;
    s.io.key_generator = [&](int& k) {
        if (asked++ > 0) return false;
        s.io.type_now("0\r20\r30\r");
        k = '1';
        return true;
    };
    s.run();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE((state::Palette[27] == state::Rgb{10, 20, 30}));
}

// A save writes the record's signature and colours into the work but is no
// step: the undo after it undoes the painting before it, and the saved
// point follows.
TEST(UndoKeys, ASaveIsNoStepAndItsPointIsUnmodified) {
    InFreshDirectory in_directory;
    Script s;
    s.pick_colour(27);
    s.at(cell(6, 6), L);
    s.rest();
    s.check([&] { EXPECT_TRUE(state::work_modified()); });
    s.io.keys("S.TIL\r");
    s.menu(SAVE);
    s.check([&] {
        EXPECT_EQ(state::undo_steps_held(), 1u);
        EXPECT_FALSE(state::work_modified());
    });
    s.shortcut(SHORTCUT_UNDO);
    s.check([&] {
        EXPECT_EQ(state::TileBank[0][6 * 16 + 6], 0);
        EXPECT_TRUE(state::work_modified());
    });
    s.shortcut(SHORTCUT_REDO);
    s.check([&] {
        EXPECT_EQ(state::TileBank[0][6 * 16 + 6], 27);
        EXPECT_FALSE(state::work_modified());
    });
    s.run();
    const Bytes file = harness::read_file("S.TIL");
    ASSERT_EQ(file.size(), 438u + 256);
    EXPECT_EQ(file[438 + 6 * 16 + 6], 27);
}

// Holding the button on new work runs it at every turn: a step the first
// time, none after; one undo brings back the painted work.
TEST(UndoKeys, NewWorkHeldDownIsOneStep) {
    Script s;
    s.pick_colour(27);
    s.at(cell(7, 7), L);
    s.rest();
    s.at(NEW_WORK);
    s.at(NEW_WORK, L, 8);
    s.rest();
    s.check([&] {
        EXPECT_EQ(state::undo_steps_held(), 2u);
        EXPECT_EQ(state::TileBank[0][7 * 16 + 7], 0);
        EXPECT_FALSE(state::work_modified());
    });
    s.shortcut(SHORTCUT_UNDO);
    s.check([&] {
        EXPECT_EQ(state::TileBank[0][7 * 16 + 7], 27);
        EXPECT_TRUE(state::work_modified());
    });
    s.run();
}

}  // namespace
