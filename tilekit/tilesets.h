// The descriptions of a sheet that map editors and engines read beside it:
// a Tiled tileset (.tsx) and a Godot 4 TileSet resource (.tres). Both take
// exactly the 16 x 16 tiles: an extruded cell's border counts as margin and
// spacing to them (engine_margin, engine_spacing).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tilekit/layout.h"

namespace tilekit {

struct SheetFacts {
    std::string name;  // the tileset's name, the work's file name without its extension
    Grid grid;
    Layout layout;
    int tiles = 0;
};

// The one escaping of names in every file that map editors and engines read
// (the tilesets here, the maps of tilekit/map_export.h): text for an XML
// attribute, and a quoted string of Godot's text format. A name the format
// cannot carry (not UTF-8; in XML a control character other than tab and
// line ends) is refused: `what` names the name and `file` the kind of file
// in the message.
std::string xml_attribute(const std::string& text, const char* what, const char* file = "a Tiled tileset");
std::string godot_string(const std::string& text, const char* what, const char* file = "a Godot TileSet");

// The sheet's path as a file at `from` names it: relative to from's folder
// (both resolved through links first), or absolute when no relative path
// leads there.
std::string path_relative_to(const std::string& sheet, const std::string& from);

// How a .tres at `tres` names the sheet. Inside a Godot project (the nearest
// folder at or above the .tres that holds a project.godot) it is res:// and
// the path from that folder, as Godot writes it; elsewhere a path relative
// to the .tres, which Godot takes as well. `outside_project` is set when a
// project is found but the sheet lies outside it, where Godot cannot load it.
struct GodotPath {
    std::string path;
    bool outside_project = false;
};
GodotPath godot_sheet_path(const std::string& sheet, const std::string& tres);

// The names go in as they are, escaped where the format needs it. A name
// that is not UTF-8, or (in a .tsx) that holds a control character XML 1.0
// cannot carry, is refused with a message that names it.

// <tileset> with its <image>, naming the sheet by `image`.
std::vector<uint8_t> tiled_tileset(const std::string& image, const SheetFacts& facts);

// A TileSet of one TileSetAtlasSource on the texture at `texture_path`, one
// atlas tile COLUMN:ROW per tile of the work.
std::vector<uint8_t> godot_tileset(const std::string& texture_path, const SheetFacts& facts);

}  // namespace tilekit
