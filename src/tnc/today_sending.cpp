// Own transmissions in today's report forms.
#include "tnc/today_sending.h"

#include "forms/text.h"
#include "station/prompt.h"
#include "station/station.h"
#include "tnc/tnc_link.h"

namespace zolt {

std::string todayOwnReport(const std::string& own) {
    return "=" + std::string(cols(own, 26, 44)) + rtrim(colsFrom(own, 45));
}

std::string todayMessage(const std::string& line) {
    return ":" + line;
}

std::string todayObject(const std::string& line) {
    return ";" + line;
}

std::string vhfPath(const Station& s) {
    return s.cfg.todayForms ? kTodayPath : "RELAY";
}

void toggleTodayForms(Station& s) {
    auto& c = s.cfg;
    c.todayForms = !c.todayForms;
    if (!c.hfBand) {
        if (c.todayForms && left(c.unprotoPath, 5) == "RELAY") c.unprotoPath = kTodayPath;
        if (!c.todayForms && c.unprotoPath == kTodayPath) c.unprotoPath = "RELAY";
    }
    if (c.tncPresent) initTnc(s);
    promptRow(s);
    s.gfx().print(c.todayForms ? "Sending today's report forms:  = positions, : messages, ; objects"
                               : "Sending ZOLT's own report forms");
}

}  // namespace zolt
