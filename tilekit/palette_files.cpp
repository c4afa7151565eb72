/*
 * Converts between palette file bytes and lists of RGB colours in four formats. palette_format
 * picks the format from a path's extension, and read_palette and write_palette branch on that
 * value. The three text readers cut the bytes into lines with split_lines, so that bad_line can
 * name the line at fault, and add colours through keep, which caps their number; the binary reader
 * works from fixed offsets instead. Bad input leaves by an exception, so a returned list comes
 * from a file accepted whole.
 */
#include "tilekit/palette_files.h"

#include <cctype>
#include <cstdio>

#include "tilekit/refusal.h"

namespace tilekit {

namespace {

// An entry count no palette of ours comes near; bounds what a parse keeps.
constexpr size_t MAX_ENTRIES = 65536;

// A dot before the last slash belongs to a directory, so "a.b/c" gives "", as does a name without
// a dot. "x/Y.GPL" gives "gpl".
std::string lower_extension(const std::string& path) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// Lines end at \n, and one \r before it is dropped, so Unix and Windows endings both work. Empty
// lines in the middle are kept, because the callers turn an index into a line number: "a\r\n\nb"
// gives "a", "", "b". A last line without an ending counts if it is not empty.
std::vector<std::string> split_lines(const std::vector<uint8_t>& bytes) {
    std::vector<std::string> lines;
    std::string line;
    size_t i = 0;
    // A UTF-8 byte order mark would otherwise sit in front of the signature on the first line and
    // make its comparison fail.
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) i = 3;
    for (; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(char(bytes[i]));
        }
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    return lines;
}

bool blank(const std::string& s) {
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

// Reads up to three components 0 to 255 separated by white space from the
// start of `s`; `rest` is what follows the third. False on anything else.
bool components(const std::string& s, state::Rgb& rgb, size_t& rest) {
    // All three numbers must be there, and each must end at a space, a tab or the end of the
    // string: "1 2 3" sets rest to 5, while "1 2", "1,2,3" and "1 2 3x" fail. The outputs are
    // written only on success.
    size_t at = 0;
    int values[3];
    for (int& v : values) {
        while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
        if (at >= s.size() || !std::isdigit(static_cast<unsigned char>(s[at]))) return false;
        long value = 0;
        int digits = 0;
        while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) {
            // Three digits at most keep value at 999 or below, so it cannot overflow; "0001" fails
            // even though its value would fit.
            if (++digits > 3) return false;
            value = value * 10 + (s[at++] - '0');
        }
        if (value > 255) return false;
        if (at < s.size() && s[at] != ' ' && s[at] != '\t') return false;
        v = int(value);
    }
    rgb = {uint8_t(values[0]), uint8_t(values[1]), uint8_t(values[2])};
    rest = at;
    return true;
}

// `line` is an index from 0, while the message counts from 1.
[[noreturn]] void bad_line(const std::string& name, size_t line, const std::string& what) {
    refuse(name + ": line " + std::to_string(line + 1) + ": " + what);
}

// The check comes before the push, so entry number 65536 is still taken and the next one refuses
// the file.
void keep(std::vector<state::Rgb>& entries, const state::Rgb& rgb, const std::string& name) {
    if (entries.size() >= MAX_ENTRIES) refuse(name + ": more than " + std::to_string(MAX_ENTRIES) + " colours");
    entries.push_back(rgb);
}

std::vector<state::Rgb> read_gpl(const std::vector<uint8_t>& bytes, const std::string& name) {
    const auto lines = split_lines(bytes);
    // A match at position 0 means at least 12 characters, so substr(12) cannot throw.
    if (lines.empty() || lines[0].rfind("GIMP Palette", 0) != 0 || !blank(lines[0].substr(12)))
        refuse(name + ": not a GIMP palette (the first line is not \"GIMP Palette\")");
    std::vector<state::Rgb> entries;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (blank(line) || line[0] == '#' || line.rfind("Name:", 0) == 0 || line.rfind("Columns:", 0) == 0)
            continue;
        state::Rgb rgb;
        size_t rest;
        if (!components(line, rgb, rest)) bad_line(name, i, "expected \"R G B name\" with values 0 to 255");
        keep(entries, rgb, name);
    }
    return entries;
}

