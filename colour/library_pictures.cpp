// The one file above platform/ that includes SDL: SDL2_image and the SDL
// surfaces it delivers, used as a library of decoders (no subsystem is
// started; scripts/check_layers.py names this file).
#include "colour/library_pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "colour/gif_check.h"

namespace colour {

using state::PALETTE_SIZE;
using state::Rgb;

namespace {

// --- The watch over SDL's allocator while a decoder runs.
//
// Installed once, over whatever allocator SDL had (the C library's in
// Debian's build), to which every call goes on: so it may be installed
// after SDL has allocated, and blocks from before free as ever. Only the
// thread that decodes is judged.
SDL_malloc_func next_malloc;
SDL_calloc_func next_calloc;
SDL_realloc_func next_realloc;
SDL_free_func next_free;
thread_local size_t watched_limit = 0;  // 0: not decoding

bool allowed(size_t n) { return watched_limit == 0 || n <= watched_limit; }
void* SDLCALL watched_malloc(size_t n) { return allowed(n) ? next_malloc(n) : nullptr; }
void* SDLCALL watched_calloc(size_t n, size_t m) {
    if (m != 0 && n > SIZE_MAX / m) return nullptr;
    return allowed(n * m) ? next_calloc(n, m) : nullptr;
}
void* SDLCALL watched_realloc(void* p, size_t n) { return allowed(n) ? next_realloc(p, n) : nullptr; }
void SDLCALL watched_free(void* p) { next_free(p); }

void install_watch() {
    static std::once_flag once;
    std::call_once(once, [] {
        SDL_GetMemoryFunctions(&next_malloc, &next_calloc, &next_realloc, &next_free);
        SDL_SetMemoryFunctions(watched_malloc, watched_calloc, watched_realloc, watched_free);
    });
}

struct Watch {
    explicit Watch(size_t limit) { watched_limit = limit; }
    ~Watch() { watched_limit = 0; }
};

SDL_Surface* decode(PictureFormat format, SDL_RWops* rw) {
    switch (format) {
        case PictureFormat::Bmp: return SDL_LoadBMP_RW(rw, 0);
        case PictureFormat::Pcx: return IMG_LoadPCX_RW(rw);
        case PictureFormat::Gif: return IMG_LoadGIF_RW(rw);
        case PictureFormat::Lbm: return IMG_LoadLBM_RW(rw);
        case PictureFormat::Tga: return IMG_LoadTGA_RW(rw);
        case PictureFormat::Qoi: return IMG_LoadQOI_RW(rw);
        case PictureFormat::Pnm: return IMG_LoadPNM_RW(rw);
        case PictureFormat::Webp: return IMG_LoadWEBP_RW(rw);
        case PictureFormat::Jpeg: return IMG_LoadJPG_RW(rw);
        case PictureFormat::Tiff: return IMG_LoadTIF_RW(rw);
        case PictureFormat::Png: case PictureFormat::Unknown: break;
    }
    return nullptr;
}

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// An 8-bit surface's colours, its colour key and its palette's own alphas.
void take_palette(const SDL_Surface* s, Picture& p) {
    const SDL_Palette* palette = s->format->palette;
    p.palette_size = std::clamp(palette->ncolors, 0, PALETTE_SIZE);
    for (int i = 0; i < p.palette_size; ++i) {
        const SDL_Color& c = palette->colors[i];
        p.palette[i] = {c.r, c.g, c.b};
        p.clear_entry[i] = c.a < OPAQUE_FROM_ALPHA;
    }
    Uint32 key = 0;
    if (SDL_GetColorKey(const_cast<SDL_Surface*>(s), &key) == 0 && key < PALETTE_SIZE) p.clear_entry[key] = 1;
}

// An 8-bit surface with its palette: the indices, then the colours.
void take_indexed(const SDL_Surface* s, Picture& p) {
    const auto* rows = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < p.height; ++y)
        std::copy(rows + size_t(y) * s->pitch, rows + size_t(y) * s->pitch + p.width, &p.pixels[size_t(y) * p.width]);
    take_palette(s, p);
}

// A channel of a pixel by its mask, widened to 8 bits by repeating its
// bits (five bits abcde as abcdeabc), as SDL, libpng and ImageMagick widen
// them.
struct Channel {
    Uint32 mask;
    int shift, bits;
    explicit Channel(Uint32 m)
        : mask(m), shift(m ? __builtin_ctz(m) : 0), bits(m ? 32 - __builtin_clz(m >> shift) : 0) {}
    Uint8 of(Uint32 v) const {
        const Uint32 c = (v & mask) >> shift;
        if (bits >= 8) return Uint8(c >> (bits - 8));
        Uint32 wide = 0;
        for (int at = 8 - bits; at > -bits; at -= bits) wide |= at >= 0 ? c << at : c >> -at;
        return Uint8(wide);
    }
};

// Any surface of 2 to 4 bytes a pixel, into RGBA.
void take_true_colour(const SDL_Surface* s, bool alpha_taken, Picture& p) {
    const SDL_PixelFormat* f = s->format;
    const int bytes = f->BytesPerPixel;
    Uint32 key = 0;
    const bool keyed = SDL_GetColorKey(const_cast<SDL_Surface*>(s), &key) == 0;
    const Channel red(f->Rmask), green(f->Gmask), blue(f->Bmask), alpha(f->Amask);
    for (int y = 0; y < p.height; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch;
        uint8_t* out = &p.pixels[size_t(y) * p.width * 4];
        for (int x = 0; x < p.width; ++x, row += bytes, out += 4) {
            Uint32 v = row[0] | Uint32(row[1]) << 8;
            if (bytes > 2) v |= Uint32(row[2]) << 16;
            if (bytes > 3) v |= Uint32(row[3]) << 24;
            const Uint8 r = red.of(v), g = green.of(v), b = blue.of(v);
            Uint8 a = alpha_taken && f->Amask ? alpha.of(v) : 255;
            if (keyed && v == key) a = 0;
            out[0] = r, out[1] = g, out[2] = b, out[3] = a;
        }
    }
}

// A hold-and-modify picture's components, which its decoder shifts into
// the top bits, widened by repeating their bits as every other channel
// (the colour map's colours too: the modes show those bits of them alone).
void widen_hold_and_modify(Picture& p, int bits) {
    const Channel channel(((1u << bits) - 1) << (8 - bits));
    uint8_t* px = p.pixels.get();
    for (size_t k = 0; k < size_t(p.width) * p.height; ++k, px += 4)
        for (int c = 0; c < 3; ++c) px[c] = channel.of(px[c]);
}

// libtiff gives a picture with alpha with its colours multiplied by their
// alpha (which a file of unassociated alpha stores apart): divided back,
// they are the colours the picture has.
void straight_alpha(Picture& p) {
    uint8_t* px = p.pixels.get();
    for (size_t k = 0; k < size_t(p.width) * p.height; ++k, px += 4) {
        const unsigned a = px[3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) px[c] = uint8_t(std::min(255u, (px[c] * 255u + a / 2) / a));
    }
}

}  // namespace

