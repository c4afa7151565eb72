// load_png on any bytes: every write stays in the 640 x 480 buffer (which
// AddressSanitizer guards) and in the picture's colours, libpng's errors come
// back without a leak or a crash, and a picture reported unreadable has
// changed nothing.
//
// Mutations rarely keep a chunk's checksum right, and libpng refuses a
// chunk whose checksum is wrong before it looks inside: inputs of even
// length have every complete chunk's checksum put right first, so that the
// mutations reach the chunks' contents; odd ones are read as they are.
//
// The checks cost a few library calls, not loops of this file's own: the
// harness is built with the fuzzer's coverage and the sanitizers, and a walk
// over the 307,200-byte buffer here, one byte at a time, cost 13 times the
// read itself. The buffer is compared with an untouched copy by memcmp and
// put back by memcpy only after a read that wrote into it (docs/FUZZING.md).
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "colour/png_picture.h"
#include "input_file.h"

namespace {
constexpr uint8_t UNTOUCHED = 0xA5;
uint8_t* buffer;
uint8_t* untouched;  // the buffer as every read finds it
state::Rgb picture_palette[state::PALETTE_SIZE];
colour::PictureColours* colours;
fuzz::InputFile* file;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    buffer = new uint8_t[colour::PICTURE_SIZE];
    untouched = new uint8_t[colour::PICTURE_SIZE];
    std::memset(untouched, UNTOUCHED, colour::PICTURE_SIZE);
    std::memcpy(buffer, untouched, colour::PICTURE_SIZE);
    colours = new colour::PictureColours;
    file = new fuzz::InputFile("picture");
    return 0;
}

namespace {
std::vector<uint8_t> with_checksums(const uint8_t* data, size_t size) {
    std::vector<uint8_t> b(data, data + size);
    for (size_t at = 8; at + 12 <= b.size();) {
        const size_t length = size_t(b[at]) << 24 | size_t(b[at + 1]) << 16 | size_t(b[at + 2]) << 8 | b[at + 3];
        if (length > b.size() - at - 12) break;
        const uint32_t crc = static_cast<uint32_t>(crc32(0, &b[at + 4], static_cast<uInt>(length + 4)));
        for (int i = 0; i < 4; ++i) b[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
    return b;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* raw, size_t raw_size) {
    const std::vector<uint8_t> fixed = raw_size % 2 == 0 ? with_checksums(raw, raw_size) : std::vector<uint8_t>();
    const uint8_t* data = raw_size % 2 == 0 ? fixed.data() : raw;
    const size_t size = raw_size;
    std::memset(picture_palette, UNTOUCHED, sizeof picture_palette);
    colours->width = colours->height = 0;
    const colour::PngRead read =
        colour::load_png(file->write(data, size).c_str(), {1, 2, 3}, picture_palette, buffer, *colours);
    if (read == colour::PngRead::NotOpened) std::abort();
    if (read == colour::PngRead::Unreadable) {
        if (colours->width != 0 || colours->height != 0) std::abort();
        if (std::memcmp(buffer, untouched, colour::PICTURE_SIZE) != 0) std::abort();
        return 0;
    }
    if (colours->width < 1 || colours->width > colour::PICTURE_WIDTH || colours->height < 1 ||
        colours->height > colour::PICTURE_HEIGHT)
        std::abort();
    // A piece anywhere in the buffer reads only what is there.
    state::Rgb piece[state::TILE_SIZE];
    uint8_t clear[state::TILE_SIZE];
    colour::take_piece(*colours, picture_palette, buffer, colours->width > 16 ? colours->width - 16 : 0,
                       colours->height > 16 ? colours->height - 16 : 0, piece, clear);
    std::memcpy(buffer, untouched, colour::PICTURE_SIZE);  // for the next read
    return 0;
}
