// Every screen in English against the same screen in the original: the
// texts change, in their places, and not one other pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/screens/browser.h"
#include "app/screens/dialogs.h"
#include "app/screens/editor.h"
#include "app/screens/help.h"
#include "app/language/language.h"
#include "app/screens/menu.h"
#include "app/screens/preview.h"
#include "app/screens/rgb_editor.h"
#include "app/language/text_places.h"
#include "gfx/language.h"
#include "gfx/text.h"
#include "input/mouse.h"
#include "platform/devices/devices.h"
#include "platform/files/supplied_files.h"
#include "platform/scripted/scripted.h"
#include "state/state.h"
#include "support/harness.h"
#include "support/text_region.h"

namespace {

using platform::scripted::Scripted;
using Frame = std::vector<uint8_t>;

struct Screen {
    const char* name;
    std::vector<const char*> boxes;  // the places of this screen: their box names begin so
    std::function<Frame(Scripted&)> show;
};

Frame frame_buffer() { return Frame(state::FrameBuffer, state::FrameBuffer + 640 * 480); }

void click(Scripted& io, int16_t x, int16_t y) {
    io.step(x, y);
    io.step(x, y, input::LEFT_BUTTON);
    io.step(x, y);
}

const Screen SCREENS[] = {
    {"editor screen", {"tile panel", "mode panel", "menu box", "canvas square"},
     [](Scripted&) {
         state::draw_mode = state::FilledRectangle;
         std::srand(7);
         app::draw_editor_frame();
         app::draw_editor_contents();
         return frame_buffer();
     }},
    {"command menu", {"menu's"},
     [](Scripted&) {
         std::memset(state::FrameBuffer, 9, 640 * 480);
         app::draw_menu_panel(state::FrameBuffer);
         return frame_buffer();
     }},
    {"delete question", {"question"},
     [](Scripted& io) {
         click(io, 500, 353);
         app::confirm_box(TR("복구할수 없습니다."), TR("이번 타일을 지울까요?"));
         return io.shown_frame;
     }},
    {"next-tile question", {"question"},
     [](Scripted& io) {
         click(io, 600, 353);
         app::confirm_box(TR("다음 타일은 없습니다."), TR("다음 타일을 만들까요?"));
         return io.shown_frame;
     }},
    {"replace question", {"question"},
     [](Scripted& io) {
         click(io, 600, 353);
         app::confirm_box(TR("파일이 바뀌었습니다."), TR("그래도 덮어쓸까요?"));
         return io.shown_frame;
     }},
    {"notice", {"question", "notice's"},
     [](Scripted& io) {
         click(io, 500, 353);
         // The second line names a file: no text of the catalogue.
         app::show_notice(TR("저장하지 못했습니다."), "");
         return io.shown_frame;
     }},
    {"file-name box", {"file-name"},
     [](Scripted& io) {
         io.keys("AB\r");
         char name[13];
         app::prompt_file_name(name);
         return io.shown_frame;
     }},
    {"threshold box", {"threshold"},
     [](Scripted& io) {
         io.keys("25\r");
         app::prompt_merge_threshold();
         return io.shown_frame;
     }},
    {"tile browser over a missing tile", {"browser's"},
     [](Scripted& io) {
         Frame seen;
         io.step(100, 100);
         io.then([&io, &seen] { seen = io.shown_frame; });
         click(io, 0, 0);
         app::browse_tiles();
         return seen;
     }},
    {"tile browser over tile 1", {"browser's"},
     [](Scripted& io) {
         click(io, 0, 0);
         app::browse_tiles();
         return io.shown_frame;
     }},
    {"RGB editor", {"RGB editor's"},
     [](Scripted& io) {
         state::left_colour = 40;
         io.keys("\r\r\r");
         app::edit_rgb(0);
         return io.shown_frame;
     }},
    {"help screen, first page", {"help screen ("},
     [](Scripted& io) {
         // The page as it stands when the click that ends it comes.
         Frame first_page;
         io.step(100, 100);
         io.then([&] { first_page = io.shown_frame; });
         io.step(100, 100, input::LEFT_BUTTON);
         io.step(100, 100);
         click(io, 100, 100);
         app::show_help();
         return first_page;
     }},
    {"seamless preview", {"seamless preview"},
     [](Scripted& io) {
         Frame seen;
         io.step(600, 470);
         io.then([&io, &seen] {
             seen = io.shown_frame;
             io.shortcut_now(platform::SHORTCUT_ESC);
         });
         io.step(600, 470);
         io.step(600, 470);
         app::seamless_preview();
         return seen;
     }},
    {"credits screen", {"credits"},
     [](Scripted& io) {
         click(io, 100, 100);
         app::show_credits();
         return io.shown_frame;
     }},
};

Frame run(const Screen& s, bool english) {
    Scripted io;
    harness::start_without_running(io);
    if (english) app::start_language("en");
    else gfx::use_originals();
    Frame f = s.show(io);
    gfx::use_originals();
    return f;
}

std::vector<app::PlacedText> places_of(const Screen& s) {
    std::vector<app::PlacedText> mine;
    for (const app::PlacedText& p : app::text_places())
        for (const char* b : s.boxes)
            if (std::strncmp(p.box, b, std::strlen(b)) == 0) mine.push_back(p);
    return mine;
}

struct Cell {
    int x1, y1, x2, y2;
};

// Where a place's text may change the screen: the columns of its original
// and of its translation, its 16 rows.
std::vector<Cell> cells_of(const std::vector<app::PlacedText>& places) {
    std::vector<Cell> cells;
    for (const app::PlacedText& p : places) {
        const app::Columns now = app::columns_at(p);
        const int n = static_cast<int>(std::strlen(p.text.original()));
        const int first = p.place.left(n);
        cells.push_back({static_cast<int>(std::min<int64_t>(now.first, first)), p.place.y,
                         static_cast<int>(std::max<int64_t>(now.last, first + 8 * n - 1)), p.place.y + 15});
    }
    return cells;
}

TEST(LanguageScreens, EnglishChangesTheTextsInTheirPlacesAndNothingElse) {
    harness::PatternFonts fonts;  // every glyph leaves pixels
    platform::note_program_location(TILESMITH_BUILD_DIR "/tilesmith_tests");
    for (const Screen& s : SCREENS) {
        SCOPED_TRACE(s.name);
        const Frame original = run(s, false);
        const Frame english = run(s, true);
        ASSERT_EQ(original.size(), 640u * 480u);
        ASSERT_EQ(english.size(), original.size());
        // Under the translation the places are measured with its texts.
        Scripted io;
        harness::start_without_running(io);
        app::start_language("en");
        const std::vector<app::PlacedText> places = places_of(s);
        ASSERT_FALSE(places.empty());
        const std::vector<Cell> cells = cells_of(places);
        gfx::use_originals();
        int changed = 0, strays = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                if (original[y * 640 + x] == english[y * 640 + x]) continue;
                ++changed;
                bool inside = false;
                for (const Cell& c : cells) inside = inside || (x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2);
                if (!inside && ++strays <= 3) ADD_FAILURE() << "pixel (" << x << ", " << y << ") changed";
            }
        EXPECT_GT(changed, 0) << "nothing was translated";
        EXPECT_EQ(strays, 0);
    }
}

