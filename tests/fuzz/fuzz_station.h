#pragma once
// The station the fuzz targets feed: started once on the demo configuration with the shipped
// maps, on a fake platform (headless screen, manual clock, scripted ports) in a folder of its
// own; each input gets it back in place as it was then, so inputs do not see each other.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "platform/platform.h"
#include "station/station.h"

namespace zolt::fuzz {

class FuzzStation {
  public:
    static FuzzStation& get();
    // Another one in a folder of its own (the targets share get()'s).
    FuzzStation();
    FuzzStation(const FuzzStation&) = delete;
    FuzzStation& operator=(const FuzzStation&) = delete;

    // The station reset in place to the moment start-up ended: its state, the clock, the
    // keyboard, the screen, the random numbers, the files of its folder and both ports
    // (open, nothing waiting, nothing written).
    Station& fresh();
    Station& station() { return *current_; }
    platform::ScriptedSerial& com1() { return *com1_; }
    platform::ScriptedSerial& com2() { return *com2_; }
    platform::ManualClock& clock() { return *clock_; }
    platform::Platform& io() { return *io_; }
    const std::filesystem::path& folder() const { return scratch_.path(); }
    // Writes a file of the station folder (a relative host path such as "BAKS/X.BK").
    void writeFile(const std::string& relPath, std::string_view content);

  private:
    void freshPorts();
    void noteChange(const std::filesystem::path& file);
    void putBackFiles();
    ScratchFolder scratch_{"zolt-fuzz"};
    platform::ManualClock* clock_ = nullptr;
    platform::RecordingSpeaker* speaker_ = nullptr;
    platform::ScriptedSerial* com1_ = nullptr;
    platform::ScriptedSerial* com2_ = nullptr;
    std::unique_ptr<platform::Platform> io_;
    std::unique_ptr<Station> started_;
    std::optional<Station> current_;  // reset in place, so it reuses its memory
    platform::Platform::Saved startIo_;
    double startWall_ = 0;
    // Each file changed since the last reset, with its content at start-up (none: it was
    // not there).
    std::map<std::filesystem::path, std::optional<std::string>> changed_;
};

// a == b compared byte by byte: the fuzzer takes the operands of every memcmp as hints for
// its mutations, and the harness's own comparisons are none.
bool sameText(std::string_view a, std::string_view b);

// The station tables after any input: every line at its table's width, the counts within
// the capacities, and the values that run parallel to a table still belonging to its entries.
void requireTablesInShape(const Station& s);

}  // namespace zolt::fuzz
