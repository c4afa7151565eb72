// What tilekit says about itself: the page of --help, each command's own
// help, and the usage printed after a wrong command line.
#pragma once

#include <string>

namespace tilekit {

// True for the names of tilekit's commands (info, export, import, palette).
bool is_command(const std::string& name);

// The usage of every command and a summary of each.
std::string whole_help();
// One command's usage and options; whole_help() for a name that is not a
// command.
std::string command_help(const std::string& command);
// The usage lines alone: those of `command`, or of every command when it is
// not one.
std::string usage_of(const std::string& command);

}  // namespace tilekit
