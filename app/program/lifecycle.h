// Start-up, main loop and shut-down of the editor.
#pragma once

namespace app {

struct ProgramOptions {
    // A tile file to start with, loaded as the load command loads it;
    // nullptr for none.
    const char* file = nullptr;
    // The recovery copy of unsaved work (app/recovery/recovery.h): the programs',
    // the desktop's and the browser's, not the tests'.
    bool recovery_copies = false;
};

// Runs the whole program over the installed devices; returns the exit status.
int run_program(const ProgramOptions& options = {});

// After each turn of the main loop, and each pass of a screen that paints
// (the seamless preview): the window title follows the work's saved state.
// (The recovery copy needs no call: its schedule is the binding's pass step,
// run in every loop.)
void keep_work_safe();

}  // namespace app
