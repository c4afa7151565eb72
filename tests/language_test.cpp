// The choice of the language, the reading of catalogues, and what a
// catalogue found at start-up changes: the texts, and nothing else.
#include <gtest/gtest.h>
#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
// The allocator's count under AddressSanitizer (its own header is not in
// every compiler's).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/program/command_line.h"
#include "app/language/language.h"
#include "app/screens/editor_layout.h"
#include "app/screens/menu.h"
#include "app/language/text_places.h"
#include "gfx/language.h"
#include "gfx/text.h"
#include "input/mouse.h"
#include "platform/scripted/scripted.h"
#include "platform/files/supplied_files.h"
#include "support/harness.h"

namespace {

std::map<std::string, std::string> fake_env;
const char* fake(const char* name) {
    const auto it = fake_env.find(name);
    return it == fake_env.end() ? nullptr : it->second.c_str();
}

TEST(Language, ChosenAsGettextProgramsChoose) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* chosen;
    };
    const std::vector<std::string> available = {"en", "de_AT"};
    const Case cases[] = {
        {{}, ""},
        {{{"LANG", "C"}}, ""},
        {{{"LANG", "POSIX"}}, ""},
        {{{"LANG", "C.UTF-8"}}, ""},
        {{{"LANG", ""}}, ""},
        {{{"LANG", "ko_KR.UTF-8"}}, ""},
        {{{"LANG", "ko"}}, ""},
        {{{"LANG", "en_US.UTF-8"}}, "en"},
        {{{"LANG", "en_GB.ISO-8859-1@euro"}}, "en"},
        {{{"LANG", "en"}}, "en"},
        {{{"LANG", "fr_FR.UTF-8"}}, ""},  // no catalogue: the original
        {{{"LANG", "eng"}}, ""},          // another language, not "en"
        {{{"LANG", "kok_IN"}}, ""},       // Konkani has no catalogue either
        {{{"LANG", "de_AT.UTF-8"}}, "de_AT"},
        {{{"LANG", "de_DE.UTF-8"}}, ""},
        // LC_ALL, then LC_MESSAGES, then LANG.
        {{{"LC_ALL", "en_US.UTF-8"}, {"LANG", "ko_KR.UTF-8"}}, "en"},
        {{{"LC_ALL", "C"}, {"LANG", "en_US.UTF-8"}}, ""},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LANG", "C"}}, "en"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "ko_KR"}, {"LANG", "en_US"}}, ""},
        // LANGUAGE comes first, its entries in turn, unless the locale is C.
        {{{"LANGUAGE", "en"}, {"LANG", "ko_KR.UTF-8"}}, "en"},
        {{{"LANGUAGE", "fr:en:ko"}, {"LANG", "de_DE.UTF-8"}}, "en"},
        {{{"LANGUAGE", "ko:en"}, {"LANG", "en_US.UTF-8"}}, ""},
        {{{"LANGUAGE", "fr"}, {"LANG", "en_US.UTF-8"}}, "en"},  // then the locale
        {{{"LANGUAGE", "en"}, {"LANG", "C"}}, ""},
        {{{"LANGUAGE", "en"}}, ""},
        {{{"LANGUAGE", ":"}, {"LANG", "en_IE"}}, "en"},
    };
    for (const Case& c : cases) {
        fake_env = c.env;
        std::string shown;
        for (const auto& [k, v] : c.env) shown += k + "=" + v + " ";
        EXPECT_EQ(gfx::choose_language(fake, available), c.chosen) << shown;
    }
}

// A .mo file of these entries, in either byte order.
std::string make_mo(const std::vector<std::pair<std::string, std::string>>& entries, bool big) {
    std::string out;
    auto put = [&out, big](uint32_t v) {
        for (int k = 0; k < 4; ++k) out += static_cast<char>(big ? v >> (24 - 8 * k) : v >> (8 * k));
    };
    const auto n = static_cast<uint32_t>(entries.size());
    const uint32_t originals = 28, translations = 28 + 8 * n;
    uint32_t at = translations + 8 * n;
    put(0x950412DE);
    put(0);
    put(n);
    put(originals);
    put(translations);
    put(0);
    put(0);
    std::string strings;
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& e : entries) {
            const std::string& s = pass == 0 ? e.first : e.second;
            put(static_cast<uint32_t>(s.size()));
            put(at);
            at += static_cast<uint32_t>(s.size()) + 1;
            strings += s + '\0';
        }
    return out + strings;
}

