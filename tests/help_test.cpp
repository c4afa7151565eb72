#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/screens/help.h"
#include "gfx/draw.h"
#include "gfx/johab.h"
#include "gfx/text.h"
#include "input/mouse.h"
#include "platform/scripted/scripted.h"
#include "state/state.h"
#include "support/harness.h"
#include "support/image.h"

namespace {

using platform::scripted::ProgramEnded;
using platform::scripted::Scripted;
using Screen = std::vector<uint8_t>;

struct Line {
    int16_t y;
    const char* text;
};

struct TextScreen {
    const char* name;
    void (*show)();
    std::vector<Line> lines;
};

const TextScreen SCREENS[] = {
    {"help",
     app::show_help,
     {{30, "도움말이라...."_johab},
      {50, "알아서 하슈..."_johab},
      {70, "그런데.. SVGA 테스트좀 해주세요..(안되면 메일주세요.^^;)"_johab},
      {110, "아무 마우스버튼이나....(키 누르면 포맷됨)"_johab}}},
    {"credits",
     app::show_credits,
     {{30, "알아서 뭐하시게요?"_johab}, {90, "아무 마우스버튼이나....(키 누르면 포맷됨)"_johab}}},
};

// The first `count` lines of a screen, drawn here with the texts it must show.
Screen reference(const TextScreen& screen, size_t count) {
    Screen s(gfx::SCREEN_SIZE, 0);
    for (size_t i = 0; i < count; ++i)
        gfx::draw_text(10, screen.lines[i].y, screen.lines[i].text, 255, 0, s.data());
    return s;
}

bool has_ink(const Screen& s) {
    for (uint8_t v : s)
        if (v) return true;
    return false;
}

constexpr int16_t X = 200, Y = 300;  // where the pointer is moved by the script

// Runs one screen over what the menu left and tells whether it returned
// (false: still waiting when the script ran out).
bool show(const TextScreen& screen) {
    gfx::clear_frame(7, state::FrameBuffer);  // the screen the menu left
    try {
        screen.show();
        return true;
    } catch (const ProgramEnded&) {
        return false;
    }
}

TEST(TextScreens, LinesAppearOneByOneWithPauses) {
    for (const TextScreen& screen : SCREENS) {
        SCOPED_TRACE(screen.name);
        Scripted io;
        harness::start_without_running(io);
        std::vector<uint64_t> times;
        std::vector<bool> matches;
        io.on_frame = [&](Scripted& d) {
            times.push_back(d.now_us);
            matches.push_back(d.shown_frame == reference(screen, times.size()));
        };
        io.step(X, Y);
        io.step(X, Y, input::RIGHT_BUTTON);
        const uint64_t start = io.now_us;
        ASSERT_TRUE(show(screen));
        ASSERT_TRUE(has_ink(reference(screen, screen.lines.size()))) << "fonts not loaded";

        const size_t n = screen.lines.size();
        ASSERT_EQ(times.size(), n);  // one frame per line, no cursor drawn
        for (size_t i = 0; i < n; ++i) EXPECT_TRUE(matches[i]) << "frame " << i;
        for (size_t i = 1; i < n; ++i) EXPECT_GE(times[i] - times[i - 1], 650000u);
        EXPECT_GE(times.back() - start, (n - 1) * 650000u);
        EXPECT_EQ(io.slept_ms, (n - 1) * 650u);  // nothing pauses after the last line
    }
}

TEST(TextScreens, EitherButtonEndsTheScreen) {
    const uint8_t none = 0;
    for (const TextScreen& screen : SCREENS)
        for (uint8_t button : {input::LEFT_BUTTON, input::RIGHT_BUTTON,
                               uint8_t(input::LEFT_BUTTON | input::RIGHT_BUTTON), none}) {
            SCOPED_TRACE(std::string(screen.name) + " buttons " + std::to_string(button));
            Scripted io;
            harness::start_without_running(io);
            io.step(X, Y, 0, 4);  // nothing pressed for a while
            bool pressed = false;
            io.then([&] { pressed = true; });
            io.step(X, Y, button);
            EXPECT_EQ(show(screen), button != none);
            EXPECT_TRUE(pressed);
            EXPECT_EQ(io.frames_shown, static_cast<int>(screen.lines.size()));
        }
}

TEST(TextScreens, HoldingTheLeftButtonDelaysTheScreen) {
    for (const TextScreen& screen : SCREENS) {
        SCOPED_TRACE(screen.name);
        Scripted io;
        harness::start_without_running(io);
        io.step(X, Y, input::LEFT_BUTTON, 3);  // still held from the menu click
        int frames_at_release = -1;
        uint8_t pixel_at_release = 0;
        io.then([&] {
            frames_at_release = io.frames_shown;
            pixel_at_release = state::FrameBuffer[0];
        });
        io.step(X, Y);
        io.step(X, Y, input::RIGHT_BUTTON);
        EXPECT_TRUE(show(screen));
        EXPECT_EQ(frames_at_release, 0);
        EXPECT_EQ(pixel_at_release, 7);  // not even cleared yet
        EXPECT_EQ(io.frames_shown, static_cast<int>(screen.lines.size()));
    }
}

TEST(TextScreens, PointerStandsAt460_240BeforeAndAfter) {
    for (const TextScreen& screen : SCREENS) {
        SCOPED_TRACE(screen.name);
        Scripted io;
        harness::start_without_running(io);
        io.calls.clear();
        std::vector<std::string> calls_at_first_read;
        io.then([&] { calls_at_first_read = io.calls; });
        io.step(10, 10);
        io.step(600, 20, input::LEFT_BUTTON);
        EXPECT_TRUE(show(screen));
        const std::vector<std::string> once = {"mouse.set_position 3680 1920"};
        const std::vector<std::string> twice = {once[0], once[0]};
        EXPECT_EQ(calls_at_first_read, once);
        EXPECT_EQ(io.calls, twice);
        EXPECT_EQ(io.driver_x, 460 * 8);
        EXPECT_EQ(io.driver_y, 240 * 8);
    }
}

// TILESMITH_WRITE_SCREENSHOTS=<dir> writes both screens as they end.
TEST(TextScreens, Screenshots) {
    const char* dir = std::getenv("TILESMITH_WRITE_SCREENSHOTS");
    if (!dir || !*dir) GTEST_SKIP() << "TILESMITH_WRITE_SCREENSHOTS not set";
    for (const TextScreen& screen : SCREENS) {
        Scripted io;
        harness::start_without_running(io);
        io.step(X, Y);
        io.step(X, Y, input::RIGHT_BUTTON);
        EXPECT_TRUE(show(screen));
        image::Indexed shot{640, 480, io.shown_frame, image::palette_from_dac(io.dac_table)};
        EXPECT_TRUE(image::write_png(std::string(dir) + "/" + screen.name + ".png", shot));
    }
}

}  // namespace
