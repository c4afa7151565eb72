// Ending the program: from the system device, from the window's close
// request, and from the signals that ask a program to end (SIGTERM, SIGHUP
// at a logout, SIGINT). A signal's handler only notes it; the binding looks
// at the note at its next pump or wait, whichever loop of the editor is
// running, and ends the program there, on the main thread, the way a closed
// window does.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/sdl/shared.h"

namespace platform::sdl {

namespace {

volatile sig_atomic_t ending_signal = 0;

void note_signal(int signal_number) { ending_signal = signal_number; }

// Ended by a signal, the program ends as that signal would have ended it,
// once the last step is done: the shell or the session sees why (status
// 128 + the signal's number), and a script stopped by Ctrl+C stops too.
[[noreturn]] void exit_after_signal(int signal_number) {
    run_last_step();
    hide_window();
    std::fflush(stdout);
    std::fflush(stderr);
    signal(signal_number, SIG_DFL);
    raise(signal_number);
    _exit(128 + signal_number);
}

}  // namespace

// Without SA_RESTART, so that a blocking read in text mode returns. A
// signal that was ignored when the program started (nohup, a background
// job's SIGINT) stays ignored.
void catch_ending_signals() {
    struct sigaction note {};
    note.sa_handler = note_signal;
    sigemptyset(&note.sa_mask);
    for (const int s : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction before {};
        if (sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(s, &note, nullptr);
    }
}

void end_if_signalled() {
    if (const int s = ending_signal) exit_after_signal(s);
}

// The window goes with the process: the X server destroys it when the
// connection closes. Tearing SDL down here (SDL_DestroyWindow, SDL_Quit)
// would race SDL's own wake-up message, sent over its second X connection to
// the window while a wait dispatched the last event: when the server handles
// it after the window is gone, Xlib reports BadWindow at SDL_Quit, prints it
// and ends the process with status 1.
void exit_program(int status) {
    run_last_step();
    hide_window();
    std::fflush(stdout);
    std::exit(status);
}

namespace {

class System final : public SystemDevice {
public:
    [[noreturn]] void end_program(int status) override { exit_program(status); }
    void set_title(const char* title) override { set_window_title(title); }
};

System ending;

}  // namespace

SystemDevice& system_device() { return ending; }

}  // namespace platform::sdl
