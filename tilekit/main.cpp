// tilekit: the command-line companion of the tile editor.
#include <cstdio>
#include <exception>

#include "platform/files/supplied_files.h"
#include "tilekit/commands.h"
#include "tilekit/refusal.h"

int main(int argc, char** argv) {
    platform::note_program_location();
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return tilekit::run_command_line(args);
    } catch (const tilekit::Refusal& refusal) {
        std::fprintf(stderr, "tilekit: %s\n", refusal.what());
        if (refusal.status == tilekit::STATUS_USAGE) std::fprintf(stderr, "%s", tilekit::usage_text(args).c_str());
        return refusal.status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tilekit: %s\n", error.what());
        return tilekit::STATUS_REFUSED;
    }
}
