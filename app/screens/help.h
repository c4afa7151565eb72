// The help and credits screens: lines of text shown one by one, then a wait
// for either mouse button. Neither changes the editor state; both leave the
// pointer at (460, 240).
#pragma once

#include <cstdint>

#include "gfx/language.h"

namespace app {

struct ScreenLine {
    int16_t y;
    gfx::Text text;
};

inline constexpr uint32_t LINE_PAUSE_MS = 650;  // after every line but the last
inline constexpr int16_t SCREEN_LINE_X = 10;

extern const ScreenLine HELP_LINES[4];
extern const ScreenLine CREDITS_LINES[2];

// In a translated interface the help screen opens with what the program is
// and how to start (HELP_INTRO) above the first page, all drawn at once,
// and a click shows the second page; a click there ends the screen. The
// credits screen says who made the program, where its fonts come from and
// its licence (CREDITS_ABOUT), drawn at once. The original interface shows
// its own lines alone, one by one, as it always did.
inline constexpr int HELP_INTRO_LINES = 5, HELP_PAGE_1_LINES = 16, HELP_PAGE_2_LINES = 21;
inline constexpr int CREDITS_ABOUT_LINES = 5;
extern const ScreenLine HELP_INTRO[HELP_INTRO_LINES];
extern const ScreenLine HELP_PAGE_1[HELP_PAGE_1_LINES];
extern const ScreenLine HELP_PAGE_2[HELP_PAGE_2_LINES];
extern const ScreenLine CREDITS_ABOUT[CREDITS_ABOUT_LINES];

void show_help();
void show_credits();

}  // namespace app
