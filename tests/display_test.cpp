#include <gtest/gtest.h>

#include <vector>

#include "gfx/display.h"
#include "platform/scripted/scripted.h"

namespace {

using platform::scripted::ProgramEnded;
using platform::scripted::Scripted;

std::vector<uint8_t> numbered_frame() {
    std::vector<uint8_t> frame(307200);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 7 + i / 65536);
    return frame;
}

int status_of_init(Scripted& io) {
    platform::install(io.devices());
    try {
        gfx::init_svga();
    } catch (const ProgramEnded& e) {
        return e.status;
    }
    return -1;
}

TEST(PresentFrame, WindowPositionsByGranularity) {
    struct Case {
        uint16_t kb;
        std::vector<uint16_t> first, later;
    } cases[] = {
        {64, {1, 2, 3, 4}, {0, 1, 2, 3, 4}},
        {4, {16, 32, 48, 64}, {0, 16, 32, 48, 64}},
        {16, {4, 8, 12, 16}, {0, 4, 8, 12, 16}},
    };
    for (const auto& c : cases) {
        Scripted io;
        io.set_granularity_kb(c.kb);
        ASSERT_EQ(status_of_init(io), -1);
        const auto frame = numbered_frame();
        gfx::present_frame(frame.data());
        std::vector<uint16_t> first;
        for (auto [w, p] : io.window_moves) first.push_back(p);
        EXPECT_EQ(first, c.first) << c.kb << " KB";  // no call for bank 0 after the mode set
        io.window_moves.clear();
        gfx::present_frame(frame.data());
        std::vector<uint16_t> later;
        for (auto [w, p] : io.window_moves) later.push_back(p);
        EXPECT_EQ(later, c.later) << c.kb << " KB";
        EXPECT_EQ(std::vector<uint8_t>(io.shown_frame), frame);
    }
}

TEST(PresentFrame, LastBankCopiesOnly45056Bytes) {
    Scripted io;
    ASSERT_EQ(status_of_init(io), -1);
    std::fill(io.video_memory.begin(), io.video_memory.end(), 0xEE);
    const std::vector<uint8_t> frame(307200, 1);
    gfx::present_frame(frame.data());
    EXPECT_EQ(io.video_memory[307199], 1);
    EXPECT_EQ(io.video_memory[307200], 0xEE);  // the rest of bank 4's window is untouched
    EXPECT_EQ(io.video_memory[4 * 65536 + 65535], 0xEE);
}

TEST(InitSvga, WindowChoice) {
    struct Case {
        uint8_t a, b;
        int window;
    } cases[] = {
        {0x07, 0x00, 0}, {0x07, 0x07, 1}, {0x00, 0x05, 1}, {0x00, 0x00, 0}, {0x01, 0x03, 0},
    };
    for (const auto& c : cases) {
        Scripted io;
        io.set_window_attributes(c.a, c.b);
        ASSERT_EQ(status_of_init(io), -1);
        EXPECT_EQ(gfx::display_state.write_window, c.window) << int(c.a) << " " << int(c.b);
        const std::vector<uint8_t> frame(307200, 2);
        gfx::present_frame(frame.data());
        for (auto [w, p] : io.window_moves) EXPECT_EQ(w, c.window);
    }
}

TEST(InitSvga, UnavailableModeEndsWith255InTextMode) {
    auto no_signature = [](Scripted& io) { io.controller[0] = 'X'; };
    auto failed_set = [](Scripted& io) { io.set_mode_result = platform::VBE_STATUS_FAILED; };
    auto no_controller = [](Scripted& io) { io.controller_call_ok = false; };
    auto odd_granularity = [](Scripted& io) { io.set_granularity_kb(3); };
    for (auto setup : {+no_signature, +failed_set, +no_controller, +odd_granularity}) {
        Scripted io;
        setup(io);
        EXPECT_EQ(status_of_init(io), 255);
        EXPECT_TRUE(io.in_text_mode);
        EXPECT_EQ(io.console_output, "");
    }
}

TEST(WaitVerticalRetrace, EnteredDuringRetraceWaitsForTheNext) {
    Scripted io;
    platform::install(io.devices());
    io.now_us = 200;  // inside a retrace
    gfx::wait_vertical_retrace();
    EXPECT_GE(io.now_us, Scripted::REFRESH_US);
    EXPECT_LT(io.now_us % Scripted::REFRESH_US, Scripted::RETRACE_US);
    EXPECT_LT(io.now_us, Scripted::REFRESH_US + Scripted::RETRACE_US);
}

}  // namespace
