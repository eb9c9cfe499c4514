// Monitored lines from the TNC, in pieces as the serial port delivers them, through the
// reception loop into the tables: positions, objects, messages, weather, remote NMEA, DX
// cluster lines, queries and beacons. The first byte sets the modes that change how a line is
// taken and which screen shows it; every other byte is what the TNC printed. After every
// piece the tables keep their shape, and the station wrote nothing to the TNC that came off
// the air.
#include <string>
#include <string_view>

#include "app/main_loop.h"
#include "fuzz/fuzz_station.h"
#include "fuzz/fuzz_target.h"
#include "tnc/receive.h"

using namespace zolt;
using zolt::fuzz::require;

namespace {
const char* const kScreens[] = {"OTHR", "MAP", "LATE", "POSI", "VIEW", "ALL", "HEAR", "MAP"};
}

ZOLT_FUZZ_TARGET(monitored_lines) {
    auto& fs = fuzz::FuzzStation::get();
    Station& s = fs.fresh();
    if (bytes.empty()) return;
    auto modes = static_cast<uint8_t>(bytes[0]);
    bytes.remove_prefix(1);
    s.cfg.bcnsMode = (modes & 1) == 0;
    s.sw.spclOnly = (modes & 2) != 0;
    s.cfg.dxMode = (modes & 4) != 0;
    s.cfg.tncAea = (modes & 8) != 0;
    s.cfg.spmOn = (modes & 16) != 0;
    s.op.currentScreen = kScreens[modes >> 5];
    s.sw.xmitEnabled = false;  // nothing of its own goes out, so all it writes is an answer

    // A piece ends after a CR or after 61 bytes; every fourth one lets time pass and runs
    // the periodic job, which ages, orders and logs what the lines brought.
    size_t at = 0;
    for (int piece = 0; at < bytes.size(); ++piece) {
        size_t cr = bytes.find('\r', at);
        size_t end = cr == std::string_view::npos ? bytes.size() : cr + 1;
        if (end - at > 61) end = at + 61;
        fs.com1().feed(bytes.substr(at, end - at));
        at = end;
        // A "*** CONN" line opens the terminal, which the operator leaves with ESC.
        s.io.keys().push("\x1b");
        receivePackets(s);
        s.io.keys().clear();
        if (piece % 4 == 3) {
            fs.clock().advance(7);
            periodicJob(s);
        }
        fuzz::requireTablesInShape(s);
    }
    // Commands, answers and acknowledgements only: no line heard is sent on.
    const std::string& sent = fs.com1().written();
    for (size_t from = 0, cr; from < bytes.size(); from = cr + 1) {
        cr = bytes.find('\r', from);
        if (cr == std::string_view::npos) cr = bytes.size();
        std::string_view line = bytes.substr(from, cr - from);
        require(line.size() < 24 || sent.find(line) == std::string::npos,
                "nothing heard is sent back to the TNC");
    }
}