std::vector<state::Rgb> read_jasc(const std::vector<uint8_t>& bytes, const std::string& name) {
    const auto lines = split_lines(bytes);
    if (lines.size() < 3 || lines[0] != "JASC-PAL" || lines[1] != "0100")
        refuse(name + ": not a JASC palette (it does not begin with JASC-PAL and 0100)");
    const std::string& count_text = lines[2];
    size_t count = 0;
    // Five digits bound the count at 99999, so the sum below cannot overflow. A file that really
    // holds more than 65536 colours is refused later, by keep.
    if (count_text.empty() || count_text.size() > 5) bad_line(name, 2, "expected the number of colours");
    for (char c : count_text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) bad_line(name, 2, "expected the number of colours");
        count = count * 10 + size_t(c - '0');
    }
    std::vector<state::Rgb> entries;
    size_t i = 3;
    // Blank lines are not skipped here: each line up to the announced count must hold a colour,
    // with nothing but white space after its third number.
    for (; i < lines.size() && entries.size() < count; ++i) {
        state::Rgb rgb;
        size_t rest;
        if (!components(lines[i], rgb, rest) || !blank(lines[i].substr(rest)))
            bad_line(name, i, "expected \"R G B\" with values 0 to 255");
        keep(entries, rgb, name);
    }
    if (entries.size() < count)
        refuse(name + ": announces " + std::to_string(count) + " colours but holds " +
               std::to_string(entries.size()));
    for (; i < lines.size(); ++i)
        if (!blank(lines[i])) bad_line(name, i, "more colours than the " + std::to_string(count) + " announced");
    return entries;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::vector<state::Rgb> read_hex(const std::vector<uint8_t>& bytes, const std::string& name) {
    const auto lines = split_lines(bytes);
    std::vector<state::Rgb> entries;
    for (size_t i = 0; i < lines.size(); ++i) {
        // White space goes from both ends, then one optional #, and six characters must remain: "
        // #FF8000 " gives 255, 128, 0.
        std::string line = lines[i];
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
        size_t at = 0;
        while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
        if (at == line.size()) continue;
        if (line[at] == '#') ++at;
        if (line.size() - at != 6) bad_line(name, i, "expected six hexadecimal digits, rrggbb");
        uint8_t c[3];
        for (int k = 0; k < 3; ++k) {
            const int hi = hex_digit(line[at + 2 * k]), lo = hex_digit(line[at + 2 * k + 1]);
            if (hi < 0 || lo < 0) bad_line(name, i, "expected six hexadecimal digits, rrggbb");
            c[k] = uint8_t(hi * 16 + lo);
        }
        keep(entries, {c[0], c[1], c[2]}, name);
    }
    return entries;
}

std::vector<state::Rgb> read_act(const std::vector<uint8_t>& bytes, const std::string& name) {
    if (bytes.size() != 768 && bytes.size() != 772)
        refuse(name + ": not an Adobe colour table (" + std::to_string(bytes.size()) + " bytes, not 768 or 772)");
    size_t count = 256;
    if (bytes.size() == 772) {
        // The count is stored high byte first: bytes 1 and 0 give 256, 0 and 16 give 16. The limit
        // of 256 keeps the reads below within the first 768 bytes.
        count = size_t(bytes[768]) << 8 | bytes[769];
        if (count < 1 || count > 256)
            refuse(name + ": the colour table counts " + std::to_string(count) + " colours (1 to 256)");
    }
    std::vector<state::Rgb> entries;
    for (size_t i = 0; i < count; ++i) entries.push_back({bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]});
    return entries;
}

void append(std::vector<uint8_t>& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

}  // namespace

PaletteFormat palette_format(const std::string& path) {
    const std::string ext = lower_extension(path);
    if (ext == "gpl") return PaletteFormat::Gpl;
    if (ext == "pal") return PaletteFormat::Jasc;
    if (ext == "hex") return PaletteFormat::Hex;
    if (ext == "act") return PaletteFormat::Act;
    usage_error(path + ": unknown palette format; the name must end in .gpl, .pal, .hex or .act");
}

// `colours` must point to `count` entries. `name` goes into the GIMP header; the other formats do
// not use it.
std::vector<uint8_t> write_palette(PaletteFormat format, const state::Rgb* colours, int count,
                                   const std::string& name) {
    std::vector<uint8_t> out;
    char line[64];
    switch (format) {
        case PaletteFormat::Gpl:
            append(out, "GIMP Palette\nName: " + name + "\nColumns: 12\n#\n");
            for (int i = 0; i < count; ++i) {
                // The label after the tab is for other tools, since read_gpl ignores what follows
                // the three numbers.
                std::snprintf(line, sizeof line, "%3d %3d %3d\tIndex %d\n", colours[i].red, colours[i].green,
                              colours[i].blue, i);
                append(out, line);
            }
            break;
        case PaletteFormat::Jasc:
            append(out, "JASC-PAL\r\n0100\r\n" + std::to_string(count) + "\r\n");
            for (int i = 0; i < count; ++i) {
                std::snprintf(line, sizeof line, "%d %d %d\r\n", colours[i].red, colours[i].green, colours[i].blue);
                append(out, line);
            }
            break;
        case PaletteFormat::Hex:
            for (int i = 0; i < count; ++i) {
                std::snprintf(line, sizeof line, "%02x%02x%02x\n", colours[i].red, colours[i].green, colours[i].blue);
                append(out, line);
            }
            break;
        case PaletteFormat::Act:
            // Entries past `count` stay zero, so a shorter palette still fills the full 772 bytes.
            out.assign(772, 0);
            for (int i = 0; i < count && i < 256; ++i) {
                out[3 * i] = colours[i].red;
                out[3 * i + 1] = colours[i].green;
                out[3 * i + 2] = colours[i].blue;
            }
            // High byte first, as read_act expects: 256 is stored as 1, 0.
            out[768] = uint8_t(count >> 8);
            out[769] = uint8_t(count);
            out[770] = 0xFF;  // no transparent entry
            out[771] = 0xFF;
            break;
    }
    return out;
}

std::vector<state::Rgb> read_palette(PaletteFormat format, const std::vector<uint8_t>& bytes,
                                      const std::string& name) {
    switch (format) {
        case PaletteFormat::Gpl: return read_gpl(bytes, name);
        case PaletteFormat::Jasc: return read_jasc(bytes, name);
        case PaletteFormat::Hex: return read_hex(bytes, name);
        case PaletteFormat::Act: return read_act(bytes, name);
    }
    return {};
}

}  // namespace tilekit
