// The command menu: its panel, when it opens and closes, which command a
// press runs, and the release waits.
//
// Timing of the script: a pass of the menu polls the pointer when it draws
// the cursor and reads the buttons after presenting, which starts the next
// step. So the step after the one that placed the pointer holds the buttons
// that the press is tested with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/screens/menu.h"
#include "gfx/draw.h"
#include "gfx/johab.h"
#include "gfx/text.h"
#include "input/mouse.h"
#include "platform/scripted/scripted.h"
#include "state/state.h"
#include "support/harness.h"

namespace {

using platform::scripted::Scripted;
using Frame = std::vector<uint8_t>;
constexpr uint8_t L = input::LEFT_BUTTON, R = input::RIGHT_BUTTON;

uint8_t at(const Frame& f, int x, int y) { return f[y * 640 + x]; }

bool panel_shown(const Frame& f) {
    return at(f, 459, 240) == 255 && at(f, 549, 250) == 255 && at(f, 500, 264) == 255 &&
           at(f, 620, 456) == 255;
}

bool fonts_loaded() {
    return std::any_of(std::begin(gfx::latin_font), std::end(gfx::latin_font),
                       [](uint8_t b) { return b != 0; });
}

bool ended_by_script(const Scripted& io) {
    return std::find(io.calls.begin(), io.calls.end(), "script.end") != io.calls.end();
}

TEST(Menu, PanelAndLabels) {
    Scripted io;
    io.step(600, 250);  // the cursor clear of lines and labels
    Frame first;
    io.on_frame = [&](Scripted& s) {
        if (first.empty()) first = s.shown_frame;
    };
    harness::run_program(io);
    ASSERT_FALSE(first.empty());
    auto count = [&](int x1, int y1, int x2, int y2, uint8_t v) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += at(first, x, y) == v;
        return n;
    };
    // outer and inner outlines, the divider and the nine row lines
    EXPECT_EQ(count(459, 240, 639, 240, 255), 181);
    EXPECT_EQ(count(459, 240, 459, 479, 255), 240);
    EXPECT_EQ(count(460, 241, 460, 478, 255), 238);
    EXPECT_EQ(count(638, 241, 638, 478, 255), 238);
    EXPECT_EQ(count(460, 478, 638, 478, 255), 179);
    EXPECT_EQ(count(549, 240, 549, 479, 255), 240);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(count(460, 264 + 24 * k, 639, 264 + 24 * k, 255), 180);
    // what the editor drew below is cleared, such as the menu box outline
    EXPECT_EQ(at(first, 481, 300), 0);
    EXPECT_EQ(at(first, 470, 470), 0);

    if (!fonts_loaded()) GTEST_SKIP() << "fonts not built";
    struct Label {
        const char* text;
        int x, y;
    } labels[] = {
        {"도움말"_johab, 480, 245},    {"끝내기"_johab, 570, 245},   {"제작팀"_johab, 480, 269},
        {"새작업"_johab, 570, 269},    {"저장하기"_johab, 472, 293}, {"불러오기"_johab, 562, 293},
        {"다음타일"_johab, 472, 317},  {"이전타일"_johab, 562, 317}, {"복사하기"_johab, 472, 341},
        {"붙여넣기"_johab, 562, 341},  {"90도 회전"_johab, 468, 365}, {"RGB 최적화"_johab, 554, 365},
        {"타일삭제"_johab, 472, 389},  {"타일삽입"_johab, 562, 389}, {"그림자"_johab, 480, 413},
        {"미리보기"_johab, 562, 413},  {"타일도배"_johab, 472, 437}, {"RGBEDIT"_johab, 566, 437},
        {"Pcx 파일"_johab, 472, 461},  {"Bmp 파일"_johab, 562, 461},
    };
    // Every cell of the panel shows exactly its label, in 255 on 0.
    Frame expected(gfx::SCREEN_SIZE, 0);
    for (const Label& l : labels)
        gfx::draw_text(static_cast<int16_t>(l.x), static_cast<int16_t>(l.y), l.text, 255, 0,
                       expected.data());
    int wrong = 0;
    for (int r = 0; r < 10; ++r)
        for (int y = 245 + 24 * r; y < 261 + 24 * r; ++y)
            for (int x = 461; x < 638; ++x)
                if (x != 549 && !(x >= 600 && x < 616 && y >= 250 && y < 263))  // the cursor
                    wrong += at(first, x, y) != at(expected, x, y);
    EXPECT_EQ(wrong, 0);
}

// Resting the pointer on the menu box, outline included, opens the menu.
TEST(Menu, OpensOnHover) {
    struct Case {
        int16_t x, y;
        bool opens;
    } cases[] = {{560, 300, true}, {481, 246, true}, {639, 479, true}, {481, 479, true},
                 {480, 300, false}, {560, 245, false}, {470, 250, false}};
    for (const Case& c : cases) {
        Scripted io;
        io.step(c.x, c.y);
        Frame first;
        io.on_frame = [&](Scripted& s) {
            if (first.empty()) first = s.shown_frame;
        };
        harness::run_program(io);
        EXPECT_EQ(panel_shown(first), c.opens) << c.x << "," << c.y;
    }
}

