// The program: the editor over the SDL2 binding, with its command line.
#include <cstdio>

#include "app/program/command_line.h"
#include "app/language/language.h"
#include "app/program/lifecycle.h"
#include "platform/files/supplied_files.h"
#include "platform/sdl/sdl_binding.h"

int main(int argc, char** argv) {
    const app::CommandLine line = app::parse_command_line(argc, argv);
    switch (line.action) {
        case app::CommandLine::Help:
            return app::print_text(stdout, app::help_text());
        case app::CommandLine::Version:
            return app::print_text(stdout, app::version_text());
        case app::CommandLine::Wrong:
            std::fprintf(stderr, "tilesmith: %s\n%s", line.error.c_str(), app::usage_text().c_str());
            return app::EXIT_USAGE;
        case app::CommandLine::Run:
            break;
    }
    platform::note_program_location();
    app::start_language(line.language);
    platform::sdl::install_sdl_binding();
    app::ProgramOptions options;
    // An empty FILE is a name like any other, and is told as unusable.
    options.file = line.file_given ? line.file.c_str() : nullptr;
    options.recovery_copies = true;
    return app::run_program(options);
}
