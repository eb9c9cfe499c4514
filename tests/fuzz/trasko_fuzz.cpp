// A backup file of the old, count-prefixed layout, however damaged or short: the converter
// either refuses it with a message naming it or writes a complete file of tagged lines, each
// ended by CR LF, which the station then loads with its tables in shape.
#include <string>
#include <string_view>
#include <vector>

#include "bkconvert/old_backup.h"
#include "files/backup.h"
#include "fuzz/fuzz_station.h"
#include "fuzz/fuzz_target.h"

using namespace zolt;
using zolt::fuzz::require;

ZOLT_FUZZ_TARGET(trasko) {
    std::string out, refusal;
    if (!bkconvert::convertOldBackup(bytes, "FUZZ", out, refusal)) {
        require(refusal.rfind("FUZZ ", 0) == 0, "a refusal names the file");
        return;
    }
    require(out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0, "the file ends CR LF");
    std::vector<std::string> lines;
    for (size_t from = 0, nl; from < out.size(); from = nl + 1) {
        nl = out.find('\n', from);
        require(nl != std::string::npos && nl > from && out[nl - 1] == '\r',
                "every line ends CR LF");
        std::string line = out.substr(from, nl - 1 - from);
        require(line.size() >= 2 && line[1] == ',' &&
                    std::string_view("clparsth").find(line[0]) != std::string_view::npos,
                "every line is tagged");
        lines.push_back(line);
    }
    require(lines.front().rfind("c,", 0) == 0 && lines.back().rfind("h,", 0) == 0,
            "the centre first, the heard rows last");
    Station& s = fuzz::FuzzStation::get().fresh();
    readBackup(s, lines, false);
    fuzz::requireTablesInShape(s);
}
