#include "sensors/sensor_periods.h"

#include <algorithm>

#include "forms/number_form.h"
#include "forms/text.h"
#include "station/prompt.h"
#include "station/station.h"

namespace zolt {

namespace {
// The question on the prompt row, the answer read from the given column.
std::string askAt(Station& s, const std::string& question, int column) {
    promptRow(s);
    s.gfx().print(question);
    s.gfx().locate(23, column);
    return trim(readLine(s, 10));
}
}  // namespace

void setSensorPeriods(Station& s) {
    auto& c = s.cfg;
    if (!(c.spmOn && !c.hspOn)) {
        std::string a = askAt(s,
                              "Enter desired GPS/LORAN/WX/DF screen refresh period in secs (" +
                                  numText(c.refreshPeriod) + ") ",
                              68);
        if (!a.empty()) c.refreshPeriod = static_cast<float>(valueOf(a));
        // Each sensor needs its readings at least this often to keep up with it.
        if (c.dfOn != 0) c.refreshPeriod = std::max(c.refreshPeriod, 1.0f);
        if (c.wxOn) c.refreshPeriod = std::max(c.refreshPeriod, 5.0f);
        if (c.gpsOn || c.streetsOut) c.refreshPeriod = std::max(c.refreshPeriod, 5.0f);
    }
    std::string a = askAt(
        s,
        "Enter transmit period for your GPS/WX/DF packet in secs (" + numText(c.xmitPeriod) + ") ",
        65);
    if (!a.empty()) {
        c.xmitPeriod = static_cast<float>(valueOf(a));
        s.tm.nextPosTime = s.now();
        s.sw.posInterval = static_cast<float>(basicInt(c.xmitPeriod / 2));
    }
    if (c.xmitPeriod < 10) c.xmitPeriod = 10;
    s.gfx().printAt(23, 1, spaces(79));
}

}  // namespace zolt
