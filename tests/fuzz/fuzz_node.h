#pragma once
// The weather node the fuzz targets feed: a fake platform in a folder of its own, a scripted
// TNC on COM1 and a scripted weather station on COM2; each input starts a fresh node.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "kelvo/node.h"
#include "platform/platform.h"
#include "platform/text_screen.h"

namespace zolt::fuzz {

inline constexpr const char* kNodeConfig =
    "\"COM1\",\"1200\",\"4903.50N\",\"07201.75W\",56,2,\"WX.LOG\"\r\n";
inline constexpr const char* kStationRecord = "\n*A087E00120003\r";  // SW 8 mph, 70 F

class FuzzNode {
  public:
    static FuzzNode& get();

    // A node started at 12:07:40 with these WX.CFG and WX.DAT (none when empty), its station
    // having sent three good records; the files of earlier inputs are gone. Throws
    // ProgramExit as the node does when it cannot start.
    kelvo::Node& fresh(std::string_view config = kNodeConfig, std::string_view extremes = {});
    platform::ScriptedSerial& tnc() { return *tnc_; }
    platform::ScriptedSerial& station() { return *station_; }
    platform::Platform& io() { return *io_; }
    platform::ManualClock& clock() { return *clock_; }

  private:
    FuzzNode();
    const std::filesystem::path& folder() const { return scratch_.path(); }
    ScratchFolder scratch_{"zolt-fuzz-node"};
    platform::ManualClock* clock_ = nullptr;
    platform::ScriptedSerial* tnc_ = nullptr;
    platform::ScriptedSerial* station_ = nullptr;
    std::unique_ptr<platform::Platform> io_;
    std::unique_ptr<platform::TextScreen> screen_;
    std::unique_ptr<kelvo::Node> node_;
};

// Every line the node sent its TNC is its own: printable characters (a lone Ctrl-C returns
// the TNC to command mode), and nothing of 24 characters or more that it heard.
void requireOwnLines(const std::string& sent, std::string_view heard);

}  // namespace zolt::fuzz
