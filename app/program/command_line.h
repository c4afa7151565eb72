// The command line of the desktop program:
//
//   tilesmith [--lang en|ko] [FILE]
//   tilesmith --help
//   tilesmith --version
//
// "--" ends the options, so that a FILE may begin with "-".
#pragma once

#include <cstdio>
#include <string>

namespace app {

inline constexpr int EXIT_USAGE = 2;

struct CommandLine {
    enum Action { Run, Help, Version, Wrong } action = Run;
    std::string file;   // Run: the tile file to start with
    bool file_given = false;  // a FILE was given, also an empty one
    std::string language;  // --lang: "" to follow the environment
    std::string error;  // Wrong: what was wrong, for the line before the usage
};

CommandLine parse_command_line(int argc, const char* const* argv);

// The whole help, man-style: synopsis, description, options, files, exit
// status. The usage alone is its first lines.
std::string help_text();
std::string usage_text();
std::string version_text();

// Writes the text (the help, the version) to `out` and flushes it; a write
// that fails (a full disk, stdout closed) is told on stderr, as coreutils
// tell it. The exit status: 0, or 1 after a failure.
int print_text(std::FILE* out, const std::string& text);

}  // namespace app
