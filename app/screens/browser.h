// The tile browser: all 1000 places of the bank at true size, and a click
// that makes an existing tile the current one.
#pragma once

#include <cstdint>

#include "gfx/language.h"

namespace app {

// The grid: 40 columns by 25 rows of 16 x 16 tiles over x 0-639, y 0-399.
inline constexpr int BROWSER_COLUMNS = 40;
inline constexpr int BROWSER_ROWS = 25;

// The place under the point (x, y), the cursor's hot spot. Points past the
// pointer's range count as the last column or row, so the result is always
// a place of the bank.
int pointed_tile(int16_t x, int16_t y);

// In a translated interface, the ways out, right of the values; the
// original screen has none of it.
inline constexpr gfx::Text BROWSER_HINT = TR("타일을 누르면 고름. Esc는 고르지 않고 돌아감");
inline constexpr int16_t BROWSER_HINT_X = 216, BROWSER_HINT_Y = 413;

// Takes the whole screen until a tile below tile_count is clicked, or Esc
// is pressed (nothing chosen); only current_tile changes, and only by the
// click. The pick cursor and a pointer range inside the grid hold while it
// runs; the arrow and the full range come back on leaving.
void browse_tiles();

}  // namespace app
