// What a GPS receiver, a gpsd server and other stations' relayed sentences can send, through
// the station's NMEA decoder; and a weather station's records, raw weather packets and the NWS
// files through the weather readers. Whatever arrives, the tables keep their shape, the own
// line keeps its callsign, and every position the decoders store is a position.
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "forms/number_form.h"
#include "forms/text.h"
#include "fuzz/fuzz_targets.h"
#include "platform/gpsd_device.h"
#include "sensors/gps.h"
#include "sensors/nmea_decode.h"
#include "station/station.h"
#include "support/test_station.h"
#include "tnc/receive.h"
#include "weather/nws.h"
#include "weather/wx_record.h"
#include "weather/wx_station.h"

namespace zolt::fuzz {

namespace {
void require(bool ok) {
    if (!ok) std::abort();
}

const std::string kOwn = "N0ME      201200 @201200/4903.50N/07201.75W-000/000Home";

testing::TestStation& station() {
    static testing::TestStation t;
    return t;
}

// A fresh station state for every input, so that one input cannot hide behind another's.
Station& fresh() {
    auto& t = station();
    Station& s = t.st();
    s.tab = Tables{};
    for (auto& l : s.tab.LatestList) l.assign(kLatestLen, ' ');
    for (auto& l : s.tab.PositList) l.assign(kPositLen, ' ');
    for (auto& l : s.tab.AllList) l.assign(kLatestLen, ' ');
    for (auto& l : s.tab.HeaderList) l.assign(kPositLen, ' ');
    for (auto& l : s.tab.ViewRing) l.assign(kPositLen, ' ');
    for (auto& l : s.tab.TrackHistory) l.assign(kPositLen, ' ');
    s.sensors = SensorState{};
    s.wx = WeatherState{};
    s.tm.fixPendingTime = 0;
    s.cfg.gpsOn = true;
    s.cfg.quiet = true;
    s.cfg.rainGauge = 100;
    s.tab.PositList[0] = padTo(kOwn, kPositLen);
    s.tab.LatestList[0] = padTo("N0ME      201200 @201200/ZOLT 6.0 on line.", kLatestLen);
    t.com2().readAll();
    t.com2().open(4800);
    return s;
}

bool digits(std::string_view t) {
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return !t.empty();
}

void requireTablesInShape(const Station& s) {
    require(s.tab.positCount >= 0 && s.tab.positCount <= kMaxStations);
    require(s.tab.latestCount >= 0 && s.tab.latestCount <= kMaxStations);
    for (const auto& l : s.tab.PositList) require(l.size() == kPositLen);
    for (const auto& l : s.tab.LatestList) require(l.size() == kLatestLen);
    require(left(s.tab.PositList[0], 10) == left(kOwn, 10));
}

// A line the NMEA decoder stored carries a real position.
void requireFixPosition(const std::string& l) {
    require(digits(cols(l, 26, 29)) && cols(l, 30, 30) == "." && digits(cols(l, 31, 32)));
    require(valueOf(cols(l, 28, 32)) < 60 && (mid(l, 33, 1) == "N" || mid(l, 33, 1) == "S"));
    require(digits(cols(l, 35, 39)) && cols(l, 40, 40) == "." && digits(cols(l, 41, 42)));
    require(valueOf(cols(l, 38, 42)) < 60 && (mid(l, 43, 1) == "E" || mid(l, 43, 1) == "W"));
}

// The text up to the first line end, as the TNC would print one frame.
std::string oneLine(std::string_view in) {
    return std::string(in.substr(0, in.find_first_of("\r\n")));
}
}  // namespace

int fuzzNmea(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    auto& t = station();
    Station& s = fresh();
    // The first byte chooses the size of the pieces the receiver's bytes arrive in.
    size_t piece = size ? 1 + data[0] % 97 : 1;
    for (size_t at = 0; at < size; at += piece) {
        t.com2().feed(in.substr(at, piece));
        readGpsPort(s);
        t.clock().advance(1);
        if (s.tm.fixPendingTime != 0 && elapsed(s.now(), s.tm.fixPendingTime, 2))
            completeHeldFix(s);
    }
    requireTablesInShape(s);
    // Nothing but the decoder writes the own line here.
    if (s.tab.PositList[0] != padTo(kOwn, kPositLen)) requireFixPosition(s.tab.PositList[0]);
    // The same bytes relayed by another station, and through the TNC port in single-port mode.
    std::string line = oneLine(in);
    processLine(s, "N0ABC-9>GPS:" + line);
    completeHeldFix(s);
    requireTablesInShape(s);
    // An information field that begins with "$" goes to the NMEA decoder alone.
    if (left(line, 1) == "$")
        for (int i = 1; i <= s.tab.positCount; ++i)
            if (left(s.tab.PositList[i], 10) == "N0ABC-9   " &&
                mid(s.tab.PositList[i], 18, 8) != "@******/")
                requireFixPosition(s.tab.PositList[i]);
    s.cfg.spmOn = true;
    processLine(s, line);
    s.cfg.spmOn = false;
    completeHeldFix(s);
    requireTablesInShape(s);

    // What gpsd hands on is whole sentences, each ended by CR LF.
    std::string partial, out;
    for (size_t at = 0; at < size; at += piece)
        out += platform::nmeaFromGpsd(partial, in.substr(at, piece));
    for (size_t start = 0; start < out.size();) {
        size_t end = out.find("\r\n", start);
        require(end != std::string::npos && end > start);
        require(out[start] == '$' || out[start] == '!');
        require(out.substr(start, end - start).find_first_of("\r\n") == std::string::npos);
        start = end + 2;
    }
    return 0;
}

int fuzzWeather(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    auto& t = station();
    Station& s = fresh();
    s.cfg.gpsOn = false;
    s.cfg.wxOn = true;
    std::string line = oneLine(in);
    for (int gauge : {0, 10, 100, kRemoteGauge}) {
        std::string wx = decodeStationRecord(s, line, gauge);
        require(wx.size() >= 13 && wx[0] == '_' && wx.find("/U-II(auto)") != std::string::npos);
    }
    t.com2().feed(in);
    readWeatherStation(s);
    require(s.tnc.pendingPositLine.size() == kPositLen);
    // A raw weather packet of a listed weather station.
    processLine(s, "N0WX>ZOLT:@201200/3858.00N/07630.00W_180/004/T060/R000_WxStn");
    processLine(s, "N0WX>ZOLT:" + line);
    processLine(s, "N0WX>ZOLT:#" + line);
    requireTablesInShape(s);
    // The same bytes as both NWS files.
    s.op.cursorLat = 38.98f;
    s.op.cursorLon = 76.48f;
    t.writeFile("NWSposns.dat", std::string(in));
    t.writeFile("NWSDATA.TXT", std::string(in));
    loadNwsSites(s, "NWSposns.dat");
    loadNwsData(s, "NWSDATA.TXT");
    requireTablesInShape(s);
    return 0;
}

}  // namespace zolt::fuzz
