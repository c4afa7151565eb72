#include <gtest/gtest.h>

#include <string>

#include "gfx/johab.h"
#include "gfx/text.h"

namespace {

std::string bytes_of(const char* text) { return text; }

TEST(Johab, WorkedExamples) {
    EXPECT_EQ(bytes_of("가"_johab), "\x88\x61");
    EXPECT_EQ(bytes_of("구"_johab), "\x8A\x81");
    EXPECT_EQ(bytes_of("한"_johab), "\xD0\x65");
    EXPECT_EQ(bytes_of("값"_johab), "\x88\x74");
}

TEST(Johab, MixedTextsKeepTheirOrderAndLength) {
    // Latin bytes pass unchanged; a syllable is two bytes.
    EXPECT_EQ(bytes_of("R가 x"_johab), "R\x88\x61 x");
    EXPECT_EQ(bytes_of(""_johab), "");
    EXPECT_EQ(bytes_of("(1~99)"_johab), "(1~99)");
    // The first and last modern syllables, and the finals either side of
    // the unused final code 18 (ㅁ is code 17, ㅂ code 19).
    EXPECT_EQ(bytes_of("가힣"_johab), "\x88\x61\xD3\xBD");
    EXPECT_EQ(bytes_of("감갑"_johab), "\x88\x71\x88\x73");
}

// Every modern syllable, through the same conversion as the literals: its
// Johab fields, decoded with the drawing code's tables, give back the jamo of
// its Unicode decomposition (initial and vowel counted from 1, final 0 for
// none, all in Unicode order).
TEST(Johab, EveryModernSyllableRoundTrips) {
    for (uint32_t s = 0; s < 11172; ++s) {
        const uint32_t cp = 0xAC00 + s;
        const char utf8[3] = {static_cast<char>(0xE0 | (cp >> 12)),
                              static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                              static_cast<char>(0x80 | (cp & 0x3F))};
        char johab[3];
        size_t length = 0;
        ASSERT_TRUE(gfx::johab_detail::to_johab(utf8, 3, johab, length)) << std::hex << cp;
        ASSERT_EQ(length, 2u);
        const auto b1 = static_cast<uint8_t>(johab[0]), b2 = static_cast<uint8_t>(johab[1]);
        ASSERT_GE(b1, 0x80);
        const int initial = gfx::INITIAL_INDEX[(b1 >> 2) & 0x1F];
        const int medial = gfx::MEDIAL_INDEX[((b1 & 3) << 3) | (b2 >> 5)];
        const int final_ = gfx::FINAL_INDEX[b2 & 0x1F];
        // A missing final must be the fill code 1, not another code mapped to 0.
        if (final_ == 0) {
            ASSERT_EQ(b2 & 0x1F, 1) << std::hex << cp;
        }
        ASSERT_EQ(initial, static_cast<int>(s / (21 * 28)) + 1) << std::hex << cp;
        ASSERT_EQ(medial, static_cast<int>((s / 28) % 21) + 1) << std::hex << cp;
        ASSERT_EQ(final_, static_cast<int>(s % 28)) << std::hex << cp;
    }
}

TEST(Johab, RejectsWhatHasNoJohabForm) {
    const char* cases[] = {
        "\xC3\xA9",          // é, two bytes
        "\xE3\x84\xB1",      // ㄱ, compatibility jamo
        "\xED\x9E\xA4",      // U+D7A4, just after the syllables
        "\xEA\xB0\x7F",      // broken continuation byte
        "\xEA\xB0",          // cut short
        "\xF0\x9F\x98\x80",  // four bytes
    };
    for (const char* c : cases) {
        char out[8];
        size_t length = 0;
        EXPECT_FALSE(gfx::johab_detail::to_johab(c, std::char_traits<char>::length(c), out, length))
            << c;
    }
}

}  // namespace
