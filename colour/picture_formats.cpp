#include "colour/picture_formats.h"

#include <algorithm>
#include <cstring>

#include "colour/byte_reading.h"

namespace colour {

using namespace bytes;

namespace {

constexpr uint8_t PNG_SIGNATURE[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// BMP: the file header and the first fields of every information header;
// the decoder (SDL's) takes the core header (12 bytes) and every header of
// 40 bytes or more.
bool bmp_header(const Bytes& b, PictureHeader& h) {
    h.format = PictureFormat::Bmp;
    const uint32_t info = b.le32(14);
    int64_t width = 0, height = 0;
    int bits = 0;
    uint32_t compression = 0;
    if (info == 12) {
        width = b.le16(18), height = b.le16(20), bits = b.le16(24);
    } else if (info >= 40) {
        width = int32_t(b.le32(18)), height = int32_t(b.le32(22)), bits = b.le16(28);
        compression = b.le32(30);
    } else {
        return false;
    }
    if (!b.has(14 + 16)) return false;
    const bool top_down = height < 0;
    if (top_down) height = -height;
    if (width <= 0 || height <= 0) return false;
    switch (bits) {
        case 1: case 2: case 4: case 8: case 16: case 24: case 32: break;
        default: return false;
    }
    // Uncompressed, RLE8, RLE4, bit fields; run-length pictures are only
    // bottom-up and of their own depth.
    if (compression > 3) return false;
    if ((compression == 1 && bits != 8) || (compression == 2 && bits != 4)) return false;
    if ((compression == 1 || compression == 2) && top_down) return false;
    if (compression == 3 && bits != 16 && bits != 32) return false;
    h.width = uint32_t(width), h.height = uint32_t(height);
    // (A file cut short is damaged, and goes to SDL2_image, which refuses
    // it, rather than to the original reader, which shows index 255.)
    h.original_layout = b.le32(10) == 1078 && info == 40 && width == 640 && height == 480 && !top_down &&
                        b.le16(26) == 1 && bits == 8 && compression == 0 && b.has(1078 + 640 * 480);
    return true;
}

// PCX: the corners are signed, as its decoder (SDL_image's) reads them.
bool pcx_header(const Bytes& b, PictureHeader& h) {
    h.format = PictureFormat::Pcx;
    if (!b.has(128)) return false;
    const int bits = b[3], planes = b[65], encoding = b[2];
    const int xmin = int16_t(b.le16(4)), ymin = int16_t(b.le16(6));
    const int xmax = int16_t(b.le16(8)), ymax = int16_t(b.le16(10));
    const int width = xmax - xmin + 1, height = ymax - ymin + 1;
    const int line = b.le16(66);
    if (width <= 0 || height <= 0 || line == 0) return false;
    const bool planar_bits = bits == 1 && planes >= 1 && planes <= 4;
    if (!planar_bits && !(bits == 8 && (planes == 1 || planes == 3))) return false;
    // Every row of each plane holds its line of bytes.
    if (long(line) * 8 / bits < width) return false;
    // The rows, as its decoder reads them: a file cut short within them is
    // refused. An 8-bit picture of one plane then has its palette after a
    // byte 12, all of it in the file: the decoder would otherwise take
    // colours from wherever the file ends.
    uint64_t at = 128;
    const uint64_t row_bytes = uint64_t(line) * planes;
    if (encoding == 0) {
        at += row_bytes * uint64_t(height);
    } else {
        uint64_t run = 0;
        for (uint64_t left = row_bytes * uint64_t(height); left > 0;) {
            if (run == 0) {
                if (!b.has(at + 1)) return false;
                const uint8_t c = b[at++];
                run = c < 0xC0 ? 1 : (c & 0x3F);
                if (c >= 0xC0) ++at;
            }
            const uint64_t n = std::min(run, left);
            run -= n, left -= n;
        }
    }
    if (!b.has(at)) return false;
    if (bits == 8 && planes == 1) {
        while (b.has(at + 1) && b[at] != 12) ++at;
        if (!b.has(at + 1 + 768)) return false;
    }
    h.width = uint32_t(width), h.height = uint32_t(height);
    h.black_and_white = bits == 1 && planes == 1;
    h.original_layout = encoding == 1 && bits == 8 && planes == 1 && xmin == 0 && ymin == 0 && width <= 640 &&
                        height <= 480 && line == width && b.size >= 128 + 769 && b[b.size - 769] == 12;
    return true;
}

// GIF: the first image's own size, after the extensions before it.
bool gif_header(const Bytes& b, PictureHeader& h) {
    h.format = PictureFormat::Gif;
    if (!b.has(13)) return false;
    size_t at = 13;
    if (b[10] & 0x80) at += 3u << ((b[10] & 7) + 1);
    while (b.has(at + 1)) {
        const uint8_t c = b[at++];
        if (c == ';') return false;  // no image
        if (c == '!') {
            ++at;  // the label, then sub-blocks to an empty one
            while (b.has(at + 1) && b[at] != 0) at += 1 + b[at];
            ++at;
            continue;
        }
        if (c != ',') continue;  // the decoder passes over such bytes too
        if (!b.has(at + 9)) return false;
        h.width = b.le16(at + 4), h.height = b.le16(at + 6);
        const uint8_t table = b[at + 8] & 0x80 ? b[at + 8] : b[10];
        h.palette_size = 2 << (table & 7);
        return h.width > 0 && h.height > 0;
    }
    return false;
}

// IFF ILBM and PBM: the chunks before the body, walked as its decoder
// (SDL_image's) walks them: the last bitmap header counts, a colour map of
// more than 256 colours is refused, and of a CAMG chunk it reads 4 bytes
// and goes on right after them (after 5 when its length is odd), whatever
// its length says. It has no bound on two layouts it takes: a hold-and-
// modify picture (CAMG's 0x800) reads its colour map by an index of every
// plane but two, past the map's end beyond 8 planes; and a 24-plane picture
// with a colour map is given colours on a surface that has no palette.
// Both are refused, and hold-and-modify is taken only as its 6- and 8-plane
// modes are made.
bool lbm_header(const Bytes& b, PictureHeader& h) {
    h.format = PictureFormat::Lbm;
    const bool packed = std::memcmp(b.data + 8, "PBM ", 4) == 0;
    bool header = false, hold_and_modify = false, colour_map = false;
    int planes = 0, mask = 0, compression = 0;
    uint16_t transparent = 0;
    for (uint64_t at = 12;;) {
        if (!b.has(at + 8)) return false;
        const char* id = reinterpret_cast<const char*>(b.data + at);
        const uint32_t length = b.be32(at + 4);
        const uint64_t padded = uint64_t(length) + (length & 1);
        if (std::memcmp(id, "BODY", 4) == 0) break;
        if (std::memcmp(id, "BMHD", 4) == 0) {
            if (length < 20 || !b.has(at + 8 + 20)) return false;
            const Bytes d{b.data + at + 8, 20};
            h.width = d.be16(0), h.height = d.be16(2);
            planes = d[8], mask = d[9], compression = d[10];
            transparent = d.be16(12);
            header = true;
        } else if (std::memcmp(id, "CMAP", 4) == 0) {
            if (length > 3 * 256 || !b.has(at + 8 + length)) return false;
            colour_map = length >= 3;
        } else if (std::memcmp(id, "CAMG", 4) == 0) {
            if (!b.has(at + 8 + 4)) return false;
            if (b.be32(at + 8) & 0x800) hold_and_modify = true;
            at += 8 + 4 + (length & 1);
            continue;
        }
        at += 8 + padded;
    }
    if (!header) return false;  // no header before the body
    if (packed ? planes != 8 : !((planes >= 1 && planes <= 8) || planes == 24)) return false;
    if (hold_and_modify && (packed || (planes != 6 && planes != 8))) return false;
    if (planes == 24 && colour_map) return false;
    if (compression > 1) return false;  // neither raw nor ByteRun1
    if (mask == 2 && planes <= 8 && !hold_and_modify) h.transparent_index = transparent & ((1 << planes) - 1);
    if (hold_and_modify) h.hold_and_modify_bits = planes - 2;
    return h.width > 0 && h.height > 0;
}

// TGA has no signature: a header that its decoder (SDL_image's) takes, in a
// file long enough for it.
bool tga_header(const Bytes& b, PictureHeader& h) {
    if (!b.has(18)) return false;
    const int colour_map = b[1], type = b[2], map_bits = b[7], bits = b[16], flags = b[17];
    const uint32_t map_first = b.le16(3), map_length = b.le16(5);
    if (colour_map > 1 || (flags & 0xD0) != 0) return false;
    if (colour_map == 1 && map_bits != 15 && map_bits != 16 && map_bits != 24 && map_bits != 32) return false;
    switch (type) {
        case 1: case 9:
            if (colour_map != 1 || bits != 8 || map_length == 0 || map_length > 256 || map_first != 0) return false;
            break;
        case 2: case 10:
            if (bits != 15 && bits != 16 && bits != 24 && bits != 32) return false;
            break;
        case 3: case 11:
            if (bits != 8) return false;
            break;
        default: return false;
    }
    const uint64_t map_bytes = colour_map ? uint64_t(map_length) * ((map_bits + 7) / 8) : 0;
    if (!b.has(18 + b[0] + map_bytes)) return false;
    h.format = PictureFormat::Tga;
    h.width = b.le16(12), h.height = b.le16(14);
    if (h.width == 0 || h.height == 0) return false;
    // Its decoder reads past a short file without a word: a file that ends
    // before its pixels do is refused here.
    const uint64_t bytes = (bits + 7) / 8, pixels = uint64_t(h.width) * h.height;
    uint64_t at = 18 + b[0] + map_bytes;
    if (type < 9) return b.has(at + pixels * bytes);
    for (uint64_t taken = 0; taken < pixels;) {  // run-length packets
        if (!b.has(at + 1)) return false;
        const uint8_t packet = b[at++];
        const uint64_t count = (packet & 0x7f) + 1;
        at += packet & 0x80 ? bytes : count * bytes;
        taken += count;
    }
    return b.has(at);
}

bool qoi_header(const Bytes& b, PictureHeader& h) {
    h.format = PictureFormat::Qoi;
    if (!b.has(14 + 8)) return false;
    h.width = b.be32(4), h.height = b.be32(8);
    // The stream ends with seven 0s and a 1; a file cut short does not.
    static constexpr uint8_t END[8] = {0, 0, 0, 0, 0, 0, 0, 1};
    if (std::memcmp(b.data + b.size - 8, END, 8) != 0) return false;
    return h.width > 0 && h.height > 0 && (b[12] == 3 || b[12] == 4) && b[13] <= 1;
}

// PNM: a number after white space and comments, as its decoder reads one.
bool pnm_number(const Bytes& b, size_t& at, uint32_t& value) {
    for (;;) {
        if (!b.has(at + 1)) return false;
        if (b[at] == '#') {
            while (b.has(at + 1) && b[at] != '\n' && b[at] != '\r') ++at;
        } else if (b[at] == ' ' || (b[at] >= '\t' && b[at] <= '\r')) {
            ++at;
        } else {
            break;
        }
    }
    if (b[at] < '0' || b[at] > '9') return false;
    uint64_t v = 0;
    while (b.has(at + 1) && b[at] >= '0' && b[at] <= '9') {
        v = v * 10 + (b[at++] - '0');
        if (v >= 214748364) return false;
    }
    value = uint32_t(v);
    return true;
}

bool pnm_header(const Bytes& b, PictureHeader& h) {
    h.format = PictureFormat::Pnm;
    const int kind = b[1] - '1';  // 0 to 5: P1 to P6
    size_t at = 2;
    uint32_t maxval = 1;
    if (!pnm_number(b, at, h.width) || !pnm_number(b, at, h.height)) return false;
    if (kind % 3 != 0 && (!pnm_number(b, at, maxval) || maxval == 0 || maxval > 255)) return false;
    return h.width > 0 && h.height > 0;
}

}  // namespace

const char* format_name(PictureFormat format) {
    switch (format) {
        case PictureFormat::Png: return "PNG";
        case PictureFormat::Bmp: return "BMP";
        case PictureFormat::Pcx: return "PCX";
        case PictureFormat::Gif: return "GIF";
        case PictureFormat::Lbm: return "IFF";
        case PictureFormat::Tga: return "TGA";
        case PictureFormat::Qoi: return "QOI";
        case PictureFormat::Pnm: return "PNM";
        case PictureFormat::Webp: return "WebP";
        case PictureFormat::Jpeg: return "JPEG";
        case PictureFormat::Tiff: return "TIFF";
        case PictureFormat::Unknown: break;
    }
    return "unknown";
}

bool read_picture_header(const uint8_t* data, size_t size, PictureHeader& header) {
    header = {};
    const Bytes b{data, size};
    if (b.starts_with(PNG_SIGNATURE, 8)) {
        header.format = PictureFormat::Png;
        if (!b.has(24) || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
        header.width = b.be32(16), header.height = b.be32(20);
        return header.width > 0 && header.height > 0;
    }
    bool readable = false;
    if (read_library_header(data, size, header, readable)) return readable;
    if (b.starts_with("BM", 2)) return bmp_header(b, header);
    if (b.starts_with("GIF87a", 6) || b.starts_with("GIF89a", 6)) return gif_header(b, header);
    if (b.starts_with("FORM", 4) && b.has(12) &&
        (std::memcmp(data + 8, "ILBM", 4) == 0 || std::memcmp(data + 8, "PBM ", 4) == 0))
        return lbm_header(b, header);
    if (b.starts_with("qoif", 4)) return qoi_header(b, header);
    if (b.has(2) && b[0] == 'P' && b[1] >= '1' && b[1] <= '6') return pnm_header(b, header);
    if (b.has(4) && b[0] == 10 && b[1] <= 5 && b[2] <= 1) return pcx_header(b, header);
    if (tga_header(b, header)) return true;
    header = {};
    return false;
}

}  // namespace colour
