// The help and credits screens: lines of text shown one by one, then a wait
// for either mouse button. Neither changes the editor state; both leave the
// pointer at (460, 240).
#pragma once

#include <cstdint>

namespace app {

struct ScreenLine {
    int16_t y;
    const char* text;  // Johab
};

inline constexpr uint32_t LINE_PAUSE_MS = 650;  // after every line but the last
inline constexpr int16_t SCREEN_LINE_X = 10;

extern const ScreenLine HELP_LINES[4];
extern const ScreenLine CREDITS_LINES[2];

void show_help();
void show_credits();

}  // namespace app
