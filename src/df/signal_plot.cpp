/*
 * Draws signal-strength reports with one pass over the position list per level, so strength
 * decides the drawing order, and turns a bearing's number group into a dash mask. The plot sets
 * its mode and fill index in the shared map state before plotStation runs.
 */
#include "df/signal_plot.h"

#include <string>

#include "forms/number_form.h"
#include "forms/text.h"
#include "map/plot.h"
#include "map/projection.h"
#include "station/station.h"

namespace zolt {

namespace {
// Level 10 stands for strength 0: the stations that did not hear the signal.
constexpr int kNotHeardLevel = 10;
}  // namespace

void plotSignalReports(Station& s, int selection) {
    auto& m = s.map;
    int first = 1, last = kNotHeardLevel;
    if (selection == kDfsHeard) last = 9;
    if (selection == kDfsNotHeard) first = kNotHeardLevel;
    m.phgMode = 2;
    const int count = positCountOf(s);
    for (int level = first; level <= last; ++level) {
        int digit = level % kNotHeardLevel;
        // Entry 0 is the own line, so the own report is plotted too.
        for (int i = 0; i <= count; ++i) {
            const std::string& line = s.tab.PositList.line(i);
            if (cols(line, 45, 47) != "DFS" || valueOf(cols(line, 48, 48)) != digit) continue;
            m.phgFillIndex = digit;
            plotStation(s, line, s.tab.positMarked[i] != 0, false, false);
        }
    }
    m.phgMode = 3;
}

uint16_t bearingLineStyle(std::string_view numberGroup) {
    double group = valueOf(numberGroup);
    // Removing the first digit's hundreds leaves the last two digits: "903" gives m = 3 and the
    // mask 0x003F.
    double m = group - 100 * valueOf(left(numberGroup, 1));
    // Must precede the shift, which from m = 16 on would reach 32 bits.
    if (m >= 8) return 0xFFFF;
    if (m < 1) return 0;
    return static_cast<uint16_t>((1u << (2 * static_cast<int>(m))) - 1);
}

}  // namespace zolt
