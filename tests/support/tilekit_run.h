// What the tilekit tests share: running the built program on files made
// here, works made byte by byte, and PNGs written and read back with libpng
// by the tests' own code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/state.h"

namespace tkrun {

using Bytes = std::vector<uint8_t>;

extern const std::string STAND_PAL;

struct Outcome {
    int status;
    std::string out, err;
};

std::string slurp(const std::string& path);

// Runs the program in `dir` with the arguments as given (already quoted),
// after the shell words `before` (a limit, another user).
Outcome tilekit(const std::string& dir, const std::string& args, const std::string& before = "");

std::string fresh_dir();
std::vector<std::string> names_in(const std::string& dir);

// A work as the editor saves it in a fresh run: signature text, then zeros.
Bytes make_work(int tiles, uint32_t seed, int colours_below = 132);
inline state::Rgb work_colour(const Bytes& w, int i) { return {w[42 + 3 * i], w[43 + 3 * i], w[44 + 3 * i]}; }
inline uint8_t work_pixel(const Bytes& w, int tile, int x, int y) { return w[438 + 256 * tile + x * 16 + y]; }

struct Image {
    uint32_t width = 0, height = 0;
    int colour_type = 0;
    Bytes pixels;   // one byte per index, or RGBA
    Bytes palette;  // PLTE entries, 3 bytes each
    bool has_trns = false;
    Bytes trns;  // the tRNS alphas of an indexed PNG
    std::string tile_count;
};

// An 8-bit RGBA (or RGB when opaque) PNG of the test's own.
Bytes encode_rgba(uint32_t width, uint32_t height, const Bytes& rgba, bool with_alpha);
bool decode(const std::string& path, Image& img);
// A PNG as a viewer shows it: libpng's simplified reader, RGBA (empty when
// it cannot be read).
Bytes viewer_rgba(const std::string& path, uint32_t* width = nullptr, uint32_t* height = nullptr);

}  // namespace tkrun
