// A full map redraw with the shipped map set and a full station table: the world range
// (8192), the street range (8), and the largest shipped map (the north-east of the United
// States, range 256 about 40N 77W).
//   redraw_bench                          timings
//   redraw_bench --once RANGE [LAT LON]   one redraw, for counting instructions under
//                                         callgrind (bench/redraw_callgrind.sh)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "bench_station.h"
#include "map/plot.h"
#include "map/posit_lines.h"

using namespace zolt;

namespace {

constexpr double kLat = 38.98, kLon = 76.48;

struct Bench : bench::BenchStation {
    Bench() { testing::fillStations(*st, 78, kLat, kLon, 0.12); }
    // Selects (and loads and draws) the map for the view once, so the timed part is the
    // redraw alone.
    void prepare(double range, double lat = kLat, double lon = kLon) { onMap(lat, lon, range); }
};

void BM_RedrawMap(benchmark::State& state) {
    Bench b;
    if (state.range(0) == 256)
        b.prepare(256, 40, 77);
    else
        b.prepare(static_cast<double>(state.range(0)));
    for (auto _ : state) redrawMap(*b.st);
    state.SetLabel(b.st->map.catalog[b.st->map.currentMap].mapName);
}
BENCHMARK(BM_RedrawMap)->Arg(8192)->Arg(8)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace

// The one redraw that callgrind counts (the set-up draws the map too).
__attribute__((noinline)) void countedRedraw(Station& s) {
    redrawMap(s);
}

int main(int argc, char** argv) {
    if ((argc == 3 || argc == 5) && std::strcmp(argv[1], "--once") == 0) {
        Bench b;
        if (argc == 5)
            b.prepare(std::atof(argv[2]), std::atof(argv[3]), std::atof(argv[4]));
        else
            b.prepare(std::atof(argv[2]));
        countedRedraw(*b.st);
        std::printf("%s\n", b.st->map.catalog[b.st->map.currentMap].mapName.c_str());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
