// What a picture file is, from its own bytes: the format, the size the
// picture will have, and what decoding it asks of memory. read_picture
// (colour/picture.h) chooses its reader by this and refuses a size beyond
// the limits before any pixel is decoded; the fuzzers and tests call it on
// any bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace colour {

enum class PictureFormat : uint8_t { Unknown, Png, Bmp, Pcx, Gif, Lbm, Tga, Qoi, Pnm, Webp, Jpeg, Tiff };

// The format's name, for messages ("BMP", "GIF" ...).
const char* format_name(PictureFormat format);

struct PictureHeader {
    PictureFormat format = PictureFormat::Unknown;
    // The picture as it will be delivered: for a GIF its first frame.
    uint32_t width = 0, height = 0;
    // A BMP or PCX in the one layout the original readers decode as the
    // original did, whole: an 8-bit, uncompressed, bottom-up 640 x 480 BMP
    // with a 40-byte information header and its 256 colours before offset
    // 1078, all its pixels in the file; a run-length encoded, single-plane
    // 8-bit PCX of at most 640 x 480 from (0, 0), whose rows hold exactly its
    // width, with the 256-colour palette closing the file.
    bool original_layout = false;
    // The largest block of memory the decoding library takes of its own,
    // beside the picture it delivers, as far as the header tells it (JPEG,
    // TIFF and WebP, whose libraries allocate outside SDL's hooks); 0 where
    // the decoder's allocations are watched as they happen.
    uint64_t library_block = 0;
    // A four-component JPEG: its fourth channel is no alpha.
    bool no_alpha = false;
    // IFF: the colour its header makes transparent, or -1.
    int transparent_index = -1;
    // IFF: the bits of a hold-and-modify picture's components (4 of 6
    // planes, 6 of 8), which its decoder widens by shifting alone; else 0.
    int hold_and_modify_bits = 0;
    // GIF: the colours of its image's table (its decoder's surface holds 256
    // whatever the table), or 0 where the decoder tells.
    int palette_size = 0;
    // A PCX of one plane of one bit: black and white, whatever its header's
    // palette holds (which tools leave as they like).
    bool black_and_white = false;
};

// The header of a whole file in memory. False when no format taken here
// starts these bytes, or their header is damaged (no size, a size of 0, a
// layout its decoder cannot take); the format is still named where it was
// recognised.
bool read_picture_header(const uint8_t* data, size_t size, PictureHeader& header);

// The same for the formats whose libraries allocate outside SDL's hooks
// (JPEG, TIFF, WebP): false when `data` is none of them; else `header` as
// above, and the result says whether the header could be read.
bool read_library_header(const uint8_t* data, size_t size, PictureHeader& header, bool& readable);

}  // namespace colour
