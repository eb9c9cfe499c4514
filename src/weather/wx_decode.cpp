#include "weather/wx_decode.h"

#include "station/station.h"

namespace zolt {
// Not built yet: the weather decoder arrives with the weather reports.
std::string decodeWeatherPacket(Station&, const std::string&, int) {
    return {};
}
}  // namespace zolt
