/*
 * Turns a tile of letters into RGBA bytes: icon_rgba finds the letter behind each output pixel,
 * and ink looks up the four bytes that are copied out for it.
 */
#include "platform/sdl/icon.h"

#include <cstring>

namespace platform {

namespace {

// One letter a pixel; '.' is transparent, so the corners round off.
constexpr const char* ICON_TILE[ICON_TILE_SIZE] = {
    ".kkkkkkkkkkkkkk.",
    "khhhhhhhmhhhhhhk",
    "krrrrrrrmrrrrrrk",
    "kssswsssmssssssk",
    "kmmmwwmmmmmmmmmk",
    "khhhwbwhhhhhmhhk",
    "krrrwbbwrrrrmrrk",
    "kssswbbbwsssmssk",
    "kmmmwbbbbwmmmmmk",
    "khhhwbbbbbwhhhhk",
    "krrrwbbwwwwrrrrk",
    "kssswbwbwssssssk",
    "kmmmwwmwbwmmmmmk",
    "khhhmhhhwbwhmhhk",
    "ksssmsssswwsmssk",
    ".kkkkkkkkkkkkkk.",
};

struct Ink {
    char letter;
    uint8_t rgba[4];
};
constexpr Ink INKS[] = {
    {'.', {0, 0, 0, 0}},          {'k', {43, 26, 20, 255}},     // outline
    {'m', {217, 200, 169, 255}},  {'r', {181, 67, 44, 255}},    // mortar, brick
    {'h', {222, 112, 78, 255}},   {'s', {126, 42, 29, 255}},    // lit and shaded brick
    {'w', {255, 255, 255, 255}},  {'b', {16, 16, 24, 255}},     // the arrow
};

const uint8_t* ink(char letter) {
    for (const Ink& i : INKS)
        if (i.letter == letter) return i.rgba;
    // A letter missing from INKS comes out transparent, as long as '.' stays the first entry.
    return INKS[0].rgba;
}

}  // namespace

void icon_rgba(int scale, uint8_t* out) {
    const int side = ICON_TILE_SIZE * scale;
    // Dividing by scale repeats each tile pixel: at scale 2, x = 6 and x = 7 both read column 3.
    // The caller's buffer must hold side * side * 4 bytes, 4096 at that scale.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            std::memcpy(out + (y * side + x) * 4, ink(ICON_TILE[y / scale][x / scale]), 4);
}

}  // namespace platform
