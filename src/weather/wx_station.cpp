#include "weather/wx_station.h"

#include <algorithm>

#include "forms/text.h"
#include "map/map_draw.h"
#include "station/station.h"
#include "weather/wx_display.h"
#include "weather/wx_record.h"

namespace zolt {

namespace {
constexpr int kRecordLength = 15;  // the line feed before it, mark, 13 hexadecimal digits
constexpr int kMoreThan = 19;
}  // namespace

void readWeatherStation(Station& s) {
    auto& g = s.gfx();
    s.tm.sensorPollTime = s.now();
    g.printAt(1, 17, "     Getting WX station data      ");
    auto& port = s.auxPort();
    std::string record;
    while (port.waiting() > kMoreThan) {
        record = port.readUntilCr();
        if (!record.empty() && record.back() == '\r') record.pop_back();
    }
    std::string working = s.tab.PositList.line(0);
    if (static_cast<int>(record.size()) == kRecordLength) {
        // The weather takes the rest of the line: nothing of an older comment stays behind it.
        putField(working, 44, kPositLen,
                 decodeStationRecord(s, record, static_cast<int>(s.cfg.rainGauge)));
        if (!s.op.gridMode) putField(working, 19, 24, s.op.dayHourMin);
        showWeatherLine(s, working);
        s.wx.wxShownIndex = 0;
    } else if (!record.empty()) {
        // Half a record, or the station talking about something else: shown, nothing more.
        std::string shown;
        for (char c : record) shown += static_cast<unsigned char>(c) < 32 ? ' ' : c;
        // Over the whole notice, so that nothing of it is left beside the record.
        shown = padTo(left(shown, 63), std::max<int>(34, std::min<int>(63, shown.size())));
        g.printAt(1, 17, shown);
        mapdraw::frameText(s, 1, 1, 17, static_cast<int>(shown.size()), 13);
    }
    s.tnc.pendingPositLine = working;
}

}  // namespace zolt
