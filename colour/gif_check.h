// A check of a GIF's compressed data before SDL2_image decodes it. The GIF
// reader of SDL2_image 2.6 follows each code's chain through its table onto
// a stack of fixed size without a bound: data whose codes point past the
// table's end can make the table point forward, so that a chain loops and
// the stack runs over (the fuzzer found it at once). This check reads the
// codes as that reader does, block by block, and refuses a file whose
// first image would use a code not yet in the table, which a GIF written by
// any encoder never does; such a table's chains only point back, and end.
#pragma once

#include <cstddef>
#include <cstdint>

namespace colour {

// False when the first image SDL2_image would decode holds such a code.
bool gif_codes_safe(const uint8_t* data, size_t size);

}  // namespace colour
