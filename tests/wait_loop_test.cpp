// The mouse's wait loops (platform/devices/devices.h): a run of queries with
// no frame shown between them waits before the query that follows
// MOUSE_WAIT_LOOP_QUERIES of them. WaitLoop is the count every binding
// keeps; the scripted binding moves on to its next step where the others
// sleep, so a wait loop of the system moves through a test's script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/mouse.h"
#include "platform/devices/devices.h"
#include "platform/scripted/scripted.h"

namespace {

using platform::MOUSE_WAIT_LOOP_QUERIES;
using platform::WaitLoop;
using platform::scripted::Scripted;

// 'q' a query, 'f' a frame shown; the answer has 'w' under each query that
// waits and '.' under every other event.
std::string waits_of(const std::string& events) {
    WaitLoop loop;
    std::string waits;
    for (char e : events) {
        if (e == 'f') {
            loop.end_run();
            waits += '.';
        } else {
            waits += loop.query_waits() ? 'w' : '.';
        }
    }
    return waits;
}

TEST(WaitLoop, TheQueryAfterARunOfEightWaitsAndANewRunBeginsAfterIt) {
    static_assert(MOUSE_WAIT_LOOP_QUERIES == 8, "the table below is written for 8");
    const struct {
        std::string events, waits;
    } cases[] = {
        {"qqqqqqqq", "........"},                               // a turn's worth: never waits
        {"qqqqqqqqq", "........w"},                             // the ninth in a row waits
        {"qqqqqqqqqqqqqqqqqq", "........w........w"},           // then eight more run free
        {"qqqqqqqqfqqqqqqqq", "................."},             // a frame ends the run
        {"qqqqqfqqqqqqqqq", "..............w"},                 // counted from the frame
        {"qqqqqqqqqfqqqqqqqqq", "........w.........w"},         // a frame after a wait
        {"ffqqqqqqqqqqfq", "..........w..."},
    };
    for (const auto& c : cases) EXPECT_EQ(waits_of(c.events), c.waits) << c.events;
}

// Steps 0, 1, 2, ... at x = 10, 20, 30, ...: the step a query reads.
int step_read(Scripted& io) {
    uint16_t buttons = 0, cx = 0, dx = 0;
    io.query(buttons, cx, dx);
    return cx / platform::MOUSE_UNITS_PER_PIXEL / 10 - 1;
}

TEST(WaitLoop, TheScriptedBindingMovesOnAStepWhereTheOthersWait) {
    // Queries from the start of the script; 'f' shows a frame. The step
    // each query reads, from 0.
    const struct {
        std::string events;
        std::vector<int> steps;
    } cases[] = {
        {"qqqqqqqq", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"qqqqqqqqqq", {0, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
        {"qqqqqqqqqqqqqqqqqq", {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}},
        {"qqfqq", {0, 0, 1, 1}},                                // a frame: the next step
        {"qqqqqfqqqqqqqqq", {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2}},
    };
    for (const auto& c : cases) {
        Scripted io;
        for (int i = 1; i <= 10; ++i) io.step(static_cast<int16_t>(10 * i), 0);
        std::vector<int> steps;
        for (char e : c.events) {
            if (e == 'f') {
                io.frame_complete();
            } else {
                steps.push_back(step_read(io));
            }
        }
        EXPECT_EQ(steps, c.steps) << c.events;
    }
}

TEST(WaitLoop, TheSystemsWaitForAReleaseGoesThroughTheHeldStepsAndStopsAtTheRelease) {
    // Held for `held` steps, then released for two: wait_button_release,
    // which queries and shows nothing, ends on the first released step.
    for (int held : {1, 3, 6}) {
        Scripted io;
        platform::install(io.devices());
        for (int i = 0; i < held + 2; ++i)
            io.step(static_cast<int16_t>(10 * (i + 1)), 0, i < held ? input::LEFT_BUTTON : 0);
        input::wait_button_release(input::LEFT_BUTTON);
        uint16_t buttons = 0, cx = 0, dx = 0;
        io.query(buttons, cx, dx);
        EXPECT_EQ(buttons, 0) << held;
        EXPECT_EQ(cx / platform::MOUSE_UNITS_PER_PIXEL, 10 * (held + 1)) << held;
    }
}

}  // namespace
