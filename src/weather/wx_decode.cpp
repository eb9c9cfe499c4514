#include "weather/wx_decode.h"

#include "weather/wx_record.h"

namespace zolt {

std::string decodeWeatherPacket(Station& s, const std::string& info, int stationType) {
    // The record's positions count from the ":" that ends the header.
    return decodeStationRecord(s, ":" + info, stationType);
}

}  // namespace zolt
