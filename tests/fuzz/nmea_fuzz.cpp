// What a GPS receiver, a gpsd server and other stations' relayed sentences can send, through
// the station's NMEA decoder: in pieces on the sensor port (the first byte sets their size),
// relayed by another station, on the TNC port in single-port mode, and as gpsd's stream.
// Whatever arrives, the tables keep their shape, the own line keeps its callsign, and every
// position the decoder stores is a position; what gpsd hands on is whole sentences.
#include <string>
#include <string_view>

#include "forms/text.h"
#include "fuzz/fuzz_station.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/sensor_checks.h"
#include "platform/gpsd_device.h"
#include "sensors/gps.h"
#include "sensors/nmea_decode.h"
#include "station/station.h"
#include "tnc/receive.h"

using namespace zolt;
using zolt::fuzz::require;

namespace {
void requireOwnKept(const Station& s, const std::string& own) {
    fuzz::requireTablesInShape(s);
    require(left(s.tab.PositList[0], 10) == left(own, 10), "the own line keeps its callsign");
}
}  // namespace

ZOLT_FUZZ_TARGET(nmea) {
    auto& fs = fuzz::FuzzStation::get();
    Station& s = fs.fresh();
    s.cfg.gpsOn = true;
    s.cfg.auxPort = "COM2:";
    s.cfg.quiet = true;
    const std::string own = s.tab.PositList[0];
    std::string_view in = bytes;
    const size_t size = in.size();
    size_t piece = size ? 1 + static_cast<uint8_t>(in[0]) % 97 : 1;
    for (size_t at = 0; at < size; at += piece) {
        fs.com2().feed(in.substr(at, piece));
        readGpsPort(s);
        fs.clock().advance(1);
        if (s.tm.fixPendingTime != 0 && elapsed(s.now(), s.tm.fixPendingTime, 2))
            completeHeldFix(s);
    }
    requireOwnKept(s, own);
    // Nothing but the decoder writes the own line here.
    if (s.tab.PositList[0] != own) fuzz::requireFixPosition(s.tab.PositList[0]);
    // The same bytes relayed by another station, and through the TNC port in single-port mode.
    std::string line = fuzz::oneLine(in);
    processLine(s, "N0ABC-9>GPS:" + line);
    completeHeldFix(s);
    requireOwnKept(s, own);
    // An information field that begins with "$" goes to the NMEA decoder alone.
    if (left(line, 1) == "$")
        for (int i = 1; i <= s.tab.positCount; ++i)
            if (left(s.tab.PositList[i], 10) == "N0ABC-9   " &&
                mid(s.tab.PositList[i], 18, 8) != "@******/")
                fuzz::requireFixPosition(s.tab.PositList[i]);
    s.cfg.spmOn = true;
    processLine(s, line);
    s.cfg.spmOn = false;
    completeHeldFix(s);
    requireOwnKept(s, own);

    // What gpsd hands on is whole sentences, each ended by CR LF.
    std::string partial, out;
    for (size_t at = 0; at < size; at += piece)
        out += platform::nmeaFromGpsd(partial, in.substr(at, piece));
    for (size_t start = 0; start < out.size();) {
        size_t end = out.find("\r\n", start);
        require(end != std::string::npos && end > start, "gpsd's sentences end CR LF");
        require(out[start] == '$' || out[start] == '!', "gpsd's sentences begin $ or !");
        require(out.substr(start, end - start).find_first_of("\r\n") == std::string::npos,
                "one sentence a line");
        start = end + 2;
    }
}
