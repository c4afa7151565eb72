// How a command gives up: a refused input or a failed output (status 1), or
// a command line that makes no sense (status 2). main prints the message.
#pragma once

#include <stdexcept>
#include <string>

namespace tilekit {

inline constexpr int STATUS_REFUSED = 1;
inline constexpr int STATUS_USAGE = 2;

struct Refusal : std::runtime_error {
    int status;
    explicit Refusal(const std::string& message, int exit_status = STATUS_REFUSED)
        : std::runtime_error(message), status(exit_status) {}
};

[[noreturn]] inline void refuse(const std::string& message) { throw Refusal(message); }
[[noreturn]] inline void usage_error(const std::string& message) { throw Refusal(message, STATUS_USAGE); }

}  // namespace tilekit
