/*
 * Keeps the installed binding and sets the two hooks it runs.
 */
#include "platform/devices/devices.h"

namespace platform {

namespace {
Devices installed;
void (*last_step)() = nullptr;
}  // namespace

void install(const Devices& d) { installed = d; }
const Devices& devices() { return installed; }

void set_last_step(void (*step)()) { last_step = step; }

void set_pass_step(void (*step)()) { pass_step = step; }

void run_last_step() {
    void (*step)() = last_step;
    // Cleared before the call, so a step that itself ends the program is not run again.
    last_step = nullptr;
    if (step) step();
}

}  // namespace platform
