/*
 * Runs the command line and turns exceptions into an exit status and a message on stderr; Refusal
 * is caught before its base std::exception, so that its own status survives.
 */
#include <cstdio>
#include <exception>

#include "tilekit/commands.h"
#include "tilekit/refusal.h"

namespace tilekit {

int run_reporting(const std::vector<std::string>& args) {
    try {
        return run_command_line(args);
    } catch (const Refusal& refusal) {
        std::fprintf(stderr, "tilekit: %s\n", refusal.what());
        if (refusal.status == STATUS_USAGE) std::fprintf(stderr, "%s", usage_text(args).c_str());
        return refusal.status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tilekit: %s\n", error.what());
        return STATUS_REFUSED;
    }
}

}  // namespace tilekit
