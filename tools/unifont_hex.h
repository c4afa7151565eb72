// Reader of GNU Unifont's .hex format: one glyph a line, "XXXX:" and then
// 32 hex digits (8 x 16, one byte a row) or 64 (16 x 16, two bytes a row,
// left half first), bits from the most significant one as the leftmost
// pixel. That is the bit order of the system's fonts, so glyphs are used as
// they stand. Shared by the font generator and the tests that measure it.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace unifont {

// Glyph bytes by code point (16 bytes for narrow glyphs, 32 for wide ones);
// empty when the file cannot be read.
inline std::map<uint32_t, std::vector<uint8_t>> read_hex(const std::string& path) {
    std::map<uint32_t, std::vector<uint8_t>> glyphs;
    std::ifstream in(path);
    std::string line;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    while (std::getline(in, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string digits = line.substr(colon + 1);
        if (digits.size() != 32 && digits.size() != 64) continue;
        std::vector<uint8_t> bytes(digits.size() / 2);
        bool ok = true;
        for (size_t i = 0; i < bytes.size() && ok; ++i) {
            const int hi = nibble(digits[2 * i]), lo = nibble(digits[2 * i + 1]);
            ok = hi >= 0 && lo >= 0;
            bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
        }
        uint32_t code = 0;
        for (size_t i = 0; i < colon && ok; ++i) {
            const int d = nibble(line[i]);
            ok = d >= 0 && colon <= 6;
            code = code * 16 + static_cast<uint32_t>(d);
        }
        if (ok && colon > 0) glyphs[code] = bytes;
    }
    return glyphs;
}

}  // namespace unifont
