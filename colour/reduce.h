// Colour reduction over the whole work, and the shadow of the current tile.
#pragma once

namespace colour {

void optimise_colours();
void shadow_tile();

}  // namespace colour
