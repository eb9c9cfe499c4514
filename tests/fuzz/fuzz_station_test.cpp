// The fuzz targets' station reset in place: after every target has run over its seeds on it
// and a session on the air, it is the station start-up left, and it goes on as a new one does. A part of the state the
// reset forgot shows as a difference here.
#include "fuzz/fuzz_station.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "files/backup.h"
#include "fuzz/fuzz_target.h"
#include "setup/config.h"
#include "tnc/receive.h"

namespace zolt::fuzz {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Everything of a station one can look at: its tables as saved, its settings, the screen
// (text and pixels), the files of its folder, the ports, the clock and the tones.
struct Observed {
    std::string backup, config, text, written1, written2;
    std::vector<uint8_t> pixels;
    std::map<std::string, std::string> files;
    double wall = 0;
    int waiting1 = 0, waiting2 = 0;
};

Observed observe(FuzzStation& fs, Station& s) {
    Observed o;
    o.backup = writeBackup(s);
    for (const auto& l : configLines(s)) o.config += l + "\n";
    o.text = s.gfx().textDump();
    o.pixels = s.gfx().pixels();
    for (const auto& e : fs::recursive_directory_iterator(fs.folder()))
        if (e.is_regular_file())
            o.files[fs::relative(e.path(), fs.folder()).string()] = readAll(e.path());
    o.written1 = fs.com1().written();
    o.written2 = fs.com2().written();
    o.waiting1 = fs.com1().waiting();
    o.waiting2 = fs.com2().waiting();
    o.wall = fs.clock().wallTime();
    return o;
}

void expectSame(const Observed& a, const Observed& b, const char* when) {
    EXPECT_EQ(a.backup, b.backup) << when;
    EXPECT_EQ(a.config, b.config) << when;
    EXPECT_EQ(a.text, b.text) << when;
    EXPECT_TRUE(a.pixels == b.pixels) << when << ": the pictures differ";
    EXPECT_EQ(a.written1, b.written1) << when;
    EXPECT_EQ(a.written2, b.written2) << when;
    EXPECT_EQ(a.waiting1, b.waiting1) << when;
    EXPECT_EQ(a.waiting2, b.waiting2) << when;
    EXPECT_EQ(a.wall, b.wall) << when;
    ASSERT_EQ(a.files.size(), b.files.size()) << when;
    for (const auto& [name, content] : a.files) {
        auto it = b.files.find(name);
        ASSERT_NE(it, b.files.end()) << when << ": " << name;
        EXPECT_EQ(content, it->second) << when << ": " << name;
    }
}

// A quarter of an hour on the air: lines heard, keys pressed, the periodic job, which ages,
// logs and transmits.
void session(FuzzStation& fs, Station& s) {
    const char* heard[] = {
        "KX9ZQA>ZOLT,WIDE1-1:!3858.50N/07629.20W>Going home\r",
        "KX9ZQB-9>ZOLT:@201205z3859.10N/07630.05W_180/005g010t045r000p000P000h80b10150\r",
        "KX9ZQC>ZOLT::KX9ZQD   :See you at the net{7\r",
        "KX9ZQA>ZOLT,WIDE1-1:!3858.90N/07628.70W>Going home\r",
        "KX9ZQE>ZOLT:;PICNIC   *201210z3857.00N/07631.00W;Lunch at noon\r",
    };
    s.sw.xmitEnabled = true;
    for (int minute = 0; minute < 15; ++minute) {
        fs.com1().feed(heard[minute % 5]);
        receivePackets(s);
        fs.clock().advance(60);
        periodicJob(s);
    }
}

TEST(FuzzStation, ResetAfterEveryTargetIsTheStartedStation) {
    FuzzStation untouched;
    Observed started = observe(untouched, untouched.fresh());

    // Every target over its seeds, all on the one station they share.
    throwWhenBroken(true);
    for (const auto& t : targets()) {
        fs::path dir = fs::path(ZOLT_SOURCE_DIR) / "tests/fuzz/corpus" / t.name;
        if (!fs::is_directory(dir)) continue;
        for (const auto& e : fs::directory_iterator(dir)) {
            try {
                t.run(readAll(e.path()));
            } catch (const InvariantBroken&) {
                // The corpus test reports these.
            }
        }
    }
    throwWhenBroken(false);
    FuzzStation& busy = FuzzStation::get();
    session(busy, busy.station());
    Station& reset = busy.fresh();
    expectSame(started, observe(busy, reset), "just after the reset");

    session(untouched, untouched.station());
    session(busy, reset);
    expectSame(observe(untouched, untouched.station()), observe(busy, reset),
               "after the same session on both");
}

}  // namespace
}  // namespace zolt::fuzz
