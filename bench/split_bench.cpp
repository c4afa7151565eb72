// tilekit split of an 8192 x 8192 palette PNG of 500 distinct tiles (262 144
// cells), against libpng alone decoding the same file, in one run: each
// iteration decodes the file with libpng (rows into one buffer, nothing
// kept) and then runs the whole split command (read, split, the work and its
// map file written through the file replacement). The counters give both
// times and their ratio; the iteration time is the split's.
//   SplitAgainstDecode/0   tilekit split PICTURE WORK
//   SplitAgainstDecode/1   tilekit split PICTURE WORK --flips
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "support/harness.h"
#include "support/png_files.h"
#include "tilekit/commands.h"

namespace {

constexpr int SIDE = 8192, CELLS = SIDE / 16, TILES = 500;

// 500 tiles of 2 x 2 blocks in 12 colours each, every one placed at least
// once and the rest at random: a level picture's look, as compressible.
const std::string& picture() {
    static const std::string path = [] {
        std::mt19937 rng(29);
        std::vector<uint8_t> tiles(size_t(TILES) * 256);
        for (int t = 0; t < TILES; ++t) {
            uint8_t colours[12];
            for (uint8_t& c : colours) c = uint8_t(1 + rng() % 131);
            for (int y = 0; y < 16; y += 2)
                for (int x = 0; x < 16; x += 2) {
                    const uint8_t c = colours[rng() % 12];
                    for (int k = 0; k < 4; ++k) tiles[t * 256 + (y + k / 2) * 16 + x + k % 2] = c;
                }
        }
        std::vector<uint8_t> indices(size_t(SIDE) * SIDE);
        for (int cell = 0; cell < CELLS * CELLS; ++cell) {
            const int t = cell < TILES ? cell : int(rng() % TILES);
            const int cx = cell % CELLS, cy = cell / CELLS;
            for (int y = 0; y < 16; ++y)
                std::copy_n(&tiles[t * 256 + y * 16], 16, &indices[size_t(cy * 16 + y) * SIDE + cx * 16]);
        }
        std::vector<uint8_t> palette(768);
        for (int i = 0; i < 768; ++i) palette[i] = uint8_t(i * 7);
        const std::string file = harness::temp_path("LEVEL.PNG");
        harness::write_file(file, png_files::indexed_png(SIDE, SIDE, indices, palette));
        return file;
    }();
    return path;
}

// What libpng alone does with the file: every row decoded, then the end.
void decode_only(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> row(SIDE);
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, f);
        png_read_info(png, info);
        for (int y = 0; y < SIDE; ++y) png_read_row(png, row.data(), nullptr);
        png_read_end(png, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    benchmark::DoNotOptimize(row.data());
}

using Clock = std::chrono::steady_clock;
double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void BM_SplitAgainstDecode(benchmark::State& st) {
    const std::string& path = picture();
    const std::string work = harness::temp_path("LEVEL.TIL");
    std::vector<std::string> args = {"split", path, work};
    if (st.range(0)) args.push_back("--flips");
    // The command's one line of summary goes nowhere.
    std::fflush(stdout);
    const int kept_stdout = ::dup(1), nowhere = ::open("/dev/null", O_WRONLY);
    double decode_total = 0, split_total = 0;
    for (auto _ : st) {
        Clock::time_point t = Clock::now();
        decode_only(path);
        decode_total += seconds_since(t);
        ::dup2(nowhere, 1);
        t = Clock::now();
        const int status = tilekit::run_command_line(args);
        const double split = seconds_since(t);
        std::fflush(stdout);
        ::dup2(kept_stdout, 1);
        if (status != 0) st.SkipWithError("split failed");
        split_total += split;
        st.SetIterationTime(split);
    }
    ::close(nowhere);
    ::close(kept_stdout);
    const double n = double(st.iterations());
    st.counters["decode_ms"] = decode_total / n * 1000;
    st.counters["split_ms"] = split_total / n * 1000;
    st.counters["ratio"] = split_total / decode_total;
    st.counters["file_MB"] = double(harness::read_file(path).size()) / 1e6;
}
BENCHMARK(BM_SplitAgainstDecode)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
