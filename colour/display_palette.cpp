#include "colour/display_palette.h"

#include <algorithm>
#include <memory>
#include <new>

#if TILESMITH_HAVE_IMAGEQUANT
#include <libimagequant.h>
#endif

namespace colour {

using state::PALETTE_SIZE;
using state::Rgb;

namespace {

uint32_t key_of(const Rgb& c) { return 0x1000000u | uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue; }

// The distinct colours of a picture, up to 256 of them, each with its index:
// open addressing over four times as many slots.
class ColourTable {
public:
    // The colour's index, a new one if there is room; -1 when the table
    // already holds 256 other colours.
    int add(const Rgb& c) {
        const uint32_t key = key_of(c);
        size_t slot = (key * 2654435761u) >> 22;  // 10 bits
        for (;; slot = (slot + 1) & (SLOTS - 1)) {
            if (keys_[slot] == key) return indices_[slot];
            if (keys_[slot] == 0) break;
        }
        if (count_ == PALETTE_SIZE) return -1;
        keys_[slot] = key;
        indices_[slot] = static_cast<uint8_t>(count_);
        colours_[count_] = c;
        return count_++;
    }
    const Rgb* colours() const { return colours_; }
    int count() const { return count_; }

private:
    static constexpr size_t SLOTS = 1024;
    uint32_t keys_[SLOTS] = {};
    uint8_t indices_[SLOTS] = {};
    Rgb colours_[PALETTE_SIZE] = {};
    int count_ = 0;
};

// The pick's square cursor is drawn in entry 254: white unless a colour of
// the picture needs it, so that the square shows on a dark picture.
constexpr int CURSOR_ENTRY = 254;

void fill_palette(Rgb* palette, const Rgb* colours, int count) {
    std::fill(palette, palette + PALETTE_SIZE, Rgb{0, 0, 0});
    std::copy(colours, colours + count, palette);
    if (count <= CURSOR_ENTRY) palette[CURSOR_ENTRY] = {255, 255, 255};
}

// The colour a pixel shows: its own, or for a transparent one the work's
// background.
struct Shown {
    const Picture& picture;
    Rgb clear_shown_as;
    Rgb at(int x, int y) const { return picture.clear(x, y) ? clear_shown_as : picture.colour(x, y); }
};

#if TILESMITH_HAVE_IMAGEQUANT
// Debian's libimagequant runs parts of its work on OpenMP threads (libgomp,
// which it brings along). Those gain little on a picture for the screen and,
// on a machine whose cores are busy, their spinning at every barrier makes
// the quantiser several times slower: the program asks for one thread. A
// weak reference, so that a libimagequant built without OpenMP needs nothing.
extern "C" void omp_set_num_threads(int) __attribute__((weak));

struct QuantiserDeleter {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_image* p) const { liq_image_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};

// The quantiser asks for the picture a row at a time, so that no copy of
// it is made.
void shown_row(liq_color row_out[], int row, int width, void* user) {
    const Shown& shown = *static_cast<const Shown*>(user);
    for (int x = 0; x < width; ++x) {
        const Rgb c = shown.at(x, row);
        row_out[x] = {c.red, c.green, c.blue, 255};
    }
}

bool quantise(const Shown& shown, Rgb* palette, uint8_t* destination) {
    if (omp_set_num_threads) omp_set_num_threads(1);
    const int width = shown.picture.width, height = shown.picture.height;
    std::unique_ptr<liq_attr, QuantiserDeleter> attr(liq_attr_create());
    if (!attr || liq_set_max_colors(attr.get(), CURSOR_ENTRY) != LIQ_OK) return false;
    // Speed 8 of 1 to 10: about a fifth of the time of the default 4 for a
    // palette as good to look at, which is all it is for; from 8 on the
    // result does not depend on the number of threads.
    if (liq_set_speed(attr.get(), 8) != LIQ_OK) return false;
    std::unique_ptr<liq_image, QuantiserDeleter> image(
        liq_image_create_custom(attr.get(), shown_row, const_cast<Shown*>(&shown), width, height, 0));
    if (!image) return false;
    liq_result* made = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &made) != LIQ_OK || !made) return false;
    std::unique_ptr<liq_result, QuantiserDeleter> result(made);
    liq_set_dithering_level(result.get(), 1.0f);
    std::unique_ptr<unsigned char[]> indices(new (std::nothrow) unsigned char[size_t(width) * height]);
    std::unique_ptr<unsigned char*[]> rows(new (std::nothrow) unsigned char*[size_t(height)]);
    if (!indices || !rows) return false;
    for (int y = 0; y < height; ++y) rows[y] = indices.get() + size_t(y) * width;
    if (liq_write_remapped_image_rows(result.get(), image.get(), rows.get()) != LIQ_OK) return false;
    const liq_palette* made_palette = liq_get_palette(result.get());
    if (!made_palette || made_palette->count > CURSOR_ENTRY) return false;
    Rgb colours[PALETTE_SIZE];
    for (unsigned i = 0; i < made_palette->count; ++i)
        colours[i] = {made_palette->entries[i].r, made_palette->entries[i].g, made_palette->entries[i].b};
    fill_palette(palette, colours, static_cast<int>(made_palette->count));
    std::copy(indices.get(), indices.get() + size_t(width) * height, destination);
    return true;
}
#else
bool quantise(const Shown& shown, Rgb* palette, uint8_t* destination) {
    cube_palette(palette);
    for (int y = 0; y < shown.picture.height; ++y)
        for (int x = 0; x < shown.picture.width; ++x)
            destination[size_t(y) * shown.picture.width + x] = cube_index(shown.at(x, y));
    return true;
}
#endif

}  // namespace

namespace {
// Level l of n + 1 spread evenly over 0 to 255, and the level nearest to v
// (the lower one of two as near).
int cube_level_value(int l, int n) { return l * 255 / n; }
int nearest_cube_level(uint8_t v, int n) {
    const int below = v * n / 255;
    if (below == n) return n;
    return cube_level_value(below + 1, n) - v < v - cube_level_value(below, n) ? below + 1 : below;
}
}  // namespace

void cube_palette(Rgb* palette) {
    for (int i = 0; i < PALETTE_SIZE; ++i)
        palette[i] = {static_cast<uint8_t>(cube_level_value(i >> 5, 7)),
                      static_cast<uint8_t>(cube_level_value(i >> 2 & 7, 7)),
                      static_cast<uint8_t>(cube_level_value(i & 3, 3))};
}

uint8_t cube_index(Rgb c) {
    return static_cast<uint8_t>(nearest_cube_level(c.red, 7) << 5 | nearest_cube_level(c.green, 7) << 2 |
                                nearest_cube_level(c.blue, 3));
}

bool make_display_palette(const Picture& picture, Rgb clear_shown_as, Rgb* palette, uint8_t* shown) {
    const Shown colours{picture, clear_shown_as};
    auto table = std::make_unique<ColourTable>();
    bool exact = true;
    for (int y = 0; y < picture.height && exact; ++y)
        for (int x = 0; x < picture.width && exact; ++x) exact = table->add(colours.at(x, y)) >= 0;
    if (!exact) return quantise(colours, palette, shown);
    fill_palette(palette, table->colours(), table->count());
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            shown[size_t(y) * picture.width + x] = static_cast<uint8_t>(table->add(colours.at(x, y)));
    return true;
}

}  // namespace colour