size_t decoder_block_limit(const PictureHeader& header, size_t file_size) {
    // The picture's pixels with the rows a decoder keeps beside them, and
    // room for the alignment SDL gives them.
    const size_t picture_bytes = size_t(header.width) * (size_t(header.height) + DECODER_SPARE_ROWS) * 4 + 4096;
    return std::max({DECODER_ALLOCATION_MAX, picture_bytes, file_size + 1});
}

bool decode_with_library(const PictureHeader& header, const uint8_t* data, size_t size, Picture& out) {
    if (header.format == PictureFormat::Gif && !gif_codes_safe(data, size, decoder_block_limit(header, size)))
        return false;
    install_watch();
    std::unique_ptr<SDL_Surface, SurfaceFree> surface;
    {
        const Watch watch(decoder_block_limit(header, size));
        SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(std::min<size_t>(size, INT32_MAX)));
        if (!rw) return false;
        surface.reset(decode(header.format, rw));
        SDL_RWclose(rw);
    }
    SDL_Surface* s = surface.get();
    const int width = static_cast<int>(header.width), height = static_cast<int>(header.height);
    // An IFF picture's surface is as wide as its rows of 16-pixel words;
    // any other is the picture its header announced.
    if (!s || !s->pixels || s->h != height || s->w < width) return false;
    if (header.format != PictureFormat::Lbm && s->w != width) return false;
    const bool indexed = s->format->BitsPerPixel == 8 && s->format->palette;
    if (!indexed && (s->format->BytesPerPixel < 2 || s->format->palette)) return false;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    Picture picture;
    // Rows of the picture's width and nothing else to change: the picture
    // takes the surface's pixels over as they are.
    const bool rgba = s->format->format == SDL_PIXELFORMAT_RGBA32 && !header.no_alpha && !SDL_HasColorKey(s);
    const bool adopted = (indexed || rgba) && s->w == width && s->pitch == width * (indexed ? 1 : 4) &&
                         !SDL_MUSTLOCK(s) && !(s->flags & SDL_PREALLOC);
    if (adopted) {
        picture.width = width, picture.height = height, picture.indexed = indexed;
        picture.pixels = std::unique_ptr<uint8_t[], PixelsFree>(
            static_cast<uint8_t*>(s->pixels), PixelsFree{(s->flags & SDL_SIMD_ALIGNED) ? SDL_SIMDFree : SDL_free});
        s->pixels = nullptr;
        s->flags |= SDL_PREALLOC;
        if (indexed) take_palette(s, picture);
    } else if (!picture.allocate(width, height, indexed)) {
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        return false;
    } else if (indexed) {
        take_indexed(s, picture);
    } else {
        take_true_colour(s, !header.no_alpha, picture);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (!indexed && header.format == PictureFormat::Tiff) straight_alpha(picture);
    if (!indexed && header.hold_and_modify_bits > 0) widen_hold_and_modify(picture, header.hold_and_modify_bits);
    if (indexed && header.transparent_index >= 0) picture.clear_entry[header.transparent_index] = 1;
    if (indexed && header.palette_size > 0) picture.palette_size = std::min(header.palette_size, picture.palette_size);
    if (indexed && header.black_and_white) {
        picture.palette[0] = {0, 0, 0};
        picture.palette[1] = {255, 255, 255};
        picture.palette_size = 2;
    }
    out = std::move(picture);
    return true;
}

}  // namespace colour
