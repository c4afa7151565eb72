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

// In a translated interface the help screen goes on below its four lines
// with the first page, drawn at once after the last of them, and a click
// shows the second page; a click there ends the screen. The original
// interface shows its four lines alone.
inline constexpr int HELP_PAGE_1_LINES = 16, HELP_PAGE_2_LINES = 18;
extern const ScreenLine HELP_PAGE_1[HELP_PAGE_1_LINES];
extern const ScreenLine HELP_PAGE_2[HELP_PAGE_2_LINES];

void show_help();
void show_credits();

}  // namespace app
