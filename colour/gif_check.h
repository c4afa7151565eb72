// A check of a GIF's compressed data before SDL2_image decodes it. The GIF
// reader of SDL2_image 2.6 follows each code's chain through its table onto
// a stack of fixed size without a bound: data whose codes point past the
// table's end can make the table point forward, so that a chain loops and
// the stack runs over (the fuzzer found it at once). This check reads the
// codes as that reader does, block by block, and refuses an image that
// would use a code not yet in the table, which a GIF written by any encoder
// never does; such a table's chains only point back, and end. It also
// refuses an image whose data end before its pixels do (a file cut short,
// which that reader would show with the rest in colour 0).
#pragma once

#include <cstddef>
#include <cstdint>

namespace colour {

// False when an image SDL2_image may decode is such: the first it
// can make a surface for, whose pixels take largest_block at most (the
// decoders' bound), and every image before it that it may give up for want
// of memory.
bool gif_codes_safe(const uint8_t* data, size_t size, size_t largest_block);

}  // namespace colour
