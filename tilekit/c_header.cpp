#include "tilekit/c_header.h"

#include <filesystem>

namespace tilekit {

namespace {

bool identifier_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

}  // namespace

std::string c_identifier(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    for (char& c : name)
        if (!identifier_char(c)) c = '_';
    if (name.empty()) return "tiles";
    if (name[0] >= '0' && name[0] <= '9') name = "t_" + name;
    return name;
}

std::vector<uint8_t> c_header(const std::string& name, const std::string& guard, const std::string& comment,
                              const std::vector<CArray>& arrays) {
    std::string safe = comment;
    for (size_t at = safe.find("*/"); at != std::string::npos; at = safe.find("*/", at)) safe[at + 1] = ' ';
    std::string text = "/* " + safe + " */\n#ifndef " + guard + "\n#define " + guard + "\n";
    static const char HEX[] = "0123456789ABCDEF";
    for (const CArray& a : arrays) {
        const std::string length = upper(name + "_" + a.suffix) + "_LENGTH";
        text += "\n#define " + length + " " + std::to_string(a.bytes->size()) + "\n";
        text += "const unsigned char " + name + "_" + a.suffix + "[" + length + "] = {\n";
        const std::vector<uint8_t>& b = *a.bytes;
        text.reserve(text.size() + b.size() * 6 + 16);
        for (size_t i = 0; i < b.size(); ++i) {
            const char item[] = {' ', '0', 'x', HEX[b[i] >> 4], HEX[b[i] & 15], ','};
            text.append(item, i + 1 == b.size() ? 5 : 6);
            if (i % 16 == 15 || i + 1 == b.size()) text += '\n';
        }
        text += "};\n";
    }
    text += "\n#endif\n";
    return {text.begin(), text.end()};
}

}  // namespace tilekit
