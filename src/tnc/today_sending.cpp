// Own transmissions in today's report forms.
#include "tnc/today_sending.h"

#include <algorithm>
#include <cstdio>

#include "forms/text.h"
#include "station/prompt.h"
#include "station/station.h"
#include "tnc/tnc_link.h"

namespace zolt {

namespace {
bool digits(std::string_view t) {
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string threeDigits(long v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03ld", std::clamp(v, 0L, 999L));
    return buf;
}

// The weather columns (wind, "/T" temperature, "/D", "/B", "/R", "/P") as today's fields; what
// has no field of its own (the dew point, the source tag) follows as the comment.
std::string todayWeather(std::string_view w) {
    std::string out(w.substr(0, std::min<size_t>(w.size(), 7)));  // DDD/SSS
    w.remove_prefix(std::min<size_t>(w.size(), 7));
    std::string rest, rain, pressure;
    if (w.substr(0, 2) == "/T" && w.size() >= 5) {
        std::string t = trim(w.substr(2, 3));
        if (t.size() == 2 && t[0] == '-') t = "-0" + t.substr(1);
        if (t.size() == 3 && (digits(t) || (t[0] == '-' && digits(t.substr(1))))) out += "t" + t;
        w.remove_prefix(5);
    }
    while (w.size() >= 2 && w[0] == '/') {
        char tag = w[1];
        size_t n = tag == 'D' || tag == 'B' ? 3 : tag == 'R' || tag == 'P' ? 2 : 0;
        std::string_view v = w.substr(2, n);
        if (n == 0 || v.size() != n || !digits(v)) break;
        long value = std::stol(std::string(v));
        if (tag == 'R') rain += "r" + threeDigits(value * 10);  // tenths to hundredths
        if (tag == 'P') rain += "p" + threeDigits(value * 10);
        if (tag == 'B') {
            // The last three digits of tenths of a millibar: 950.0 to 1049.9 mb.
            char buf[32];
            std::snprintf(buf, sizeof buf, "b%05ld", value + (value < 500 ? 10000 : 9000));
            pressure = buf;
        }
        if (tag == 'D') rest += std::string(w.substr(0, 2 + n));
        w.remove_prefix(2 + n);
    }
    // Rain before pressure, as today's reports order them.
    return out + rain + pressure + rest + rtrim(w);
}
}  // namespace

std::string todayOwnReport(const std::string& own) {
    std::string report = "=" + std::string(cols(own, 26, 44));
    if (mid(own, 44, 1) == "_") return report + todayWeather(colsFrom(own, 45));
    return report + rtrim(colsFrom(own, 45));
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
