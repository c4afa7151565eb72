// Pictures for the pick screen, against SDL2_image's own loading of the same
// files, in one run (wall-clock time: the reading is the disk's and the
// decoder's):
//   OpenForPick/gif, /png   a 4096 x 4096 indexed GIF (made by Pillow) and
//                           the same as an indexed PNG: read_picture, then
//                           the first view into the backdrop, as the pick
//                           screen opens it
//   SdlImageLoad/gif, /png  IMG_Load of the same files
//   WholeSheet              A on a 1024 x 1024 sheet of 4096 cells (its
//                           first 1000 new tiles taken, the rest counted)
//   DecodeSheet             read_picture of that sheet's PNG
// The ratios: OpenForPick / SdlImageLoad, WholeSheet / DecodeSheet.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "colour/picture.h"
#include "colour/sheet.h"
#include "state/state.h"
#include "support/harness.h"
#include "support/png_files.h"

namespace {

// The pictures, made once: sprite sheets of 16 x 16 cells, every cell its
// own: a few colours of 200 each, laid as a pixel artist's shapes are, in
// runs of a few pixels.
struct Files {
    std::string gif, png, sheet;
};
const Files& files() {
    static const Files made = [] {
        Files f{harness::temp_path("BIG.GIF"), harness::temp_path("BIG.PNG"), harness::temp_path("SHEET.PNG")};
        auto indices = [](int side) {
            png_files::Bytes b(size_t(side) * side);
            uint32_t seed = 12345;
            auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
            for (int cy = 0; cy < side / 16; ++cy)
                for (int cx = 0; cx < side / 16; ++cx) {
                    uint8_t colours[6];
                    for (uint8_t& c : colours) c = static_cast<uint8_t>(1 + next() % 200);
                    for (int y = 0; y < 16; ++y)
                        for (int x = 0; x < 16;) {
                            const uint8_t c = colours[next() % 6];
                            for (int run = 1 + next() % 4; run > 0 && x < 16; --run, ++x)
                                b[size_t(cy * 16 + y) * side + cx * 16 + x] = c;
                        }
                }
            return b;
        };
        png_files::Bytes palette(768);
        for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i * 67 % 251);
        harness::write_file(f.png, png_files::indexed_png(4096, 4096, indices(4096), palette));
        harness::write_file(f.sheet, png_files::indexed_png(1024, 1024, indices(1024), palette));
        const std::string command = "/usr/bin/python3 -c \"from PIL import Image; Image.open('" + f.png +
                                    "').save('" + f.gif + "')\"";
        if (std::system(command.c_str()) != 0) std::fprintf(stderr, "Pillow could not make %s\n", f.gif.c_str());
        return f;
    }();
    return made;
}

void BM_OpenForPick(benchmark::State& st, const std::string& (*path)()) {
    auto backdrop = std::make_unique<uint8_t[]>(640 * 480);
    colour::Picture picture;
    for (auto _ : st) {
        if (colour::read_picture(path().c_str(), picture) != colour::PictureRead::Read || !picture.indexed)
            st.SkipWithError("not read");
        for (int y = 0; y < 480; ++y) std::memcpy(&backdrop[y * 640], &picture.pixels[size_t(y) * picture.width], 640);
        benchmark::DoNotOptimize(backdrop.get());
    }
}

void BM_SdlImageLoad(benchmark::State& st, const std::string& (*path)()) {
    for (auto _ : st) {
        SDL_Surface* s = IMG_Load(path().c_str());
        if (!s) st.SkipWithError("not loaded");
        benchmark::DoNotOptimize(s);
        SDL_FreeSurface(s);
    }
}

const std::string& gif() { return files().gif; }
const std::string& png() { return files().png; }

void BM_WholeSheet(benchmark::State& st) {
    colour::Picture picture;
    if (colour::read_picture(files().sheet.c_str(), picture) != colour::PictureRead::Read) st.SkipWithError("not read");
    auto fresh = std::make_unique<state::Work>();
    fresh->header.tile_count = 1;
    for (int i = 0; i < 132; ++i) fresh->palette[i] = {uint8_t(i), uint8_t(i * 3), uint8_t(255 - i)};
    auto work = std::make_unique<state::Work>();
    for (auto _ : st) {
        st.PauseTiming();
        *work = *fresh;
        st.ResumeTiming();
        const colour::SheetTaking taken = colour::take_sheet(*work, picture, false);
        benchmark::DoNotOptimize(taken.cells.data());
        st.counters["added"] = taken.added;
        st.counters["left_out"] = taken.left_out;
    }
}

void BM_DecodeSheet(benchmark::State& st) {
    colour::Picture picture;
    for (auto _ : st)
        if (colour::read_picture(files().sheet.c_str(), picture) != colour::PictureRead::Read) st.SkipWithError("not read");
}

BENCHMARK_CAPTURE(BM_OpenForPick, gif, gif)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SdlImageLoad, gif, gif)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_OpenForPick, png, png)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SdlImageLoad, png, png)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WholeSheet)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeSheet)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
