// Bytes from a direction finder on the sensor port, a NUL between two polls; the first byte
// chooses the unit design, the GPS course and the refresh period (0 included). The own line
// keeps its width and all but the direction-finding columns, and a bearing is always a
// well-formed bearing.
#include <algorithm>
#include <string>
#include <string_view>

#include "df/df_reader.h"
#include "forms/number_form.h"
#include "forms/text.h"
#include "fuzz/fuzz_station.h"
#include "fuzz/fuzz_target.h"
#include "station/station.h"

using namespace zolt;
using zolt::fuzz::require;

namespace {

bool digits(std::string_view t) {
    return !t.empty() &&
           std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

ZOLT_FUZZ_TARGET(df_bearings) {
    auto& fs = fuzz::FuzzStation::get();
    Station& s = fs.fresh();
    auto& sensor = fs.com2();
    uint8_t how = bytes.empty() ? 0 : static_cast<uint8_t>(bytes[0]);
    s.cfg.auxPort = "COM2:";
    s.cfg.dfOn = how & 1 ? 99 : -1;
    s.cfg.gpsOn = how & 2;
    s.cfg.refreshPeriod = static_cast<float>((how >> 2) & 15);
    s.tab.PositList[0] =
        padTo("N0ME      201200 @201200/4903.50N/07201.75W-123/045Home", kPositLen);
    const std::string own = s.tab.PositList[0];
    const std::string tag = s.cfg.dfOn == 99 ? "/DSInc DF" : "/VORKA DF";

    std::string_view in = bytes;
    in.remove_prefix(bytes.empty() ? 0 : 1);
    size_t start = 0;
    while (start <= in.size()) {
        size_t end = std::min(in.find('\0', start), in.size());
        sensor.feed(in.substr(start, end - start));
        start = end + 1;
        std::string line;
        std::string result = readDopplerDf(s, line, 10);
        require(line.size() == kPositLen, "the own line keeps its width");
        require(left(line, 43) == left(own, 43) && cols(line, 45, 51) == cols(own, 45, 51),
                "only the direction-finding columns change");
        if (result == "none") {
            require(line == own, "no bearing leaves the own line alone");
            continue;
        }
        require(result.size() == 7 && result[3] == '/' && result[5] == '0', "bearing/hits-quality");
        require(digits(result.substr(0, 3)) && valueOf(result.substr(0, 3)) <= 360,
                "a bearing of 0-360");
        require(result[4] >= '0' && result[4] <= '8' && result[6] >= '0' && result[6] <= '8',
                "hits and quality of 0-8");
        require(line[43] == '\\' && cols(line, 52, 59) == "/" + result,
                "the bearing in its columns");
        require(rtrim(colsFrom(line, 60)) == tag, "the unit's tag");
    }
}
