// What the sensor port delivers, in pieces, through the main loop as the station reads it: a
// GPS or LORAN receiver's NMEA sentences, an Ultimeter II weather station's records or a
// Doppler direction finder's bearings, or the noise of a loose cable. The first byte chooses
// the device (GPS, LORAN, weather station, Doppler or the other direction finder) and whether
// the GPS shares the TNC's port; time passes between pieces so every sensor period comes due.
// The tables keep their shape, the own position line its width, and nothing read from the
// sensor goes to the TNC.
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_loop.h"
#include "fuzz/fuzz_station.h"
#include "fuzz/fuzz_target.h"

using namespace zolt;
using zolt::fuzz::require;

namespace {
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    for (size_t from = 0, end; from < text.size(); from = end + 1) {
        end = text.find_first_of("\r\n", from);
        if (end == std::string_view::npos) end = text.size();
        out.push_back(text.substr(from, end - from));
    }
    return out;
}
}  // namespace

ZOLT_FUZZ_TARGET(sensor_port) {
    auto& fs = fuzz::FuzzStation::get();
    Station& s = fs.fresh();
    if (bytes.empty()) return;
    auto modes = static_cast<uint8_t>(bytes[0]);
    bytes.remove_prefix(1);
    auto& c = s.cfg;
    c.auxPort = "COM2:";
    c.refreshPeriod = 10;
    c.xmitPeriod = 60;
    switch (modes % 5) {
        case 0:
            c.gpsOn = true;
            break;
        case 1:
            c.gpsOn = c.loranOn = true;
            break;
        case 2:
            c.wxOn = true;
            c.rainGauge = (modes & 8) ? 100 : 10;
            break;
        case 3:
            c.dfOn = 99;
            break;
        default:
            c.dfOn = -1;
    }
    c.infoGga = (modes & 16) != 0;
    s.sw.timeSyncPending = (modes & 32) != 0;
    s.sw.xmitEnabled = (modes & 64) != 0;
    s.op.currentScreen = (modes & 128) ? "MAP" : "POSI";
    fs.com1().takeWritten();
    // What the station says of itself, which a sensor may happen to send too: its own lines
    // as they stand at each pass, since the sensor's fixes and records change them.
    std::string own;
    auto keepOwn = [&] {
        own += s.tab.PositList[0] + "\n" + s.tab.LatestList[0] + "\n" + s.tnc.lastOwnReport + "\n";
    };
    keepOwn();

    for (size_t at = 0; at < bytes.size();) {
        size_t n = std::min<size_t>(bytes.size() - at, 48);
        fs.com2().feed(bytes.substr(at, n));
        at += n;
        fs.clock().advance(11);
        mainLoopPass(s);
        keepOwn();
        mainLoopPass(s);
        keepOwn();
        fuzz::requireTablesInShape(s);
    }
    require(s.tab.PositList[0].size() == kPositLen, "the own position line of 80 characters");
    // The own position and weather reports may go out; a sentence or record never goes out as
    // a line of its own as it came. (Inside a line it may: a sensor can send a piece of the
    // station's own report, which the station then sends.) The lines are compared by their
    // hashes: compared as text, the fuzzer learns the station's own reports from the
    // comparison and sends them back as sensor lines.
    std::set<size_t> sent;
    for (std::string_view line : lines(fs.com1().written()))
        sent.insert(std::hash<std::string_view>{}(line));
    for (std::string_view line : lines(bytes))
        require(line.size() < 24 || own.find(line) != std::string::npos ||
                    !sent.count(std::hash<std::string_view>{}(line)),
                "nothing read from the sensor goes to the TNC as it came");
}
