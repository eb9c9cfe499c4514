// A full map redraw with the shipped map set and a full station table, at the world range
// (8192) and the street range (8).
//   redraw_bench                      timings
//   redraw_bench --once RANGE         one redraw, for counting instructions under callgrind
//                                     (bench/redraw_callgrind.sh)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "map/maplist.h"
#include "map/plot.h"
#include "map/posit_lines.h"
#include "platform/platform.h"
#include "station/station.h"

namespace fs = std::filesystem;
using namespace zolt;

namespace {

fs::path sourceDir() {
    if (const char* env = std::getenv("ZOLT_SOURCE_DIR"); env && *env) return env;
    return fs::path(__FILE__).parent_path().parent_path();
}

struct Bench {
    fs::path folder;
    std::unique_ptr<platform::Platform> io;
    std::unique_ptr<Station> st;

    Bench() {
        char tmpl[] = "/tmp/zolt-bench-XXXXXX";
        if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
        folder = tmpl;
        fs::path data = sourceDir() / "data";
        fs::copy_file(data / "MAPLIST.ZLT", folder / "MAPLIST.ZLT");
        fs::copy(data / "MAPS", folder / "MAPS", fs::copy_options::recursive);
        auto clock = std::make_unique<platform::ManualClock>();
        clock->setCivil(2026, 12, 20, 12, 0, 0);
        io = std::make_unique<platform::Platform>(std::move(clock), platform::Files(folder),
                                                  std::make_unique<platform::HeadlessDisplay>(),
                                                  std::make_unique<platform::RecordingSpeaker>(),
                                                  std::make_unique<platform::FakeShell>());
        st = std::make_unique<Station>(*io);
        Station& s = *st;
        s.op.centerLat = s.op.cursorLat = 38.98f;
        s.op.centerLon = s.op.cursorLon = 76.48f;
        s.op.viewRange = 8;
        s.op.lastKey.clear();
        loadMapList(s, false);
        testing::fillStations(s, 78, 38.98, 76.48, 0.12);
    }
    ~Bench() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // Selects (and loads) the map for the range once, so the timed part is the redraw.
    void prepare(float range) {
        st->op.centerLat = 38.98f;
        st->op.centerLon = 76.48f;
        st->op.viewRange = range;
        selectMap(*st);
    }
};

void BM_RedrawMap(benchmark::State& state) {
    Bench b;
    b.prepare(static_cast<float>(state.range(0)));
    for (auto _ : state) redrawMap(*b.st);
    state.SetLabel(b.st->map.catalog[b.st->map.currentMap].mapName);
}
BENCHMARK(BM_RedrawMap)->Arg(8192)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

// The one redraw that callgrind counts (the set-up draws the map too).
__attribute__((noinline)) void countedRedraw(Station& s) {
    redrawMap(s);
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        Bench b;
        b.prepare(static_cast<float>(std::atof(argv[2])));
        countedRedraw(*b.st);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
