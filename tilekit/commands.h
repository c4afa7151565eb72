// The tilekit commands. Each works on a Work of its own and needs no device;
// it returns its exit status or throws a Refusal.
#pragma once

#include <string>
#include <vector>

namespace tilekit {

int run_command_line(const std::vector<std::string>& args);
// The usage printed after a wrong command line: that of the command named
// first, or of every command.
std::string usage_text(const std::vector<std::string>& args);

}  // namespace tilekit
