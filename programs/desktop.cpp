// The program: the editor over the SDL2 binding, with its command line.
#include <cstdio>

#include "app/command_line.h"
#include "app/lifecycle.h"
#include "platform/files/supplied_files.h"
#include "platform/sdl/sdl_binding.h"

int main(int argc, char** argv) {
    const app::CommandLine line = app::parse_command_line(argc, argv);
    switch (line.action) {
        case app::CommandLine::Help:
            std::fputs(app::help_text().c_str(), stdout);
            return 0;
        case app::CommandLine::Version:
            std::fputs(app::version_text().c_str(), stdout);
            return 0;
        case app::CommandLine::Wrong:
            std::fprintf(stderr, "tilesmith: %s\n%s", line.error.c_str(), app::usage_text().c_str());
            return app::EXIT_USAGE;
        case app::CommandLine::Run:
            break;
    }
    platform::note_program_location();
    platform::sdl::install_sdl_binding();
    app::ProgramOptions options;
    options.file = line.file.empty() ? nullptr : line.file.c_str();
    options.recovery_copies = true;
    return app::run_program(options);
}
