// read_picture on any bytes of one format family (FUZZ_FAMILY, a
// colour::PictureFormat; other inputs are passed over, so that each target
// spends its time on its family): a picture read is within the limits and
// every pixel of it can be read, a piece and the whole sheet can be taken
// from it; one that is not read leaves the caller's picture and the screen
// buffer as they were, but for the original readers' own decode. Every
// allocation stays within the decoders' bound, which the runs check with
// -malloc_limit_mb (the fuzz build holds pictures to 2^20 pixels, so that
// no allocation of a decoder may pass 8 MB: scripts/fuzz.sh).
//
// For PNG, mutations rarely keep a chunk's checksum right, and libpng
// refuses a chunk whose checksum is wrong before it looks inside: inputs of
// even length have every complete chunk's checksum put right first, so that
// the mutations reach the chunks' contents; odd ones are read as they are.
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
uint8_t* screen;
fuzz::InputFile* file;
state::Work* work;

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
    file = new fuzz::InputFile("picture");
    work = new state::Work{};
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
    std::memset(screen, UNTOUCHED, colour::PICTURE_SIZE);
    const colour::PictureRead read = colour::read_picture(file->write(data, size).c_str(), *picture, screen);
    if (read == colour::PictureRead::NotOpened) std::abort();
    if (read == colour::PictureRead::Unreadable) {
        if (picture->width != 1 || picture->height != 1 || picture->pixels[0] != 77) std::abort();
        if (!header.original_layout)
            for (int k = 0; k < colour::PICTURE_SIZE; ++k)
                if (screen[k] != UNTOUCHED) std::abort();
        return 0;
    }
    if (!colour::size_taken(uint64_t(picture->width), uint64_t(picture->height))) std::abort();
    // Every pixel, as the pick screen and the sheet read them.
    unsigned seen = 0;
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x) seen += picture->colour(x, y).red + picture->clear(x, y);
    state::Rgb piece[state::TILE_SIZE];
    uint8_t clear[state::TILE_SIZE];
    colour::picture_piece(*picture, picture->width - 16, picture->height - 16, piece, clear);
    if (picture->width * picture->height <= 256 * 256) {
        *work = state::Work{};
        work->header.tile_count = 1;
        const colour::SheetTaking taken = colour::take_sheet(*work, *picture, (seen & 1) != 0);
        if (taken.added < 0 || taken.first_new + taken.added > state::TILE_CAPACITY) std::abort();
    }
    return 0;
}
