// tilekit: the command-line companion of the tile editor.
#include "platform/files/supplied_files.h"
#include "tilekit/commands.h"

int main(int argc, char** argv) {
    platform::note_program_location();
    return tilekit::run_reporting(std::vector<std::string>(argv + 1, argv + argc));
}
