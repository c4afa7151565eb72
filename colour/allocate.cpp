#include "colour/allocate.h"

namespace colour {

// Not built yet.
void mark_used_colours() {}
void import_piece_to_tile() {}

}  // namespace colour
