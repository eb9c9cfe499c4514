#pragma once
// Operating state rebuilt at every start, and the timers of the main loop's jobs.
#include <string>

namespace zolt {

enum class ScreenType { Ega, Cga };

struct OpState {
    std::string cfgName = "\\CFIG59d.ZLT";
    std::string gateNotice;  // why the configuration's gate did not start, shown at start-up
    std::string versionText = "6.0";
    ScreenType screenType = ScreenType::Ega;
    bool cgaTwoColour = false;  // the 640x200 16-colour mode was refused too
    int centreRow = 175;        // vertical centre of the screen in pixels
    double aspectX = 1, aspectY = 1;
    std::string currentScreen = "OTHR";
    std::string lastKey;
    std::string answer;
    bool answerCut = false;  // the last typed line lost characters that did not fit
    float centerLat = 0, centerLon = 0, viewRange = 8192;
    float cursorLat = 0, cursorLon = 0;
    float pixPerDeg = 1;
    float mapDetail = 256;
    int hookedIndex = -1;
    int latestIndex = 0, positIndex = 0;
    int trackedIndex = -1, alarmIndex = -1;
    bool alarmFired = false;
    std::string myAlias = "RELAY";
    std::string fileName = "COMM";
    int errNum = 0;
    int errCount = 0;
    bool newUser = false;
    int mcrPort = 1020;
    std::string dayHourMin, rxStamp, ownStamp;
    int queryCountdown = 2;  // "?ZOLT?" queries still to send, one per periodic job
    bool gridMode = false;   // own reports as grid squares (Alt-G)
    float bandFactor = 1;
    // Where a trapped error came from; "TNCcomms" while the operator talks to the TNC.
    std::string errorSource;
    std::string lastSubCommand;  // "c$" of the diagnostic screen
    bool cursorReadoutDue = false;
    bool mapNoHome = false;  // the view was still 0,0 when the map list was loaded
};

struct Timers {
    double lastKeyTime = 0;
    double periodicJobTime = -100;  // forces the first run at once
    double fixPendingTime = 0;      // 0: no held-back fix
    double auxReadTime = 0;
    double dtrDropTime = 0;
    double sensorPollTime = 0;
    double nextBeaconTime = 0;
    double nextPosTime = 0;
    double lastRxTime = 0;
    double bulletinNoticeTime = 0;
    double fadeOffTime = 0;
    double channelLoadTime = 0;
};

}  // namespace zolt
