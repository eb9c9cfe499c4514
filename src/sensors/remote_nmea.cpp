#include "sensors/remote_nmea.h"

#include "forms/text.h"
#include "sensors/nmea_decode.h"
#include "station/station.h"

namespace zolt {

void decodeRemoteNmea(Station& s, const std::string& line, int headerEnd,
                      const std::string& sourceKey, const std::string& fixLabel) {
    // Columns count from 1: with headerEnd 20 the decoder gets column 21 onward.
    decodeNmea(s, colsFrom(line, headerEnd + 1), sourceKey, fixLabel);
}

void ownFixFromTncPort(Station& s, const std::string& sentence) {
    decodeNmea(s, sentence, std::string(left(s.tab.PositList.line(0), 10)), kOwnFixLabel);
    s.periodicJobIfDue();
}

void ownCourseFromTncPort(Station& s, const std::string& sentence) {
    decodeNmea(s, sentence, std::string(left(s.tab.PositList.line(0), 10)), kOwnFixLabel);
}

}  // namespace zolt
