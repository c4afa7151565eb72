// export and import with --format: a work to and from a console's tile
// data, palette memory, attributes and C header (tilekit/console_formats.h).
#pragma once

#include <string>

#include "tilekit/arguments.h"

namespace tilekit {

int export_console(const Arguments& a);
int import_console(const Arguments& a);

// Wrong usage when an option of the console formats is given to `command`.
void reject_console_options(const Arguments& a, const char* command);

// What `tilekit help COMMAND` adds for the console formats: "" for a
// command other than export and import.
std::string console_help(const std::string& command);

}  // namespace tilekit
