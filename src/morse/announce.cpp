/*
 * Puts the newest ALL line on the screen before keying it, since sendMorse returns only after the
 * Morse has sounded.
 */
#include "morse/announce.h"

#include "forms/text.h"
#include "morse/morse.h"
#include "station/station.h"
#include "tnc/receive.h"

namespace zolt {

void announceNewest(Station& s) {
    if (!s.sw.cwEnabled) return;
    const std::string& line = s.tab.AllList[s.tab.allCount];
    showRxLine(s, 5, line);
    sendMorse(s, "de " + std::string(left(line, 9)) + rtrim(colsFrom(line, 25)));
}

}  // namespace zolt
