// Start-up, main loop and shut-down of the editor.
#pragma once

namespace app {

// Runs the whole program over the installed devices; returns the exit status.
int run_program();

}  // namespace app
