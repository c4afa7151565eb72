// Palette files that other tools exchange: GIMP .gpl, JASC .pal, .hex (one
// rrggbb a line) and Adobe .act.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/state.h"

namespace tilekit {

enum class PaletteFormat { Gpl, Jasc, Hex, Act };

// By the file's extension, in any case; a wrong usage for any other.
PaletteFormat palette_format(const std::string& path);

std::vector<uint8_t> write_palette(PaletteFormat format, const state::Rgb* colours, int count,
                                   const std::string& name);
// Every entry the file holds, in order; refuses a file that breaks its
// format's rules, with `name` and the line in the message.
std::vector<state::Rgb> read_palette(PaletteFormat format, const std::vector<uint8_t>& bytes,
                                      const std::string& name);

}  // namespace tilekit
