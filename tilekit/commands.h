// The tilekit commands over the editor's state. Each returns its exit status
// or throws a Refusal; a DAC device must be installed (the colour allocation
// programs it).
#pragma once

#include <string>
#include <vector>

namespace tilekit {

int run_command_line(const std::vector<std::string>& args);

}  // namespace tilekit

namespace tilekit {
const char* usage_text();
}
