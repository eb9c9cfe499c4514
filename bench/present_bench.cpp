// Showing the screen in a real window: one present after the whole picture changed (a map
// redraw) and after one text row changed (a received line). Needs a display; run it under
// xvfb-run without one.
//   present_bench                  timings
//   present_bench --once full|row  20 presents, for counting instructions under callgrind
//                                  (bench/present_callgrind.sh)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"

using namespace zolt::platform;

namespace {

constexpr int kPresents = 20;

struct Window {
    std::unique_ptr<Display> display;
    Graphics g;
    Keyboard keys;
    int frame = 0;

    explicit Window(std::string& why) : display(makeWindowDisplay("ZOLT bench", why)) {
        if (!display) return;
        picture();
        display->present(g);
        display->pump(keys);
    }
    // A screenful: a frame, lines in every direction and text on every row.
    void picture() {
        g.cls();
        for (int i = 0; i < 200; ++i)
            g.line((i * 37 + frame) % 640, (i * 11) % 350, (i * 53) % 640, (i * 29 + frame) % 350,
                   i % 15 + 1);
        for (int r = 1; r <= 25; ++r)
            g.printAt(r, (r * 3 + frame) % 20 + 1,
                      "N0ABC>ZOLT,RELAY*:!3858.80N/07629.00W-Test Hill");
    }
    void change(bool full) {
        ++frame;
        if (full)
            picture();
        else
            g.printAt(25, 1, "Hrd:KD9XYZ>XX1234:status text " + std::to_string(frame) + "     ");
    }
};

void BM_Present(benchmark::State& state) {
    std::string why;
    Window w(why);
    if (!w.display) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        w.change(state.range(0) != 0);
        w.display->present(w.g);
        w.display->pump(w.keys);
    }
}
BENCHMARK(BM_Present)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

// The presents callgrind counts: the picture is changed outside.
extern "C" __attribute__((noinline)) void countedPresent(Display* d, const Graphics* g) {
    d->present(*g);
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        std::string why;
        Window w(why);
        if (!w.display) {
            std::fprintf(stderr, "present_bench: %s\n", why.c_str());
            return 1;
        }
        bool full = std::strcmp(argv[2], "full") == 0;
        for (int i = 0; i < kPresents; ++i) {
            w.change(full);
            countedPresent(w.display.get(), &w.g);
            w.display->pump(w.keys);
        }
        std::printf("%d presents\n", kPresents);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
