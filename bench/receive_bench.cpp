// Monitored lines through the reception loop: a busy channel of 120 stations sending every
// report form, status texts and malformed lines, 100,000 lines per run.
//   receive_bench                  Google Benchmark timings (lines per second)
//   receive_bench --once           one run of 100,000 lines, for counting instructions
//                                  under callgrind (bench/receive_callgrind.sh)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "forms/text.h"
#include "platform/platform.h"
#include "station/station.h"
#include "tnc/receive.h"
#include "tnc/transmit.h"

namespace {

using namespace zolt;

constexpr int kLines = 100000;
constexpr int kChunk = 40;  // lines waiting in the port at a time

struct Bench {
    std::filesystem::path dir;
    std::unique_ptr<platform::Platform> io;
    platform::ScriptedSerial* tnc = nullptr;
    std::unique_ptr<Station> s;
    std::vector<std::string> lines;

    Bench() {
        dir = std::filesystem::temp_directory_path() / "zolt-receive-bench";
        // A station folder as a station has it: full track memory is flushed to HSTS.
        for (const char* sub : {"HSTS", "LOGS", "BAKS"})
            std::filesystem::create_directories(dir / sub);
        auto clock = std::make_unique<platform::ManualClock>();
        clock->setCivil(2026, 12, 20, 12, 0, 0);
        io = std::make_unique<platform::Platform>(std::move(clock), platform::Files(dir),
                                                  std::make_unique<platform::HeadlessDisplay>(),
                                                  std::make_unique<platform::RecordingSpeaker>(),
                                                  std::make_unique<platform::FakeShell>());
        auto port = std::make_unique<platform::ScriptedSerial>();
        tnc = port.get();
        io->setCom(1, std::move(port));
        tnc->open(9600);
        s = std::make_unique<Station>(*io);
        s->cfg.quiet = true;
        refreshStamps(*s);
        s->tab.PositList[0] = padTo("N0ME      201200 @201200/4903.50N/07201.75W-000/000", 80);
        for (int i = 0; i < 600; ++i) lines.push_back(line(i));
    }
    ~Bench() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    static std::string line(int i) {
        std::string call = "K" + std::to_string(i % 120) + "XY";
        std::string lat = std::to_string(4000 + i % 57) + "." + std::to_string(10 + i % 89);
        switch (i % 8) {
            case 0:
                return call + ">ZOLT,RELAY*,WIDE:!" + lat + "N/07201.75W-PHG5130 Club " +
                       std::to_string(i % 3);
            case 1:
                return call + ">ZOLT:@201155z" + lat + "N/07201.75W>088/036 Mobile";
            case 2:
                return call + ">BEACON:Net tonight at 8 pm on 146.76";
            case 3:
                return call + ">ID:" + call + "/R RELAY/D";
            case 4:
                return call + ">XX1234,WIDE2-2:!" + lat + "N/07201.75W-other system";
            case 5:
                return call + ">ZOLT:/201155/" + lat + "S\\07201.75E_Weather " + std::to_string(i);
            case 6:
                return call + ">ZOLT,RELAY:a status text that keeps changing " + std::to_string(i);
            default:
                return "garbage without a header " + std::to_string(i);
        }
    }

    void feed(int count) {
        int done = 0;
        size_t next = 0;
        while (done < count) {
            std::string chunk;
            for (int k = 0; k < kChunk && done < count; ++k, ++done) {
                chunk += lines[next] + "\r";
                next = (next + 1) % lines.size();
            }
            tnc->feed(chunk);
            receivePackets(*s);
        }
    }
};

void BM_ReceivePackets(benchmark::State& state) {
    Bench b;
    for (auto _ : state) b.feed(kLines);
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["lines_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kLines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReceivePackets)->Unit(benchmark::kMillisecond);

}  // namespace

// The run that callgrind counts.
extern "C" __attribute__((noinline)) void countedFeed(Bench* b) {
    b->feed(kLines);
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--once") == 0) {
        Bench b;
        countedFeed(&b);
        std::printf("%d stations, %d positions, %d packets since the last load reading\n",
                    b.s->tab.latestCount, b.s->tab.positCount, b.s->tnc.loadPackets);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
