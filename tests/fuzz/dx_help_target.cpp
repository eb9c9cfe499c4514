// The DX cluster and help readers under any bytes. Lines from the air in DX cluster mode with a
// prefix table read from the input: the ALL log, the DX mail list and the position lines keep
// their sizes and widths, and every position the table gives is a position text. A file in the
// README folder and a find answer from the input: the viewer returns and find gives one of its
// results.
#include <cstdlib>
#include <string>
#include <string_view>

#include "dx/dx_cluster.h"
#include "forms/text.h"
#include "fuzz/fuzz_targets.h"
#include "fuzz/station_fixture.h"
#include "help/find_station.h"
#include "help/help.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "station/station.h"
#include "tnc/receive.h"

namespace zolt::fuzz {

namespace {
void require(bool ok) {
    if (!ok) std::abort();
}

bool positionText(const std::string& p) {
    return p.empty() || (p.size() == 19 && p[0] == '/' && p[9] == '/');
}
}  // namespace

int fuzzDxClusterLines(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    // The prefix table before the first NUL, the lines after it.
    size_t nul = in.find('\0');
    std::string table(in.substr(0, nul == std::string_view::npos ? 0 : nul));
    std::string_view lines = nul == std::string_view::npos ? in : in.substr(nul + 1);
    // A new station reads the table again.
    FuzzStation& f = fuzzStation();
    f.io->files().replaceText("dxcalls.dat", table);
    f.reset();
    Station& s = *f.st;
    s.sw.xmitEnabled = false;
    s.cfg.dxMode = true;
    s.cfg.bcnsMode = false;
    s.sw.cwEnabled = size > 0 && (data[0] & 1);
    s.cfg.cwFreqDx = size > 0 && (data[0] & 2);
    s.cfg.cwSpeed = 1000;  // keeps a long Morse text short

    size_t start = 0;
    while (start <= lines.size()) {
        size_t end = lines.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = lines.size();
        std::string line(lines.substr(start, end - start));
        processLine(s, line);
        require(positionText(prefixPosition(s, line.substr(0, 9))));
        start = end + 1;
    }
    dxIdleStep(s);

    require(s.dx.prefixCount >= 0 && s.dx.prefixCount <= kMaxPrefixes);
    for (int i = 0; i < s.dx.prefixCount; ++i) require(s.dx.prefixes[i].prefix.size() == 3);
    require(s.tab.allCount >= 0 && s.tab.allCount <= 79);
    for (int i = 1; i <= s.tab.allCount; ++i) require(s.tab.AllList[i].size() == 120);
    require(s.dx.dxMailCount >= 0 && s.dx.dxMailCount <= kMaxDxMail);
    for (int i = 1; i <= s.dx.dxMailCount; ++i) {
        require(s.tab.HeaderList[i].size() == 80);
        if (i > 1 && !s.dx.mailUnsorted) require(s.tab.HeaderList[i - 1] >= s.tab.HeaderList[i]);
    }
    for (int i = 0; i <= s.tab.positCount; ++i) require(s.tab.PositList[i].size() == 80);
    require(s.tab.PositList[0].substr(0, 10) == "N0ME      ");
    return 0;
}

int fuzzHelpInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    // A find answer on the first line, the README file after it.
    size_t eol = in.find_first_of("\r\n");
    std::string answer(in.substr(0, eol == std::string_view::npos ? in.size() : eol));
    std::string file(eol == std::string_view::npos ? std::string_view() : in.substr(eol + 1));
    FuzzStation& f = fuzzStation();
    f.io->files().replaceText("README\\F.TXT", file);
    f.reset();
    Station& s = *f.st;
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
    require(r.code >= 0 && r.code <= 4);
    require(r.row >= 4 && r.row <= 24);
    require(r.code == 0 || r.code == 4 || r.index >= 1);

    // The viewer on the file: a few pages, then Q; it must come back.
    s.io.keys().push("F");
    s.io.keys().push("\r");
    for (int i = 0; i < 6; ++i) s.io.keys().push(platform::extendedKey(platform::scan::PgDn));
    s.io.keys().push("Q");
    readmeViewer(s);
    for (int row = 1; row <= 25; ++row) require(s.gfx().textRow(row).size() >= 80);
    return 0;
}

int fuzzDxHelp(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    return (data[0] & 0x80) ? fuzzHelpInput(data + 1, size - 1)
                            : fuzzDxClusterLines(data + 1, size - 1);
}

}  // namespace zolt::fuzz
