// The clock: the monotonic time every wait of the binding is measured on,
// pauses that keep handling the window's events, and the seed.
#include <cerrno>
#include <ctime>

#include "platform/sdl/shared.h"

namespace platform::sdl {

// Reads CLOCK_MONOTONIC as a single count of nanoseconds; sleep_until takes its deadline on that
// same count, and Clock builds its pauses and ticks on the two.
int64_t now_ns() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void sleep_until(int64_t when_ns) {
    timespec t;
    t.tv_sec = static_cast<time_t>(when_ns / 1'000'000'000);
    t.tv_nsec = static_cast<long>(when_ns % 1'000'000'000);
    // The deadline is absolute, so a sleep interrupted by a signal resumes with the same t and
    // ends no later for it.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

namespace {

class Clock final : public ClockDevice {
public:
    void pause_ms(uint32_t milliseconds) override {
        const int64_t end = now_ns() + static_cast<int64_t>(milliseconds) * 1'000'000;
        for (int64_t now = now_ns(); now < end; now = now_ns()) {
            if (!window.shown) {
                sleep_until(end);
                continue;
            }
            // Rounded up, so that 200,000 ns left asks for 1 ms and not 0; an early return only
            // brings another turn of the loop.
            const int remaining_ms = static_cast<int>((end - now + 999'999) / 1'000'000);
            wait_and_handle(remaining_ms);
        }
        pump();
    }

    uint32_t random_seed() override {
        return static_cast<uint32_t>(std::time(nullptr)) ^ static_cast<uint32_t>(now_ns());
    }

    // Wraps to 0 after 2^32 ms, about 49.7 days.
    uint32_t ticks_ms() override { return static_cast<uint32_t>(now_ns() / 1'000'000); }
};

Clock monotonic_clock;

}  // namespace

ClockDevice& clock_device() { return monotonic_clock; }

}  // namespace platform::sdl
