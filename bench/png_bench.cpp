// Reading a 640 x 480 PNG picture for the picture pick, from the file to the
// buffer and palette shown, against the BMP of the same size. Wall-clock
// time (UseRealTime): the quantiser may spread its work over threads.
//   photo   true colour, about 100 000 colours: decoded, then quantised
//   few     true colour of 200 colours: decoded, shown exactly
//   palette an 8-bit palette PNG: decoded, indices and palette as they are
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "colour/pictures.h"
#include "colour/display_palette.h"
#include "colour/picture.h"
#include "support/harness.h"
#include "support/picture_files.h"
#include "support/png_files.h"

namespace {

constexpr int W = 640, H = 480;

png_files::Bytes photo_rgba() {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> noise(-12, 12);
    png_files::Bytes rgba(W * H * 4);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint8_t* p = &rgba[(y * W + x) * 4];
            const int base[3] = {(x * 255) / W, (y * 255) / H, 128 + ((x ^ y) & 63)};
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::clamp(base[c] + noise(rng), 0, 255));
            p[3] = 255;
        }
    return rgba;
}

png_files::Bytes few_rgba() {
    png_files::Bytes rgba(W * H * 4);
    for (int k = 0; k < W * H; ++k) {
        const int c = (k % W / 32 + k / W / 24 * 10) % 200;
        rgba[4 * k] = static_cast<uint8_t>(c), rgba[4 * k + 1] = static_cast<uint8_t>(255 - c);
        rgba[4 * k + 2] = static_cast<uint8_t>(c * 3), rgba[4 * k + 3] = 255;
    }
    return rgba;
}

png_files::Bytes palette_indices() {
    png_files::Bytes indices(W * H);
    for (int k = 0; k < W * H; ++k) indices[k] = static_cast<uint8_t>(k % W / 3 + k / W / 5);
    return indices;
}

// As the pick screen opens it: read, and a picture of true colours given
// the palette and indices that show it.
void read_png(benchmark::State& st, const png_files::Bytes& file) {
    const std::string path = harness::temp_path("BENCH.PNG");
    harness::write_file(path, file);
    auto buffer = std::make_unique<uint8_t[]>(colour::PICTURE_SIZE);
    colour::Picture picture;
    state::Rgb palette[256];
    for (auto _ : st) {
        if (colour::read_picture(path.c_str(), picture) != colour::PictureRead::Read) st.SkipWithError("not read");
        if (!picture.indexed && !colour::make_display_palette(picture, {0, 0, 0}, palette, buffer.get()))
            st.SkipWithError("not shown");
        benchmark::DoNotOptimize(buffer.get());
    }
    st.counters["file_bytes"] = static_cast<double>(file.size());
}

void BM_PngPhoto(benchmark::State& st) { read_png(st, png_files::rgba_png(W, H, photo_rgba(), png_files::Kind::Rgb)); }
void BM_PngFewColours(benchmark::State& st) { read_png(st, png_files::rgba_png(W, H, few_rgba(), png_files::Kind::Rgb)); }
void BM_PngPalette(benchmark::State& st) {
    read_png(st, png_files::indexed_png(W, H, palette_indices(), picture_files::test_palette()));
}
void BM_Bmp(benchmark::State& st) {
    const std::string path = harness::temp_path("BENCH.BMP");
    harness::write_file(path, picture_files::bmp_file(picture_files::test_palette(), palette_indices()));
    auto buffer = std::make_unique<uint8_t[]>(colour::PICTURE_SIZE);
    state::Rgb palette[256];
    for (auto _ : st) {
        colour::load_bmp(path.c_str(), palette, buffer.get());
        benchmark::DoNotOptimize(buffer.get());
    }
}

BENCHMARK(BM_PngPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngFewColours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PngPalette)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Bmp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
