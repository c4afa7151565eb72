// Sheets in every picture format the editor reads but PNG (BMP, PCX, GIF,
// IFF, TGA, QOI, PNM, WebP, JPEG, TIFF), through the editor's own reader
// (colour/picture.h), as the Sheet that import takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "colour/picture.h"
#include "tilekit/png_sheet.h"

namespace tilekit {

// The picture whole, through the editor's reader: bytes is the file's
// content, whose header gives the size that `check` sees (after the
// reader's own limits) before any pixel is decoded. Refuses (with `path` in
// the message) what the reader cannot take.
std::unique_ptr<colour::Picture> read_whole_picture(const std::string& path, const uint8_t* bytes, size_t size,
                                                    const SizeCheck& check);

// bytes: the file's content, whose header gives the size that `check` sees
// before any pixel is decoded. Refuses (with `path` in the message) what the
// reader cannot take.
Sheet read_picture_sheet(const std::string& path, const uint8_t* bytes, size_t size, const SizeCheck& check);

}  // namespace tilekit
