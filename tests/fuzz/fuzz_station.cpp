#include "fuzz/fuzz_station.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "app/startup.h"
#include "fuzz/fuzz_target.h"
#include "platform/program_exit.h"

namespace zolt::fuzz {

namespace fs = std::filesystem;

namespace {
// The shipped maps with their headers, only the first of their lines and every fourth of
// their labels (text and symbol labels alike): every map the station may choose is there, each
// kind of label is drawn, and loading and drawing one costs a tenth as much. The map files'
// own reader has a target of its own.
void thinMaps(const fs::path& maps) {
    constexpr int kHeaderLines = 8, kPointsKept = 100, kEveryLabel = 4;
    for (const auto& entry : fs::directory_iterator(maps)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line, kept;
        int n = 0, label = -1;
        while (std::getline(in, line)) {
            if (label < 0 && line.rfind("0,-1", 0) == 0) {
                label = 0;
                kept += line + "\n";
            } else if (label >= 0 ? label++ % kEveryLabel == 0 : n++ < kHeaderLines + kPointsKept) {
                kept += line + "\n";
            }
        }
        in.close();
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << kept;
    }
}
}  // namespace

FuzzStation& FuzzStation::get() {
    static FuzzStation station;
    return station;
}

FuzzStation::FuzzStation() {
    fs::path data = fs::path(ZOLT_SOURCE_DIR) / "data";
    fs::copy(data, folder(), fs::copy_options::recursive);
    fs::copy(data / "demo", folder(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const char* sub : {"BAKS", "HSTS", "LOGS", "README"})
        fs::create_directories(folder() / sub);
    thinMaps(folder() / "MAPS");

    auto clock = std::make_unique<platform::ManualClock>();
    clock->setCivil(2026, 12, 20, 12, 0, 0);
    clock_ = clock.get();
    auto speaker = std::make_unique<platform::RecordingSpeaker>();
    speaker_ = speaker.get();
    io_ = std::make_unique<platform::Platform>(
        std::move(clock), platform::Files(folder()), std::make_unique<platform::HeadlessDisplay>(),
        std::move(speaker), std::make_unique<platform::FakeShell>());
    freshPorts();
    started_ = std::make_unique<Station>(*io_);
    started_->cfg.quiet = true;
    startUp(*started_, "ZLT");
    startWall_ = clock_->wallTime();
    io_->save(startIo_);
    io_->files().beforeChange = [this](const fs::path& file) { noteChange(file); };
}

namespace {
// The harness's own whole-file reads and writes go through the system calls: they run for
// every input, and a stream's set-up costs more than the bytes of a small file.
bool readWhole(const fs::path& file, std::string& bytes) {
    constexpr size_t kLargest = size_t{1} << 30;
    bool cut = false;
    std::string why;
    return platform::readRegularFile(file, kLargest, bytes, cut, why);
}

void writeWhole(const fs::path& file, std::string_view bytes) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return;
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}
}  // namespace

void FuzzStation::noteChange(const fs::path& file) {
    if (changed_.count(file)) return;
    std::optional<std::string> before;
    std::string bytes;
    if (readWhole(file, bytes)) before.emplace(std::move(bytes));
    changed_.emplace(file, std::move(before));
}

void FuzzStation::putBackFiles() {
    for (const auto& [file, before] : changed_) {
        std::error_code ec;
        if (before)
            writeWhole(file, *before);
        else
            fs::remove(file, ec);
    }
    changed_.clear();
}

void FuzzStation::freshPorts() {
    auto c1 = std::make_unique<platform::ScriptedSerial>();
    auto c2 = std::make_unique<platform::ScriptedSerial>();
    com1_ = c1.get();
    com2_ = c2.get();
    io_->setCom(1, std::move(c1));
    io_->setCom(2, std::move(c2));
    // The ports come up at once and the retry clock is the program's.
    for (auto* p : {com1_, com2_}) {
        // The time is read at each call, so a port follows every later advance of the manual
        // clock.
        p->setTimeSource([this] { return clock_->wallTime(); });
        p->open(9600);
    }
}

Station& FuzzStation::fresh() {
    clock_->set(startWall_);
    speaker_->tones.clear();
    io_->restore(startIo_);
    putBackFiles();
    freshPorts();
    if (current_)
        current_->resetTo(*started_);
    else
        current_.emplace(*started_);
    return *current_;
}

void FuzzStation::writeFile(const std::string& relPath, std::string_view content) {
    fs::path file = folder() / relPath;
    noteChange(file);
    writeWhole(file, content);
}

namespace {
std::string_view trimmed(std::string_view t) {
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

// Each check runs after every piece of every input: a loop gives one verdict, so require is
// called once a table instead of once a line.
template <typename Lines>
bool allOfWidth(const Lines& lines, size_t width) {
    for (const auto& l : lines)
        if (l.size() != width) return false;
    return true;
}

bool heardBelow990(const Tables& t) {
    for (int h = 1; h <= t.hourCount; ++h)
        for (int i = 1; i <= t.latestCount; ++i)
            if (t.HeardLog[h][i] >= 990) return false;
    return true;
}

bool headersInStep(const Tables& t) {
    for (int i = 1; i <= t.latestCount; ++i) {
        std::string_view header = t.HeaderList[i];
        std::string_view call = trimmed(std::string_view(t.LatestList[i]).substr(0, 10));
        // The trimmed header and the call compared over the shorter of the two: the header's
        // blanks are looked at only where nothing follows them within the call's length.
        size_t n = call.size();
        if (header.find_first_not_of(' ', n) == std::string_view::npos)
            n = trimmed(header.substr(0, n)).size();
        if (!sameText(header.substr(0, n), call.substr(0, n))) return false;
    }
    return true;
}
}  // namespace

bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (a[k] != b[k]) return false;
    return true;
}

void requireTablesInShape(const Station& s) {
    const auto& t = s.tab;
    require(allOfWidth(t.LatestList, kLatestLen), "LatestList lines of 120");
    require(allOfWidth(t.AllList, kLatestLen), "AllList lines of 120");
    require(allOfWidth(t.PositList, kPositLen), "PositList lines of 80");
    require(allOfWidth(t.HeaderList, kPositLen), "HeaderList lines of 80");
    require(allOfWidth(t.ViewRing, kPositLen), "ViewRing lines of 80");
    require(allOfWidth(t.TrackHistory, kPositLen), "TrackHistory lines of 80");
    require(t.latestCount >= 0 && t.latestCount <= kMaxStations, "latestCount within 0..78");
    require(t.positCount >= 0 && t.positCount <= kMaxStations + 1, "positCount within 0..79");
    require(t.allCount >= 0 && t.allCount <= kMaxAll, "allCount within 0..79");
    require(t.hourCount >= 0 && t.hourCount <= kMaxHourSlots, "hourCount within 0..23");
    require(t.trackCount >= 0 && t.trackCount < static_cast<int>(t.TrackHistory.size()),
            "trackCount within the track memory");
    require(t.viewNext >= 0 && t.viewNext < static_cast<int>(t.ViewRing.size()),
            "viewNext within the ring");
    require(heardBelow990(t), "HEARD counts below 990, which ends a saved row");
    // Values parallel to PositList belong to entries in use only.
    bool unmarked = true;
    for (int i = t.positCount + 1; i < static_cast<int>(t.positMarked.size()); ++i)
        unmarked = unmarked && t.positMarked[i] == 0;
    require(unmarked, "no mark beyond the last PositList entry");
    // A header is stored for the station of its LatestList line and moves with it: it begins
    // with the callsign (or is cut short by a colon inside it).
    if (!s.cfg.dxMode) require(headersInStep(t), "HeaderList in step with LatestList");
    const auto& tr = s.traffic;
    require(tr.inCount >= 0 && tr.inCount <= kInSlots, "inCount within its slots");
    require(tr.outCount >= 0 && tr.outCount < kOutSlots, "outCount within its slots");
    require(tr.inCount + tr.outCount <= kWindowRows, "the traffic window within 22 rows");
}

}  // namespace zolt::fuzz
