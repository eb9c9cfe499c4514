// A weather station's records (one line of the input) through the record decoder with every
// rain gauge and through the sensor port; the same line as a raw weather packet from a
// listed weather station; and the whole input as both NWS files. Whatever arrives, the
// decoded weather keeps its form and the tables keep their shape.
#include <string>
#include <string_view>

#include "fuzz/fuzz_station.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/sensor_checks.h"
#include "station/station.h"
#include "tnc/receive.h"
#include "weather/nws.h"
#include "weather/wx_record.h"
#include "weather/wx_station.h"

using namespace zolt;
using zolt::fuzz::require;

ZOLT_FUZZ_TARGET(weather) {
    auto& fs = fuzz::FuzzStation::get();
    Station& s = fs.fresh();
    s.cfg.wxOn = true;
    s.cfg.auxPort = "COM2:";
    s.cfg.quiet = true;
    s.cfg.rainGauge = 100;
    std::string line = fuzz::oneLine(bytes);
    for (int gauge : {0, 10, 100, kRemoteGauge}) {
        std::string wx = decodeStationRecord(s, line, gauge);
        require(wx.size() >= 13 && wx[0] == '_' && wx.find("/U-II(auto)") != std::string::npos,
                "a record decodes to weather columns");
    }
    fs.com2().feed(bytes);
    readWeatherStation(s);
    require(s.tnc.pendingPositLine.size() == kPositLen, "the weather report of 80 characters");
    // A raw weather packet of a listed weather station.
    processLine(s, "N0WX>ZOLT:@201200/3858.00N/07630.00W_180/004/T060/R000_WxStn");
    processLine(s, "N0WX>ZOLT:" + line);
    processLine(s, "N0WX>ZOLT:#" + line);
    fuzz::requireTablesInShape(s);
    // The same bytes as both NWS files.
    s.op.cursorLat = 38.98f;
    s.op.cursorLon = 76.48f;
    fs.writeFile("NWSposns.dat", bytes);
    fs.writeFile("NWSDATA.TXT", bytes);
    loadNwsSites(s, "NWSposns.dat");
    loadNwsData(s, "NWSDATA.TXT");
    fuzz::requireTablesInShape(s);
}
