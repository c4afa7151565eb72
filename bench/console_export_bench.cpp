// tilekit's export of a full bank (1000 tiles, 4000 tiles of 8 x 8) to each
// console's tile data, against its PNG export of the same work, the whole
// command run in this process: files read, colours packed, files written
// through the replacement routine. For each console the work uses as many
// colours as its sub-palettes take (at most 131), tile t from group t % n.
//   TilekitExport/F/png      the PNG sheet of F's work
//   TilekitExport/F/console  --format F with --palettes and --attributes
//   TilekitExport/F/header   the same and --c
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/harness.h"
#include "tilekit/commands.h"
#include "tilekit/console_formats.h"

namespace {

std::vector<uint8_t> full_bank(const tilekit::ConsoleFormat& f) {
    std::mt19937 rng(5);
    const int groups = std::min(f.sub_palettes, 131 / f.colours()), colours = groups * f.colours();
    std::vector<uint8_t> w(438 + 256 * 1000, 0);
    std::memcpy(w.data(), "Brickadoon 1.0 Files", 21);
    w[40] = uint8_t(1000 & 0xFF), w[41] = uint8_t(1000 >> 8);
    std::set<uint16_t> taken;
    for (int i = 1; i <= colours;) {
        const state::Rgb c{uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
        // gb: three shades of grey apart; the others any colours it stores apart.
        const state::Rgb grey{uint8_t(i * 85), uint8_t(i * 85), uint8_t(i * 85)};
        const state::Rgb& chosen = f.console == tilekit::Console::Gb ? grey : c;
        if (!taken.insert(tilekit::to_console(f, chosen)).second) continue;
        std::memcpy(&w[size_t(42 + 3 * i)], &chosen, 3);
        ++i;
    }
    for (int t = 0; t < 1000; ++t)
        for (int p = 0; p < 256; ++p) {
            const int k = int(rng() % uint32_t(f.colours() + 1));
            w[size_t(438 + 256 * t + p)] = uint8_t(k == 0 ? 0 : t % groups * f.colours() + k);
        }
    return w;
}

// Runs the command with its printed line sent to /dev/null.
void export_work(benchmark::State& st, const tilekit::ConsoleFormat* f, const std::string& kind) {
    const std::string work = harness::temp_path("BANK.TIL"), dir = work.substr(0, work.rfind('/'));
    harness::write_file(work, full_bank(*f));
    std::vector<std::string> args = {"export", work};
    if (kind == "png") {
        args.push_back(dir + "/bank.png");
    } else {
        args.insert(args.end(), {dir + "/bank.bin", "--format", f->name, "--palettes", dir + "/bank.pal",
                                 "--attributes", dir + "/bank.att"});
        if (kind == "header") args.insert(args.end(), {"--c", dir + "/bank.h"});
    }
    std::fflush(stdout);
    const int saved = dup(1), quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    for (auto _ : st)
        if (tilekit::run_command_line(args) != 0) st.SkipWithError("refused");
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved), close(quiet);
}

const int registered = [] {
    for (const tilekit::ConsoleFormat& f : tilekit::CONSOLE_FORMATS)
        for (const char* kind : {"png", "console", "header"})
            benchmark::RegisterBenchmark(("TilekitExport/" + std::string(f.name) + "/" + kind).c_str(), export_work,
                                         &f, std::string(kind))
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    return 0;
}();

}  // namespace
