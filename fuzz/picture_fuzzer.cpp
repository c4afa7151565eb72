// read_picture on any bytes of one format family (FUZZ_FAMILY, a
// colour::PictureFormat; other inputs are passed over, so that each target
// spends its time on its family): a picture read is within the limits, its
// first and last pixels and the pieces at its corners can be read, and the
// whole sheet can be taken from a small one; one that is not read leaves
// the caller's picture and the screen buffer as they were, but for the
// original readers' own decode. Every allocation stays within the
// decoders' bound, which the runs check with -malloc_limit_mb (the fuzz
// build holds pictures to 2^16 pixels, so that no allocation of a decoder
// may pass 8 MB: scripts/fuzz.sh, tests/fuzz.cmake).
//
// For PNG, mutations rarely keep a chunk's checksum right, and libpng
// refuses a chunk whose checksum is wrong before it looks inside: inputs of
// even length have every complete chunk's checksum put right first, so that
// the mutations reach the chunks' contents; odd ones are read as they are.
//
// The checks cost a few library calls, not loops of this file's own
// (docs/FUZZING.md): the screen buffer is compared with an untouched copy
// by memcmp and put back by memcpy only after a read that wrote into it;
// every pixel is not walked (AddressSanitizer guards the pixels' bounds,
// which the last pixel and the corner pieces reach); the work is put back
// from a fresh copy only after a sheet was taken into it.
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "colour/picture.h"
#include "colour/picture_formats.h"
#include "colour/pictures.h"
#include "colour/sheet.h"
#include "input_file.h"
#include "state/state.h"

namespace {

constexpr auto FAMILY = colour::PictureFormat::FUZZ_FAMILY;
constexpr uint8_t UNTOUCHED = 0xA5;
// The largest picture whose whole sheet is taken: 4 cells (the sheet's
// colour allocation, not the reader, would take most of the time beyond).
constexpr int SHEET_SIDE = 32;
uint8_t* screen;
uint8_t* untouched;  // the screen buffer as every read finds it
fuzz::InputFile* file;
state::Work* work;
state::Work* fresh;  // the work as every sheet finds it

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

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    screen = new uint8_t[colour::PICTURE_SIZE];
    untouched = new uint8_t[colour::PICTURE_SIZE];
    std::memset(untouched, UNTOUCHED, colour::PICTURE_SIZE);
    std::memcpy(screen, untouched, colour::PICTURE_SIZE);
    file = new fuzz::InputFile("picture");
    fresh = new state::Work{};
    fresh->header.tile_count = 1;
    work = new state::Work{};
    std::memcpy(work, fresh, sizeof *work);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* raw, size_t size) {
    std::vector<uint8_t> fixed;
    const uint8_t* data = raw;
    if (FAMILY == colour::PictureFormat::Png && size % 2 == 0) {
        fixed = with_checksums(raw, size);
        data = fixed.data();
    }
    colour::PictureHeader header;
    colour::read_picture_header(data, size, header);
    if (header.format != FAMILY) return 0;

    // A picture of one pixel stands for the caller's, to be left as it was.
    auto picture = std::make_unique<colour::Picture>();
    if (!picture->allocate(1, 1, true)) std::abort();
    picture->pixels[0] = 77;
    const colour::PictureRead read = colour::read_picture(file->write(data, size).c_str(), *picture, screen);
    if (read == colour::PictureRead::NotOpened) std::abort();
    if (header.original_layout) {
        std::memcpy(screen, untouched, colour::PICTURE_SIZE);  // for the next read
    } else if (std::memcmp(screen, untouched, colour::PICTURE_SIZE) != 0) {
        std::abort();
    }
    if (read == colour::PictureRead::Unreadable) {
        if (picture->width != 1 || picture->height != 1 || picture->pixels[0] != 77) std::abort();
        return 0;
    }
    const int w = picture->width, h = picture->height;
    if (header.original_layout ? w > colour::PICTURE_WIDTH || h > colour::PICTURE_HEIGHT
                               : !colour::size_taken(uint64_t(w), uint64_t(h)))
        std::abort();
    if (picture->indexed && (picture->palette_size < 0 || picture->palette_size > state::PALETTE_SIZE)) std::abort();
    const unsigned seen = picture->colour(0, 0).red + picture->colour(w - 1, h - 1).green + picture->clear(w - 1, h - 1);
    // The pieces at the corners, each partly outside a small picture.
    state::Rgb piece[state::TILE_SIZE];
    uint8_t clear[state::TILE_SIZE];
    colour::picture_piece(*picture, 0, 0, piece, clear);
    colour::picture_piece(*picture, w - 16, h - 16, piece, clear);
    if (w <= SHEET_SIDE && h <= SHEET_SIDE) {
        const colour::SheetTaking taken = colour::take_sheet(*work, *picture, (seen & 1) != 0);
        if (taken.added < 0 || taken.first_new + taken.added > state::TILE_CAPACITY) std::abort();
        std::memcpy(work, fresh, sizeof *work);  // for the next sheet
    }
    return 0;
}
