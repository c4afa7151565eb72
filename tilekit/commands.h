// The tilekit commands. Each works on a Work of its own and needs no device;
// it returns its exit status or throws a Refusal.
#pragma once

#include <string>
#include <vector>

namespace tilekit {

int run_command_line(const std::vector<std::string>& args);
const char* usage_text();

}  // namespace tilekit
