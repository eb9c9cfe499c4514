// Lines from the air, one per CR or LF, through the station's reception: bulletins, others'
// mail, queries and grid-square reports among them. Whatever arrives, the bulletin list stays
// sorted and within its 23 slots, the mail ring within its 23, and every stored line keeps
// its width.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "forms/text.h"
#include "fuzz/fuzz_station.h"
#include "fuzz/fuzz_target.h"
#include "platform/platform.h"
#include "station/station.h"
#include "tnc/receive.h"
#include "tnc/transmit.h"

using namespace zolt;
using zolt::fuzz::require;

namespace {
bool widthOrEmpty(const std::string& line, size_t width) {
    return line.empty() || line.size() == width;
}
}  // namespace

ZOLT_FUZZ_TARGET(traffic_grid) {
    const size_t size = bytes.size();
    static const std::filesystem::path folder = [] {
        auto p = std::filesystem::temp_directory_path() / "zolt-fuzz-traffic";
        std::filesystem::create_directories(p);
        return p;
    }();
    auto clock = std::make_unique<platform::ManualClock>();
    clock->setCivil(2026, 12, 20, 12, 0, 0);
    platform::Platform io(
        std::move(clock), platform::Files(folder), std::make_unique<platform::HeadlessDisplay>(),
        std::make_unique<platform::RecordingSpeaker>(), std::make_unique<platform::FakeShell>());
    Station s(io);
    s.cfg.myCall = "N0ME     ";
    s.sw.xmitEnabled = false;
    refreshStamps(s);
    s.tab.PositList[0] = padTo("N0ME      201200 @201200/4903.50N/07201.75W-000/000Home", 80);
    s.tab.LatestList[0] = padTo("N0ME      201200 @201200/ZOLT 6.0 on line.", 120);
    // The first byte switches the Morse announcer, the grid-square mode and other packets.
    if (size > 0) {
        auto modes = static_cast<uint8_t>(bytes[0]);
        s.sw.cwEnabled = modes & 1;
        s.op.gridMode = modes & 2;
        s.cfg.bcnsMode = !(modes & 4);
        s.cfg.cwSpeed = 1000;  // keeps a long Morse text short
    }

    std::string_view in = bytes;
    size_t start = 0;
    while (start <= in.size()) {
        size_t end = in.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = in.size();
        processLine(s, std::string(in.substr(start, end - start)));
        start = end + 1;
    }

    const auto& t = s.traffic;
    require(t.bulletinCount >= 0 && t.bulletinCount <= 23, "bulletinCount within 0..23");
    require(t.BulletinList[0].empty(), "bulletin slot 0 unused");
    for (int i = 1; i <= t.bulletinCount; ++i) {
        require(t.BulletinList[i].size() == 80, "bulletins of 80 characters");
        if (i > 1) require(t.BulletinList[i - 1] < t.BulletinList[i], "bulletins sorted");
    }
    require(t.mailIndex >= 0 && t.mailIndex <= 23, "mailIndex within the ring");
    require(t.MailRing[0].empty(), "mail slot 0 unused");
    for (int i = 1; i <= 23; ++i)
        require(widthOrEmpty(t.MailRing[i], 80), "mail lines of 80 characters");
    fuzz::requireTablesInShape(s);
}
