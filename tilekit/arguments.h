// tilekit's command line after the command's name: file names and options,
// each option checked for its own range. Which options a command takes is
// the command's to say (reject).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tilekit/layout.h"

namespace tilekit {

struct Arguments {
    std::vector<std::string> operands;
    Layout layout;
    bool layout_given = false;
    std::optional<int> transparent;
    std::optional<std::string> tsx, godot, palette_from, apply;
    // The console formats (tilekit/console_commands.h).
    std::optional<std::string> format, order, palettes, attributes, c_header;
    // The map's options: split's --flips, export's map files.
    bool flips = false;
    std::optional<std::string> tmx, tscn, csv;
};

// Everything from args[from] on; wrong usage for an unknown option or a
// value out of range.
Arguments parse_arguments(const std::vector<std::string>& args, size_t from);

// Wrong usage unless there are exactly `count` file names.
void expect_operands(const Arguments& a, size_t count, const char* command);
// Wrong usage when an option the command does not take was given.
void reject(bool present, const char* option, const char* command);

}  // namespace tilekit
