// The colour commands of the menu that need no screen of their own beyond a
// small box: the colour merge ("RGB 최적화") and the shadow ("그림자").
#pragma once

namespace app {

// The threshold box and its number field, then colour::remap_bank_colours.
void optimise_colours();
// colour::shadow_tile on the current tile.
void shadow_tile();

}  // namespace app
