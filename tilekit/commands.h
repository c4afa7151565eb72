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

// run_command_line as the program runs it (tilekit/main.cpp, and the web
// page's tilekit/page_commands.cpp): a refusal or another error is printed
// on stderr after "tilekit: ", a wrong usage followed by its usage, and
// becomes the exit status.
int run_reporting(const std::vector<std::string>& args);

}  // namespace tilekit
