// A station on a server link (net:): server lines through the link and the reception loop
// into the lists, and messages addressed to the station, each acknowledged.
//   net_link_bench     Google Benchmark timings. "core_at_1000/s" is the share of one core
//                      a feed of 1,000 lines a second takes; "dropped" counts bytes the port
//                      had to drop (0: no line lost); "acks/msg" is 1 when every message
//                      was acknowledged.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_station.h"
#include "forms/text.h"
#include "platform/net_device.h"
#include "tnc/receive.h"
#include "tnc/transmit.h"

namespace {

using namespace zolt;

struct NetBench : bench::BenchStation {
    double t = 1000;
    platform::NetCodec* net = nullptr;

    NetBench() {
        refreshStamps(*st);
        st->tab.PositList[0] = padTo("N0ME      201200 @201200/3858.80N/07628.80W-000/000", 80);
        tnc->setTimeSource([this] { return t; });
        auto codec = std::make_unique<platform::NetCodec>(platform::NetOptions{},
                                                          [this] { return t; });
        net = codec.get();
        tnc->setCodec(std::move(codec));
        tnc->open(9600);
        tnc->write("\x03MON ON\rUN ZOLT VIA RELAY\rMYCALL N0ME\rconv\r");
        tnc->feed("# benchhub\r\n# logresp N0ME verified, server BENCHHUB\r\n");
        tnc->readAll();
        tnc->takeWritten();
    }

    static std::string line(int i) {
        std::string call = "K" + std::to_string(i % 300) + "XY";
        std::string lat = std::to_string(3800 + i % 57) + "." + std::to_string(10 + i % 89);
        std::string path = ">ZOLT,WIDE1-1,qAR,N" + std::to_string(i % 7) + "GATE:";
        switch (i % 5) {
            case 0:
                return call + path + "!" + lat + "N/07601.75W-PHG5130 Club " +
                       std::to_string(i % 3);
            case 1:
                return call + path + "@201155z" + lat + "N/07601.75W>088/036 Mobile";
            case 2:
                return call + path + ">a status text that keeps changing " + std::to_string(i);
            case 3:
                return call + path + "/201155/" + lat + "N\\07601.75W_Weather " + std::to_string(i);
            default:
                return "# benchhub 12:00:00 keep-alive";
        }
    }
};

void BM_ServerLinesToLists(benchmark::State& state) {
    NetBench b;
    std::vector<std::string> chunks;
    for (int c = 0; c < 50; ++c) {
        std::string chunk;
        for (int k = 0; k < 40; ++k) chunk += NetBench::line(c * 40 + k) + "\r\n";
        chunks.push_back(chunk);
    }
    size_t next = 0;
    int64_t lines = 0;
    for (auto _ : state) {
        b.tnc->feed(chunks[next]);
        next = (next + 1) % chunks.size();
        receivePackets(*b.st);
        lines += 40;
        b.t += 0.04;  // 1,000 lines a second
    }
    state.SetItemsProcessed(lines);
    state.counters["core_at_1000/s"] =
        benchmark::Counter(static_cast<double>(lines) / 1000,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["dropped"] = static_cast<double>(b.tnc->droppedBytes());
    state.counters["reader_dropped"] = static_cast<double>(b.net->reader().dropped());
}
BENCHMARK(BM_ServerLinesToLists);

// 25 messages a second from as many stations, in fives 0.2 s apart, each answered with its
// acknowledgement. The traffic window holds 22 lines and a message finding it full is
// rejected, so it is emptied after each five, as an operator reading them would.
void BM_MessagesAcknowledged(benchmark::State& state) {
    NetBench b;
    int64_t messages = 0, acks = 0, rejects = 0;
    int number = 0;
    auto count = [](const std::string& sent, const char* what) {
        int64_t n = 0;
        for (size_t at = sent.find(what); at != std::string::npos; at = sent.find(what, at + 1))
            ++n;
        return n;
    };
    for (auto _ : state) {
        for (int group = 0; group < 5; ++group) {
            std::string chunk;
            for (int k = 0; k < 5; ++k) {
                ++number;
                chunk += "K" + std::to_string(number % 1000) +
                         "MS>ZOLT,TCPIP*,qAC,BENCHHUB:N0ME     :message " +
                         std::to_string(number) + "{" + std::to_string(number % 10) + "\r\n";
            }
            b.tnc->feed(chunk);
            receivePackets(*b.st);
            std::string sent = b.tnc->takeWritten();
            acks += count(sent, ":ack");
            rejects += count(sent, ":rej");
            messages += 5;
            b.t += 0.2;
            state.PauseTiming();
            auto& t = b.st->traffic;
            for (int i = 1; i <= t.inCount; ++i) t.IncomingList[i].clear();
            t.inCount = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(messages);
    state.counters["acks/msg"] = static_cast<double>(acks) / static_cast<double>(messages);
    state.counters["rejects"] = static_cast<double>(rejects);
}
BENCHMARK(BM_MessagesAcknowledged);

}  // namespace

BENCHMARK_MAIN();
