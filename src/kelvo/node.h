#pragma once
// The weather node: one state object for the whole run, driven by a polling loop over the
// platform's keyboard, its two serial ports (TNC and weather station) and its clock.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "kelvo/node_config.h"
#include "kelvo/weather_data.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "platform/text_screen.h"

namespace zolt::kelvo {

// A run-time failure: reported on the screen and in WX.ERR, then the loop goes on.
struct NodeError {
    int code;
};

namespace err {
constexpr int kIllegalValue = 5;    // a log byte outside 0-255
constexpr int kDeviceTimeout = 24;  // the weather station stopped sending
constexpr int kDeviceIo = 57;       // a port write failed
}  // namespace err

struct NodeState {
    bool beaconOn = false;
    int beaconCycles = 0;
    int cycleCounter = 0;
    std::string beaconText;
    bool updatesOff = false;
    bool nodeOff = false;
    int connected = 0;
    int accessCount = 0;
    std::string lastAccess;
    std::array<std::string, 11> recentConnects;  // slots 1-10
    std::string rxChunk, rxLine;
    int cycleLength = 300;
    long lastCycleTick = 0;
    std::string today;

    // The station's data.
    std::string stationBuffer;
    std::string stationLine;
    std::string peakWind = "000";
    Reading reading;
    PreviousReading previous;
    int changeMask = 0;
    DailyExtremes extremes;
    bool logOpen = false;
};

class Node {
  public:
    // `commandLine` is the program's arguments joined by blanks (for /SHORT and /KPH).
    Node(platform::Platform& io, platform::TextScreen& screen, std::string commandLine);

    // Called whenever the screen changed, to show it on a terminal.
    std::function<void(const platform::TextScreen&)> present;
    // Drives the node from a script (key, type, wait, textdump, exit).
    void setScript(std::unique_ptr<platform::Script> script) { script_ = std::move(script); }

    // Start-up, then passes until ALT-Q; ends by throwing platform::ProgramExit.
    void run();
    void startUp();
    // One pass of the main loop; false once the operator has quit.
    bool pass();
    // Passes until `seconds` of program time have gone by or the node quits.
    bool runFor(double seconds);

    NodeState& state() { return st_; }
    bool hasQuit() const { return quit_; }
    const NodeConfig& config() const { return cfg_; }
    const Switches& switches() const { return sw_; }
    platform::TextScreen& screen() { return screen_; }

    // Exposed for the loop's pieces and their tests.
    static int firstCycleLength(int minute, double seconds);
    void drawStatusLine();
    // Row 25 of the status line, cleared and drawn whole.
    void drawAccessRow();
    void readStation();
    void sendWeatherBeacon();
    void stationChar(char c);

  private:
    // Time and input.
    void pump();
    void idle(double seconds);
    std::string readKey();
    std::string prompt(const std::string& text, size_t maxLength = 255);
    int promptInteger(const std::string& text);
    void waitAnyKey(double seconds);

    // Ports.
    platform::SerialPort& tnc();
    platform::SerialPort& station();
    void sendLine(const std::string& text);
    // Ctrl-C as a line: the TNC goes back to command mode.
    void sendCommandModeLine();
    std::string readStationLine();

    // Start-up pieces.
    void askConfig();
    void loadConfig();
    void loadExtremes();
    void waitForStation();

    // The loop's pieces.
    bool handleKey(std::string& key);
    void fiveMinuteCycle();
    void dayChange();
    bool tncInput();
    void answerWeather(bool& endPass);
    void askBeacon();
    void keyHelp();
    void recentConnections();
    void shellOut();
    void editExtremes();
    void saveExtremes();
    void quit();

    // The station's data.
    void showReading();
    void logChanges();
    void writeFullRecord();
    void openLog();
    void writeLog(const std::string& bytes);
    void appendHistory();

    // Dialogs and failures.
    platform::TextScreen::Snapshot saveScreen();
    void restoreScreen(const platform::TextScreen::Snapshot& s);
    void drawBox(int top, int bottom);
    void reportError(int code);
    void fileStatus(int status);
    // A port that is missing, lost or back: said in the scrolling area and on the terminal.
    struct LinkWatch {
        const char* what;  // "TNC", "weather station"
        int port = 0;
        bool everUp = false;
        unsigned restores = 0;
        std::string trouble{};  // what was last said about it
    };
    void watchLink(LinkWatch& w);
    void linkTrouble(LinkWatch& w, const std::string& why);

    platform::Platform& io_;
    platform::TextScreen& screen_;
    std::string commandLine_;
    std::unique_ptr<platform::Script> script_;
    platform::ScriptScreen scriptScreen_;
    uint64_t shownVersion_ = ~0ull;
    NodeConfig cfg_;
    Switches sw_;
    NodeState st_;
    std::string carriedKey_;
    bool quit_ = false;
    LinkWatch tncLink_{"TNC"}, stationLink_{"weather station"};
};

}  // namespace zolt::kelvo
