// The checks of the pick screen's keys in the real program
// (tests/e2e/suite_pick.sh), on pictures that Pillow made: what the window
// shows, and what the saved tile files hold, computed by the editor's own
// reader, allocation and sheet taking from the work saved before.
//
//   pick_pictures shot SHOT.ppm X Y PICTURE VIEW_X VIEW_Y SQUARE_X SQUARE_Y LINE
//       the screenshot shows at (X, Y) the picture's view from (VIEW_X,
//       VIEW_Y) in its colours as the display shows them, but for the 16 x 16
//       square at (SQUARE_X, SQUARE_Y) and, with LINE 1, the top and bottom
//       18 rows, where the pick's line may stand.
//   pick_pictures square SHOT.ppm X Y PICTURE LEFT TOP
//       the outline of 18 x 18 pixels from (LEFT, TOP) is in the picture's
//       colour 254, the snapped square's, and the 16 x 16 inside it shows the
//       picture as it is there.
//   pick_pictures piece BEFORE.TIL AFTER.TIL PICTURE PX PY TILE alloc|nearest
//       AFTER holds BEFORE with the piece of the picture at (PX, PY) in tile
//       TILE, through the allocation or the nearest colours alone.
//   pick_pictures sheet BEFORE.TIL AFTER.TIL PICTURE
//       AFTER holds BEFORE with the picture's whole sheet taken.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "colour/allocate.h"
#include "colour/picture.h"
#include "colour/sheet.h"
#include "screenshot.h"
#include "state/state.h"
#include "state/tile_file.h"

namespace {

using state::Rgb;
using state::Work;

// A colour as the window shows it: 6 bits in the display's colour table,
// widened to 8 by the SDL binding.
uint8_t shown(uint8_t v) { return static_cast<uint8_t>((v >> 2) << 2 | (v >> 2) >> 4); }

std::unique_ptr<colour::Picture> picture_of(const char* path) {
    auto p = std::make_unique<colour::Picture>();
    if (colour::read_picture(path, *p) != colour::PictureRead::Read || !p->indexed) {
        std::fprintf(stderr, "%s: not an indexed picture the editor reads\n", path);
        std::exit(2);
    }
    return p;
}

bool pixel_is(const Screenshot& shot, int x, int y, Rgb c) {
    const unsigned char* p = &shot.rgb[(static_cast<size_t>(y) * shot.width + x) * 3];
    return p[0] == shown(c.red) && p[1] == shown(c.green) && p[2] == shown(c.blue);
}

int check_shot(char** a) {
    Screenshot shot;
    const int x0 = std::atoi(a[1]), y0 = std::atoi(a[2]);
    if (!read_screenshot(a[0], shot) || shot.width < x0 + 640 || shot.height < y0 + 480) return 2;
    const auto p = picture_of(a[3]);
    const int vx = std::atoi(a[4]), vy = std::atoi(a[5]), sx = std::atoi(a[6]), sy = std::atoi(a[7]);
    const bool line = std::atoi(a[8]) != 0;
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            if ((x >= sx && x < sx + 16 && y >= sy && y < sy + 16) || (line && (y < 18 || y >= 462))) continue;
            if (!p->inside(vx + x, vy + y)) continue;
            if (!pixel_is(shot, x0 + x, y0 + y, p->colour(vx + x, vy + y)) && wrong++ < 10)
                std::fprintf(stderr, "(%d, %d) does not show the picture's (%d, %d)\n", x, y, vx + x, vy + y);
        }
    return wrong == 0 ? 0 : 1;
}

int check_square(char** a) {
    Screenshot shot;
    const int x0 = std::atoi(a[1]), y0 = std::atoi(a[2]);
    if (!read_screenshot(a[0], shot) || shot.width < x0 + 640 || shot.height < y0 + 480) return 2;
    const auto p = picture_of(a[3]);
    const int left = std::atoi(a[4]), top = std::atoi(a[5]);
    int wrong = 0;
    for (int k = 0; k < 18; ++k)
        for (const auto& [x, y] : {std::pair{left + k, top}, std::pair{left + k, top + 17}, std::pair{left, top + k},
                                   std::pair{left + 17, top + k}})
            if (!pixel_is(shot, x0 + x, y0 + y, p->palette[254]) && wrong++ < 10)
                std::fprintf(stderr, "(%d, %d) is not the square's\n", x, y);
    for (int y = top + 1; y <= top + 16; ++y)
        for (int x = left + 1; x <= left + 16; ++x)
            if (!pixel_is(shot, x0 + x, y0 + y, p->colour(x, y)) && wrong++ < 10)
                std::fprintf(stderr, "(%d, %d) inside the square hides the picture\n", x, y);
    return wrong == 0 ? 0 : 1;
}

std::unique_ptr<Work> work_of(const char* path) {
    auto w = std::make_unique<Work>();
    if (state::read_tile_file(*w, path) != state::TileFileResult::Ok) {
        std::fprintf(stderr, "%s: not a tile file\n", path);
        std::exit(2);
    }
    return w;
}

// The two works alike in all a tile file holds.
int same_works(const Work& got, const Work& want) {
    if (got.header.tile_count != want.header.tile_count) {
        std::fprintf(stderr, "%d tiles, expected %d\n", got.header.tile_count, want.header.tile_count);
        return 1;
    }
    for (int t = 0; t < want.header.tile_count; ++t)
        if (std::memcmp(got.tiles[t], want.tiles[t], 256) != 0) {
            std::fprintf(stderr, "tile %d differs\n", t);
            return 1;
        }
    for (int i = 0; i < state::TILE_COLOUR_COUNT; ++i)
        if (!(got.palette[i] == want.palette[i])) {
            std::fprintf(stderr, "colour %d differs\n", i);
            return 1;
        }
    return 0;
}

int check_piece(char** a) {
    const auto before = work_of(a[0]), after = work_of(a[1]);
    const auto p = picture_of(a[2]);
    Rgb piece[256];
    uint8_t clear[256];
    colour::picture_piece(*p, std::atoi(a[3]), std::atoi(a[4]), piece, clear);
    const int tile = std::atoi(a[5]);
    if (std::strcmp(a[6], "nearest") == 0) colour::nearest_piece_to_tile(*before, tile, piece, clear);
    else colour::import_piece_to_tile(*before, tile, piece, clear);
    return same_works(*after, *before);
}

int check_sheet(char** a) {
    const auto before = work_of(a[0]), after = work_of(a[1]);
    const auto p = picture_of(a[2]);
    colour::take_sheet(*before, *p, false);
    return same_works(*after, *before);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc >= 2 ? argv[1] : "";
    if (command == "shot" && argc == 11) return check_shot(argv + 2);
    if (command == "square" && argc == 8) return check_square(argv + 2);
    if (command == "piece" && argc == 9) return check_piece(argv + 2);
    if (command == "sheet" && argc == 5) return check_sheet(argv + 2);
    std::fprintf(stderr, "usage: %s shot|square|piece|sheet ... (see its source)\n", argv[0]);
    return 2;
}
