#include "tilekit/tilesets.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tilekit {

namespace fs = std::filesystem;

namespace {

fs::path resolved(const std::string& path) { return fs::weakly_canonical(fs::absolute(path)); }

}  // namespace

std::string xml_escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += static_cast<unsigned char>(c) < 0x20 ? '_' : c;
        }
    }
    return out;
}

// A string of Godot's text format: quotes and backslashes escaped, control
// characters as \uXXXX, all other bytes (UTF-8 included) as they are.
std::string godot_string(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

namespace {

std::string vector2i(int x, int y) { return "Vector2i(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

bool leaves(const fs::path& relative) { return relative.empty() || *relative.begin() == ".."; }

}  // namespace

std::string path_relative_to(const std::string& sheet, const std::string& from) {
    const fs::path to = resolved(sheet);
    const fs::path relative = to.lexically_relative(resolved(from).parent_path());
    return (relative.empty() ? to : relative).generic_string();
}

GodotPath godot_sheet_path(const std::string& sheet, const std::string& tres) {
    const fs::path to = resolved(sheet);
    std::error_code error;
    for (fs::path dir = resolved(tres).parent_path();; dir = dir.parent_path()) {
        if (fs::is_regular_file(dir / "project.godot", error)) {
            const fs::path inside = to.lexically_relative(dir);
            if (!leaves(inside)) return {"res://" + inside.generic_string(), false};
            return {path_relative_to(sheet, tres), true};
        }
        if (dir == dir.parent_path()) break;
    }
    return {path_relative_to(sheet, tres), false};
}

std::vector<uint8_t> tiled_tileset(const std::string& image, const SheetFacts& f) {
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<tileset version=\"1.10\" tiledversion=\"1.10.2\" name=\"" + xml_escaped(f.name) +
        "\" tilewidth=\"16\" tileheight=\"16\" spacing=\"" + std::to_string(engine_spacing(f.layout)) +
        "\" margin=\"" + std::to_string(engine_margin(f.layout)) + "\" tilecount=\"" + std::to_string(f.tiles) +
        "\" columns=\"" + std::to_string(f.grid.columns) + "\">\n"
        " <image source=\"" + xml_escaped(image) + "\" width=\"" + std::to_string(f.grid.width) + "\" height=\"" +
        std::to_string(f.grid.height) + "\"/>\n"
        "</tileset>\n";
    return {text.begin(), text.end()};
}

std::vector<uint8_t> godot_tileset(const std::string& texture_path, const SheetFacts& f) {
    const int margin = engine_margin(f.layout), separation = engine_spacing(f.layout);
    // One external and one internal resource, plus the file itself.
    std::string text =
        "[gd_resource type=\"TileSet\" load_steps=3 format=3]\n"
        "\n"
        "[ext_resource type=\"Texture2D\" path=" + godot_string(texture_path) + " id=\"1_sheet\"]\n"
        "\n"
        "[sub_resource type=\"TileSetAtlasSource\" id=\"TileSetAtlasSource_1\"]\n"
        "resource_name = " + godot_string(f.name) + "\n"
        "texture = ExtResource(\"1_sheet\")\n"
        "margins = " + vector2i(margin, margin) + "\n"
        "separation = " + vector2i(separation, separation) + "\n"
        "texture_region_size = " + vector2i(CELL, CELL) + "\n";
    for (int t = 0; t < f.tiles; ++t)
        text += std::to_string(t % f.grid.columns) + ":" + std::to_string(t / f.grid.columns) + "/0 = 0\n";
    text +=
        "\n"
        "[resource]\n"
        "tile_size = " + vector2i(CELL, CELL) + "\n"
        "sources/0 = SubResource(\"TileSetAtlasSource_1\")\n";
    return {text.begin(), text.end()};
}

}  // namespace tilekit
