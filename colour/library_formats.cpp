// The headers of the formats decoded by libraries that allocate with the C
// library's own malloc, outside SDL's hooks (colour/library_pictures.cpp):
// WebP (libwebp), JPEG (libjpeg) and TIFF (libtiff). Besides the size, each
// header tells the largest block its library will take for the picture,
// which read_picture holds to the same bound as every other decoder.
#include <algorithm>
#include <cstring>

#include "colour/byte_reading.h"
#include "colour/picture_formats.h"

namespace colour {

using namespace bytes;

namespace {

uint32_t le24(const Bytes& b, size_t at) { return b.le16(at) | uint32_t(b[at + 2]) << 16; }

// WebP: a still picture, lossy (VP8, with or without an ALPH plane) or
// lossless (VP8L). The lossless decoder holds the whole picture as 32-bit
// pixels with some rows more; the alpha plane is a byte a pixel.
bool webp_header(const Bytes& b, PictureHeader& h) {
    h.format = PictureFormat::Webp;
    uint64_t block = 0;
    for (size_t at = 12; b.has(at + 8);) {
        const uint32_t length = b.le32(at + 4);
        const size_t d = at + 8;
        if (std::memcmp(b.data + at, "VP8X", 4) == 0) {
            if (!b.has(d + 10) || (b[d] & 0x02)) return false;  // animated
            h.width = le24(b, d + 4) + 1, h.height = le24(b, d + 7) + 1;
        } else if (std::memcmp(b.data + at, "ALPH", 4) == 0) {
            block = std::max<uint64_t>(block, uint64_t(h.width) * h.height);
        } else if (std::memcmp(b.data + at, "VP8 ", 4) == 0) {
            if (!b.has(d + 10) || b[d + 3] != 0x9d || b[d + 4] != 0x01 || b[d + 5] != 0x2a) return false;
            if (h.width == 0) h.width = b.le16(d + 6) & 0x3fff, h.height = b.le16(d + 8) & 0x3fff;
            break;
        } else if (std::memcmp(b.data + at, "VP8L", 4) == 0) {
            if (!b.has(d + 5) || b[d] != 0x2f) return false;
            const uint32_t bits = b.le32(d + 1);
            if (h.width == 0) h.width = (bits & 0x3fff) + 1, h.height = ((bits >> 14) & 0x3fff) + 1;
            block = std::max<uint64_t>(block, (uint64_t(h.width) * h.height + 32 * uint64_t(h.width)) * 4);
            break;
        }
        at = d + uint64_t(length) + (length & 1);
    }
    h.library_block = block;
    return h.width > 0 && h.height > 0;
}

bool is_frame_marker(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// JPEG: the frame's size and sampling, and how many scans the file has. A
// progressive picture, or one of several scans, is decoded through a buffer
// of every component's coefficients, 128 bytes a block of 8 x 8.
bool jpeg_header(const Bytes& b, PictureHeader& h) {
    h.format = PictureFormat::Jpeg;
    bool progressive = false, frame = false, ended = false;
    int scans = 0, components = 0, hmax = 1, vmax = 1;
    int hs[4] = {}, vs[4] = {};
    for (size_t at = 2; b.has(at + 2);) {
        if (b[at] != 0xFF) return false;
        const uint8_t m = b[at + 1];
        if (m == 0xFF) { ++at; continue; }
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) { at += 2; continue; }
        if (m == 0xD9) {
            ended = true;
            break;
        }
        const uint32_t length = b.be16(at + 2);
        if (length < 2) return false;
        if (is_frame_marker(m) && !frame) {
            frame = true;
            progressive = m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE;
            h.height = b.be16(at + 5), h.width = b.be16(at + 7);
            components = b[at + 9];
            if (components < 1 || components > 4) return false;
            for (int c = 0; c < components; ++c) {
                const uint8_t s = b[at + 11 + 3 * c];
                hs[c] = std::max(1, s >> 4), vs[c] = std::max(1, s & 15);
                hmax = std::max(hmax, hs[c]), vmax = std::max(vmax, vs[c]);
            }
        }
        at += 2 + length;
        if (m == 0xDA) {
            ++scans;
            // The entropy-coded data runs to the next marker that is neither
            // a stuffed 0xFF nor a restart.
            while (b.has(at + 2) && !(b[at] == 0xFF && b[at + 1] != 0 && (b[at + 1] < 0xD0 || b[at + 1] > 0xD7))) ++at;
        }
    }
    // libjpeg shows a file cut short with its missing rows grey: without its
    // end marker it is refused here.
    if (!frame || scans == 0 || !ended || h.width == 0 || h.height == 0) return false;
    h.no_alpha = components == 4;
    if (progressive || scans > 1) {
        for (int c = 0; c < components; ++c) {
            auto blocks = [](uint64_t pixels, int s, int max, int round) {
                const uint64_t n = ((pixels * s + max - 1) / max + 7) / 8;
                return (n + round - 1) / round * round;
            };
            const uint64_t bytes = blocks(h.width, hs[c], hmax, hs[c]) * blocks(h.height, vs[c], vmax, vs[c]) * 128;
            h.library_block = std::max(h.library_block, bytes);
        }
    }
    return true;
}

// TIFF: the first directory. libtiff's RGBA reading decodes a strip or a
// tile at a time, the planes of a planar picture together.
bool tiff_header(const Bytes& b, PictureHeader& h) {
    h.format = PictureFormat::Tiff;
    const bool little = b[0] == 'I';
    auto u16 = [&](size_t at) { return little ? b.le16(at) : b.be16(at); };
    auto u32 = [&](size_t at) { return little ? b.le32(at) : b.be32(at); };
    if (u16(2) != 42) return false;
    const uint32_t directory = u32(4);
    const uint32_t entries = u16(directory);
    if (!b.has(uint64_t(directory) + 2 + 12 * uint64_t(entries))) return false;
    uint64_t width = 0, height = 0, bits = 1, samples = 1, rows = ~uint32_t(0), planar = 1, tile_w = 0, tile_h = 0;
    // Where the strips (or tiles) start and how long they are.
    struct Values {
        size_t at = 0;
        uint32_t count = 0, size = 0;
    } offsets, lengths;
    for (uint32_t e = 0; e < entries; ++e) {
        const size_t at = directory + 2 + 12 * size_t(e);
        const uint32_t tag = u16(at), type = u16(at + 2), count = u32(at + 4);
        // The first value: in the entry itself when it fits, else at its offset.
        const uint32_t size = type == 3 ? 2 : type == 4 ? 4 : 0;
        if (size == 0 || count == 0) continue;
        const size_t value_at = uint64_t(count) * size <= 4 ? at + 8 : u32(at + 8);
        const uint64_t value = size == 2 ? u16(value_at) : u32(value_at);
        if (tag == 273 || tag == 324) offsets = {value_at, count, size};
        if (tag == 279 || tag == 325) lengths = {value_at, count, size};
        switch (tag) {
            case 256: width = value; break;
            case 257: height = value; break;
            case 258: bits = value; break;
            case 277: samples = value; break;
            case 278: rows = value; break;
            case 284: planar = value; break;
            case 322: tile_w = value; break;
            case 323: tile_h = value; break;
            default: break;
        }
    }
    if (width == 0 || height == 0 || width > 0xFFFFFFFFu || height > 0xFFFFFFFFu) return false;
    if (bits == 0 || bits > 64 || samples == 0 || samples > 16) return false;
    // libtiff reads on past a strip that the file cuts short: every strip
    // must lie within the file.
    if (offsets.count == 0 || offsets.count != lengths.count) return false;
    for (uint32_t k = 0; k < offsets.count; ++k) {
        auto value = [&](const Values& v) { return v.size == 2 ? uint64_t(u16(v.at + 2 * k)) : uint64_t(u32(v.at + 4 * k)); };
        if (!b.has(value(offsets) + value(lengths))) return false;
    }
    h.width = uint32_t(width), h.height = uint32_t(height);
    const bool tiled = tile_w > 0 && tile_h > 0;
    const uint64_t across = tiled ? tile_w : width;
    const uint64_t down = tiled ? tile_h : std::min(std::max<uint64_t>(rows, 1), height);
    const uint64_t per_plane = down * ((across * bits + 7) / 8);
    h.library_block = planar == 2 ? per_plane * std::max<uint64_t>(samples, 4) : per_plane * samples;
    return true;
}

}  // namespace

bool read_library_header(const uint8_t* data, size_t size, PictureHeader& header, bool& readable) {
    const Bytes b{data, size};
    if (b.starts_with("RIFF", 4) && b.has(12) && std::memcmp(data + 8, "WEBP", 4) == 0) {
        readable = webp_header(b, header);
    } else if (b.has(3) && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
        readable = jpeg_header(b, header);
    } else if (b.starts_with("II*\0", 4) || b.starts_with("MM\0*", 4)) {
        readable = tiff_header(b, header);
    } else {
        return false;
    }
    return true;
}

}  // namespace colour
