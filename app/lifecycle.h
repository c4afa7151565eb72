// Start-up, main loop and shut-down of the editor.
#pragma once

namespace app {

struct ProgramOptions {
    // A tile file to start with, loaded as the load command loads it;
    // nullptr for none.
    const char* file = nullptr;
    // The recovery copy of unsaved work (app/recovery.h): the programs',
    // the desktop's and the browser's, not the tests'.
    bool recovery_copies = false;
};

// Runs the whole program over the installed devices; returns the exit status.
int run_program(const ProgramOptions& options = {});

}  // namespace app
