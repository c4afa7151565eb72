#include "tilekit/map_export.h"

#include <charconv>

#include "tilekit/tilesets.h"

namespace tilekit {

namespace {

void append_number(std::string& out, long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// Rows of comma-separated numbers, value(cell) each; `row_end` after every
// row but the last, which ends in `last_end`.
template <typename Value>
void number_rows(std::string& out, const state::TileMap& m, Value value, const char* row_end, const char* last_end) {
    for (int row = 0; row < m.height; ++row) {
        for (int column = 0; column < m.width; ++column) {
            if (column > 0) out += ',';
            append_number(out, value(m.at(column, row)));
        }
        out += row + 1 < m.height ? row_end : last_end;
    }
}

void put16(std::vector<uint8_t>& out, int value) {
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t((value >> 8) & 0xFF));
}

std::string base64(const std::vector<uint8_t>& bytes) {
    static constexpr char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t left = bytes.size() - at;
        const uint32_t v = uint32_t(bytes[at]) << 16 | (left > 1 ? uint32_t(bytes[at + 1]) << 8 : 0) |
                           (left > 2 ? uint32_t(bytes[at + 2]) : 0);
        out += DIGITS[v >> 18];
        out += DIGITS[(v >> 12) & 63];
        out += left > 1 ? DIGITS[(v >> 6) & 63] : '=';
        out += left > 2 ? DIGITS[v & 63] : '=';
    }
    return out;
}

// Godot refuses these in a node's name.
std::string node_name(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (c == '.' || c == ':' || c == '@' || c == '/' || c == '"' || c == '%') c = '_';
    return out.empty() ? "map" : out;
}

std::vector<uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

std::vector<uint8_t> tiled_map(const state::TileMap& m, const std::string& tsx, const std::string& name) {
    const std::string width = std::to_string(m.width), height = std::to_string(m.height);
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<map version=\"1.10\" tiledversion=\"1.10.2\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" +
        width + "\" height=\"" + height +
        "\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\" nextlayerid=\"2\" nextobjectid=\"1\">\n"
        " <tileset firstgid=\"1\" source=\"" + xml_attribute(tsx, "the tileset's path", "a Tiled map") + "\"/>\n"
        " <layer id=\"1\" name=\"" + xml_attribute(name, "the layer's name", "a Tiled map") + "\" width=\"" + width + "\" height=\"" + height + "\">\n"
        "  <data encoding=\"csv\">\n";
    text.reserve(text.size() + size_t(m.width) * m.height * 11 + 64);
    number_rows(text, m, [](state::MapCell c) { return (long long)tiled_gid(c); }, ",\n", "\n");
    text += "</data>\n </layer>\n</map>\n";
    return bytes_of(text);
}

std::vector<uint8_t> godot_cells(const state::TileMap& m, int columns) {
    std::vector<uint8_t> out;
    put16(out, 0);
    for (int row = 0; row < m.height; ++row)
        for (int column = 0; column < m.width; ++column) {
            const state::MapCell c = m.at(column, row);
            if (state::cell_empty(c)) continue;
            const int tile = state::cell_tile(c);
            const uint8_t o = state::cell_orientation(c);
            put16(out, column);
            put16(out, row);
            put16(out, 0);
            put16(out, tile % columns);
            put16(out, tile / columns);
            put16(out, (o & state::FLIP_HORIZONTAL ? GODOT_FLIP_H : 0) | (o & state::FLIP_VERTICAL ? GODOT_FLIP_V : 0) |
                           (o & state::FLIP_DIAGONAL ? GODOT_TRANSPOSE : 0));
        }
    if (out.size() == 2) out.clear();
    return out;
}

std::vector<uint8_t> godot_scene(const state::TileMap& m, const std::string& tileset, const std::string& name,
                                 int columns) {
    const std::vector<uint8_t> cells = godot_cells(m, columns);
    // Built by appending: GCC 12 sees overlaps that are not there in a chain
    // of operator+ on temporaries.
    std::string text = "[gd_scene load_steps=2 format=4]\n\n[ext_resource type=\"TileSet\" path=";
    text += godot_string(tileset, "the TileSet's path", "a Godot scene");
    text += " id=\"1_tiles\"]\n\n[node name=";
    text += godot_string(node_name(name), "the node's name", "a Godot scene");
    text += " type=\"TileMapLayer\"]\ntile_map_data = PackedByteArray(";
    if (!cells.empty()) text += '"', text += base64(cells), text += '"';
    text += ")\ntile_set = ExtResource(\"1_tiles\")\n";
    return bytes_of(text);
}

std::vector<uint8_t> map_csv(const state::TileMap& m) {
    std::string text;
    text.reserve(size_t(m.width) * m.height * 11 + 16);
    number_rows(text, m, [](state::MapCell c) { return state::cell_empty(c) ? -1LL : (long long)(tiled_gid(c) - 1); },
                "\n", "\n");
    return bytes_of(text);
}

}  // namespace tilekit