// The menu stays open while the pointer is inside the outer outline, and
// closes when it reaches or crosses it. The points are off the menu box, so
// that the next turn does not open the menu again.
TEST(Menu, ClosesOnTheOutline) {
    struct Case {
        int16_t x, y;
        bool stays_open;
    } cases[] = {{459, 300, false}, {639, 243, false}, {470, 240, false}, {470, 479, false},
                 {100, 100, false}, {460, 300, true},  {638, 243, true},  {470, 241, true},
                 {470, 478, true}};
    for (const Case& c : cases) {
        Scripted io;
        io.step(560, 300);
        io.step(c.x, c.y, 0, 4);
        harness::run_program(io);
        EXPECT_EQ(panel_shown(io.shown_frame), c.stays_open) << c.x << "," << c.y;
        EXPECT_EQ(state::running, 1);
    }
}

// Each pass redraws the panel, so the cursor leaves no trail inside it.
TEST(Menu, NoTrailInsideThePanel) {
    Scripted io;
    io.step(560, 300);
    io.step(600, 400, 0, 2);
    harness::run_program(io);
    EXPECT_EQ(at(io.shown_frame, 601, 400), 254);  // the cursor where it is now
    EXPECT_EQ(at(io.shown_frame, 561, 300), 0);    // not where it was
}

// The command a press runs, by the test order: on a shared edge the command
// tested first wins, and the right button acts only on row 8.
TEST(Menu, CommandAtAPoint) {
    struct Case {
        int16_t x, y;
        uint8_t buttons;
        const char* label;  // nullptr: none
        uint8_t button;     // the mouse button the command waits for
    } cases[] = {
        {549, 250, L, "끝내기"_johab, L},      // x = 549, row 0: the right column
        {549, 270, L, "제작팀"_johab, L},      // every other row: the left column
        {549, 300, L, "저장하기"_johab, L},
        {549, 461, L, "Pcx 파일"_johab, L},
        {600, 265, L, "끝내기"_johab, L},      // y = 265 is row 0
        {500, 265, L, "도움말"_johab, L},
        {500, 266, L, "제작팀"_johab, L},
        {500, 289, L, "제작팀"_johab, L},      // y = 289 is row 1
        {600, 289, L, "새작업"_johab, L},
        {600, 290, L, "불러오기"_johab, L},
        {500, 313, L, "저장하기"_johab, L},
        {600, 433, L, "미리보기"_johab, L},
        {549, 289, L, "제작팀"_johab, L},
        {460, 241, L, "도움말"_johab, L},
        {639, 300, L, "불러오기"_johab, L},    // on the outline: the press is tested first
        {639, 479, L, "Bmp 파일"_johab, L},
        {459, 300, L, nullptr, 0},
        {600, 240, L, nullptr, 0},
        {500, 440, R, "타일도배"_johab, R},
        {600, 440, R, "RGBEDIT"_johab, R},
        {549, 437, R, "타일도배"_johab, R},
        {500, 433, R, "타일도배"_johab, R},    // y = 433 belongs to row 8 for the right button
        {500, 433, L, "그림자"_johab, L},      // and to row 7 for the left
        {600, 457, R, "RGBEDIT"_johab, R},
        {600, 458, R, nullptr, 0},
        {500, 420, R, nullptr, 0},
        {600, 250, R, nullptr, 0},
        {500, 440, L | R, "타일도배"_johab, L},  // both down: the left button's command
        {500, 420, L | R, "그림자"_johab, L},
        {500, 440, 0, nullptr, 0},
    };
    for (const Case& c : cases) {
        const app::MenuCommand* m = app::menu_command_at(c.x, c.y, c.buttons);
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " buttons " << int(c.buttons));
        if (!c.label) {
            EXPECT_EQ(m, nullptr);
            continue;
        }
        ASSERT_NE(m, nullptr);
        EXPECT_STREQ(m->label, c.label);
        EXPECT_EQ(m->button, c.button);
    }
}

// The hit boxes leave no gap: every point inside the outer outline belongs to
// one of the twenty buttons for the left button.
TEST(Menu, EveryPointOfThePanelHasACommand) {
    int without = 0;
    for (int16_t y = 241; y <= 478; ++y)
        for (int16_t x = 460; x <= 638; ++x) without += app::menu_command_at(x, y, L) == nullptr;
    EXPECT_EQ(without, 0);
}

TEST(Menu, ReleaseWaits) {
    int waiting = 0;
    for (const app::MenuCommand& c : app::MENU_COMMANDS) waiting += c.waits_for_release;
    EXPECT_EQ(waiting, 16);
    for (int k = 0; k < 6; ++k) EXPECT_FALSE(app::MENU_COMMANDS[k].waits_for_release) << k;
}

