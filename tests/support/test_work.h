// A work of the tests' own, colours and tiles as plain values, as the
// editor's tile file holds it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "state/state.h"

namespace tkrun {

struct TestWork {
    std::vector<state::Rgb> colours;              // from index 0
    std::vector<std::array<uint8_t, 256>> tiles;  // column by column, as the file holds them

    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> w(438 + 256 * tiles.size(), 0);
        std::memcpy(w.data(), "Brickadoon 1.0 Files", 21);
        w[40] = uint8_t(tiles.size()), w[41] = uint8_t(tiles.size() >> 8);
        for (size_t i = 0; i < colours.size(); ++i)
            w[42 + 3 * i] = colours[i].red, w[43 + 3 * i] = colours[i].green, w[44 + 3 * i] = colours[i].blue;
        for (size_t t = 0; t < tiles.size(); ++t) std::copy(tiles[t].begin(), tiles[t].end(), w.begin() + 438 + 256 * long(t));
        return w;
    }
};

}  // namespace tkrun
