#include "app/program/command_line.h"

#include <cerrno>
#include <cstring>

#include "app/language/language.h"

#ifndef TILESMITH_VERSION
#define TILESMITH_VERSION "unknown"
#endif

namespace app {

namespace {

CommandLine wrong(const std::string& error) {
    CommandLine line;
    line.action = CommandLine::Wrong;
    line.error = error;
    return line;
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv) {
    CommandLine line;
    bool options = true;
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (options && std::strcmp(a, "--") == 0) {
            options = false;
        } else if (options && std::strcmp(a, "--help") == 0) {
            if (line.action == CommandLine::Run) line.action = CommandLine::Help;
        } else if (options && std::strcmp(a, "--version") == 0) {
            if (line.action == CommandLine::Run) line.action = CommandLine::Version;
        } else if (options && (std::strcmp(a, "--lang") == 0 || std::strncmp(a, "--lang=", 7) == 0)) {
            const char* value = a[6] == '=' ? a + 7 : (i + 1 < argc ? argv[++i] : nullptr);
            if (!value) return wrong("--lang needs a language (en or ko)");
            if (!known_language(value)) return wrong(std::string("unknown language '") + value + "' for --lang");
            line.language = value;
        } else if (options && a[0] == '-' && a[1] != 0) {
            return wrong(std::string("unknown option '") + a + "'");
        } else if (++files > 1) {
            return wrong(std::string("only one FILE may be given; '") + a + "' is a second");
        } else {
            line.file = a;
            line.file_given = true;
        }
    }
    if (line.action != CommandLine::Run) {
        line.file.clear();
        line.file_given = false;
        line.language.clear();
    }
    return line;
}

std::string usage_text() {
    return "Usage: tilesmith [--lang LANGUAGE] [FILE]\n"
           "       tilesmith --help | --version\n";
}

std::string help_text() {
    return usage_text() +
           "\n"
           "A full-screen, mouse-driven editor of 16 x 16 tiles of 8-bit colour indices,\n"
           "shown in a window. Rest the pointer on the menu box for the command menu.\n"
           "\n"
           "  FILE        start with this tile file loaded, as the load command loads it;\n"
           "              any path. A file that is missing, a directory, unreadable or\n"
           "              damaged is told on stderr and in the window, and the editor\n"
           "              starts with a new work.\n"
           "  --lang LANGUAGE\n"
           "              the interface's language: en (English) or ko (the original\n"
           "              Korean); without it, LANGUAGE, LC_ALL, LC_MESSAGES and LANG\n"
           "              choose, as for every gettext program (C, POSIX, unset and\n"
           "              ko* give Korean, en* English)\n"
           "  --help      print this help and exit\n"
           "  --version   print the version and exit\n"
           "  --          end of the options: the next argument is FILE\n"
           "\n"
           "Recovery copies: while the work has unsaved changes, a copy of it is kept in\n"
           "$XDG_STATE_HOME/tilesmith/recovery/ (~/.local/state/tilesmith/recovery/ when\n"
           "unset), written within 5 seconds of a change and once more on every way out\n"
           "(quit, closing the window, SIGTERM, SIGHUP, SIGINT), named on stderr; new\n"
           "work or a load over unsaved changes keeps their copy too. A save or an exit\n"
           "without unsaved changes removes the copy of that run; copies of other runs\n"
           "stay, but for a copy opened and saved under another name. At start the\n"
           "newest is named on stderr; open it with: tilesmith PATH\n"
           "\n"
           "Ctrl+O, Ctrl+Shift+S and Ctrl+I open and save anywhere through the desktop's\n"
           "file chooser (the freedesktop portal); without one they ask with the name box.\n"
           "Files dropped on the window are opened. F11: fullscreen; Ctrl+plus, Ctrl+minus:\n"
           "a whole scale larger or smaller. The window's state is kept in\n"
           "$XDG_CONFIG_HOME/tilesmith/window.conf; works opened or saved are added to\n"
           "$XDG_DATA_HOME/recently-used.xbel.\n"
           "\n"
           "STAND.PAL, HFONT.FNT and EFONT.FNT are looked up in the current directory,\n"
           "beside the program, in $XDG_DATA_HOME/tilesmith and in the installed data\n"
           "directory.\n"
           "\n"
           "Exit status: 0 after quit, a closed window, --help or --version; 1 when\n"
           "--help or --version cannot write its text; 2 for a wrong command line or\n"
           "too little memory; 255 when no display can be opened; after SIGTERM, SIGHUP\n"
           "or SIGINT the program ends as by that signal, once the recovery copy is\n"
           "written.\n"
           "\n"
           "See tilesmith(1) and the user guide.\n";
}

std::string version_text() { return "tilesmith " TILESMITH_VERSION "\n"; }

int print_text(std::FILE* out, const std::string& text) {
    errno = 0;
    const bool written = std::fputs(text.c_str(), out) >= 0;
    if (std::fflush(out) == 0 && written && !std::ferror(out)) return 0;
    const int error = errno;
    std::fprintf(stderr, "tilesmith: write error%s%s\n", error ? ": " : "", error ? std::strerror(error) : "");
    return 1;
}

}  // namespace app
