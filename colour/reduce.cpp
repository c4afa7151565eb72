#include "colour/reduce.h"

namespace colour {

// Not built yet: the menu buttons do nothing.
void optimise_colours() {}
void shadow_tile() {}

}  // namespace colour