TEST(Language, MoFilesReadInBothByteOrdersAndDamageRefused) {
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"", "Content-Type: text/plain; charset=UTF-8\n"}, {"메뉴", "Menu"}, {"예", "Yes"}};
    for (bool big : {false, true}) {
        gfx::Catalogue c;
        std::string why;
        ASSERT_TRUE(gfx::read_mo(make_mo(entries, big), c, why)) << why;
        ASSERT_EQ(c.entries.size(), 2u);  // the header is no text
        EXPECT_EQ(c.entries[0], (std::pair<std::string_view, std::string_view>{"메뉴", "Menu"}));
        EXPECT_EQ(c.entries[1], (std::pair<std::string_view, std::string_view>{"예", "Yes"}));
    }
    const std::string good = make_mo(entries, false);
    struct Damage {
        const char* what;
        std::string bytes;
    };
    std::string bad_magic = good, bad_offset = good, no_zero = good, many = good, revision = good;
    bad_magic[0] = 'x';
    bad_offset[28 + 8 + 7] = '\x7F';  // the second original's offset far outside
    no_zero[good.size() - 1] = 'x';   // the last translation runs to the end unterminated
    many[8] = '\xFF';
    many[9] = '\xFF';
    revision[6] = 2;
    const Damage damages[] = {
        {"empty", ""},           {"short", good.substr(0, 20)},     {"magic", bad_magic},
        {"offset", bad_offset},  {"unterminated", no_zero},         {"count", many},
        {"revision", revision},  {"cut", good.substr(0, good.size() - 3)},
    };
    for (const Damage& d : damages) {
        gfx::Catalogue c;
        std::string why;
        EXPECT_FALSE(gfx::read_mo(d.bytes, c, why)) << d.what;
        EXPECT_FALSE(why.empty()) << d.what;
    }
}

// Puts the originals back and the lookup where the tests expect it.
struct Originals {
    std::string saved_xdg;
    bool had_xdg;
    Originals() : had_xdg(std::getenv("XDG_DATA_HOME") != nullptr) {
        if (had_xdg) saved_xdg = std::getenv("XDG_DATA_HOME");
    }
    ~Originals() {
        gfx::use_originals();
        platform::note_program_location(TILESMITH_BUILD_DIR "/tilesmith_tests");
        if (had_xdg) setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
    }
};

const char* shown_label(int command) { return app::MENU_COMMANDS[command].label; }

TEST(Language, EnglishFromTheBuiltCatalogue) {
    Originals restore;
    platform::note_program_location(TILESMITH_BUILD_DIR "/tilesmith_tests");
    testing::internal::CaptureStderr();
    app::start_language("en");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_STREQ(shown_label(4), "Save");
    EXPECT_STREQ(shown_label(0), "Quit");
    EXPECT_TRUE(gfx::interface_translated());
    EXPECT_TRUE(app::text_place_faults().empty());
    app::start_language("ko");
    EXPECT_STREQ(shown_label(4), "저장하기"_johab);
    EXPECT_FALSE(gfx::interface_translated());
}

// A catalogue of its own for "en" in a folder that the lookup searches:
// $XDG_DATA_HOME/locale, with no catalogue beside the program.
std::string stderr_of_start(const std::string& mo_bytes, bool write) {
    const std::string data = harness::temp_path("data");
    const std::string dir = data + "/locale/en/LC_MESSAGES";
    std::system(("mkdir -p '" + dir + "'").c_str());
    if (write) harness::write_file(dir + "/tilesmith.mo", std::vector<uint8_t>(mo_bytes.begin(), mo_bytes.end()));
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    platform::note_program_location((harness::temp_path("nothing") + "/tilesmith").c_str());
    testing::internal::CaptureStderr();
    app::start_language("en");
    return testing::internal::GetCapturedStderr();
}

