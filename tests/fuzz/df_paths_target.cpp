// Bytes from a direction finder on the sensor port, and digipeater paths as a configuration
// file brings them. The own line keeps its width and all but the direction-finding columns;
// a bearing is always a well-formed bearing; a saved path reaches the TNC only as one
// command of calls, and no slot changes by being used.
#include <cstdlib>
#include <string>
#include <string_view>

#include "df/df_reader.h"
#include "forms/number_form.h"
#include "forms/text.h"
#include "fuzz/fuzz_targets.h"
#include "paths/digipaths.h"
#include "station/station.h"
#include "support/test_station.h"
#include "tnc/transmit.h"

namespace zolt::fuzz {

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

bool digits(std::string_view t) {
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return !t.empty();
}

testing::TestStation& station() {
    static testing::TestStation t;
    return t;
}

// The station as each input finds it: what an earlier input changed is put back.
Station& fresh() {
    auto& t = station();
    Station& s = t.st();
    s.cfg = Settings{};
    s.cfg.auxPort = "COM2:";
    s.tm = Timers{};
    refreshStamps(s);
    s.tab.PositList[0] =
        padTo("N0ME      201200 @201200/4903.50N/07201.75W-123/045Home", kPositLen);
    for (auto* port : {&t.com1(), &t.com2()}) {
        port->readAll();
        port->takeWritten();
        port->open(9600);
    }
    return s;
}

}  // namespace

int fuzzDirectionFinder(const uint8_t* data, size_t size) {
    Station& s = fresh();
    auto& sensor = station().com2();
    // The first byte chooses the unit, GPS course and the refresh period (0 included).
    uint8_t how = size > 0 ? data[0] : 0;
    s.cfg.dfOn = how & 1 ? 99 : -1;
    s.cfg.gpsOn = how & 2;
    s.cfg.refreshPeriod = static_cast<float>((how >> 2) & 15);
    const std::string own = s.tab.PositList[0];
    const std::string tag = s.cfg.dfOn == 99 ? "/DSInc DF" : "/VORKA DF";

    // Each NUL ends what the unit sent before one poll.
    std::string_view in(reinterpret_cast<const char*>(data), size);
    in.remove_prefix(size > 0 ? 1 : 0);
    size_t start = 0;
    while (start <= in.size()) {
        size_t end = std::min(in.find('\0', start), in.size());
        sensor.feed(in.substr(start, end - start));
        start = end + 1;
        std::string line;
        std::string result = readDopplerDf(s, line, 10);
        require(line.size() == kPositLen);
        require(left(line, 43) == left(own, 43) && cols(line, 45, 51) == cols(own, 45, 51));
        if (result == "none") {
            require(line == own);
            continue;
        }
        require(result.size() == 7 && result[3] == '/' && result[5] == '0');
        require(digits(result.substr(0, 3)) && valueOf(result.substr(0, 3)) <= 360);
        require(result[4] >= '0' && result[4] <= '8' && result[6] >= '0' && result[6] <= '8');
        require(line[43] == '\\' && cols(line, 52, 59) == "/" + result);
        require(rtrim(colsFrom(line, 60)) == tag);
    }
    return 0;
}

int fuzzSavedDigipath(const uint8_t* data, size_t size) {
    Station& s = fresh();
    auto& tnc = station().com1();
    std::string text(reinterpret_cast<const char*>(data), size);

    // As the configuration file brings it: a slot of 64 characters, selected by its key.
    const std::string slot = padTo(text, kDigipathWidth);
    s.cfg.DigipathSets[1] = slot;
    s.io.keys().push(slot.substr(0, 1));
    selectDigipath(s);
    require(s.cfg.DigipathSets[1] == slot);
    std::string sent = tnc.takeWritten();
    if (sent.empty()) {
        require(s.cfg.unprotoPath == "RELAY");
    } else {
        const std::string& path = s.cfg.unprotoPath;
        require(digipathProblem(path).empty());
        require(sent == std::string("\x03") + unprotoCommand(path) + "\rconv\r");
        for (char c : path) require(c >= ' ' && c <= '~');
    }

    // As the path in use, saved under R: kept whole, or refused with the slot untouched.
    s.cfg.unprotoPath = text;
    const std::string before = s.cfg.DigipathSets[13];
    s.io.keys().push("V");
    s.io.keys().push("R");
    selectDigipath(s);
    const std::string& saved = s.cfg.DigipathSets[13];
    require(saved.size() == static_cast<size_t>(kDigipathWidth) || saved == before);
    if (saved != before) require(rtrim(saved) == "R:" + trim(text));
    require(tnc.takeWritten().empty());
    return 0;
}

}  // namespace zolt::fuzz
