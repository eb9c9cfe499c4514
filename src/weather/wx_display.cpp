#include "weather/wx_display.h"

#include <algorithm>

#include "forms/text.h"
#include "map/plot.h"
#include "station/station.h"

namespace zolt {

namespace {
constexpr char kDegree[] = "\xF8";
constexpr int kRowWidth = 34;  // what a station's weather takes on row 1
}  // namespace

void showWeatherLine(Station& s, const std::string& line) {
    std::string text = " " + std::string(left(line, 9));
    if (cols(line, 45, 47) != "NWS") {
        text += std::string(cols(line, 45, 47)) + ":" + std::string(cols(line, 50, 51)) + " MPH " +
                std::string(cols(line, 54, 56)) + kDegree + "F ";
        std::string_view mark = mid(line, 58, 1);
        if (mark == "D")
            text += "Dp " + std::string(cols(line, 59, 61)) + kDegree;
        else if (mark == "R")
            text += std::string(mid(line, 59, 1)) + "." + std::string(mid(line, 60, 1)) + " in";
        else
            text += spaces(7);
    } else {
        // An NWS site whose observation has not been loaded yet: its place, as much of it as
        // fits before the clock on row 1.
        text += std::string(mid(line, 52, 30));
    }
    // Always the same width, so that nothing of a longer display stays beside it.
    text = padTo(text, kRowWidth);
    auto& g = s.gfx();
    g.printAt(1, 17, text);
    int h = g.cellHeight();
    g.box(132, 0, (16 + static_cast<int>(text.size())) * 8 - 4, h - 1, 9);
}

void showWeather(Station& s, int index) {
    if (index < 0 || index > s.tab.positCount) return;
    s.wx.wxShownIndex = index;
    showWeatherLine(s, s.tab.PositList.line(index));
}

void refreshShownWeather(Station& s, int index) {
    if (index >= 0 && index == s.wx.wxShownIndex) showWeather(s, index);
}

void nextWeatherStation(Station& s) {
    auto& wx = s.wx;
    for (int i = std::max(wx.wxShownIndex + 1, 0); i <= s.tab.positCount; ++i) {
        if (mid(s.tab.PositList.line(i), 44, 1) != "_") continue;
        showWeather(s, i);
        s.op.hookedIndex = -1;
        showHookPanel(s, i);
        return;
    }
    wx.wxShownIndex = -1;
    s.gfx().printAt(1, 17, spaces(kRowWidth));
}

}  // namespace zolt
