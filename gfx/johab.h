// Texts of the system are written in the source as Korean (UTF-8) and held
// as Johab bytes, converted at compile time:
//
//     const char* label = "메뉴"_johab;
//
// A character that has no Johab form here (anything but ASCII and the modern
// Hangul syllables U+AC00 to U+D7A3) stops the build.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gfx {

namespace johab_detail {

// Johab medial-vowel codes of the 21 modern vowels, in Unicode order.
inline constexpr uint8_t MEDIAL_CODE[21] = {3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15,
                                            18, 19, 20, 21, 22, 23, 26, 27, 28, 29};

// The Johab code of the modern syllable U+AC00 + s: initial codes 2 to 20 in
// Unicode order, final code 1 for none and 18 left out among the finals.
constexpr uint16_t syllable_code(uint32_t s) {
    const uint32_t initial = s / (21 * 28);
    const uint32_t medial = (s / 28) % 21;
    const uint32_t final_ = s % 28;
    const uint32_t final_code = final_ == 0 ? 1 : (final_ <= 16 ? final_ + 1 : final_ + 2);
    return static_cast<uint16_t>(0x8000 | ((initial + 2) << 10) | (MEDIAL_CODE[medial] << 5) |
                                 final_code);
}

// Converts the n bytes of a UTF-8 text into Johab at out (at most n bytes,
// no terminating zero) and gives the length written; false at the first
// character without a Johab form or broken UTF-8.
constexpr bool to_johab(const char* in, size_t n, char* out, size_t& length) {
    length = 0;
    size_t i = 0;
    while (i < n) {
        const auto b = static_cast<uint8_t>(in[i]);
        if (b < 0x80) {
            out[length++] = static_cast<char>(b);
            ++i;
            continue;
        }
        // Every modern syllable takes three bytes in UTF-8.
        if ((b & 0xF0) != 0xE0 || n - i < 3) return false;
        const auto b2 = static_cast<uint8_t>(in[i + 1]);
        const auto b3 = static_cast<uint8_t>(in[i + 2]);
        if ((b2 & 0xC0) != 0x80 || (b3 & 0xC0) != 0x80) return false;
        const uint32_t cp = ((b & 0x0Fu) << 12) | ((b2 & 0x3Fu) << 6) | (b3 & 0x3Fu);
        if (cp < 0xAC00 || cp > 0xD7A3) return false;
        const uint16_t code = syllable_code(cp - 0xAC00);
        out[length++] = static_cast<char>(code >> 8);
        out[length++] = static_cast<char>(code & 0xFF);
        i += 3;
    }
    return true;
}

template <size_t N>
struct Utf8Text {
    char bytes[N];
    consteval Utf8Text(const char (&s)[N]) {
        for (size_t i = 0; i < N; ++i) bytes[i] = s[i];
    }
};

template <size_t N>
struct JohabText {
    char bytes[N] = {};
    size_t length = 0;
};

void not_a_johab_character();  // never defined: calling it at compile time fails the build

template <size_t N>
consteval JohabText<N> convert(const Utf8Text<N>& in) {
    JohabText<N> out;
    if (!to_johab(in.bytes, N - 1, out.bytes, out.length)) not_a_johab_character();
    out.bytes[out.length] = 0;
    return out;
}

template <Utf8Text S>
inline constexpr auto johab_text = convert(S);

}  // namespace johab_detail

template <johab_detail::Utf8Text S>
constexpr const char* operator""_johab() {
    return johab_detail::johab_text<S>.bytes;
}

}  // namespace gfx

using gfx::operator""_johab;
