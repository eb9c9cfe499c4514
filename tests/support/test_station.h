#pragma once
// A station on a fake platform: scripted serial ports, a test clock that moves only when the
// program idles or the test advances it, a headless screen, recorded tones, and a fresh
// station folder in a temporary directory.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "station/station.h"

namespace zolt::testing {

class WatchedDisplay;

class TestStation {
  public:
    // Starts at 2026-12-20 12:00:00 unless told otherwise.
    explicit TestStation(double wall = 0);
    ~TestStation();

    platform::Platform& io() { return *io_; }
    Station& st() { return *station_; }
    platform::ManualClock& clock() { return *clock_; }
    platform::ScriptedSerial& com1() { return *com1_; }
    platform::ScriptedSerial& com2() { return *com2_; }
    platform::RecordingSpeaker& speaker() { return *speaker_; }
    platform::FakeShell& shell() { return *shell_; }
    const std::filesystem::path& folder() const { return folder_; }

    // Called each time the program shows a changed screen (as a window would draw it).
    void onPresent(std::function<void(const platform::Graphics&)> f);

    // Queues keys by script name ("F1", "ALT-S", "x") or as typed text.
    void key(const std::string& name);
    void type(const std::string& text);
    // The text shadow of one row (1-25), 80 characters.
    std::string row(int r);
    std::string screen();

    // Writes a file in the station folder (a relative host path such as "BAKS/X.BK").
    void writeFile(const std::string& relPath, const std::string& content);
    std::string readFile(const std::string& relPath) const;

  private:
    std::filesystem::path folder_;
    platform::ManualClock* clock_;
    platform::ScriptedSerial* com1_;
    platform::ScriptedSerial* com2_;
    platform::RecordingSpeaker* speaker_;
    platform::FakeShell* shell_;
    WatchedDisplay* display_;
    std::unique_ptr<platform::Platform> io_;
    std::unique_ptr<Station> station_;
};

}  // namespace zolt::testing