int lines(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

TEST(Language, MissingOrDamagedCatalogueGivesTheOriginalsAndOneLine) {
    const std::string good = make_mo({{"저장하기", "Save"}}, false);
    struct Case {
        const char* what;
        std::string bytes;
        bool write;
        const char* told;
    };
    const Case cases[] = {
        {"missing", "", false, "no catalogue for 'en'"},
        {"empty", "", true, "too short"},
        {"not a catalogue", std::string(64, 'x'), true, "wrong magic"},
        {"cut short", good.substr(0, good.size() - 4), true, "damaged"},
    };
    for (const Case& c : cases) {
        Originals restore;
        const std::string err = stderr_of_start(c.bytes, c.write);
        EXPECT_EQ(lines(err), 1) << c.what << ": " << err;
        EXPECT_NE(err.find(c.told), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find("the original texts are shown"), std::string::npos) << c.what;
        EXPECT_FALSE(gfx::interface_translated()) << c.what;
        for (int k = 0; k < app::MENU_COMMAND_COUNT; ++k)
            EXPECT_STREQ(shown_label(k), app::MENU_COMMANDS[k].label.original()) << c.what;
    }
}

// Each refused translation keeps its original alone; the refusals are told
// one line a kind, with their count, however many there are.
TEST(Language, ATranslationTooLongOrUndrawableKeepsItsOriginalAlone) {
    Originals restore;
    const std::string mo = make_mo({{"저장하기", "Save"},
                                    {"불러오기", "Load the work from a file"},  // wider than the column
                                    {"새작업", "Start a new work afresh"},      // wider too
                                    {"끝내기", "Quitter\x01"},                  // a control code
                                    {"도움말", "Hilfe \xC3\xBC"},             // ü: no glyph
                                    {"제작팀", std::string(81, 'C')},           // longer than a line
                                    {"메뉴", std::string(200, 'M')}},           // far longer
                                   false);
    const std::string err = stderr_of_start(mo, true);
    EXPECT_STREQ(shown_label(4), "Save");
    for (int k : {5, 3, 0, 1, 2}) EXPECT_STREQ(shown_label(k), app::MENU_COMMANDS[k].label.original()) << k;
    EXPECT_EQ(lines(err), 3) << err;
    EXPECT_NE(err.find("2 translations do not fit their boxes (the first: "), std::string::npos) << err;
    EXPECT_NE(err.find("2 translations with characters the fonts lack"), std::string::npos) << err;
    EXPECT_NE(err.find("2 translations longer than a line of the screen"), std::string::npos) << err;
    EXPECT_TRUE(app::text_place_faults().empty());
}

// A translation inside its box by its columns but touching the border with
// its pixels: at start-up, before the fonts are loaded, it stands; once the
// program has loaded them, it makes way for its original, told in one line.
TEST(Language, ATranslationOnItsBoxsBorderKeepsItsOriginalOnceTheFontsDraw) {
    Originals restore;
    gfx::HangulFont saved_hangul = gfx::hangul_font;
    std::vector<uint8_t> saved_latin(gfx::latin_font, gfx::latin_font + gfx::LATIN_FONT_SIZE);
    gfx::hangul_font = {};
    std::memset(gfx::latin_font, 0, gfx::LATIN_FONT_SIZE);  // as when the program starts
    const std::string mo = make_mo({{"저장하기", "Save"}, {"현재타일", "Currency"}}, false);
    const std::string before = stderr_of_start(mo, true);
    const bool stood = std::strcmp(app::CURRENT_TILE_LABEL.text, "Currency") == 0;
    platform::scripted::Scripted io;
    io.step(600, 250, 0, 2);
    io.step(600, 250, input::LEFT_BUTTON);  // Quit
    testing::internal::CaptureStderr();
    harness::run_program(io);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(before, "");
    EXPECT_TRUE(stood);
    EXPECT_STREQ(app::CURRENT_TILE_LABEL.text, app::CURRENT_TILE_LABEL.text.original());
    EXPECT_STREQ(shown_label(4), "Save");
    EXPECT_EQ(lines(err), 1) << err;
    EXPECT_NE(err.find("the translation of \"현재타일\" does not fit the tile panel's label cell"), std::string::npos)
        << err;
    gfx::hangul_font = saved_hangul;
    std::memcpy(gfx::latin_font, saved_latin.data(), saved_latin.size());
}

// The bytes the allocator hands out now.
size_t allocated_bytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// A catalogue found at start-up is anyone's to write: a file larger than
// any catalogue is refused unread, and one whose entries all name a single
// long string costs the file's size, not the sum of its entries.
TEST(Language, AHugeOrCraftedCatalogueCostsLittle) {
    {
        Originals restore;
        const std::string data = harness::temp_path("data");
        const std::string dir = data + "/locale/en/LC_MESSAGES";
        std::filesystem::create_directories(dir);
        // 1 GB that begins as a catalogue, and takes no disk (a hole).
        std::string head = make_mo({{"저장하기", "Save"}}, false);
        harness::write_file(dir + "/tilesmith.mo", std::vector<uint8_t>(head.begin(), head.end()));
        std::filesystem::resize_file(dir + "/tilesmith.mo", uintmax_t{1} << 30);
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        platform::note_program_location((harness::temp_path("nothing") + "/tilesmith").c_str());
        const size_t before = allocated_bytes();
        size_t peak_growth = 0;
        testing::internal::CaptureStderr();
        app::start_language("en");
        peak_growth = allocated_bytes() - std::min(before, allocated_bytes());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lines(err), 1) << err;
        EXPECT_NE(err.find("larger than a catalogue can be (1024 KB); the original texts are shown"), std::string::npos)
            << err;
        EXPECT_LT(peak_growth, 1u << 20);
        EXPECT_FALSE(gfx::interface_translated());
    }
    // 3000 entries, every msgid and every translation the one 200 KB string,
    // but for one real text among them whose translation is that string too.
    constexpr uint32_t N = 3000, LONG = 200 * 1024;
    std::string mo;
    auto put = [&mo](uint32_t v) {
        for (int k = 0; k < 4; ++k) mo += static_cast<char>(v >> (8 * k));
    };
    const std::string menu = "메뉴";
    const uint32_t originals = 28, translations = 28 + 8 * N, strings = 28 + 16 * N;
    const uint32_t long_at = strings + static_cast<uint32_t>(menu.size()) + 1;
    for (uint32_t v : {0x950412DEu, 0u, N, originals, translations, 0u, 0u}) put(v);
    for (uint32_t i = 0; i < N; ++i) {
        put(i == 0 ? static_cast<uint32_t>(menu.size()) : LONG);
        put(i == 0 ? strings : long_at);
    }
    for (uint32_t i = 0; i < N; ++i) {
        put(LONG);
        put(long_at);
    }
    mo += menu + '\0' + std::string(LONG, 'x') + '\0';
    ASSERT_LT(mo.size(), 256u * 1024);
    {
        const size_t before = allocated_bytes();
        gfx::Catalogue c;
        std::string why;
        ASSERT_TRUE(gfx::read_mo(mo, c, why)) << why;
        EXPECT_EQ(c.entries.size(), N);
        EXPECT_LT(allocated_bytes() - before, 4 * mo.size());
    }
    Originals restore;
    const std::string err = stderr_of_start(mo, true);
    EXPECT_EQ(lines(err), 1) << err;
    EXPECT_NE(err.find("1 translation longer than a line of the screen (\"메뉴\"); its original is shown"),
              std::string::npos)
        << err;
    EXPECT_FALSE(gfx::interface_translated());
}

