#pragma once
// The operator's settings: what the configuration file stores and the menus change.
// Flags are bools here; the files write them as -1 and 0.
#include <array>
#include <string>

namespace zolt {

struct MapView {
    float lat = 0, lon = 0, range = 0;  // latitude north, longitude WEST positive, miles
};

struct Settings {
    std::string myCall = "NOCALL   ";  // 9 characters, upper case, padded
    std::string tncPort = "COM1:";
    std::string tncBaud = "9600";
    std::string portMode = "TNC";  // any other text: no packet is decoded
    bool tncPresent = true;
    bool tncAea = false;
    bool tncKam = false;
    bool hfBand = false;
    std::string unprotoPath = "RELAY";
    std::string auxPort = "COM2:";
    std::string auxBaud = "2400";
    bool gpsOn = false;
    bool wxOn = false;
    float dfOn = 0;  // 99 Doppler Systems unit, -1 the other design, 0 none
    bool loranOn = false;
    bool hspOn = false;
    bool spmOn = false;
    bool streetsOut = false;
    bool dgpsOn = false;
    bool infoGga = false;
    float rainGauge = 0;  // 100, 10 or 0
    float refreshPeriod = 30;
    float xmitPeriod = 600;  // never below 10
    float maxBeaconPeriod = 750;
    float timeZone = -5;  // local minus UTC, hours
    bool clockZulu = false;
    bool bcnsMode = true;  // true: normal beacon mode; false: other-packets mode
    bool quiet = false;
    bool screenSaverOn = false;
    bool dxMode = false;
    float cwSpeed = 15;
    bool cwFreqDx = false;
    float dxSpotFilter = 0;
    float windAlarm = 0;
    float magVar = 0;
    // What the station starts goes out in today's report forms ("=" positions, ":" messages,
    // ";" objects) instead of its own older ones.
    bool todayForms = false;
    // The gate's server link and options, without a pass code ("net:HOST:PORT,filter=...");
    // empty: no gate. Line 61, written only when set.
    std::string gateLink;
    // A line 61 that was not used, written back as read so that a slip of the pen survives a
    // save; one that names a pass code is not kept, so no save writes a code.
    std::string gateLinkRefused;
    std::string mapListName = "MAPLIST.ZLT";
    std::array<std::string, 14> DigipathSets{};  // 1..13 used, 64 characters each
    std::array<MapView, 10> savedViews{};        // under the keys 3, 5, 7, 9 (1 from the map list)
    float homeLat = 0, homeLon = 0, homeRange = 8192;
    // Configuration lines kept for other versions of the program, written back as read.
    std::string cfgReservedText;
    std::array<float, 4> cfgReservedNumbers{};
};

// Switches toggled at run time; not stored, back to these values at every start.
struct Switches {
    bool xmitEnabled = true;  // forced off when no TNC is present
    bool logOn = true;
    bool uplinksOn = true;
    bool deadReckoning = true;
    bool fadeOn = true;
    bool fineFilter = false;
    bool spclOnly = false;
    bool timeSyncPending = false;
    bool cwEnabled = false;  // Morse announcements
    float beaconInterval = 120;
    float posInterval = 30;
};

}  // namespace zolt
