#include "app/language/text_places.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>

#include "app/screens/browser.h"
#include "app/commands/tile_commands.h"
#include "app/screens/editor_layout.h"
#include "app/screens/help.h"
#include "app/screens/map_screen.h"
#include "app/screens/menu.h"
#include "app/screens/preview.h"
#include "gfx/text.h"

namespace app {

namespace {

// The boxes drawn with fixed coordinates (app/screens/dialogs.cpp,
// app/commands/tile_commands.cpp, app/commands/file_commands.cpp, app/commands/import.cpp,
// app/screens/picture_pick.cpp,
// app/screens/browser.cpp, app/screens/rgb_editor.cpp); the editor screen's and the menu's
// come from their layout tables. A call that draws different texts (the two
// lines of the question and the notice) has a place for each text it can
// show. The two lines of the question box share its blank inside, between
// the box's outline and the rule above the answers.
constexpr const char* QUESTION = "question and notice box (x 462 to 637)";
constexpr const char* LABELS = "browser's label column (x 1 to 119)";
constexpr const char* QUESTION_BEFORE_COUNT = "question box, before its count (x 462 to 573)";
constexpr const char* DESKTOP = "desktop's file chooser (a line of 78 characters)";

const PlacedText FIXED_PLACES[] = {
    {TR("다음 타일은 없습니다."), {464, 317, Anchor::Left, {462, 315, 637, 350}}, QUESTION},
    {TR("다음 타일을 만들까요?"), {464, 333, Anchor::Left, {462, 315, 637, 350}}, QUESTION},
    {TR("복구할수 없습니다."), {464, 317, Anchor::Left, {462, 315, 637, 350}}, QUESTION},
    {TR("이번 타일을 지울까요?"), {464, 333, Anchor::Left, {462, 315, 637, 350}}, QUESTION},
    // Followed by a space and a count of up to seven digits.
    {DELETE_USED_CELLS, {464, 317, Anchor::Left, {462, 315, 637 - 64, 350}}, QUESTION_BEFORE_COUNT},
    {MAP_CELLS_CUT, {464, 317, Anchor::Left, {462, 315, 637 - 64, 350}}, QUESTION_BEFORE_COUNT},
    {MAP_SIZE_QUESTION, {464, 333, Anchor::Left, {462, 315, 637, 350}}, QUESTION},
    {TR("지도가 손상됐습니다."), {464, 317, Anchor::Left, {462, 315, 637, 350}}, QUESTION},
    {TR("없는 타일의 칸을 비움"), {464, 317, Anchor::Left, {462, 315, 637, 350}}, QUESTION},
    {TR("파일이 바뀌었습니다."), {464, 317, Anchor::Left, {462, 315, 637, 350}}, QUESTION},
    {TR("그래도 덮어쓸까요?"), {464, 333, Anchor::Left, {462, 315, 637, 350}}, QUESTION},
    {TR("예"), {497, 353, Anchor::Left, {462, 353, 549, 368}}, "question's yes button (x 462 to 549)"},
    {TR("아니오"), {570, 353, Anchor::Left, {551, 353, 637, 368}}, "question's no button (x 551 to 637)"},
    {TR("저장하지 못했습니다."), {464, 317, Anchor::Left, {462, 315, 637, 350}}, QUESTION},
    {TR("불러오지 못했습니다."), {464, 317, Anchor::Left, {462, 315, 637, 350}}, QUESTION},
    {TR("타일 수가 틀립니다."), {464, 317, Anchor::Left, {462, 315, 637, 350}}, QUESTION},
    {TR("같은이름이 여럿입니다"), {464, 317, Anchor::Left, {462, 315, 637, 350}}, QUESTION},
    {TR("그림을 열 수 없습니다"), {464, 317, Anchor::Left, {462, 315, 637, 350}}, QUESTION},
    {TR("그림을 읽지 못합니다"), {464, 317, Anchor::Left, {462, 315, 637, 350}}, QUESTION},
    {TR("확인"), {534, 353, Anchor::Left, {462, 353, 637, 368}}, "notice's button (x 462 to 637)"},
    // The whole sheet's question: a count of up to 4 and of up to 6 digits
    // follows each line after a space.
    {TR("더할 타일:"), {464, 317, Anchor::Left, {462, 317, 597, 332}}, "question box, before a count (x 462 to 597)"},
    {TR("못 들어갈 칸:"), {464, 333, Anchor::Left, {462, 333, 581, 348}}, "question box, before a count (x 462 to 581)"},
    // The picture pick's line (app/screens/picture_pick.cpp), at the top or
    // the bottom: the colour mode in 18 columns, two spaces, the cell's word
    // and its column and row (12 columns at most).
    {TR("새 색 허용"), {2, 463, Anchor::Left, {0, 462, 145, 479}}, "picture pick's line, the mode (x 0 to 145)"},
    {TR("내 색 유지"), {2, 463, Anchor::Left, {0, 462, 145, 479}}, "picture pick's line, the mode (x 0 to 145)"},
    {TR("칸"), {162, 463, Anchor::Left, {162, 462, 543, 479}}, "picture pick's line, the cell (x 162 to 543)"},

    {TR("파일 이름은?"), {244, 220, Anchor::Left, {242, 220, 398, 235}}, "file-name box (x 242 to 398)"},
    {TR("최적화정도(1~99)"), {252, 221, Anchor::Left, {252, 221, 388, 236}}, "threshold box (x 252 to 388)"},
    {TR("지도 너비(1~1024)"), {252, 221, Anchor::Left, {252, 220, 388, 237}}, "map size box (x 252 to 388)"},
    {TR("지도 높이(1~1024)"), {252, 221, Anchor::Left, {252, 220, 388, 237}}, "map size box (x 252 to 388)"},

    {TR("타일번호 :"), {30, 413, Anchor::Left, {1, 413, 119, 428}}, LABELS},
    {TR("존재여부 :"), {30, 431, Anchor::Left, {1, 431, 119, 446}}, LABELS},
    {TR("그림     :"), {30, 449, Anchor::Left, {1, 449, 119, 464}}, LABELS},
    // The value column is put back from the backdrop at every pass; this
    // value has the rows between the tile's number and its picture.
    {TR("존재한다"), {120, 431, Anchor::Left, {120, 429, 199, 448}}, "browser's value column (x 120 to 199)"},
    {TR("존재안한다"), {120, 431, Anchor::Left, {120, 429, 199, 448}}, "browser's value column (x 120 to 199)"},
    // Shown in a translated interface only.
    {BROWSER_HINT, {BROWSER_HINT_X, BROWSER_HINT_Y, Anchor::Left, {200, 403, 638, 478}},
     "browser's free area, right of the values (x 200 to 638)"},

    {TR("이전 RGB"), {48, 3, Anchor::Left, {2, 3, 159, 18}}, "RGB editor's left title (x 2 to 159)"},
    {TR("바꿀 RGB"), {208, 3, Anchor::Left, {161, 3, 318, 18}}, "RGB editor's right title (x 161 to 318)"},
    {TR("R"), {36, 26, Anchor::Left, {2, 26, 79, 41}}, "RGB editor's left label column (x 2 to 79)"},
    {TR("G"), {36, 53, Anchor::Left, {2, 53, 79, 68}}, "RGB editor's left label column (x 2 to 79)"},
    {TR("B"), {36, 79, Anchor::Left, {2, 79, 79, 94}}, "RGB editor's left label column (x 2 to 79)"},
    {TR("R"), {196, 26, Anchor::Left, {161, 26, 239, 41}}, "RGB editor's right label column (x 161 to 239)"},

    // Drawn by the desktop, not here: the file chooser's title and filters
    // (app/commands/chooser.cpp). A screen's line bounds them.
    {TR("타일 파일 열기"), {8, 1, Anchor::Left, {0, 0, 639, 17}}, DESKTOP},
    {TR("다른 이름으로 저장"), {8, 1, Anchor::Left, {0, 0, 639, 17}}, DESKTOP},
    {TR("그림 가져오기"), {8, 1, Anchor::Left, {0, 0, 639, 17}}, DESKTOP},
    {TR("타일 파일"), {8, 1, Anchor::Left, {0, 0, 639, 17}}, DESKTOP},
    {TR("그림"), {8, 1, Anchor::Left, {0, 0, 639, 17}}, DESKTOP},
    {TR("모든 파일"), {8, 1, Anchor::Left, {0, 0, 639, 17}}, DESKTOP},
    {TR("G"), {196, 53, Anchor::Left, {161, 53, 239, 68}}, "RGB editor's right label column (x 161 to 239)"},
    {TR("B"), {196, 79, Anchor::Left, {161, 79, 239, 94}}, "RGB editor's right label column (x 161 to 239)"},
};

// A line of a screen of lines has its own rows and the blank row on either
// side (the lines stand at least 17 rows apart), across the whole screen.
Box line_room(int16_t y) { return {0, static_cast<int16_t>(y - 1), 639, static_cast<int16_t>(y + 16)}; }

void add_lines(std::vector<PlacedText>& places, const ScreenLine* lines, int count, const char* box) {
    for (int i = 0; i < count; ++i)
        places.push_back({lines[i].text, {SCREEN_LINE_X, lines[i].y, Anchor::Left, line_room(lines[i].y)}, box});
}

void add(std::vector<PlacedText>& places, const Label& l, const char* box) { places.push_back({l.text, l.place, box}); }

}  // namespace

std::vector<PlacedText> text_places() {
    std::vector<PlacedText> places;
    add(places, TILE_COUNT_LABEL, "tile panel's label cell (x 514 to 578)");
    add(places, CURRENT_TILE_LABEL, "tile panel's label cell (x 514 to 578)");
    add(places, MODE_TITLE_LABEL, "mode panel's left cell (x 482 to 562)");
    for (const Label& m : MODE_LABELS) add(places, m, "mode panel's right cell (x 564 to 638)");
    add(places, MENU_LABEL, "menu box (x 482 to 638)");
    add(places, CREDITS_LABEL, "canvas square, above the canvas (x 1 to 478)");
    // The twenty labels of the menu; the last two commands repeat row 8's.
    for (int k = 0; k < 20; ++k) {
        const MenuCommand& c = MENU_COMMANDS[k];
        places.push_back({c.label, c.place,
                          c.place.room.x1 < 549 ? "menu's left column (x 461 to 548)" : "menu's right column (x 550 to 637)"});
    }
    places.insert(places.end(), std::begin(FIXED_PLACES), std::end(FIXED_PLACES));
    add_lines(places, HELP_LINES, 4, "help screen (x 0 to 639)");
    add_lines(places, HELP_INTRO, HELP_INTRO_LINES, "help screen (x 0 to 639)");
    add_lines(places, HELP_PAGE_1, HELP_PAGE_1_LINES, "help screen (x 0 to 639)");
    add_lines(places, HELP_PAGE_2, HELP_PAGE_2_LINES, "help screen's second page (x 0 to 639)");
    add_lines(places, CREDITS_LINES, 2, "credits screen (x 0 to 639)");
    add_lines(places, CREDITS_ABOUT, CREDITS_ABOUT_LINES, "credits screen (x 0 to 639)");
    // The seamless preview's lines, centred on the screen above and below
    // the copies.
    for (const PreviewLine& l : PREVIEW_LINES)
        places.push_back({l.text, {320, l.y, Anchor::Centred, line_room(l.y)}, "seamless preview screen (x 0 to 639)"});
    // The map screen's strip.
    for (const Label* l : {&MAP_STRIP_LABELS.cell, &MAP_STRIP_LABELS.tile, &MAP_STRIP_LABELS.size})
        add(places, *l, "map screen's strip, before the label's value");
    for (const Label& l : MAP_ORIENTATION_NAMES) add(places, l, "map screen's strip, brush (x 320 to 471)");
    return places;
}

Columns columns_at(const PlacedText& p) {
    // In 64 bits: no length of a text can wrap the sums round.
    const int64_t n = static_cast<int64_t>(std::strlen(p.text));
    const int64_t first = p.place.anchor == Anchor::Centred ? p.place.x - 4 * n : p.place.x;
    return {first, first + 8 * n - 1};
}

Ink ink_of(const char* text) {
    Ink ink;
    const auto* b = reinterpret_cast<const uint8_t*>(text);
    const size_t n = std::strlen(text);
    uint8_t glyph[gfx::GLYPH_BYTES];
    for (size_t i = 0, x = 0; i < n;) {
        const bool syllable = b[i] >= 0x80 && i + 1 < n;
        const int width = syllable ? 16 : 8;
        const uint8_t* bitmap = gfx::latin_font + b[i] * 16;
        if (syllable) {
            gfx::compose_syllable(b[i], b[i + 1], glyph);
            bitmap = glyph;
        }
        // A row's bits, the leftmost pixel highest: its first and last set
        // bits are the row's leftmost and rightmost pixels (a row at a time,
        // as the start-up check runs over every text of a catalogue).
        for (int row = 0; row < 16; ++row) {
            const unsigned bits = width == 16 ? unsigned(bitmap[2 * row]) << 8 | bitmap[2 * row + 1] : bitmap[row];
            if (bits == 0) continue;
            const int64_t left = static_cast<int64_t>(x) + width - std::bit_width(bits);
            const int64_t right = static_cast<int64_t>(x) + width - 1 - std::countr_zero(bits);
            if (!ink.any) ink = {true, left, row, right, row};
            ink.x1 = std::min(ink.x1, left);
            ink.x2 = std::max(ink.x2, right);
            ink.y1 = std::min<int64_t>(ink.y1, row);
            ink.y2 = std::max<int64_t>(ink.y2, row);
        }
        x += static_cast<size_t>(width);
        i += syllable ? 2 : 1;
    }
    return ink;
}

namespace {

bool translated(const PlacedText& p) { return static_cast<const char*>(p.text) != p.text.original(); }

// Inside the inner edges of the room, across; a text keeps its row, and the
// rows of the room are those of its original. A translation's pixels, as
// the fonts draw them, also leave the room's outermost pixels blank on
// every side, so that none touches the box's border; with no fonts loaded
// (the start, before the screen opens) there are no pixels to judge yet.
std::string fault_of(const PlacedText& p) {
    const Columns c = columns_at(p);
    const Box& r = p.place.room;
    if (c.first < r.x1 || c.last > r.x2)
        return "it takes x " + std::to_string(c.first) + " to " + std::to_string(c.last) + " at y " +
               std::to_string(p.place.y);
    if (!translated(p)) return "";
    const Ink ink = ink_of(p.text);
    if (!ink.any) return "";
    const int64_t x1 = c.first + ink.x1, x2 = c.first + ink.x2, y1 = p.place.y + ink.y1, y2 = p.place.y + ink.y2;
    if (x1 > r.x1 && x2 < r.x2 && y1 > r.y1 && y2 < r.y2) return "";
    return "its pixels (x " + std::to_string(x1) + " to " + std::to_string(x2) + ", y " + std::to_string(y1) +
           " to " + std::to_string(y2) + ") leave no blank pixel inside the border";
}

// The text as a message shows it: its msgid, and what draws when that is
// a translation (in Latin letters, which is all a message can show of it).
std::string named(const gfx::Text& t) {
    std::string s = std::string("msgid \"") + t.msgid() + "\"";
    if (static_cast<const char*>(t) != t.original()) s += std::string(" (shown as \"") + static_cast<const char*>(t) + "\")";
    return s;
}

}  // namespace

std::vector<std::string> text_place_faults() {
    std::vector<std::string> faults;
    std::set<const gfx::TextSlot*> placed;
    for (const PlacedText& p : text_places()) {
        placed.insert(p.text.slot);
        const std::string fault = fault_of(p);
        if (!fault.empty()) faults.push_back(named(p.text) + " overflows the " + p.box + ": " + fault);
    }
    for (gfx::TextSlot* s : gfx::all_texts())
        if (!placed.count(s)) faults.push_back(named(gfx::Text{s}) + " has no box in app/language/text_places.cpp");
    return faults;
}

void keep_texts_in_boxes() {
    std::vector<std::pair<const char*, const char*>> refused;  // msgid, box
    for (const PlacedText& p : text_places()) {
        if (fault_of(p).empty()) continue;
        refused.push_back({p.text.msgid(), p.box});
        gfx::show_original(*p.text.slot);
    }
    if (refused.empty()) return;
    if (refused.size() == 1)
        std::fprintf(stderr, "%s: the translation of \"%s\" does not fit the %s; the original is shown\n",
                     program_invocation_short_name, refused[0].first, refused[0].second);
    else
        std::fprintf(stderr, "%s: %zu translations do not fit their boxes (the first: \"%s\" in the %s); their "
                     "originals are shown\n",
                     program_invocation_short_name, refused.size(), refused[0].first, refused[0].second);
}

}  // namespace app
