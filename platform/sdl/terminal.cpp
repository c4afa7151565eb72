// The console in text mode, when no window is shown: one key from the
// terminal, unbuffered and unechoed, or the end of the input.
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/sdl/shared.h"

namespace platform::sdl {

int read_terminal_key() {
    std::fflush(stdout);
    termios saved, raw;
    const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (tty) {
        raw = saved;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    unsigned char c = 0;
    ssize_t got;
    for (;;) {
        got = ::read(STDIN_FILENO, &c, 1);
        if (got >= 0 || errno != EINTR) break;
        // A signal that ends the program leaves the terminal as it was.
        if (tty) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        end_if_signalled();
        if (tty) tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    if (tty) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return got == 1 ? c : KEY_END_OF_INPUT;
}

}  // namespace platform::sdl
