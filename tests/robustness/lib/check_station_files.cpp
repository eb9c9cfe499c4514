// Checks the files a station folder holds after a run, as the soak test needs: every backup
// loads with its tables in shape, every beacon log and track history file is whole (lines of
// their tables' layouts, each ended by CR LF) and its positions decode.
//   check_station_files FOLDER
// Prints what it found and exits 1 at the first file that is not right.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/backup.h"
#include "fuzz/fuzz_station.h"
#include "fuzz/fuzz_target.h"
#include "map/projection.h"
#include "platform/station_folder.h"
#include "station/station.h"

using namespace zolt;
namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

[[noreturn]] void bad(const fs::path& p, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", p.c_str(), why.c_str());
    std::exit(1);
}

// The lines of a whole file: each ended by CR LF, none left over.
std::vector<std::string> wholeLines(const fs::path& p) {
    std::string text = readAll(p);
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    if (at != text.size()) bad(p, "ends in the middle of a line");
    return lines;
}

// A station line begins with a callsign key and a DDHHMM reception stamp.
bool stationLine(const std::string& line, size_t width) {
    if (line.size() < 16 || line.size() > width || line[0] == ' ') return false;
    for (int i = 10; i < 16; ++i)
        if (line[i] < '0' || line[i] > '9') return false;
    return true;
}

// A beacon log line: a callsign key or a sent message's ">", printable, at most 120 wide.
bool logLine(const std::string& line) {
    if (line.empty() || line.size() > kLatestLen || line[0] == ' ') return false;
    for (unsigned char c : line)
        if (c < 32 || c == 127) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: check_station_files FOLDER\n");
        return 2;
    }
    fs::path folder = argv[1];
    int backups = 0, logs = 0, tracks = 0;
    auto& stations = fuzz::FuzzStation::get();
    for (const auto& e : fs::directory_iterator(folder / "BAKS")) {
        if (platform::isReplaceTemporary(e.path().filename().string())) continue;
        auto lines = wholeLines(e.path());
        Station& s = stations.fresh();
        readBackup(s, lines, false);
        fuzz::requireTablesInShape(s);
        if (s.tab.latestCount < 1) bad(e.path(), "holds no stations");
        ++backups;
    }
    for (const auto& e : fs::directory_iterator(folder / "LOGS")) {
        if (platform::isReplaceTemporary(e.path().filename().string())) continue;
        auto lines = wholeLines(e.path());
        if (lines.empty()) bad(e.path(), "is empty");
        // Beacons and positions as heard, messages heard ("KEY :text") and sent (">TO:text").
        for (const auto& l : lines)
            if (!logLine(l)) bad(e.path(), "holds \"" + l + "\"");
        ++logs;
    }
    for (const auto& e : fs::directory_iterator(folder / "HSTS")) {
        if (platform::isReplaceTemporary(e.path().filename().string())) continue;
        auto lines = wholeLines(e.path());
        if (lines.empty()) bad(e.path(), "is empty");
        for (const auto& l : lines) {
            if (!stationLine(l, kPositLen)) bad(e.path(), "holds \"" + l + "\"");
            PositFields p = decodePosit(l);
            if (!(p.lat >= -90 && p.lat <= 90 && p.lon >= -180 && p.lon <= 180))
                bad(e.path(), "holds a position off the earth: \"" + l + "\"");
        }
        ++tracks;
    }
    std::printf("%d backups, %d beacon logs, %d track histories: all whole and loadable\n", backups,
                logs, tracks);
    return 0;
}