TEST(Language, LangOptionTakesEnOrKoAlone) {
    struct Case {
        std::vector<const char*> args;
        app::CommandLine::Action action;
        const char* language;
        const char* file;
    };
    const Case cases[] = {
        {{"--lang", "en"}, app::CommandLine::Run, "en", ""},
        {{"--lang=ko", "a.til"}, app::CommandLine::Run, "ko", "a.til"},
        {{"a.til", "--lang", "en"}, app::CommandLine::Run, "en", "a.til"},
        {{"--", "--lang"}, app::CommandLine::Run, "", "--lang"},
        {{"--lang", "fr"}, app::CommandLine::Wrong, "", ""},
        {{"--lang", "EN"}, app::CommandLine::Wrong, "", ""},
        {{"--lang="}, app::CommandLine::Wrong, "", ""},
        {{"--lang"}, app::CommandLine::Wrong, "", ""},
        {{"--langen"}, app::CommandLine::Wrong, "", ""},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"tilesmith"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const app::CommandLine line = app::parse_command_line(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.action, c.action) << c.args[0];
        EXPECT_EQ(line.language, c.language) << c.args[0];
        EXPECT_EQ(line.file, c.file) << c.args[0];
    }
    EXPECT_NE(app::help_text().find("--lang"), std::string::npos);
    EXPECT_NE(app::usage_text().find("--lang"), std::string::npos);
}

}  // namespace