// Quit runs while the button is still down; the turn presents its frame and
// the main loop ends before the next turn. x = 549 and y = 265 belong to it.
TEST(Menu, QuitPresentsItsFrameAndEndsTheLoop) {
    for (auto [x, y] : {std::pair<int16_t, int16_t>{549, 250}, {600, 265}, {639, 241}}) {
        Scripted io;
        io.step(560, 300);
        io.step(x, y, 0);
        io.step(x, y, L, 5);  // never released
        std::vector<Frame> frames;
        io.on_frame = [&](Scripted& s) { frames.push_back(s.shown_frame); };
        const int status = harness::run_program(io);
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(state::running, 0);
        EXPECT_FALSE(ended_by_script(io));
        EXPECT_EQ(io.calls.back(), "video.text_mode");
        // two passes of the menu, then the quitting turn's own present
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(frames[2], frames[1]);
    }
}

// Which of the two buttons beside a shared edge ran, told by the screen it
// showed: the help screen pauses three times between its lines, the credits
// screen once (650 ms each). Neither ends the program.
TEST(Menu, SharedEdgesByTheScreenTheyOpen) {
    struct Case {
        int16_t x, y;
        uint64_t paused_ms;
    } cases[] = {
        {548, 250, 3 * 650},  // left of the quit button: help
        {500, 265, 3 * 650},  // y = 265 is row 0: help, not credits
        {500, 266, 650},
        {549, 266, 650},      // x = 549 below row 0: the left column, credits
        {549, 289, 650},      // y = 289 is row 1: credits, not save
        {500, 289, 650},
    };
    for (const Case& c : cases) {
        Scripted io;
        io.step(560, 300);
        io.step(c.x, c.y, 0);
        io.step(c.x, c.y, L);
        io.step(c.x, c.y, 0, 2);
        io.step(460, 240, L);  // any button leaves the screen
        io.step(100, 100, 0, 3);
        harness::run_program(io);
        EXPECT_EQ(io.slept_ms, c.paused_ms) << c.x << "," << c.y;
        EXPECT_EQ(state::running, 1) << c.x << "," << c.y;
    }
}

// Commands 7 to 22 wait for the release of their button before they run;
// nothing is drawn meanwhile. Commands 1 to 6 run while it is held, and since
// the menu opens again at the next turn they run again at every turn.
TEST(Menu, WaitForReleaseOrNot) {
    struct Case {
        int16_t x, y;
        uint8_t button;
        bool waits;
    } cases[] = {
        {504, 341, L, true},   // 복사하기
        {594, 317, L, true},   // 이전타일
        {504, 437, R, true},   // 타일도배 with the right button
        {594, 269, L, false},  // 새작업
    };
    for (const Case& c : cases) {
        Scripted io;
        io.step(560, 300);
        io.step(c.x, c.y, 0);
        io.step(c.x, c.y, c.button, 40);
        io.step(c.x, c.y, 0);
        io.step(100, 100, 0, 3);
        int frames_while_held = 0;
        io.on_frame = [&](Scripted& s) { frames_while_held += s.buttons_held != 0; };
        harness::run_program(io);
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        if (c.waits)
            EXPECT_EQ(frames_while_held, 0);
        else
            EXPECT_GE(frames_while_held, 20);  // a turn runs it, the next opens the menu again
    }
}

// "새작업" runs while the button is held (it waits for no release); since the
// menu opens again at the next turn while the pointer stays on it, it runs
// again at every turn. Each run programs the display's colours anew, which
// counts the runs. y = 289 belongs to it, not to "불러오기" below.
TEST(Menu, NewWorkRunsAgainAtEveryTurnWhileHeld) {
    for (auto [x, y] : {std::pair<int16_t, int16_t>{594, 269}, {600, 289}}) {
        Scripted io;
        io.then([] {
            state::draw_mode = state::Line;
            state::left_colour = 5;
        });
        io.step(560, 300);
        io.step(x, y, 0);
        io.step(x, y, L, 20);
        io.step(x, y, 0);
        io.step(100, 100, 0, 2);
        int turns_held = 0;
        io.on_turn_end = [&](Scripted& s) { turns_held += s.buttons_held != 0; };
        harness::run_program(io);
        const auto programmings = std::count(io.dac_writes.begin(), io.dac_writes.end(),
                                             std::pair<uint16_t, uint8_t>{0x3C8, 0});
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_EQ(state::draw_mode, state::Point);
        EXPECT_EQ(state::left_colour, 0);
        EXPECT_GE(turns_held, 5);
        EXPECT_EQ(programmings, 1 + turns_held);  // start-up, then one run per turn
    }
}

// A right press anywhere but row 8 does nothing: the menu stays open.
TEST(Menu, RightPressOffRow8DoesNothing) {
    Scripted io;
    io.step(560, 300);
    io.step(594, 413, 0);
    io.step(594, 413, R, 10);
    int menu_frames = 0;
    io.on_frame = [&](Scripted& s) { menu_frames += s.buttons_held == R && panel_shown(s.shown_frame); };
    harness::run_program(io);
    EXPECT_EQ(menu_frames, 10);  // one pass per step, none waiting
    EXPECT_EQ(state::running, 1);
}

}  // namespace
