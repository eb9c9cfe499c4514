// The DX cluster and help readers under any bytes; the first byte picks the reader. Lines from
// the air in DX cluster mode with a prefix table read from the input: the ALL log, the DX mail
// list and the position lines keep their sizes and widths, and every position the table gives
// is a position text. A file in the README folder and a find answer from the input: the viewer
// returns and find gives one of its results.
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "dx/dx_cluster.h"
#include "forms/text.h"
#include "fuzz/fuzz_station.h"
#include "fuzz/fuzz_target.h"
#include "help/find_station.h"
#include "help/help.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "station/station.h"
#include "tnc/receive.h"

using namespace zolt;
using zolt::fuzz::require;

namespace {

bool positionText(const std::string& p) {
    return p.empty() || (p.size() == 19 && p[0] == '/' && p[9] == '/');
}

// The prefix table of the station folder as shipped, put back after each input.
const std::string& shippedPrefixes() {
    static const std::string text = [] {
        std::ifstream in(fuzz::FuzzStation::get().folder() / "dxcalls.dat", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }();
    return text;
}

void dxClusterLines(uint8_t flags, std::string_view in) {
    // The prefix table before the first NUL, the lines after it.
    size_t nul = in.find('\0');
    std::string_view table = in.substr(0, nul == std::string_view::npos ? 0 : nul);
    std::string_view lines = nul == std::string_view::npos ? in : in.substr(nul + 1);
    auto& fs = fuzz::FuzzStation::get();
    Station& s = fs.fresh();
    shippedPrefixes();
    // The station reads the table again, when it first needs it.
    fs.writeFile("dxcalls.dat", table);
    s.dx.prefixesRead = false;
    const std::string own = s.tab.PositList[0];
    s.sw.xmitEnabled = false;
    s.cfg.dxMode = true;
    s.cfg.bcnsMode = false;
    s.sw.cwEnabled = (flags & 1) != 0;
    s.cfg.cwFreqDx = (flags & 2) != 0;
    s.cfg.cwSpeed = 1000;  // keeps a long Morse text short

    for (size_t start = 0; start <= lines.size();) {
        size_t end = lines.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = lines.size();
        std::string line(lines.substr(start, end - start));
        processLine(s, line);
        require(positionText(prefixPosition(s, line.substr(0, 9))), "a prefix gives a position");
        start = end + 1;
    }
    dxIdleStep(s);
    fs.writeFile("dxcalls.dat", shippedPrefixes());

    fuzz::requireTablesInShape(s);
    require(s.dx.prefixCount >= 0 && s.dx.prefixCount <= kMaxPrefixes, "prefixes within 450");
    for (int i = 0; i < s.dx.prefixCount; ++i)
        require(s.dx.prefixes[i].prefix.size() == 3, "prefixes of 3 characters");
    require(s.dx.dxMailCount >= 0 && s.dx.dxMailCount <= kMaxDxMail, "DX mail within bounds");
    for (int i = 1; i <= s.dx.dxMailCount; ++i)
        if (i > 1 && !s.dx.mailUnsorted)
            require(s.tab.HeaderList[i - 1] >= s.tab.HeaderList[i], "DX mail in order");
    require(left(s.tab.PositList[0], 10) == left(own, 10), "the own line keeps its callsign");
}

void helpInput(size_t size, std::string_view in) {
    // A find answer on the first line, the README file after it.
    size_t eol = in.find_first_of("\r\n");
    std::string answer(in.substr(0, eol == std::string_view::npos ? in.size() : eol));
    std::string_view file = eol == std::string_view::npos ? std::string_view() : in.substr(eol + 1);
    auto& fs = fuzz::FuzzStation::get();
    Station& s = fs.fresh();
    fs.writeFile("README/F.TXT", file);
    s.sw.xmitEnabled = false;
    s.tab.latestCount = 3;
    s.tab.positCount = 2;
    for (int i = 1; i <= 3; ++i) {
        s.tab.LatestList[i] = padTo("K" + std::to_string(i) + "ABC     201200 x", 120);
        s.tab.PositList[i] = padTo("K" + std::to_string(i) + "ABC     201200 !*", 80);
    }
    const char* screens[] = {"MAP", "LSL", "POSITS", "ALL"};
    s.op.currentScreen = screens[size % 4];

    FindResult r = findStation(s, answer);
    require(r.code >= 0 && r.code <= 4, "find gives one of its results");
    require(r.row >= 4 && r.row <= 24, "find's row on the screen");
    require(r.code == 0 || r.code == 4 || r.index >= 1, "a found station is an entry");

    // The viewer on the file: a few pages, then Q; it must come back.
    s.io.keys().push("F");
    s.io.keys().push("\r");
    for (int i = 0; i < 6; ++i) s.io.keys().push(platform::extendedKey(platform::scan::PgDn));
    s.io.keys().push("Q");
    readmeViewer(s);
    for (int row = 1; row <= 25; ++row)
        require(s.gfx().textRow(row).size() >= 80, "every screen row whole");
}

}  // namespace

ZOLT_FUZZ_TARGET(dx_help) {
    if (bytes.empty()) return;
    auto flags = static_cast<uint8_t>(bytes[0]);
    if (flags & 0x80)
        helpInput(bytes.size(), bytes.substr(1));
    else
        dxClusterLines(flags, bytes.substr(1));
}