// The rooms of the screens drawn with fixed coordinates hold nothing but
// their texts on the original screen: inside a room, every pixel that no text
// of the screen's places inks is the box's one background. A room that ran
// over a line or a neighbour would let a translation stand on them.
TEST(LanguageScreens, EveryRoomIsBlankButForItsText) {
    harness::PatternFonts fonts;
    platform::note_program_location(TILESMITH_BUILD_DIR "/tilesmith_tests");
    for (const Screen& s : SCREENS) {
        SCOPED_TRACE(s.name);
        const Frame original = run(s, false);
        const std::vector<app::PlacedText> places = places_of(s);
        Frame ink(640 * 480, 0);
        for (const app::PlacedText& p : places)
            gfx::draw_text(p.place.left_of(p.text), p.place.y, p.text, 1, 0, ink.data());
        // The cursor, where the screen's last click left it, is no part of
        // the box.
        const int cx = input::mouse_state.x, cy = input::mouse_state.y;
        for (int y = std::max(cy, 0); y < std::min(cy + 16, 480); ++y)
            for (int x = std::max(cx, 0); x < std::min(cx + 16, 640); ++x) ink[y * 640 + x] = 1;
        for (const app::PlacedText& p : places) {
            const app::Box& r = p.place.room;
            int background = -1, strays = 0;
            for (int y = r.y1; y <= r.y2; ++y)
                for (int x = r.x1; x <= r.x2; ++x) {
                    if (ink[y * 640 + x]) continue;
                    const int v = original[y * 640 + x];
                    if (background < 0) background = v;
                    if (v != background && ++strays <= 3)
                        ADD_FAILURE() << "(" << x << ", " << y << ") is " << v << ", not " << background;
                }
            EXPECT_EQ(strays, 0) << p.text.msgid() << " in the " << p.box;
        }
    }
}

