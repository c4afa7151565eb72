// load_png on any bytes: every write stays in the 640 x 480 buffer (which
// AddressSanitizer guards) and in the picture's colours, libpng's errors come
// back without a leak or a crash, and a picture reported unreadable has
// changed nothing.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "colour/png_picture.h"
#include "input_file.h"

namespace {
constexpr uint8_t UNTOUCHED = 0xA5;
uint8_t* buffer;
state::Rgb picture_palette[state::PALETTE_SIZE];
colour::PictureColours* colours;
fuzz::InputFile* file;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    buffer = new uint8_t[colour::PICTURE_SIZE];
    colours = new colour::PictureColours;
    file = new fuzz::InputFile("picture");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::memset(buffer, UNTOUCHED, colour::PICTURE_SIZE);
    std::memset(picture_palette, UNTOUCHED, sizeof picture_palette);
    colours->width = colours->height = 0;
    const colour::PngRead read =
        colour::load_png(file->write(data, size).c_str(), {1, 2, 3}, picture_palette, buffer, *colours);
    if (read == colour::PngRead::NotOpened) std::abort();
    if (read == colour::PngRead::Unreadable) {
        if (colours->width != 0 || colours->height != 0) std::abort();
        for (int k = 0; k < colour::PICTURE_SIZE; ++k)
            if (buffer[k] != UNTOUCHED) std::abort();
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
    return 0;
}
