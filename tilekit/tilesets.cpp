#include "tilekit/tilesets.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "tilekit/refusal.h"

namespace tilekit {

namespace fs = std::filesystem;

namespace {

fs::path resolved(const std::string& path) { return fs::weakly_canonical(fs::absolute(path)); }

// The length of the UTF-8 sequence at text[at] and its code point, or 0
// when the bytes there are not UTF-8 (overlong forms and surrogates
// included).
int utf8_at(const std::string& text, size_t at, uint32_t& code) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                                            : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return 0;
    return length;
}

// The text as a message shows it: bytes that are not UTF-8 and control
// characters as \xNN.
std::string shown(const std::string& text) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        uint32_t code = 0;
        const int length = utf8_at(text, at, code);
        if (length == 0 || code < 0x20 || code == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text[at]));
            out += escaped;
            ++at;
        } else {
            out.append(text, at, size_t(length));
            at += size_t(length);
        }
    }
    return out;
}

// A refusal of a name that `file` (a kind of file) cannot hold; `what` says
// which name it is.
[[noreturn]] void refuse_name(const char* file, const char* what, const std::string& text, const std::string& why) {
    refuse(std::string(file) + " cannot hold " + what + " \"" + shown(text) + "\": " + why +
           "; give the file another name");
}

// Every character of the text, or a refusal: Tiled's and Godot's files are
// UTF-8, and a name of other bytes cannot be written into them.
template <typename Each>
void each_character(const std::string& text, const char* file, const char* what, Each each) {
    for (size_t at = 0; at < text.size();) {
        uint32_t code = 0;
        const int length = utf8_at(text, at, code);
        if (length == 0) refuse_name(file, what, text, "it is not UTF-8 text");
        each(code, text.substr(at, size_t(length)));
        at += size_t(length);
    }
}

}  // namespace

// An attribute value of XML 1.0: the markup characters as entities, tab and
// line ends as character references (kept through attribute-value
// normalisation); the other control characters and U+FFFE and U+FFFF are
// not characters of XML 1.0, not even as references, and are refused.
std::string xml_attribute(const std::string& text, const char* what, const char* file) {
    std::string out;
    each_character(text, file, what, [&](uint32_t code, const std::string& bytes) {
        switch (code) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\t': out += "&#9;"; break;
            case '\n': out += "&#10;"; break;
            case '\r': out += "&#13;"; break;
            default:
                if (code < 0x20 || code == 0xFFFE || code == 0xFFFF) {
                    char character[16];
                    std::snprintf(character, sizeof character, "U+%04X", unsigned(code));
                    refuse_name(file, what, text,
                                std::string("XML cannot carry the control character ") + character);
                }
                out += bytes;
        }
    });
    return out;
}

// A string of Godot's text format, which is UTF-8: quotes and backslashes
// escaped, control characters as \uXXXX, all other characters as they are;
// bytes that are not UTF-8 are refused.
std::string godot_string(const std::string& text, const char* what, const char* file) {
    std::string out = "\"";
    each_character(text, file, what, [&](uint32_t code, const std::string& bytes) {
        if (code == '"' || code == '\\') {
            out += '\\';
            out += bytes;
        } else if (code < 0x20 || code == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(code));
            out += escaped;
        } else {
            out += bytes;
        }
    });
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
        "<tileset version=\"1.10\" tiledversion=\"1.10.2\" name=\"" + xml_attribute(f.name, "the work's name") +
        "\" tilewidth=\"16\" tileheight=\"16\" spacing=\"" + std::to_string(engine_spacing(f.layout)) +
        "\" margin=\"" + std::to_string(engine_margin(f.layout)) + "\" tilecount=\"" + std::to_string(f.tiles) +
        "\" columns=\"" + std::to_string(f.grid.columns) + "\">\n"
        " <image source=\"" + xml_attribute(image, "the sheet's path") + "\" width=\"" +
        std::to_string(f.grid.width) + "\" height=\"" + std::to_string(f.grid.height) + "\"/>\n"
        "</tileset>\n";
    return {text.begin(), text.end()};
}

std::vector<uint8_t> godot_tileset(const std::string& texture_path, const SheetFacts& f) {
    const int margin = engine_margin(f.layout), separation = engine_spacing(f.layout);
    // One external and one internal resource, plus the file itself.
    std::string text =
        "[gd_resource type=\"TileSet\" load_steps=3 format=3]\n"
        "\n"
        "[ext_resource type=\"Texture2D\" path=" + godot_string(texture_path, "the sheet's path") + " id=\"1_sheet\"]\n"
        "\n"
        "[sub_resource type=\"TileSetAtlasSource\" id=\"TileSetAtlasSource_1\"]\n"
        "resource_name = " + godot_string(f.name, "the work's name") + "\n"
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
