#include "tilekit/picture_sheet.h"

#include <algorithm>
#include <memory>

#include "colour/picture.h"
#include "colour/picture_formats.h"
#include "tilekit/refusal.h"

namespace tilekit {

std::unique_ptr<colour::Picture> read_whole_picture(const std::string& path, const uint8_t* bytes, size_t size,
                                                    const SizeCheck& check) {
    colour::PictureHeader header;
    if (!colour::read_picture_header(bytes, size, header)) {
        if (header.format == colour::PictureFormat::Unknown)
            refuse(path + ": not a picture tilekit reads (PNG, BMP, PCX, GIF, IFF, TGA, QOI, PNM, WebP, JPEG, TIFF)");
        refuse(path + ": a damaged " + colour::format_name(header.format) + " header");
    }
    if (!colour::size_taken(header.width, header.height))
        refuse(path + ": " + std::to_string(header.width) + " x " + std::to_string(header.height) +
               " pixels is more than a picture may have (16384 a side, 2^26 in all)");
    check(header.width, header.height);
    auto picture = std::make_unique<colour::Picture>();
    switch (colour::read_picture(path.c_str(), *picture)) {
        case colour::PictureRead::Read: break;
        case colour::PictureRead::NotOpened: refuse(path + ": cannot be opened");
        case colour::PictureRead::Unreadable: refuse(path + ": a damaged or unreadable " + colour::format_name(header.format));
    }
    if (uint32_t(picture->width) != header.width || uint32_t(picture->height) != header.height)
        refuse(path + ": changed while it was read");
    return picture;
}

Sheet read_picture_sheet(const std::string& path, const uint8_t* bytes, size_t size, const SizeCheck& check) {
    const std::unique_ptr<colour::Picture> picture = read_whole_picture(path, bytes, size, check);
    Sheet sheet;
    sheet.width = uint32_t(picture->width), sheet.height = uint32_t(picture->height);
    sheet.indexed = picture->indexed;
    const size_t pixels = size_t(sheet.width) * sheet.height;
    if (sheet.indexed) {
        sheet.indices.assign(picture->pixels.get(), picture->pixels.get() + pixels);
        // The colours the file gives, as a PNG's PLTE: the tile colours past
        // them stay those the work starts from.
        sheet.plte.assign(picture->palette, picture->palette + picture->palette_size);
        sheet.plte_alpha.resize(size_t(picture->palette_size));
        for (int i = 0; i < picture->palette_size; ++i) sheet.plte_alpha[i] = picture->clear_entry[i] ? 0 : 255;
    } else {
        sheet.rgba.assign(picture->pixels.get(), picture->pixels.get() + pixels * 4);
    }
    return sheet;
}

}  // namespace tilekit
