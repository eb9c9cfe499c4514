// Monitored lines through the reception loop.
//   receive_bench                  Google Benchmark timings (lines per second)
//   receive_bench --once           a busy channel of 120 stations sending every report form,
//                                  status texts and malformed lines: 100,000 lines, for
//                                  counting instructions under callgrind
//   receive_bench --case NAME      one kind of line on the map screen, for callgrind: a new
//                                  station, a known one that moved, a duplicate, a new
//                                  station when the table is full (new, known, dup, full)
// bench/receive_callgrind.sh runs them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_station.h"
#include "forms/text.h"
#include "lists/table_ops.h"
#include "tnc/receive.h"
#include "tnc/transmit.h"

namespace {

using namespace zolt;

constexpr int kLines = 100000;
constexpr int kChunk = 40;  // lines waiting in the port at a time

struct Bench : bench::BenchStation {
    std::vector<std::string> lines;
    // The chunks as they wait in the port, built once: the lines repeat every 600, 40 at a
    // time, so what is counted is the station's work, not the building of its input.
    std::vector<std::string> chunks;

    Bench() {
        refreshStamps(*st);
        st->tab.PositList[0] = padTo("N0ME      201200 @201200/4903.50N/07201.75W-000/000", 80);
        for (int i = 0; i < 600; ++i) lines.push_back(line(i));
        static_assert(600 % kChunk == 0);
        for (size_t first = 0; first < lines.size(); first += kChunk) {
            std::string chunk;
            for (size_t k = first; k < first + kChunk; ++k) chunk += lines[k] + "\r";
            chunks.push_back(std::move(chunk));
        }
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
        for (size_t next = 0; done < count; next = (next + 1) % chunks.size()) {
            if (count - done >= kChunk) {
                tnc->feed(chunks[next]);
                done += kChunk;
            } else {
                std::string tail;
                for (int k = 0; done < count; ++k, ++done)
                    tail += lines[next * kChunk + static_cast<size_t>(k)] + "\r";
                tnc->feed(tail);
            }
            receivePackets(*st);
        }
    }
};

// A station on its map around Annapolis hearing position reports, one line at a time as a
// quiet channel brings them.
struct MapBench : bench::BenchStation {
    static constexpr int kCounted = 400;
    int serial = 0;  // makes every new station's call its own

    MapBench() {
        onMap(38.98, 76.48, 16);
        refreshStamps(*st);
        st->tab.PositList[0] = padTo("N0ME      201200 @201200/3858.80N/07628.80W-000/000", 80);
    }

    // A report five minutes old (16:55 UTC, the clock's noon at five hours west).
    static std::string report(const std::string& call, int where, int comment) {
        char pos[64];
        // Spread over the view; `where` moves a station by more than the position filter.
        std::snprintf(pos, sizeof pos, "@201655z%04d.%02dN/%05d.%02dW>%03d/%03d", 3850 + where % 17,
                      10 + where % 80, 7620 + where % 19, 10 + (where * 7) % 80, where % 360 + 1,
                      where % 60 + 5);
        return call + ">ZOLT,RELAY*,WIDE:" + pos + "Mobile unit " + std::to_string(comment);
    }
    std::string newCall() { return "N" + std::to_string(++serial) + "XY"; }

    void hear(const std::string& line) {
        tnc->feed(line + "\r");
        receivePackets(*st);
    }
    // Stations 1..n heard once, each with its own report.
    std::vector<std::string> prefill(int n) {
        std::vector<std::string> calls;
        for (int i = 0; i < n; ++i) {
            calls.push_back(newCall());
            hear(report(calls.back(), i * 13, i));
        }
        return calls;
    }
};

}  // namespace

// The lines callgrind counts.
extern "C" __attribute__((noinline)) void countedFeed(Bench* b) {
    b->feed(kLines);
}
extern "C" __attribute__((noinline)) void countedLine(MapBench* b) {
    receivePackets(*b->st);
}

// The line waits in the port, then goes through the reception loop. Each is followed by
// the window's present, which draws the text cells it printed: not counted here (the
// present's own benchmark counts it), but it leaves the screen as a station in a window
// has it for the next line.
void hearCounted(MapBench& b, const std::string& line) {
    b.tnc->feed(line + "\r");
    countedLine(&b);
    (void)b.st->gfx().pixels();
}

namespace {

// Runs one case; returns the number of lines counted.
int runCase(const std::string& name) {
    MapBench b;
    std::vector<std::string> lines;
    int counted = 0;
    if (name == "new") {
        // A table about half full; refilled after each round so every line is a new station.
        for (int round = 0; round < 10; ++round) {
            clearLists(*b.st);
            b.prefill(30);
            for (int i = 0; i < 40; ++i, ++counted) {
                hearCounted(b, MapBench::report(b.newCall(), i * 29, i));
            }
        }
        return counted;
    }
    auto calls = b.prefill(kMaxStations);
    for (int i = 0; i < MapBench::kCounted; ++i, ++counted) {
        std::string l;
        const std::string& call = calls[static_cast<size_t>(i) % calls.size()];
        if (name == "known")
            l = MapBench::report(call, i * 31 + 7, static_cast<int>(i % calls.size()));
        else if (name == "dup")
            l = MapBench::report(call, static_cast<int>(i % calls.size()) * 13,
                                 static_cast<int>(i % calls.size()));
        else if (name == "full")
            l = MapBench::report(b.newCall(), i * 31, i);
        else
            return 0;
        hearCounted(b, l);
    }
    return counted;
}

void BM_ReceivePackets(benchmark::State& state) {
    Bench b;
    for (auto _ : state) b.feed(kLines);
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["lines_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations() * kLines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReceivePackets)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--once") == 0) {
        Bench b;
        countedFeed(&b);
        std::printf("%d stations, %d positions, %d packets since the last load reading\n",
                    b.st->tab.latestCount, b.st->tab.positCount, b.st->tnc.loadPackets);
        return 0;
    }
    if (argc > 2 && std::strcmp(argv[1], "--case") == 0) {
        int n = runCase(argv[2]);
        if (n == 0) {
            std::fprintf(stderr, "receive_bench: no case %s (new, known, dup, full)\n", argv[2]);
            return 2;
        }
        std::printf("%d lines\n", n);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
