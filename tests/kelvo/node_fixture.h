#pragma once
// A weather node on a fake platform: a test clock that moves when the node idles, a scripted
// TNC on COM1, a simulated Ultimeter II (or a scripted station) on COM2, a headless screen and
// a fresh folder holding WX.CFG.
#include <filesystem>
#include <memory>
#include <string>

#include "kelvo/node.h"
#include "platform/platform.h"
#include "platform/text_screen.h"
#include "sim/sim_wx.h"

namespace zolt::kelvo::testing {

inline constexpr const char* kDefaultConfig =
    "\"COM1\",\"1200\",\"4903.50N\",\"07201.75W\",56,2,\"WX.LOG\"\r\n";

class NodeFixture {
  public:
    struct Options {
        int year = 2026, month = 12, day = 20, hour = 12, minute = 7;
        double second = 40;
        std::string config = kDefaultConfig;  // empty: no WX.CFG
        std::string commandLine;
        bool scriptedStation = false;  // a ScriptedSerial on COM2 instead of the simulator
    };
    NodeFixture() : NodeFixture(Options{}) {}
    explicit NodeFixture(const Options& o);
    ~NodeFixture();

    Node& node() { return *node_; }
    NodeState& st() { return node_->state(); }
    platform::ManualClock& clock() { return *clock_; }
    platform::ScriptedSerial& tnc() { return *tnc_; }
    simwx::SimWxSerial& wx() { return *wx_; }
    platform::ScriptedSerial& station() { return *station_; }
    platform::Platform& io() { return *io_; }
    platform::TextScreen& screen() { return screen_; }
    const std::filesystem::path& folder() const { return folder_; }

    void key(const std::string& name);
    void type(const std::string& text);  // one key per character; "\r" for Enter
    std::string row(int r) { return screen_.rowText(r); }
    std::string readFile(const std::string& name) const;
    void writeFile(const std::string& name, const std::string& content) const;
    // Passes until the TNC has been written something, or `seconds` of program time go by.
    std::string tncReply(double seconds = 5);

  private:
    std::filesystem::path folder_;
    platform::ManualClock* clock_ = nullptr;
    platform::ScriptedSerial* tnc_ = nullptr;
    platform::ScriptedSerial* station_ = nullptr;
    simwx::SimWxSerial* wx_ = nullptr;
    std::unique_ptr<platform::Platform> io_;
    platform::TextScreen screen_;
    std::unique_ptr<Node> node_;
};

}  // namespace zolt::kelvo::testing
