#include "app/text_places.h"

#include <cstdio>
#include <cstring>
#include <set>

#include "app/editor.h"
#include "app/help.h"
#include "app/menu.h"

namespace app {

namespace {

using P = TextPlace;

// The boxes drawn with fixed coordinates (app/editor.cpp, app/dialogs.cpp,
// app/tile_commands.cpp, app/file_commands.cpp, app/import.cpp,
// app/browser.cpp, app/rgb_editor.cpp). A text the same call draws with
// different texts (the two lines of the question and the notice) has a
// place for each text it can show.
constexpr const char* TILE_LABELS = "tile panel's label cell (x 514 to 578)";
constexpr const char* QUESTION = "question and notice box (x 462 to 637)";
constexpr const char* LABELS = "browser's label column (x 1 to 119)";

const TextPlace FIXED_PLACES[] = {
    {TR("최대타일"), P::FromX, 515, 195, 514, 578, TILE_LABELS},
    {TR("현재타일"), P::FromX, 515, 211, 514, 578, TILE_LABELS},
    {TR("그리기모드"), P::FromX, 482, 229, 482, 562, "mode panel's left cell (x 482 to 562)"},
    {TR("메뉴"), P::CentredOn, 560, 354, 482, 638, "menu box (x 482 to 638)"},
    {TR("Programming Dovrenka...."), P::FromX, 10, 10, 1, 478, "canvas square, above the canvas"},

    {TR("다음 타일은 없습니다."), P::FromX, 464, 317, 462, 637, QUESTION},
    {TR("다음 타일을 만들까요?"), P::FromX, 464, 333, 462, 637, QUESTION},
    {TR("복구할수 없습니다."), P::FromX, 464, 317, 462, 637, QUESTION},
    {TR("이번 타일을 지울까요?"), P::FromX, 464, 333, 462, 637, QUESTION},
    {TR("예"), P::FromX, 497, 353, 462, 549, "question's yes button (x 462 to 549)"},
    {TR("아니오"), P::FromX, 570, 353, 551, 637, "question's no button (x 551 to 637)"},
    {TR("저장하지 못했습니다."), P::FromX, 464, 317, 462, 637, QUESTION},
    {TR("불러오지 못했습니다."), P::FromX, 464, 317, 462, 637, QUESTION},
    {TR("타일 수가 틀립니다."), P::FromX, 464, 317, 462, 637, QUESTION},
    {TR("같은이름이 여럿입니다"), P::FromX, 464, 317, 462, 637, QUESTION},
    {TR("그림을 열 수 없습니다"), P::FromX, 464, 317, 462, 637, QUESTION},
    {TR("확인"), P::FromX, 534, 353, 462, 637, "notice's button (x 462 to 637)"},

    {TR("파일 이름은?"), P::FromX, 244, 220, 242, 398, "file-name box (x 242 to 398)"},
    {TR("최적화정도(1~99)"), P::FromX, 252, 221, 252, 388, "threshold box (x 252 to 388)"},

    {TR("타일번호 :"), P::FromX, 30, 413, 1, 119, LABELS},
    {TR("존재여부 :"), P::FromX, 30, 431, 1, 119, LABELS},
    {TR("그림     :"), P::FromX, 30, 449, 1, 119, LABELS},
    // The value column is put back from the backdrop at every pass.
    {TR("존재한다"), P::FromX, 120, 431, 120, 199, "browser's value column (x 120 to 199)"},
    {TR("존재안한다"), P::FromX, 120, 431, 120, 199, "browser's value column (x 120 to 199)"},

    {TR("이전 RGB"), P::FromX, 48, 3, 2, 159, "RGB editor's left title (x 2 to 159)"},
    {TR("바꿀 RGB"), P::FromX, 208, 3, 161, 318, "RGB editor's right title (x 161 to 318)"},
    {TR("R"), P::FromX, 36, 26, 2, 79, "RGB editor's left label column (x 2 to 79)"},
    {TR("G"), P::FromX, 36, 53, 2, 79, "RGB editor's left label column (x 2 to 79)"},
    {TR("B"), P::FromX, 36, 79, 2, 79, "RGB editor's left label column (x 2 to 79)"},
    {TR("R"), P::FromX, 196, 26, 161, 239, "RGB editor's right label column (x 161 to 239)"},
    {TR("G"), P::FromX, 196, 53, 161, 239, "RGB editor's right label column (x 161 to 239)"},
    {TR("B"), P::FromX, 196, 79, 161, 239, "RGB editor's right label column (x 161 to 239)"},
};

void add_lines(std::vector<TextPlace>& places, const ScreenLine* lines, int count, const char* box) {
    for (int i = 0; i < count; ++i)
        places.push_back({lines[i].text, P::FromX, SCREEN_LINE_X, lines[i].y, 0, 639, box});
}

}  // namespace

std::vector<TextPlace> text_places() {
    std::vector<TextPlace> places(std::begin(FIXED_PLACES), std::end(FIXED_PLACES));
    for (const ModeLabel& m : MODE_LABELS)
        places.push_back({m.text, P::CentredOn, MODE_LABEL_CENTRE, 229, 564, 638,
                          "mode panel's right cell (x 564 to 638)"});
    // The menu's labels are centred in their columns, 4 pixels below the
    // top of their boxes; a box's inner edges are a pixel inside its hit
    // box, and the right column ends at the inner outline x = 638.
    for (int k = 0; k < 20; ++k) {
        const MenuCommand& c = MENU_COMMANDS[k];
        const bool left = c.x1 == 460;
        places.push_back({c.label, P::CentredOn, static_cast<int16_t>(left ? 504 : 594),
                          static_cast<int16_t>(c.y1 + 4), static_cast<int16_t>(c.x1 + 1),
                          static_cast<int16_t>(left ? c.x2 - 1 : 637),
                          left ? "menu's left column (x 461 to 548)" : "menu's right column (x 550 to 637)"});
    }
    add_lines(places, HELP_LINES, 4, "help screen (x 0 to 639)");
    add_lines(places, HELP_PAGE_1, HELP_PAGE_1_LINES, "help screen (x 0 to 639)");
    add_lines(places, HELP_PAGE_2, HELP_PAGE_2_LINES, "help screen's second page (x 0 to 639)");
    add_lines(places, CREDITS_LINES, 2, "credits screen (x 0 to 639)");
    return places;
}

Columns columns_at(const TextPlace& p) {
    const int n = static_cast<int>(std::strlen(p.text));
    const int first = p.anchor == TextPlace::FromX ? p.x : p.x - 4 * n;
    return {first, first + 8 * n - 1};
}

namespace {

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
    for (const TextPlace& p : text_places()) {
        placed.insert(p.text.slot);
        const Columns c = columns_at(p);
        if (c.first >= p.x1 && c.last <= p.x2) continue;
        faults.push_back(named(p.text) + " overflows the " + p.box + ": it takes x " + std::to_string(c.first) +
                         " to " + std::to_string(c.last) + " at y " + std::to_string(p.y));
    }
    for (gfx::TextSlot* s : gfx::all_texts())
        if (!placed.count(s)) faults.push_back(named(gfx::Text{s}) + " has no box in app/text_places.cpp");
    return faults;
}

void keep_texts_in_boxes() {
    for (const TextPlace& p : text_places()) {
        const Columns c = columns_at(p);
        if (c.first >= p.x1 && c.last <= p.x2) continue;
        std::fprintf(stderr, "%s: the translation of \"%s\" is too long for the %s; the original is shown\n",
                     program_invocation_short_name, p.text.msgid(), p.box);
        gfx::show_original(*p.text.slot);
    }
}

}  // namespace app