// In English the help screen opens with what the program is and how to
// start, at once, and a click shows the second page; the credits screen
// names its makers, the fonts' origin and the licence. Each is exactly the
// lines it shows (a joke of the original's left on it would fail). The
// original shows its own lines one by one.
TEST(LanguageScreens, TranslatedHelpOpensWithTheProgramAndCreditsNameItsMakers) {
    platform::note_program_location(TILESMITH_BUILD_DIR "/tilesmith_tests");
    using Lines = std::vector<std::pair<int16_t, const char*>>;
    const Lines help_first = {
        {30, "tilesmith: an editor of 16 x 16 tiles, up to 1000 of them in a work."},
        {55, "First steps: paint on the big grid; each mouse button paints its colour."},
        {140, "The menu opens while the pointer rests on 'Menu', lower right; no click."},
        {429, "Any mouse button: next page (1/2)"}};
    const Lines help_second = {{172, "Ctrl+Z undo,  Ctrl+Y or Ctrl+Shift+Z redo"},
                               {410, "Any mouse button: back to the editor (2/2)"}};
    const Lines credits = {{30, "Made by the tilesmith developers, after the DOS tile editor by Dovrenka."},
                           {64, "Fonts: made at build time from GNU Unifont (Roman Czyborra and others)."},
                           {98, "Licence: GNU General Public License, version 2 or later. No warranty."},
                           {115, "The fonts: the same licence, with GNU Unifont's font embedding exception."},
                           {149, "Any mouse button: back to the editor"}};
    // Every line of a whole screen: no other pixel is set.
    auto shows_only = [](const Frame& f, const std::vector<const app::ScreenLine*>& all, const Lines& some) {
        Frame want(640 * 480, 0);
        for (const app::ScreenLine* l : all) gfx::draw_text(10, l->y, l->text, 255, 0, want.data());
        for (const auto& [y, text] : some)
            EXPECT_TRUE(harness::region_shows_text(f.data(), 0, y, 639, y + 15, 10, y, text, 255)) << text;
        EXPECT_TRUE(f == want);
    };
    auto lines = [](const app::ScreenLine* l, int n, std::vector<const app::ScreenLine*> into = {}) {
        for (int i = 0; i < n; ++i) into.push_back(l + i);
        return into;
    };
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "original");
        for (bool help : {true, false}) {
            Scripted io;
            harness::start_without_running(io);
            if (english) app::start_language("en");
            std::vector<Frame> frames;
            io.on_frame = [&frames](Scripted& s) { frames.push_back(s.shown_frame); };
            click(io, 100, 100);  // ends the first page
            click(io, 200, 200);  // ends the second
            help ? app::show_help() : app::show_credits();
            if (!english) {
                // one frame a line
                EXPECT_EQ(frames.size(), help ? 4u : 2u);
            } else if (help) {
                ASSERT_EQ(frames.size(), 2u);
                shows_only(frames[0], lines(app::HELP_PAGE_1, app::HELP_PAGE_1_LINES,
                                            lines(app::HELP_INTRO, app::HELP_INTRO_LINES)),
                           help_first);
                shows_only(frames[1], lines(app::HELP_PAGE_2, app::HELP_PAGE_2_LINES), help_second);
            } else {
                ASSERT_EQ(frames.size(), 1u);
                shows_only(frames[0], lines(app::CREDITS_ABOUT, app::CREDITS_ABOUT_LINES), credits);
            }
            gfx::use_originals();
        }
    }
}

}  // namespace
