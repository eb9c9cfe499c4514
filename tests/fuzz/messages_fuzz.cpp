// Messages from the air to this station (N0DEMO), to others and to bulletins, with three
// of the station's own messages waiting for their acknowledgements. Each line of the input
// becomes the information field of a packet from KD9XYZ ("KD9XYZ>ZOLT:" + the line), read
// through the reception loop; time passes between lines so retries and second acknowledgements
// go out. The traffic lists keep their bounds and the window its 22 rows.
#include <string>
#include <string_view>

#include "app/main_loop.h"
#include "fuzz/fuzz_station.h"
#include "fuzz/fuzz_target.h"
#include "tnc/receive.h"

using namespace zolt;
using zolt::fuzz::require;

ZOLT_FUZZ_TARGET(messages) {
    auto& fs = fuzz::FuzzStation::get();
    Station& s = fs.fresh();
    auto& t = s.traffic;
    const char* waiting[] = {"KD9XYZ   :Meet at Test Hill{1", "KD9XYZ   :bring the radio{2",
                             "N0ABC    :hello{3"};
    for (const char* line : waiting) {
        ++t.outCount;
        t.OutgoingList[t.outCount] = line;
        t.outNextTime[t.outCount] = s.now() + 30;
        t.outInterval[t.outCount] = 8;
    }
    t.msgNumber = 3;

    for (size_t from = 0, end; from < bytes.size(); from = end + 1) {
        end = bytes.find_first_of("\r\n", from);
        if (end == std::string_view::npos) end = bytes.size();
        std::string line = "KD9XYZ>ZOLT:" + std::string(bytes.substr(from, end - from));
        fs.com1().feed(line + "\r");
        receivePackets(s);
        fs.clock().advance(11);
        periodicJob(s);
        fuzz::requireTablesInShape(s);
        for (int i = 1; i <= t.outCount; ++i)
            require(!t.OutgoingList[i].empty(), "outgoing lines in use are not empty");
        for (int i = 1; i <= t.inCount; ++i)
            require(t.IncomingList[i].size() >= 9, "incoming lines begin with the sender");
    }
}
